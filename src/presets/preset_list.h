#pragma once

namespace kivo::presets {

// Appends every entry of PresetColours to the preset list, in table order.
void FillPresetList();

// Writes the picked entry's colour part into the RGB field and runs that field's handler.
void OnPresetChange();

}  // namespace kivo::presets
