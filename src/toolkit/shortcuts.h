#pragma once

// Keys that act from any control of a window, and the window's own close request.

#include <string>

#include "toolkit/toolkit.h"

namespace kivo::toolkit {

// Runs `handler` whenever `keys` ("Ctrl+Shift+C", in Qt's portable key text) is pressed while
// the window or any of its controls has the focus. A control that uses the keys itself (a
// field's Ctrl+C) keeps them. Non-zero on success; the window must exist.
std::int32_t BindShortcut(ControlNumber window, const std::string& keys, Handler handler);

// Asks the window to close, exactly as its close button does: the window's kCloseEvent is
// queued and the window stays open until the program closes it.
void RequestClose(ControlNumber window);

}  // namespace kivo::toolkit
