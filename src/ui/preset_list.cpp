#include "ui/preset_list.h"

#include <string>
#include <string_view>

#include "model/field_parsing.h"
#include "presets/preset_colours.h"
#include "toolkit/toolkit.h"
#include "ui/controls.h"
#include "ui/update_cycle.h"

namespace kivo::ui {

void FillPresetList() {
    for (const std::string_view entry : presets::PresetColours) {
        // A failed append only leaves that entry out; the later ones still follow in order.
        toolkit::AppendListEntry(PresetList, std::string(entry));
    }
}

void OnPresetChange() {
    const std::string entry = toolkit::GetControlText(PresetList);
    // The entry's own "RGB(r, g, b)" form goes into the field as it stands; the field's handler
    // reads it back and, being the source of the update, leaves it unrewritten.
    toolkit::SetControlText(RgbField, model::PresetRgbText(entry));
    OnRgbFieldChange();
}

}  // namespace kivo::ui
