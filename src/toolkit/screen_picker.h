#pragma once

// Picking a colour from anywhere on the screen. On an X11 desktop the window grabs the pointer
// and the keyboard and reads the pixel under the pointer itself: a left click, Return or Space
// takes it, the arrow keys move the pointer one pixel (ten with Shift), Escape or a right click
// gives up. In a Wayland session (the program's own window under XWayland too, where other
// programs' windows read as black) the desktop's portal picks. Nothing of it is made, and the
// desktop is not asked, before the first call of either function below.

#include <cstdint>
#include <string>

#include "toolkit/toolkit.h"

namespace kivo::toolkit {

// A picked colour in MakeColour's form: red + 256 * green + 65536 * blue, each 0..255.
using PickedColour = void (*)(std::int32_t colour);

// `reason` is "" when the user gave up (Escape, a right click, the portal's own cancel), and
// otherwise one sentence saying why no colour could be picked.
using PickEnded = void (*)(const std::string& reason);

struct ScreenPick {
    // Each colour under the pointer while the user looks for one, about every 30 ms; never
    // when the desktop's portal picks, which shows the colours itself.
    PickedColour preview = nullptr;
    // The colour under the pointer when the user clicked with the left button or pressed
    // Return or Space.
    PickedColour commit = nullptr;
    PickEnded cancel = nullptr;
    // The control that shows the preview colours, 0 for none: over it the pick reads what the
    // screen showed there as the pick began, not the colours it previews.
    ControlNumber previewed_on = 0;
};

// "" while picking can work on this desktop, or may: the desktop's portal is still being asked;
// otherwise one sentence saying why it cannot (no portal, a portal that cannot pick, a display
// that cannot be read). Never waits for another program: in a Wayland session the first call
// asks the portal, which the session bus may have to start, and its answer comes later.
std::string ScreenPickProblem();

// Where picking stands at this moment.
enum class PickStage {
    kReady,
    // The desktop's portal has not answered yet whether it can pick; a pick started now waits
    // for its answer.
    kChecking,
    // A pick is under way. One started now replaces it where the desktop's portal picks.
    kPicking,
    // ScreenPickProblem says why.
    kUnavailable,
};
PickStage ScreenPickStage();

// Runs `changed` each time ScreenPickStage may have changed: an answer from the desktop's
// portal, a pick through it that begins or ends. nullptr stops it.
using PickStageChanged = void (*)();
void WatchScreenPickStage(PickStageChanged changed);

// Starts a pick and returns at once; later, from the event loop, exactly one of `commit` and
// `cancel` runs, unless the toolkit stops first or a new pick replaces it. The screen is first
// read once the program's menus and tooltips have gone from it, so that a pick chosen from a
// menu never sees that menu. A call made while the desktop's portal picks replaces that pick:
// its request is closed, and none of its handlers runs. Nothing runs for a call made while the
// pointer is grabbed for a pick, or while the window is not open. A pick through the portal
// ends, with `cancel` and a reason, when the portal goes away or gives no answer within a few
// minutes.
void StartScreenPick(const ScreenPick& pick);

}  // namespace kivo::toolkit
