#include "model/named_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <ostream>

#include "model/cielab.h"
#include "model/encodings.h"
#include "presets/preset_colours.h"
#include "text/ascii.h"

namespace kivo::model {
namespace {

using presets::kPresetCount;
using presets::PresetColours;

// The name before the "=", without the spaces around it.
std::string_view EntryName(std::string_view entry) {
    std::string_view name = entry.substr(0, entry.find('='));
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    while (!name.empty() && name.front() == ' ') {
        name.remove_prefix(1);
    }
    return name;
}

// The three numbers inside "RGB( )". Every entry has the form "Name = RGB(r, g, b)" with
// r, g and b in 0..255, and ParseRgbText reads it as those numbers (the table's own tests hold
// it to both); reading the digits alone takes a tenth of the time, which the command line's
// start-up feels.
ColourState EntryColour(std::string_view entry) {
    std::array<std::int32_t, 3> channels{};
    std::size_t channel = 0;
    for (const char c : entry.substr(entry.find('(') + 1)) {
        if (c >= '0' && c <= '9') {
            channels[channel] = channels[channel] * 10 + (c - '0');
        } else if (c == ',' && channel < 2) {
            ++channel;
        } else if (c == ')') {
            break;
        }
    }
    return {channels[0], channels[1], channels[2]};
}

// The rule's first three steps as a key that sorts the preferred name first.
struct NameRank {
    bool qualified;  // has a '_'
    bool dos;        // starts with "DOS_"
    std::size_t length;

    friend auto operator<=>(const NameRank&, const NameRank&) = default;
};

NameRank RankOf(std::string_view name) {
    return {name.find('_') != std::string_view::npos, name.starts_with("DOS_"), name.size()};
}

// A colour of the table, under the name the rule prefers.
struct LabEntry {
    Lab lab;
    NamedColour preset;
    std::size_t index;  // the preset's place in the table
};

bool IsBefore(const LabEntry& entry, const LabEntry& other) {
    return IsPreferredName(entry.preset.name, other.preset.name) ||
           (!IsPreferredName(other.preset.name, entry.preset.name) && entry.index < other.index);
}

// Every colour of the table once, from the darkest: read on first use, about as long as one
// plain scan takes, and constant after.
const std::vector<LabEntry>& ColoursByLightness() {
    static const std::vector<LabEntry> entries = [] {
        std::vector<LabEntry> list;
        list.reserve(kPresetCount);
        std::unordered_map<std::uint32_t, std::size_t> by_colour;
        for (std::size_t index = 0; index < kPresetCount; ++index) {
            const NamedColour preset = PresetAt(index);
            const auto [found, added] = by_colour.try_emplace(Code888(preset.colour), list.size());
            if (added) {
                list.push_back({LabFromColour(preset.colour), preset, index});
            } else if (IsPreferredName(preset.name, list[found->second].preset.name)) {
                list[found->second].preset = preset;
                list[found->second].index = index;
            }
        }
        std::ranges::sort(list, {}, [](const LabEntry& entry) { return entry.lab.l; });
        return list;
    }();
    return entries;
}

// Rounding can put a computed difference a few units in the last place below its lightness
// term; a candidate is passed over only when its term exceeds the best by more than this.
constexpr double kRoundingSlack = 1e-9;

// Walks outwards from the target's lightness, nearer lightness first, and stops where even the
// lightness term alone is farther than the nearest found: most colours are never compared.
NearestPreset NearestTo(const Lab& target) {
    const std::vector<LabEntry>& entries = ColoursByLightness();
    auto above = std::ranges::lower_bound(entries, target.l, {},
                                          [](const LabEntry& entry) { return entry.lab.l; });
    auto below = above;
    const LabEntry* best = nullptr;
    double best_difference = 0;
    const auto farther = [&](double lightness_term) {
        return best != nullptr && lightness_term > best_difference + kRoundingSlack;
    };
    while (below != entries.begin() || above != entries.end()) {
        const bool take_below = above == entries.end() ||
                                (below != entries.begin() &&
                                 target.l - std::prev(below)->lab.l < above->lab.l - target.l);
        const LabEntry& entry = take_below ? *--below : *above++;
        if (farther(std::abs(entry.lab.l - target.l) / kMostLightnessScale)) {
            break;  // every colour left lies farther in lightness still
        }
        if (farther(Ciede2000LightnessTerm(target, entry.lab))) {
            continue;
        }
        const double difference = Ciede2000(target, entry.lab);
        if (best == nullptr || difference < best_difference ||
            (difference == best_difference && IsBefore(entry, *best))) {
            best = &entry;
            best_difference = difference;
        }
    }
    return {best->preset, best_difference};
}

}  // namespace

NamedColour PresetAt(std::size_t index) {
    const std::string_view entry = PresetColours[index];
    return {EntryName(entry), EntryColour(entry)};
}

bool IsPreferredName(std::string_view name, std::string_view other) {
    return RankOf(name) < RankOf(other);
}

std::optional<NamedColour> FindPresetByColour(const ColourState& colour) {
    const ColourState shown = SwatchColour(colour);
    std::optional<NamedColour> found;
    for (std::size_t index = 0; index < kPresetCount; ++index) {
        const NamedColour preset = PresetAt(index);
        if (preset.colour == shown && (!found || IsPreferredName(preset.name, found->name))) {
            found = preset;
        }
    }
    return found;
}

std::optional<NamedColour> FindPresetByName(std::string_view name) {
    for (std::size_t index = 0; index < kPresetCount; ++index) {
        if (text::EqualIgnoringCase(EntryName(PresetColours[index]), name)) {
            return PresetAt(index);
        }
    }
    return std::nullopt;
}

NearestPreset FindNearestPreset(const ColourState& colour) {
    return NearestTo(LabFromColour(colour));
}

std::vector<NearestPreset> FindNearestPresets(std::span<const ColourState> colours) {
    std::vector<NearestPreset> nearest;
    nearest.reserve(colours.size());
    for (const ColourState& colour : colours) {
        nearest.push_back(FindNearestPreset(colour));
    }
    return nearest;
}

std::string PresetFormText(ColourForm form, const ColourState& colour) {
    if (form != ColourForm::CConstant) {
        return FormText(form, colour);
    }
    const std::optional<NamedColour> preset = FindPresetByColour(colour);
    return FormText(form, colour, preset ? preset->name : std::string_view{});
}

PresetIndex::PresetIndex() {
    m_entries.reserve(kPresetCount);
    m_named_by_colour.reserve(kPresetCount);
    m_by_name.reserve(kPresetCount);
    for (std::size_t index = 0; index < kPresetCount; ++index) {
        const NamedColour& entry = m_entries.emplace_back(PresetAt(index));
        const std::uint32_t code = Code888(entry.colour);
        m_colour_slots[ColourSlot(code) >> 6] |= std::uint64_t{1} << (ColourSlot(code) & 63);
        const auto [named, added] = m_named_by_colour.try_emplace(code, index);
        if (!added && IsPreferredName(entry.name, m_entries[named->second].name)) {
            named->second = index;
        }
        m_by_name.try_emplace(entry.name, index);
    }
}

std::optional<NamedColour> PresetIndex::ByColour(const ColourState& colour) const {
    return ByCode888(Code888(colour));
}

std::optional<NamedColour> PresetIndex::ByCode888(std::uint32_t code) const {
    if ((m_colour_slots[ColourSlot(code) >> 6] >> (ColourSlot(code) & 63) & 1) == 0) {
        return std::nullopt;
    }
    const auto found = m_named_by_colour.find(code);
    if (found == m_named_by_colour.end()) {
        return std::nullopt;
    }
    return m_entries[found->second];
}

std::optional<NamedColour> PresetIndex::ByName(std::string_view name) const {
    const auto found = m_by_name.find(name);
    if (found == m_by_name.end()) {
        return std::nullopt;
    }
    return m_entries[found->second];
}

std::size_t PresetIndex::CaselessHash::operator()(std::string_view text) const {
    // FNV-1a over the lower-cased bytes.
    std::size_t hash = 14695981039346656037u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(text::AsciiLower(c))) * 1099511628211u;
    }
    return hash;
}

bool PresetIndex::CaselessEqual::operator()(std::string_view left, std::string_view right) const {
    return text::EqualIgnoringCase(left, right);
}

std::ostream& operator<<(std::ostream& out, const NamedColour& named) {
    return out << named.name << ' ' << named.colour;
}

}  // namespace kivo::model
