#pragma once

namespace kivo::ui {

// Paints the swatch with the current colour and tells screen readers what it now shows; leaves
// it as it was when it cannot be drawn on.
void FillSwatch();

}  // namespace kivo::ui
