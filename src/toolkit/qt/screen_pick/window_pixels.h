#pragma once

// The program's own window as the X server holds it. A window's own picture never shows the
// menus and tooltips that stand over it, and under a compositing manager it is there as soon
// as the window has drawn, with no frame of the compositor to wait for.

#include <xcb/xcb.h>

#include <QImage>
#include <QRect>

namespace kivo::toolkit::detail {

// The pixels of `area`, in the window's own device pixels, as the window has drawn them; a
// null image where the X server cannot give them (a part off the screen, a pixel format other
// than 32 bits).
QImage WindowPixels(xcb_connection_t* connection, xcb_window_t window, QRect area);

// The child of the root window that holds `window`: the window manager's frame around it, or
// the window itself; XCB_NONE when the X server cannot say.
xcb_window_t TopLevelOf(xcb_connection_t* connection, xcb_window_t window);

}  // namespace kivo::toolkit::detail
