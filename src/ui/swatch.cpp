#include "controls.h"
#include "toolkit.h"
#include "update_cycle.h"

namespace kivo::ui {

void FillSwatch() {
    const toolkit::DrawingTarget target = toolkit::GetDrawingTarget(Swatch);
    if (target == 0 || toolkit::BeginDrawing(target) == 0) {
        return;
    }
    const model::ColourState& colour = model::CurrentColour();
    toolkit::FillBox(0, 0, kSwatchWidth, kSwatchHeight,
                     toolkit::MakeColour(colour.red, colour.green, colour.blue));
    toolkit::EndDrawing();
}

}  // namespace kivo::ui
