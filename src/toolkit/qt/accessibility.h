#pragma once

// What screen readers see of the window: its decorations left out, the canvas as an image.

class QWidget;

namespace kivo::toolkit::detail {

// ToolkitStart installs it, ToolkitStop removes it.
void InstallAccessibility();
void RemoveAccessibility();

// Drops what screen readers were told of `widget` so far, so that they are told anew: Qt makes a
// widget's account the first time anything asks, which may be before the widget is finished.
void RenewAccessible(QWidget* widget);

}  // namespace kivo::toolkit::detail
