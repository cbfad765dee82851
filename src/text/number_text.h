#pragma once

// Numbers written onto the end of a text that is being built, or into a buffer, without a
// temporary string.

#include <cstdint>
#include <string>

namespace kivo::text {

// Exactly `digits` upper-case hex digits of the low bits of `value`, with leading zeros.
void AppendHexDigits(std::string& text, std::uint64_t value, int digits);

// Decimal digits with a leading "-" for negative values; never a "+" or leading zeros.
void AppendDecimal(std::string& text, std::int64_t value);

// The same written from `at`, which has room for them; each returns the end of what it wrote.
// A decimal takes at most 20 bytes.
char* PutHexDigits(char* at, std::uint64_t value, int digits);
char* PutDecimal(char* at, std::uint64_t value);

}  // namespace kivo::text
