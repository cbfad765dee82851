#include "text/number_text.h"

#include <array>
#include <cstddef>

namespace kivo::text {

constexpr std::size_t kMostDecimalDigits = 20;

void AppendHexDigits(std::string& text, std::uint64_t value, int digits) {
    const std::size_t size = text.size();
    text.resize(size + static_cast<std::size_t>(digits));
    PutHexDigits(text.data() + size, value, digits);
}

void AppendDecimal(std::string& text, std::int64_t value) {
    // Negating in unsigned arithmetic keeps the most negative value exact.
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        magnitude = ~magnitude + 1;
        text.push_back('-');
    }
    std::array<char, kMostDecimalDigits> digits{};
    text.append(digits.data(), PutDecimal(digits.data(), magnitude));
}

char* PutHexDigits(char* at, std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = kDigits[value & 0xFu];
        value >>= 4;
    }
    return at + digits;
}

// Most numbers written are channels, below 1000: those without a loop.
char* PutDecimal(char* at, std::uint64_t value) {
    if (value < 10) {
        *at = static_cast<char>('0' + value);
        return at + 1;
    }
    if (value < 1000) {
        const auto hundreds = static_cast<char>(value / 100);
        if (hundreds != 0) {
            *at++ = static_cast<char>('0' + hundreds);
        }
        *at++ = static_cast<char>('0' + value / 10 % 10);
        *at++ = static_cast<char>('0' + value % 10);
        return at;
    }
    std::array<char, kMostDecimalDigits> digits{};
    std::size_t count = 0;
    while (value > 0) {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    while (count > 0) {
        *at++ = digits[--count];
    }
    return at;
}

}  // namespace kivo::text
