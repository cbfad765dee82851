#pragma once

// Lookups in the preset table (presets::PresetColours). Each entry is read as the window reads it
// when it is picked: its name before the "=", and its colour as the RGB field reads the text
// behind it.
//
// 120 colours of the table have two to six names. Of the names of one colour, a lookup by colour
// gives the one a person would write, by this rule:
//   1. a name without '_' before one with it: "Gray" before "Gray_HTML_CSSGray" and "DOS_Grey",
//      "DeepPeach" before "Peach_";
//   2. then a name that does not start with "DOS_" before one that does (the 16 colours of the
//      DOS palette): "Maroon_HTML_CSS" before "DOS_Red";
//   3. then the shorter: "Black" before "CoolBlack";
//   4. then the earlier in the table: "Aqua" before "Cyan", "Fuchsia" before "Magenta".
// So (255, 0, 0) is "Red" and not "DOS_LightRed", (192, 192, 192) "Silver", white "White".

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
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

// Whether rules 1 to 3 above put `name` before `other`; false for two names they do not tell
// apart, of which the earlier in the table is then taken.
bool IsPreferredName(std::string_view name, std::string_view other);

// The entry, of those whose colour is exactly the one the swatch shows for `colour`, whose name
// the rule above prefers; nothing when no entry has the colour. A scan of the table.
std::optional<NamedColour> FindPresetByColour(const ColourState& colour);

// The entry named `name`, the letters A-Z compared equal to a-z; nothing for any other text.
std::optional<NamedColour> FindPresetByName(std::string_view name);

struct NearestPreset {
    NamedColour preset;
    double difference;  // CIEDE2000 in CIELAB (D65); 0 for an exact match
};

// The entry nearest by CIEDE2000 to the colour the swatch shows for `colour`; of several equally
// near, the one whose name the rule above prefers, then the earlier. The first search reads the
// table once, in about the time of a plain scan; each search compares only the colours that
// their lightness alone does not already put farther than the nearest found, a tenth of the
// table or so.
NearestPreset FindNearestPreset(const ColourState& colour);

// FindNearestPreset of each colour, in their order.
std::vector<NearestPreset> FindNearestPresets(std::span<const ColourState> colours);

// FormText with the C constant named after the preset of exactly the swatch's colour
// (FindPresetByColour), as "Copy as" writes it; the other forms need no lookup.
std::string PresetFormText(ColourForm form, const ColourState& colour);

// The table read once, for callers that look up many colours or names; each lookup then takes a
// hash probe and answers exactly as the scans above.
class PresetIndex {
public:
    PresetIndex();

    std::optional<NamedColour> ByColour(const ColourState& colour) const;
    // The same for a colour's Code888, red << 16 | green << 8 | blue.
    std::optional<NamedColour> ByCode888(std::uint32_t code) const;
    std::optional<NamedColour> ByName(std::string_view name) const;

private:
    struct CaselessHash {
        std::size_t operator()(std::string_view text) const;
    };
    struct CaselessEqual {
        bool operator()(std::string_view left, std::string_view right) const;
    };

    // One bit for each of 2^16 slots that the colours' codes fall in, so that most colours,
    // which no entry has, are passed without a look in the map.
    static std::size_t ColourSlot(std::uint32_t code) {
        return static_cast<std::size_t>((code * 0x9E3779B1u) >> 16);
    }

    std::vector<NamedColour> m_entries;
    std::array<std::uint64_t, 1024> m_colour_slots{};
    std::unordered_map<std::uint32_t, std::size_t> m_named_by_colour;  // Code888 -> entry
    std::unordered_map<std::string_view, std::size_t, CaselessHash, CaselessEqual> m_by_name;
};

// Prints "AcidGreen (176, 191, 26)".
std::ostream& operator<<(std::ostream& out, const NamedColour& named);

}  // namespace kivo::model
