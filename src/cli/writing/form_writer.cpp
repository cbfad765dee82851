/*
 * Packs a 24-bit colour into 5-6-5 or 3-3-2 codes and writes it as text through a moving pointer.
 * A colour state is first reduced to one red-green-blue word, which the code functions and PutForm
 * then take apart by shifts. Each Put function returns the position after its last byte, so calls
 * chain. None checks for room or adds a '\0', so the caller must have reserved enough beforehand.
 */
#include "cli/writing/form_writer.h"

#include <cstring>

#include "model/encodings.h"
#include "text/number_text.h"

namespace kivo::cli {
namespace {

// v * top / 255 to the nearest step.
std::uint32_t RoundedStep(std::uint32_t value, std::uint32_t top) {
    // Adding 127, half of 255 rounded down, before the division turns truncation into rounding:
    // 200 to 31 steps is (6200 + 127) / 255 = 24. 0 stays 0 and 255 gives `top`.
    return (value * top + 127) / 255;
}

char* PutPrefixedHex(char* at, std::uint32_t value, int digits) {
    *at++ = '0';
    *at++ = 'x';
    return text::PutHexDigits(at, value, digits);
}

}  // namespace

std::uint32_t ShownRgb888(const model::ColourState& colour) {
    // One comparison tests all three channels: a bit above the low eight in any of them, as a
    // negative integer has after the cast, lifts the OR past 0xFF.
    if ((static_cast<std::uint32_t>(colour.red) | static_cast<std::uint32_t>(colour.green) |
         static_cast<std::uint32_t>(colour.blue)) <= 0xFFu) {
        // In range, which is all a strict reading gives: the swatch shows the colour itself.
        return static_cast<std::uint32_t>(colour.red) << 16 |
               static_cast<std::uint32_t>(colour.green) << 8 |
               static_cast<std::uint32_t>(colour.blue);
    }
    return model::Code888(colour);
}

std::uint16_t Code565Of(std::uint32_t rgb, model::Code565Options options) {
    // RedOf does not mask, so a bit of `rgb` above the 24th would give a red over 255.
    const std::uint32_t red = RedOf(rgb);
    const std::uint32_t green = GreenOf(rgb);
    const std::uint32_t blue = BlueOf(rgb);
    // A colour that is exactly a 5-6-5 code keeps it when rounded.
    const bool rounded = options.rounded && ((red & 0x7u) | (green & 0x3u) | (blue & 0x7u)) != 0;
    // Low bits in one channel make all three round: (200, 100, 50) gives 24, 25, 6, but (200, 100,
    // 48) is exact and keeps 25, 25, 6 by shifting.
    const std::uint32_t r = rounded ? RoundedStep(red, 31) : red >> 3;
    const std::uint32_t g = rounded ? RoundedStep(green, 63) : green >> 2;
    const std::uint32_t b = rounded ? RoundedStep(blue, 31) : blue >> 3;
    std::uint32_t code = (options.bgr ? b : r) << 11 | g << 5 | (options.bgr ? r : b);
    if (options.swapped) {
        // The two bytes change places after packing: 0xCB26 becomes 0x26CB.
        code = (code & 0xFFu) << 8 | code >> 8;
    }
    return static_cast<std::uint16_t>(code);
}

std::uint8_t Code332Of(std::uint32_t rgb) {
    // (200, 100, 50) gives 6 << 5 | 3 << 2 | 0 = 0xCC.
    return static_cast<std::uint8_t>((RedOf(rgb) >> 5) << 5 | (GreenOf(rgb) >> 5) << 2 |
                                     BlueOf(rgb) >> 6);
}

char* PutText(char* at, std::string_view text) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) {
        std::memcpy(at, text.data(), text.size());
    }
    return at + text.size();
}

char* PutChannels(char* at, std::uint32_t rgb) {
    at = text::PutDecimal(at, RedOf(rgb));
    at = PutText(at, ", ");
    at = text::PutDecimal(at, GreenOf(rgb));
    at = PutText(at, ", ");
    return text::PutDecimal(at, BlueOf(rgb));
}

char* PutForm(char* at, model::ColourForm form, std::uint32_t rgb) {
    using model::ColourForm;
    switch (form) {
        case ColourForm::Rgb565:
            return PutPrefixedHex(at, Code565Of(rgb), 4);
        case ColourForm::Rgb565Rounded:
            return PutPrefixedHex(at, Code565Of(rgb, {.rounded = true}), 4);
        case ColourForm::Rgb565Swapped:
            return PutPrefixedHex(at, Code565Of(rgb, {.swapped = true}), 4);
        case ColourForm::Bgr565:
            return PutPrefixedHex(at, Code565Of(rgb, {.bgr = true}), 4);
        case ColourForm::Rgb565Decimal:
            return text::PutDecimal(at, Code565Of(rgb));
        case ColourForm::Rgb888:
            return PutPrefixedHex(at, rgb, 6);
        case ColourForm::Css:
            *at++ = '#';
            return text::PutHexDigits(at, rgb, 6);
        case ColourForm::TftEspi:
            at = PutText(at, "tft.color565(");
            at = PutChannels(at, rgb);
            *at++ = ')';
            return at;
        case ColourForm::Lvgl:
            at = PutText(at, "lv_color_hex(");
            at = PutPrefixedHex(at, rgb, 6);
            *at++ = ')';
            return at;
        case ColourForm::Rgb666:
            // The mask keeps the upper six bits where they stand in the byte, so 50 (0x32) is
            // written as 0x30.
            at = PutPrefixedHex(at, RedOf(rgb) & 0xFCu, 2);
            at = PutText(at, ", ");
            at = PutPrefixedHex(at, GreenOf(rgb) & 0xFCu, 2);
            at = PutText(at, ", ");
            return PutPrefixedHex(at, BlueOf(rgb) & 0xFCu, 2);
        case ColourForm::Rgb332:
            return PutPrefixedHex(at, Code332Of(rgb), 2);
        case ColourForm::CConstant:
            break;  // named: PutDefine
    }
    // The C constant ends here with nothing written and `at` unchanged.
    return at;
}

// `code` is printed as given and not checked against `rgb`, so the caller must pass a matching
// pair.
char* PutDefine(char* at, std::string_view identifier, std::uint16_t code, std::uint32_t rgb) {
    at = PutText(at, "#define ");
    at = PutText(at, identifier);
    *at++ = ' ';
    at = PutPrefixedHex(at, code, 4);
    at = PutText(at, " /* RGB(");
    at = PutChannels(at, rgb);
    return PutText(at, ") */");
}

}  // namespace kivo::cli
