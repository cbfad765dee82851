#include "preset_list.h"

#include <string>
#include <string_view>

#include "controls.h"
#include "field_parsing.h"
#include "preset_colours.h"
#include "toolkit.h"
#include "update_cycle.h"

namespace kivo::presets {

void FillPresetList() {
    for (const std::string_view entry : PresetColours) {
        // A failed append only leaves that entry out; the later ones still follow in order.
        toolkit::AppendListEntry(ui::PresetList, std::string(entry));
    }
}

void OnPresetChange() {
    const std::string entry = toolkit::GetControlText(ui::PresetList);
    // The entry's own "RGB(r, g, b)" form goes into the field as it stands; the field's handler
    // reads it back and, being the source of the update, leaves it unrewritten.
    toolkit::SetControlText(ui::RgbField, model::PresetRgbText(entry));
    ui::OnRgbFieldChange();
}

}  // namespace kivo::presets
