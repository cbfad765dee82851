#include "toolkit/qt/accessible_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace kivo::toolkit::detail {
namespace {

// Offsets a reader passes are held to the text; -1 and past the end mean its end.
int Clamp(int offset, int count) {
    return offset < 0 || offset > count ? count : offset;
}

// Where the character at `offset` of a one-line text stands, in screen coordinates, for a text
// drawn from the widget's left edge.
QRect CharacterRect(const QWidget* widget, const QString& text, int offset) {
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetrics metrics(widget->font());
    const int left = metrics.horizontalAdvance(text.left(offset));
    const int width = metrics.horizontalAdvance(text.at(offset));
    const QPoint corner =
        widget->mapToGlobal(QPoint(left, (widget->height() - metrics.height()) / 2));
    return {corner, QSize(width, metrics.height())};
}

}  // namespace

ListAccessible::ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

QComboBox* ListAccessible::List() const {
    return static_cast<QComboBox*>(widget());
}

QString ListAccessible::Shown() const {
    return List()->currentIndex() < 0 ? QString() : List()->currentText();
}

void* ListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString ListAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Value) {
        return Shown();
    }
    return QAccessibleWidget::text(which);
}

QAccessible::State ListAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = List()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
}

// The entries, as Qt's own list shows them: one child, the drop-down part.
int ListAccessible::childCount() const {
    return 1;
}

QAccessibleInterface* ListAccessible::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child->object() == List()->view() ? 0 : -1;
}

QStringList ListAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void ListAccessible::doAction(const QString& action) {
    if (action != showMenuAction() && action != pressAction()) {
        return;
    }
    if (List()->view()->isVisible()) {
        List()->hidePopup();
    } else {
        List()->showPopup();
    }
}

void ListAccessible::selection(int, int* start, int* end) const {
    *start = 0;
    *end = 0;
}

int ListAccessible::selectionCount() const {
    return 0;
}

int ListAccessible::cursorPosition() const {
    return 0;
}

QString ListAccessible::text(int start, int end) const {
    const QString shown = Shown();
    const int from = Clamp(start, static_cast<int>(shown.size()));
    const int to = Clamp(end, static_cast<int>(shown.size()));
    return from < to ? shown.mid(from, to - from) : QString();
}

int ListAccessible::characterCount() const {
    return static_cast<int>(Shown().size());
}

QRect ListAccessible::characterRect(int offset) const {
    return CharacterRect(List(), Shown(), offset);
}

int ListAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

QString ListAccessible::attributes(int offset, int* start, int* end) const {
    *start = offset;
    *end = offset;
    return {};
}

ReadOnlyFieldAccessible::ReadOnlyFieldAccessible(QLineEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

QLineEdit* ReadOnlyFieldAccessible::Field() const {
    return static_cast<QLineEdit*>(widget());
}

void* ReadOnlyFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString ReadOnlyFieldAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Value) {
        return Field()->text();
    }
    return QAccessibleWidget::text(which);
}

QAccessible::State ReadOnlyFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
}

void ReadOnlyFieldAccessible::selection(int index, int* start, int* end) const {
    *start = 0;
    *end = 0;
    if (index == 0 && Field()->hasSelectedText()) {
        *start = Field()->selectionStart();
        *end = Field()->selectionEnd();
    }
}

int ReadOnlyFieldAccessible::selectionCount() const {
    return Field()->hasSelectedText() ? 1 : 0;
}

void ReadOnlyFieldAccessible::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void ReadOnlyFieldAccessible::removeSelection(int index) {
    if (index == 0) {
        Field()->deselect();
    }
}

void ReadOnlyFieldAccessible::setSelection(int index, int start, int end) {
    if (index != 0) {
        return;
    }
    const int count = characterCount();
    const int from = Clamp(start, count);
    Field()->setSelection(from, Clamp(end, count) - from);
}

int ReadOnlyFieldAccessible::cursorPosition() const {
    return Field()->cursorPosition();
}

void ReadOnlyFieldAccessible::setCursorPosition(int position) {
    Field()->setCursorPosition(Clamp(position, characterCount()));
}

QString ReadOnlyFieldAccessible::text(int start, int end) const {
    const QString shown = Field()->text();
    const int from = Clamp(start, static_cast<int>(shown.size()));
    const int to = Clamp(end, static_cast<int>(shown.size()));
    return from < to ? shown.mid(from, to - from) : QString();
}

int ReadOnlyFieldAccessible::characterCount() const {
    return static_cast<int>(Field()->text().size());
}

QRect ReadOnlyFieldAccessible::characterRect(int offset) const {
    return CharacterRect(Field(), Field()->text(), offset);
}

int ReadOnlyFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
}

QString ReadOnlyFieldAccessible::attributes(int offset, int* start, int* end) const {
    *start = offset;
    *end = offset;
    return {};
}

}  // namespace kivo::toolkit::detail
