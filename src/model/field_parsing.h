#pragma once

// Lenient reading of what the user types into the three fields. Nothing is rejected: separators
// and prefixes that are known are stripped, and whatever cannot be read counts as 0.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/colour_state.h"

namespace kivo::model {

// Any of these, found ignoring case, makes a field text hexadecimal.
inline constexpr std::array<std::string_view, 10> kHexIndicators = {"H", "$", "#", "0x", "a",
                                                                    "b", "c", "d", "e",  "f"};

// Removed, ignoring case and wherever they stand, in this order: "&H" must go before "H" or the
// "&" would be left behind.
inline constexpr std::array<std::string_view, 6> kHexMarks = {"&H", "H", "$", "#", "%", "0x"};

// Three values separated by any run of commas and spaces, with "RGB" and parentheses anywhere
// and in any case; each value is read as ParseValue reads it and kept as typed (no range check).
// Missing values give 0; values after the third are ignored.
ColourState ParseRgbText(std::string_view text);

// A hexadecimal number when the text holds an indicator, otherwise what ParseValue reads (so
// "123456" is decimal and "%101" binary); the low 32 bits of the result.
std::int32_t ParseHexText(std::string_view text);

// Whether a text dropped on the window or pasted into it as a whole colour is read as the RGB
// field reads it: it holds "RGB" (any case) or a comma.
bool IsRgbDrop(std::string_view text);

// A dropped or pasted text: ParseRgbText when IsRgbDrop, otherwise as the 24-bit field reads
// it (Unpack888 of ParseHexText).
ColourState ParseDroppedText(std::string_view text);

// The part of a preset entry behind its "=", leading space included: " RGB(176, 191, 26)".
std::string PresetRgbText(std::string_view entry);

}  // namespace kivo::model
