#pragma once

// The toolkit's shared state, as the widgets see it: the numbered registry of windows and
// controls, the events they raise, and the guard around the program's own changes.

#include <QWidget>
#include <cstdint>

#include "toolkit/toolkit.h"

class QStyle;

namespace kivo::toolkit::detail {

class Window;

// True between ToolkitStart and ToolkitStop while a QApplication is there to run widgets.
bool IsStarted();

// Queues the event and runs its control's handler, unless the program is changing a control.
void Raise(EventKind kind, ControlNumber number, std::int32_t type);

// Held while the program itself changes a control: every event raised meanwhile is discarded.
class ProgramChange {
public:
    ProgramChange();
    ~ProgramChange();
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;
};

// The window or control behind a number, nullptr when none.
QWidget* Find(ControlNumber number);

template <class W>
W* FindAs(ControlNumber number) {
    return dynamic_cast<W*>(Find(number));
}

// Keeps a window or control under its number; false when the number is already taken.
bool Register(ControlNumber number, QWidget* widget);
bool IsTaken(ControlNumber number);

// The style hints every slider and list is built with, the same on every platform style.
QStyle* ControlStyle();

// Returns once the system's fonts have been read, which start-up begins on a thread of its own.
void WaitForFonts();

// Gives every window the program's icon.
void ShowApplicationIcon();

// The window that new controls belong to, nullptr when there is none.
Window* CurrentWindow();
void SetCurrentWindow(Window* window);

}  // namespace kivo::toolkit::detail
