#pragma once

// Where the program's menus, lists and tooltips may stand. On X11 Qt knows where a window is and
// keeps its popups on the screen itself. A Wayland program places a popup only relative to its
// window, whose place on the output it is never told, and a compositor that does not slide a
// popup into the output (weston) shows nothing of what falls outside it: there the window's own
// frame, which is on the output, is all that a popup can be sure of.

#include <QRect>

class QWidget;

namespace kivo::toolkit::detail {

// True where popups are placed relative to their window only, and kept inside its frame.
bool PopupsStayInsideTheWindow();

// The part of the screen the popups of `window` may take, in Qt's global coordinates: the
// window's frame where popups stay inside it, the screen's available area elsewhere.
QRect PopupArea(const QWidget* window);

// `popup`, where Qt would show it, moved inside `area`. Past an edge it goes to the other side of
// `anchor` (the point it opens at, or the menu entry it opens from), and where that is past the
// opposite edge it stands against the edge it crossed. A popup larger than the area stands at
// its left or top.
QRect PlaceInside(const QRect& popup, const QRect& anchor, const QRect& area);

// From here on every menu, drop-down list and tooltip of the program shows inside the frame of
// the program's window: moved as PlaceInside moves it, a menu too large for the frame with its
// font narrowed and then made smaller a pixel at a time, a list too tall made shorter (it
// scrolls), a tooltip too wide with its lines broken between words. ToolkitStart does it where
// PopupsStayInsideTheWindow; ToolkitStop ends it.
void KeepPopupsInsideTheWindow();
void StopKeepingPopupsInside();

}  // namespace kivo::toolkit::detail
