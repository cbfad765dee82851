#pragma once

// Byte-wise text operations on which every field text is built and read. A character is one
// byte; positions and field numbers count from 1, and a position of 0 means "not found". No
// operation fails: every argument, however malformed, gives a defined result.

#include <cstdint>
#include <string>
#include <string_view>

namespace kivo::text {

// Mode flag for RemoveAll and FindText: letters A-Z compare equal to a-z. Other bits are ignored.
inline constexpr std::uint32_t kIgnoreCase = 1;

// Decimal digits with a leading "-" for negative values; never a "+" or leading zeros.
std::string FormatDecimal(std::int64_t value);

// Upper-case hex digits of the 64-bit two's-complement pattern without leading zeros, so any
// negative value gives 16 digits and zero gives "0".
std::string FormatHex(std::int64_t value);

// Exactly `width` characters (none for a negative width): a shorter text is filled on the left
// with the first character of `fill` (a space when `fill` is empty); a longer one keeps its
// leftmost `width` characters.
std::string PadLeft(std::string_view text, std::int32_t width, std::string_view fill = " ");

// Field number `index` of `text` split at every whole occurrence of `separator` (exact
// comparison, occurrences never overlap). Adjacent separators enclose an empty field; a missing
// field, an index below 1 and every field after the first for an empty separator give "".
std::string FieldAt(std::string_view text, std::int32_t index, std::string_view separator);

// One left-to-right pass that drops every occurrence of `probe` at or after position `start`;
// occurrences that only form when their neighbours close up stay in the result.
std::string RemoveAll(std::string_view text, std::string_view probe, std::uint32_t mode,
                      std::int32_t start);

// One left-to-right pass that writes `replacement` for every occurrence of `find` (exact
// comparison); the replacement itself is never scanned again.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// Drops spaces (code 32) at both ends; tabs and every other character stay.
std::string TrimSpaces(std::string_view text);

// Position of the leftmost `probe` at or after `start` (below 1 counts as 1), 0 when there is
// none or when `text` or `probe` is empty.
std::int32_t FindText(std::string_view text, std::string_view probe, std::int32_t start = 1,
                      std::uint32_t mode = 0);

// Reads an optional sign after leading spaces and tabs, then "$" hex, "%" binary or decimal
// digits up to the first character that does not belong. Wraps modulo 2^64; no digits give 0.
std::int64_t ParseValue(std::string_view text);

}  // namespace kivo::text
