#pragma once

// The forms of a colour written straight into the output's buffer, a few bytes at a time, for
// the converter's millions of lines: the same bytes as model::FormText and model::CDefineText,
// without a string for each. Each function writes at `at` and returns where it stopped; the
// caller has made room (Sink::Room) for what it can write.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/colour_state.h"
#include "model/forms.h"

namespace kivo::cli {

// The most any form but the C constant takes: "tft.color565(255, 255, 255)".
inline constexpr std::size_t kFormRoom = 32;
// The most a #define line takes beyond its name, line end included.
inline constexpr std::size_t kDefineRoom = 48;

// The swatch's colour as red << 16 | green << 8 | blue, each channel 0..255.
std::uint32_t ShownRgb888(const model::ColourState& colour);

inline std::uint32_t RedOf(std::uint32_t rgb) {
    return rgb >> 16;
}
inline std::uint32_t GreenOf(std::uint32_t rgb) {
    return rgb >> 8 & 0xFFu;
}
inline std::uint32_t BlueOf(std::uint32_t rgb) {
    return rgb & 0xFFu;
}

// model::Code565 and model::Code332 of the colour `rgb`.
std::uint16_t Code565Of(std::uint32_t rgb, model::Code565Options options = {});
std::uint8_t Code332Of(std::uint32_t rgb);

char* PutText(char* at, std::string_view text);

// "200, 100, 50".
char* PutChannels(char* at, std::uint32_t rgb);

// The text of `form` for the colour `rgb`, for every form but the C constant.
char* PutForm(char* at, model::ColourForm form, std::uint32_t rgb);

// "#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */", without a line end.
char* PutDefine(char* at, std::string_view identifier, std::uint16_t code, std::uint32_t rgb);

}  // namespace kivo::cli
