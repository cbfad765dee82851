#pragma once

// What screen readers see of the window: its decorations left out, the canvas as an image.

namespace kivo::toolkit::detail {

// ToolkitStart installs it, ToolkitStop removes it.
void InstallAccessibility();
void RemoveAccessibility();

}  // namespace kivo::toolkit::detail
