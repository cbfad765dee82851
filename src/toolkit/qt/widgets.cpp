// The window and the controls that raise events: the window's close request and tab order,
// the slider's scroll notifications, the field's edits and the list's picks.

#include "toolkit/qt/widgets.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "toolkit/qt/menus.h"
#include "toolkit/qt/registry.h"

namespace kivo::toolkit::detail {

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

void Window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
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

void Slider::RaiseScroll() {
    Raise(EventKind::Control, m_number, kScrollEvent);
}

EditableField::EditableField(ControlNumber number, QWidget* parent)
    : LineEditor(parent), m_number(number) {}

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

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Raise(EventKind::Control, m_number, kFocusEvent);
}

DropDownList::DropDownList(ControlNumber number, QWidget* parent)
    : QComboBox(parent), m_number(number) {
    setStyle(ControlStyle());
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(20);
    // Without this every append would measure every entry to size the closed box.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated comes for every pick by the user, the current entry's too.
    connect(this, &QComboBox::activated, this,
            [this](int) { Raise(EventKind::Control, m_number, kChangeEvent); });
}

// The drop-down part is made on the first opening: made earlier, it would follow every append.
void DropDownList::showPopup() {
    if (!m_popup_ready) {
        m_popup_ready = true;
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (auto* list_view = qobject_cast<QListView*>(view()); list_view != nullptr) {
            list_view->setUniformItemSizes(true);
        }
    }
    QComboBox::showPopup();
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
