#pragma once

// For tests only: the Qt widgets behind the numbers, so that a test can act on them as a person
// would and look at what the person sees, and a look at the toolkit's own bookkeeping. Only the
// tests' library (kivo::toolkit_testing) defines these; the program never links it.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "toolkit/toolkit.h"

namespace kivo::toolkit::testing {

// The window or control behind a number, nullptr when the number names none. While no control
// has the keyboard focus, the window itself holds it.
QWidget* WidgetOf(ControlNumber number);

// A canvas's backing image, nullptr when the number names no canvas.
const QImage* CanvasImage(ControlNumber number);

// The events waiting for WaitEvent, oldest first; looking does not take them.
std::vector<Event> QueuedEvents();

// Called with the control's number each time the toolkit runs a bound handler, just before it
// runs; nullptr stops it. Tests count the runs of the bindings the program itself made.
using HandlerObserver = void (*)(ControlNumber number);
void ObserveHandlerRuns(HandlerObserver observer);

// Where a field's caret and selection are, in UTF-16 code units of its text; the selection's
// ends equal the caret while nothing is selected, and all three are -1 for a number that names
// no field.
struct FieldCursor {
    qsizetype caret = -1;
    qsizetype selection_start = -1;
    qsizetype selection_end = -1;

    friend bool operator==(const FieldCursor&, const FieldCursor&) = default;
};
FieldCursor FieldCursorOf(ControlNumber number);

// Keeps the program's menus, lists and tooltips inside its window's frame from here on, as on a
// Wayland desktop, on any platform; ToolkitStop ends it. Where they stand then: `popup`, where
// Qt would show it, moved inside `area` as it opens from `anchor` (the toolkit's rule), and the
// area the popups of the window numbered `window` may take.
void KeepPopupsInsideTheWindow();
QRect PlaceInside(const QRect& popup, const QRect& anchor, const QRect& area);
QRect PopupAreaOf(ControlNumber window);

// Where a text control (label, field, value box, drop-down list) lays out one line of text: the
// width a text may take and still show whole, and the height of the font it may take; an empty
// size for a number that names none.
QSize TextRoomOf(ControlNumber number);

// How many characters the editable fields have laid out since the program started: the work of
// a key or a paint, which stays bounded whatever the text.
std::uint64_t CharactersLaidOut();

}  // namespace kivo::toolkit::testing
