#pragma once

// The toolkit's part of the program's command line: the window system's own options (Qt's
// -platform, -style, -display and the rest), which work as in any program of the toolkit, and
// what happens when there is no desktop to show a window on.

#include <cstddef>
#include <string>
#include <vector>

namespace kivo::toolkit {

// How many words of `arguments`, from `at`, one of the toolkit's options takes: 2 for an option
// and its value ("-platform", "xcb"), 1 for a flag ("-reverse") or an option with its value after
// '=' ("-style=Fusion"), and 0 when arguments[at] starts none, an option whose value is missing
// included. One leading dash or two alike.
std::size_t ToolkitOptionLength(const std::vector<std::string>& arguments, std::size_t at);

// The command line that ToolkitStart hands the window system, the program's name first; the
// toolkit's options in it take effect there. Called before ToolkitStart; without it the window
// system sees the program's name alone.
void SetToolkitArguments(std::vector<std::string> arguments);

// Runs, in place of the window system's abort, when ToolkitStart finds no desktop to show windows
// on: no display is named, or the one named cannot be reached. `why` says which, in words such as
// "the display :7 cannot be reached" (a name shown with its control characters escaped). It must
// end the process: nothing of the toolkit can run after it.
using NoDesktop = void (*)(const std::string& why);
void OnNoDesktop(NoDesktop handler);

}  // namespace kivo::toolkit
