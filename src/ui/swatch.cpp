#include "ui/swatch.h"

#include <cstdint>
#include <string>

#include "model/colour_state.h"
#include "model/encodings.h"
#include "text/text_ops.h"
#include "toolkit/accessibility.h"
#include "toolkit/toolkit.h"
#include "ui/controls.h"

namespace kivo::ui {

namespace {

// What a screen reader says the swatch shows: the painted colour, so a channel outside 0..255 is
// told as the colour it spilled into.
std::string SwatchDescription(const model::ColourState& shown) {
    return "RGB " + text::FormatDecimal(shown.red) + ", " + text::FormatDecimal(shown.green) +
           ", " + text::FormatDecimal(shown.blue);
}

}  // namespace

void FillSwatch() {
    // The forms of "Copy as" and the tooltip are of this same colour.
    PaintSwatch(model::SwatchColour(model::CurrentColour()));
}

void PaintSwatch(const model::ColourState& shown) {
    const toolkit::DrawingTarget target = toolkit::GetDrawingTarget(Swatch);
    if (target == 0 || toolkit::BeginDrawing(target) == 0) {
        return;
    }
    const std::int32_t fill = toolkit::MakeColour(shown.red, shown.green, shown.blue);
    toolkit::FillBox(0, 0, kSwatchWidth, kSwatchHeight, fill);
    toolkit::EndDrawing();
    toolkit::SetAccessibleDescription(Swatch, SwatchDescription(shown));
}

}  // namespace kivo::ui
