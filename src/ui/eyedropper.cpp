#include "ui/eyedropper.h"

#include <cstdint>

#include "model/encodings.h"
#include "toolkit/screen_picker.h"
#include "toolkit/tooltips.h"
#include "ui/controls.h"
#include "ui/packed_colour.h"
#include "ui/swatch.h"
#include "ui/update_cycle.h"

namespace kivo::ui {

namespace {

void Preview(std::int32_t colour) {
    PaintSwatch(Unpacked(colour));
}

// As a preset pick: the colour's RGB text goes into the RGB field and that field's handler
// brings every other display in line.
void Commit(std::int32_t colour) {
    toolkit::SetControlText(RgbField, model::RgbText(Unpacked(colour)));
    OnRgbFieldChange();
}

void Cancel(const std::string& reason) {
    FillSwatch();
    toolkit::ShowTooltipNow(Swatch, reason);
}

}  // namespace

void StartEyedropper() {
    if (const std::string problem = toolkit::ScreenPickProblem(); !problem.empty()) {
        toolkit::ShowTooltipNow(Swatch, problem);
        return;
    }
    toolkit::StartScreenPick(
        {.preview = Preview, .commit = Commit, .cancel = Cancel, .previewed_on = Swatch});
}

}  // namespace kivo::ui
