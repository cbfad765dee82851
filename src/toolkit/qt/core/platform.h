#pragma once

// The toolkit's set-up on the platform: the application, the style every slider and list is
// built with, the system's fonts read on a thread of their own, and the window icon.

class QStyle;

namespace kivo::toolkit::detail {

// Makes the program's application unless a test brought one; true when there is a QApplication
// to run widgets.
bool MakeApplication();
// Drops the style and, when the toolkit made it, the application.
void EndApplication();

// The style hints every slider, list and menu of the program's is built with, the same under
// every platform style.
QStyle* ControlStyle();

// Sets fontconfig up on a thread of its own; WaitForFonts returns once it is done.
void StartReadingFonts();
void WaitForFonts();

// Gives every window the program's icon.
void ShowApplicationIcon();

}  // namespace kivo::toolkit::detail
