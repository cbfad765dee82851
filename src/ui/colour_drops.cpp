#include "ui/colour_drops.h"

#include <cstdint>

#include "model/colour_state.h"
#include "model/encodings.h"
#include "model/field_parsing.h"
#include "toolkit/toolkit.h"
#include "ui/copy_as.h"
#include "ui/update_cycle.h"

namespace kivo::ui {
namespace {

// The channels of a colour as MakeColour packs them.
model::ColourState Unpacked(std::int32_t colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    return {static_cast<std::int32_t>(bits & 0xFFu), static_cast<std::int32_t>(bits >> 8 & 0xFFu),
            static_cast<std::int32_t>(bits >> 16 & 0xFFu)};
}

}  // namespace

void InstallColourDrops() {
    toolkit::SetDropHandler(MainWindow, OnColourDrop);
    toolkit::SetDragSource(Swatch, SwatchDrag);
}

void OnColourDrop(const toolkit::Dropped& dropped) {
    const model::ColourState colour =
        dropped.colour ? Unpacked(*dropped.colour) : model::ParseDroppedText(dropped.text);
    toolkit::SetControlText(RgbField, model::RgbText(colour));
    OnRgbFieldChange();
}

toolkit::Dragged SwatchDrag(ControlNumber) {
    const model::ColourState shown = model::SwatchColour(model::CurrentColour());
    return {toolkit::MakeColour(shown.red, shown.green, shown.blue),
            CurrentFormText(LastCopiedForm())};
}

}  // namespace kivo::ui
