#pragma once

// Slow, literal versions of the text operations and the field parsing, written position by
// position the way the program's design describes them. The fuzz targets compare the fast
// versions in src/ with these; they are fine for fuzz-sized inputs and nothing else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/colour_state.h"

namespace kivo::fuzz::reference {

// Whether `probe` (non-empty) stands in `text` at byte offset `at`; bit 1 of `mode` ignores case.
bool OccursAt(std::string_view text, std::size_t at, std::string_view probe, std::uint32_t mode);

std::string FieldAt(std::string_view text, std::int32_t index, std::string_view separator);
std::string RemoveAll(std::string_view text, std::string_view probe, std::uint32_t mode,
                      std::int32_t start);
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
std::string TrimSpaces(std::string_view text);
std::int32_t FindText(std::string_view text, std::string_view probe, std::int32_t start,
                      std::uint32_t mode);

// Occurrences of `find` (non-empty) in one left-to-right pass, never overlapping.
std::size_t CountOccurrences(std::string_view text, std::string_view find);

// Takes blanks, a sign and a base mark off the front as marks from tables, then sums the maximal
// run of digits from the right (hex and binary from their last 16 and 64 digits), so it shares
// neither the prefix reading nor the Horner loop of the program.
std::int64_t ParseValue(std::string_view text);

// The field parsing as a chain of the literal operations above, halving runs of spaces by
// repeated replacement instead of the program's single pass.
model::ColourState ParseRgbText(std::string_view text);
std::int32_t ParseHexText(std::string_view text);

}  // namespace kivo::fuzz::reference
