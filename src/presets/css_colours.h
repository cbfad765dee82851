#pragma once

// The named colours of CSS with their standard values, as data beside the preset table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kivo::presets {

struct CssColour {
    std::string_view name;  // in lower case, as CSS writes it: "aliceblue"
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr std::size_t kCssColourCount = 148;

// The named colours of CSS Color Module Level 4, in the alphabetical order of its table "Named
// Colors", grey and gray spellings both; not "transparent" and "currentcolor", which are no
// colour of their own.
extern const std::array<CssColour, kCssColourCount> CssColours;

}  // namespace kivo::presets
