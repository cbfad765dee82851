#include "model/encodings.h"

#include "text/text_ops.h"

namespace kivo::model {
namespace {

constexpr std::int32_t kHex888Width = 6;
constexpr std::int32_t kHex565Width = 4;
constexpr std::int32_t kSliderTop = 255;

// Signed overflow is undefined in C++, so the wrapping arithmetic runs on unsigned values.
std::uint32_t Bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}
std::int32_t Signed(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

// Truncates toward zero, as C++ division does; the one overflowing case (INT32_MIN / -1) cannot
// arise with the positive divisors used here.
std::int32_t Reduce(std::int32_t channel, std::int32_t divisor) {
    return channel / divisor;
}

std::int32_t Field(std::int32_t value, int shift, std::uint32_t mask) {
    return Signed((Bits(value) >> shift) & mask);
}

// "&H" and the packing's hex digits brought to `width`; a negative packing gives 16 digits, so
// the width keeps only its leading "F"s.
std::string HexFieldText(std::int32_t packing, std::int32_t width) {
    return "&H" + text::PadLeft(text::FormatHex(packing), width, "0");
}

}  // namespace

std::int32_t Pack888(const ColourState& colour) {
    return Signed((Bits(colour.red) << 16) + (Bits(colour.green) << 8) + Bits(colour.blue));
}

std::int32_t Pack565(const ColourState& colour) {
    return Signed((Bits(Reduce(colour.red, kRedDivisor)) << 11) +
                  (Bits(Reduce(colour.green, kGreenDivisor)) << 5) +
                  Bits(Reduce(colour.blue, kBlueDivisor)));
}

ColourState Unpack888(std::int32_t value) {
    return {Field(value, 16, 0xFF), Field(value, 8, 0xFF), Field(value, 0, 0xFF)};
}

ColourState Unpack565(std::int32_t value) {
    return {Field(value, 11, 0x1F) * kRedDivisor, Field(value, 5, 0x3F) * kGreenDivisor,
            Field(value, 0, 0x1F) * kBlueDivisor};
}

ColourState SwatchColour(const ColourState& colour) {
    const std::uint32_t sum =
        Bits(colour.red) + (Bits(colour.green) << 8) + (Bits(colour.blue) << 16);
    return {Signed(sum & 0xFFu), Signed((sum >> 8) & 0xFFu), Signed((sum >> 16) & 0xFFu)};
}

std::string RgbText(const ColourState& colour) {
    return "RGB( " + text::FormatDecimal(colour.red) + ", " + text::FormatDecimal(colour.green) +
           ", " + text::FormatDecimal(colour.blue) + ")";
}

std::string Hex888Text(const ColourState& colour) {
    return HexFieldText(Pack888(colour), kHex888Width);
}

std::string Hex565Text(const ColourState& colour) {
    return HexFieldText(Pack565(colour), kHex565Width);
}

std::string ValueText(std::int32_t channel, std::int32_t divisor) {
    return text::FormatDecimal(channel) + " / " + text::FormatDecimal(Reduce(channel, divisor));
}

std::int32_t ChannelFromSlider(std::int32_t position) {
    return position <= kSliderTop ? position : kSliderTop;
}

}  // namespace kivo::model
