/*
 * Lets tests look behind control numbers at live widgets and toolkit state. Most lookups turn a
 * number into a widget through the registry, then cast it to the kind the question needs; a failed
 * lookup or cast gives an empty answer instead of an error. The rest forwards to the toolkit's own
 * functions.
 */
#include "toolkit/qt/testing.h"

#include <QLineEdit>

#include "toolkit/qt/controls/canvas.h"
#include "toolkit/qt/core/fitted_fonts.h"
#include "toolkit/qt/core/registry.h"
#include "toolkit/qt/hooks/popup_places.h"
#include "toolkit/qt/line_editor/line_editor.h"
#include "toolkit/qt/line_editor/line_view.h"

namespace kivo::toolkit::testing {

QWidget* WidgetOf(ControlNumber number) {
    return detail::Find(number);
}

const QImage* CanvasImage(ControlNumber number) {
    const auto* canvas = detail::FindAs<detail::Canvas>(number);
    return canvas == nullptr ? nullptr : &canvas->Image();
}

std::vector<Event> QueuedEvents() {
    const auto& queue = detail::QueuedEvents();
    // Copied out, so the result stays as it was when later events change the queue.
    return {queue.begin(), queue.end()};
}

void ObserveHandlerRuns(HandlerObserver observer) {
    detail::ObserveRuns(observer);
}

FieldCursor FieldCursorOf(ControlNumber number) {
    const QWidget* widget = detail::Find(number);
    if (const auto* editor = dynamic_cast<const detail::LineEditor*>(widget); editor != nullptr) {
        return {editor->Caret(), editor->SelectionStart(), editor->SelectionEnd()};
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(widget); field != nullptr) {
        const qsizetype caret = field->cursorPosition();
        // QLineEdit reports a selection start of -1 when nothing is selected, so the caret stands
        // in for both ends.
        if (!field->hasSelectedText()) {
            return {caret, caret, caret};
        }
        const qsizetype start = field->selectionStart();
        // With "cd" selected in "abcdef", start is 2 and the end 2 + 2 = 4.
        return {caret, start, start + field->selectedText().size()};
    }
    return {-1, -1, -1};
}

void KeepPopupsInsideTheWindow() {
    detail::KeepPopupsInsideTheWindow();
}

QRect PlaceInside(const QRect& popup, const QRect& anchor, const QRect& area) {
    return detail::PlaceInside(popup, anchor, area);
}

QRect PopupAreaOf(ControlNumber window) {
    const QWidget* widget = detail::Find(window);
    return widget == nullptr ? QRect() : detail::PopupArea(widget);
}

QSize TextRoomOf(ControlNumber number) {
    // A null widget stays null through the cast, so an unknown number needs no check of its own.
    const auto* control = dynamic_cast<const detail::FitsTexts*>(detail::Find(number));
    return control == nullptr ? QSize() : control->TextRoom();
}

std::uint64_t CharactersLaidOut() {
    return detail::CharactersLaidOut();
}

}  // namespace kivo::toolkit::testing
