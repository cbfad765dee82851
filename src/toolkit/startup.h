#pragma once

// Start-up work that the window's first frame does not need, done right after it.

#include "toolkit/toolkit.h"

namespace kivo::toolkit {

// Runs `step` once, as soon as the window's first frame is on the screen: the first picture
// comes sooner, and the window looks the same. Whatever happens first of these runs it too, so
// that nothing ever sees the step undone: any input to the window (a key, a click, the wheel, a
// drop) before it is handled, and the program waiting for events while the window cannot show a
// frame (hidden or minimised). Steps run in the order they were given.
void AfterFirstFrame(ControlNumber window, Handler step);

}  // namespace kivo::toolkit
