#include "ui/swatch.h"

#include <cstdint>
#include <string>

#include "model/colour_state.h"
#include "text/text_ops.h"
#include "toolkit/accessibility.h"
#include "toolkit/toolkit.h"
#include "ui/controls.h"

namespace kivo::ui {

namespace {

// What a screen reader says the swatch shows: the bytes that were painted, so a channel outside
// 0..255 is told as the colour it spilled into.
std::string SwatchDescription(std::int32_t colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    return "RGB " + text::FormatDecimal(bits & 0xFFu) + ", " +
           text::FormatDecimal((bits >> 8) & 0xFFu) + ", " +
           text::FormatDecimal((bits >> 16) & 0xFFu);
}

}  // namespace

void FillSwatch() {
    const toolkit::DrawingTarget target = toolkit::GetDrawingTarget(Swatch);
    if (target == 0 || toolkit::BeginDrawing(target) == 0) {
        return;
    }
    const model::ColourState& colour = model::CurrentColour();
    const std::int32_t fill = toolkit::MakeColour(colour.red, colour.green, colour.blue);
    toolkit::FillBox(0, 0, kSwatchWidth, kSwatchHeight, fill);
    toolkit::EndDrawing();
    toolkit::SetAccessibleDescription(Swatch, SwatchDescription(fill));
}

}  // namespace kivo::ui
