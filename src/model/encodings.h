#pragma once

// Packings of the colour and the texts the window shows for it. Arithmetic is 32-bit two's
// complement with wrap-around and division truncates toward zero, so channels outside 0..255
// spill into their neighbours instead of being clamped.

#include <cstdint>
#include <string>

#include "model/colour_state.h"

namespace kivo::model {

// Divisors that reduce a channel to its 5-6-5 depth.
inline constexpr std::int32_t kRedDivisor = 8;
inline constexpr std::int32_t kGreenDivisor = 4;
inline constexpr std::int32_t kBlueDivisor = 8;

// red * 65536 + green * 256 + blue, unmasked.
std::int32_t Pack888(const ColourState& colour);

// (red / 8) * 2048 + (green / 4) * 32 + blue / 8, unmasked.
std::int32_t Pack565(const ColourState& colour);

// Bits 16..23, 8..15 and 0..7; bits 24..31 are ignored.
ColourState Unpack888(std::int32_t value);

// Bits 11..15, 5..10 and 0..4 scaled back by 8, 4 and 8; bits 16..31 are ignored, and the low
// bits stay zero, so 0xFFFF gives (248, 252, 248).
ColourState Unpack565(std::int32_t value);

// The colour the swatch shows, channels 0..255: the low three bytes of
// red + 256 * green + 65536 * blue with 32-bit wrap-around, red the lowest. Channels in 0..255
// come back as they are; (256, 0, 0) shows (0, 1, 0), (300, 0, 0) shows (44, 1, 0) and
// (-1, 0, 0) shows (255, 255, 255).
ColourState SwatchColour(const ColourState& colour);

// "RGB( 127, 127, 127)".
std::string RgbText(const ColourState& colour);

// "&H" and the first six hex digits of Pack888; any negative packing gives "&HFFFFFF".
std::string Hex888Text(const ColourState& colour);

// "&H" and the first four hex digits of Pack565; any negative packing gives "&HFFFF".
std::string Hex565Text(const ColourState& colour);

// "127 / 15": the channel and the channel divided by `divisor`, truncated toward zero.
std::string ValueText(std::int32_t channel, std::int32_t divisor);

// A slider position as a channel: positions above 255 (the slider reaches 257) give 255.
std::int32_t ChannelFromSlider(std::int32_t position);

}  // namespace kivo::model
