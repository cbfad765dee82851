#pragma once

// The Qt side of the toolkit, for tests that act on the real widgets as a person would and look
// at what the person sees. Only the toolkit itself and the tests include this header.

#include <QImage>
#include <QWidget>
#include <vector>

#include "toolkit.h"

namespace kivo::toolkit {

// The window or control behind a number, nullptr when the number names none. While no control
// has the keyboard focus, the window itself holds it.
QWidget* WidgetOf(ControlNumber number);

// A canvas's backing image, nullptr when the number names no canvas.
const QImage* CanvasImage(ControlNumber number);

// The events waiting for WaitEvent, oldest first; looking does not take them.
std::vector<Event> QueuedEvents();

}  // namespace kivo::toolkit
