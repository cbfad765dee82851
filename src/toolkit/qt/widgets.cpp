// The window and the controls that raise events: the window's close request and tab order,
// the slider's scroll notifications, the field's edits and the list's picks.

#include "toolkit/qt/widgets.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "toolkit/qt/drag_drop.h"
#include "toolkit/qt/first_frame.h"
#include "toolkit/qt/menus.h"
#include "toolkit/qt/registry.h"
#include "toolkit/qt/text.h"
#include "toolkit/qt/tooltips.h"

namespace kivo::toolkit::detail {
namespace {

// A line edit keeps this much room between its contents rectangle and its text, at each side.
constexpr int kLineEditMargin = 2;

}  // namespace

Window::Window(ControlNumber number) : m_number(number) {}

void Window::CentreOnScreen() {
    MoveToCentre();
    m_centre_when_framed = true;
}

void Window::MoveToCentre() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    m_centred_outer_size = frameGeometry().size();
    const int width = std::min(m_centred_outer_size.width(), area.width());
    const int height = std::min(m_centred_outer_size.height(), area.height());
    move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
}

void Window::KeepFixedSizeOnWayland() {
    QWindow* handle = windowHandle();
    if (handle == nullptr ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    m_fixed_size = size();
    // Qt's own title bar offers a maximise button even to a fixed-size window, and asks the
    // compositor at once. A compositor that obeys ends the connection of a window that then
    // keeps its size, so the window takes the maximised size until it is taken back.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMaximized && !m_size_freed) {
            m_size_freed = true;
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    });
}

bool Window::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint) {
        FramePainted(this);
    }
    return handled;
}

void Window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Maximising this fixed-size window is taken back as soon as it is seen; the size is
        // fixed again once the window system has left the maximised state.
        if ((windowState() & Qt::WindowMaximized) != 0) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
        } else if (m_size_freed) {
            m_size_freed = false;
            setFixedSize(m_fixed_size);
        }
        return;
    }
    // By its first activation the window system has framed the window: its outer size is known.
    if (event->type() == QEvent::ActivationChange && m_centre_when_framed && isActiveWindow()) {
        m_centre_when_framed = false;
        if (frameGeometry().size() != m_centred_outer_size) {
            MoveToCentre();
        }
    }
}

void Window::AddTabStop(QWidget* control) {
    m_tab_stops.emplace_back(control);
}

void Window::AddDecoration(QWidget* control) {
    m_decorations.emplace_back(control);
}

bool Window::IsDecoration(const QWidget* control) const {
    return std::any_of(m_decorations.begin(), m_decorations.end(),
                       [control](const QPointer<QWidget>& decoration) {
                           return !decoration.isNull() && decoration.data() == control;
                       });
}

void Window::closeEvent(QCloseEvent* event) {
    if (!IsStarted()) {
        event->accept();
        return;
    }
    // The program decides when the window goes: a request only queues the close event.
    event->ignore();
    Raise(EventKind::Window, m_number, kCloseEvent);
}

bool Window::focusNextPrevChild(bool next) {
    std::vector<QWidget*> stops;
    for (const auto& stop : m_tab_stops) {
        if (!stop.isNull() && stop->isEnabled() && stop->isVisible() &&
            (stop->focusPolicy() & Qt::TabFocus) != 0) {
            stops.push_back(stop.data());
        }
    }
    if (stops.empty()) {
        return false;
    }
    QWidget* focused = focusWidget();
    const auto found = std::find_if(stops.begin(), stops.end(), [focused](QWidget* stop) {
        return focused != nullptr && (stop == focused || stop->isAncestorOf(focused));
    });
    const std::size_t count = stops.size();
    std::size_t index = next ? 0 : count - 1;
    if (found != stops.end()) {
        const auto at = static_cast<std::size_t>(found - stops.begin());
        index = next ? (at + 1) % count : (at + count - 1) % count;
    }
    stops[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

Slider::Slider(ControlNumber number, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), m_number(number) {
    setStyle(ControlStyle());
    setFocusPolicy(Qt::NoFocus);
    setSingleStep(1);
    // Qt has already moved sliderPosition() to the new place when it reports an action.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { RaiseScroll(); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { RaiseScroll(); });
}

void Slider::mousePressEvent(QMouseEvent* event) {
    QScrollBar::mousePressEvent(event);
    if (isSliderDown() || repeatAction() != SliderNoAction) {
        m_in_gesture = true;
    }
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    const bool buttons_left = (event->buttons() & ~event->button()) != Qt::NoButton;
    if (m_in_gesture && !buttons_left) {
        m_in_gesture = false;
        RaiseScroll();
    }
}

void Window::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void Window::dragMoveEvent(QDragMoveEvent* event) {
    if (TakesDrop(m_number, event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void Window::dropEvent(QDropEvent* event) {
    if (Drop(m_number, event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void Slider::RaiseScroll() {
    Raise(EventKind::Control, m_number, kScrollEvent);
}

EditableField::EditableField(ControlNumber number, QWidget* parent)
    : LineEditor(parent), m_number(number) {}

QString EditableField::CutOffText() {
    return ShowsWholeText() ? QString() : Text();
}

bool EditableField::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowTooltip(m_number, this, static_cast<QHelpEvent*>(event), CutOffText());
        return true;
    }
    return LineEditor::event(event);
}

void EditableField::UserChanged() {
    Raise(EventKind::Control, m_number, kChangeEvent);
}

void EditableField::ExtendMenu(QMenu* menu) {
    AddProgramEntries(m_number, menu);
}

void EditableField::focusInEvent(QFocusEvent* event) {
    LineEditor::focusInEvent(event);
    Raise(EventKind::Control, m_number, kFocusEvent);
}

TextField::TextField(ControlNumber number, QWidget* parent) : QLineEdit(parent), m_number(number) {
    setMaxLength(std::numeric_limits<int>::max());
    // textEdited comes from the user's edits only (typing, deleting, cut, paste, undo, redo).
    connect(this, &QLineEdit::textEdited, this,
            [this] { Raise(EventKind::Control, m_number, kChangeEvent); });
}

QString TextField::CutOffText() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // The caret takes a pixel beside the text: a text exactly as wide as the room scrolls.
    const int room = contents.width() - 2 * kLineEditMargin - 1;
    const QString& shown = text();
    return IsWiderThan(shown, fontMetrics(), room) ? shown : QString();
}

bool TextField::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowTooltip(m_number, this, static_cast<QHelpEvent*>(event), CutOffText());
        return true;
    }
    return QLineEdit::event(event);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Raise(EventKind::Control, m_number, kFocusEvent);
}

void EntryModel::Append(const std::string& entry) {
    const int row = static_cast<int>(m_ends.size());
    beginInsertRows(QModelIndex(), row, row);
    m_bytes += entry;
    m_ends.push_back(m_bytes.size());
    endInsertRows();
}

int EntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_ends.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= m_ends.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const std::size_t begin = row == 0 ? 0 : m_ends[row - 1];
    return FromText(m_bytes.substr(begin, m_ends[row] - begin));
}

DropDownList::DropDownList(ControlNumber number, QWidget* parent)
    : QComboBox(parent), m_number(number), m_entries(new EntryModel(this)) {
    setModel(m_entries);
    m_styling = true;
    setStyle(ControlStyle());
    m_styling = false;
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(20);
    // activated comes for every pick by the user, the current entry's too.
    connect(this, &QComboBox::activated, this,
            [this](int) { Raise(EventKind::Control, m_number, kChangeEvent); });
}

void DropDownList::AppendEntry(const std::string& entry) {
    const int current = currentIndex();
    m_entries->Append(entry);
    // Qt makes the first entry of an empty list current; an append makes none current.
    if (currentIndex() != current) {
        setCurrentIndex(current);
    }
}

// The drop-down part is made on the first opening: made earlier, it would follow every append
// and hold half a megabyte from start-up on.
void DropDownList::showPopup() {
    if (!m_popup_ready) {
        m_popup_ready = true;
        // Setting the policy makes the drop-down part, so it waits until that is made anyway. It
        // only keeps the size hint from measuring every entry; before it the size hint is never
        // asked for (the box has a fixed place and no layout) and no append measures.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (auto* list_view = qobject_cast<QListView*>(view()); list_view != nullptr) {
            list_view->setUniformItemSizes(true);
        }
    }
    QComboBox::showPopup();
}

QString DropDownList::CutOffText() const {
    if (currentIndex() < 0) {
        return {};
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label stands a pixel in from each side of the field, after the icon if any.
    int room = field.width() - 2;
    if (!option.currentIcon.isNull()) {
        room -= option.iconSize.width() + 4;
    }
    return IsWiderThan(option.currentText, fontMetrics(), room) ? option.currentText : QString();
}

// Qt meets a style change by restyling the drop-down part, and makes that part first if it has
// none. At the first styling, in the constructor, there is nothing to restyle, and the part
// takes this style whenever it is made; the rest of the change is what any widget does.
void DropDownList::changeEvent(QEvent* event) {
    if (m_styling && event->type() == QEvent::StyleChange) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

bool DropDownList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowTooltip(m_number, this, static_cast<QHelpEvent*>(event), CutOffText());
        return true;
    }
    return QComboBox::event(event);
}

// The wheel picks only in a list that has the keyboard focus: a pointer passing over the closed
// list on its way elsewhere must not change the colour.
void DropDownList::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace kivo::toolkit::detail
