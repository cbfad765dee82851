#pragma once

// Lookups in the preset table (presets::PresetColours), in its order: an earlier entry wins
// over a later one with the same colour. Each entry is read as the window reads it when it is
// picked: its name before the "=", and its colour as the RGB field reads the text behind it.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/colour_state.h"
#include "model/forms.h"

namespace kivo::model {

struct NamedColour {
    std::string_view name;  // "AcidGreen", a view into the table itself
    ColourState colour;     // (176, 191, 26)

    friend bool operator==(const NamedColour&, const NamedColour&) = default;
};

// The entry at `index`, 0 for the first; `index` must be below presets::kPresetCount.
NamedColour PresetAt(std::size_t index);

// The first entry whose colour is exactly the one the swatch shows for `colour`; nothing when
// no entry has it. A scan of the table.
std::optional<NamedColour> FindPresetByColour(const ColourState& colour);

// The entry named `name`, the letters A-Z compared equal to a-z; nothing for any other text.
std::optional<NamedColour> FindPresetByName(std::string_view name);

struct NearestPreset {
    NamedColour preset;
    double difference;  // CIEDE2000 in CIELAB (D65); 0 for an exact match
};

// The entry nearest by CIEDE2000 to the colour the swatch shows for `colour`; of several equally
// near, the first. A scan of the table.
NearestPreset FindNearestPreset(const ColourState& colour);

// FormText with the C constant named after the first entry of exactly the swatch's colour, as
// "Copy as" writes it; the other forms need no lookup.
std::string PresetFormText(ColourForm form, const ColourState& colour);

// The table read once, for callers that look up many colours or names; each lookup then takes a
// hash probe and answers exactly as the scans above.
class PresetIndex {
public:
    PresetIndex();

    std::optional<NamedColour> ByColour(const ColourState& colour) const;
    std::optional<NamedColour> ByName(std::string_view name) const;

private:
    struct CaselessHash {
        std::size_t operator()(std::string_view text) const;
    };
    struct CaselessEqual {
        bool operator()(std::string_view left, std::string_view right) const;
    };

    std::vector<NamedColour> m_entries;
    std::unordered_map<std::uint32_t, std::size_t> m_first_by_colour;
    std::unordered_map<std::string_view, std::size_t, CaselessHash, CaselessEqual> m_by_name;
};

// Prints "AcidGreen (176, 191, 26)".
std::ostream& operator<<(std::ostream& out, const NamedColour& named);

}  // namespace kivo::model
