#include "cli/reading/reading.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli/reading/quoting.h"
#include "model/encodings.h"
#include "model/field_parsing.h"
#include "text/ascii.h"
#include "text/number_text.h"
#include "text/text_ops.h"

namespace kivo::cli {
namespace {

using text::AsciiUpper;
using text::IsAsciiDigit;
using text::IsAsciiHexDigit;
using text::IsAsciiLetter;
using text::StartsWithIgnoringCase;

// The value of each hex digit, and 16 for every other byte.
constexpr std::array<std::uint8_t, 256> kHexValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(16);
    for (std::uint8_t digit = 0; digit < 10; ++digit) {
        values['0' + digit] = digit;
    }
    for (std::uint8_t letter = 0; letter < 6; ++letter) {
        values['A' + letter] = static_cast<std::uint8_t>(10 + letter);
        values['a' + letter] = static_cast<std::uint8_t>(10 + letter);
    }
    return values;
}();

std::uint32_t HexValue(char c) {
    return kHexValues[static_cast<unsigned char>(c)];
}

// Letters compared ignoring case, for ASCII: 'R' and 'r' both give 'r'.
int Folded(char c) {
    return static_cast<unsigned char>(c) | 0x20;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads over the text from the front; every step says whether it matched.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_rest(text) {}

    bool AtEnd() const { return m_rest.empty(); }

    std::size_t SkipSpaces() {
        std::size_t skipped = 0;
        while (!m_rest.empty() && m_rest.front() == ' ') {
            m_rest.remove_prefix(1);
            ++skipped;
        }
        return skipped;
    }

    bool SkipBlanks() {
        const std::size_t before = m_rest.size();
        while (!m_rest.empty() && IsBlank(m_rest.front())) {
            m_rest.remove_prefix(1);
        }
        return m_rest.size() < before;
    }

    bool Take(char c) {
        if (m_rest.empty() || m_rest.front() != c) {
            return false;
        }
        m_rest.remove_prefix(1);
        return true;
    }

    bool TakeIgnoringCase(std::string_view word) {
        if (!StartsWithIgnoringCase(m_rest, word)) {
            return false;
        }
        m_rest.remove_prefix(word.size());
        return true;
    }

    // One to three decimal digits worth 0..255.
    std::optional<std::int32_t> TakeChannel() {
        std::size_t digits = 0;
        std::int32_t value = 0;
        while (digits < m_rest.size() && IsAsciiDigit(m_rest[digits])) {
            value = value * 10 + (m_rest[digits] - '0');
            if (++digits > 3) {
                return std::nullopt;
            }
        }
        m_rest.remove_prefix(digits);
        if (digits == 0 || value > 255) {
            return std::nullopt;
        }
        return value;
    }

    // Spaces, or a comma with spaces on either side or none.
    bool TakeSeparator() {
        const std::size_t before = SkipSpaces();
        const bool comma = Take(',');
        const std::size_t after = SkipSpaces();
        return comma || before + after > 0;
    }

    // Exactly `count` hex digits and nothing after them.
    std::optional<std::uint32_t> TakeLastHexDigits(std::size_t count) {
        if (m_rest.size() != count) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (const char c : m_rest) {
            const std::uint32_t digit = HexValue(c);
            if (digit > 15) {
                return std::nullopt;
            }
            value = value << 4 | digit;
        }
        m_rest = {};
        return value;
    }

private:
    std::string_view m_rest;
};

// The colour of three plain channels, bare or inside "RGB( )".
std::optional<model::ColourState> PlainRgb(std::string_view text) {
    Scanner scan(text);
    const bool wrapped = scan.TakeIgnoringCase("RGB");
    if (wrapped) {
        scan.SkipSpaces();
        if (!scan.Take('(')) {
            return std::nullopt;
        }
        scan.SkipSpaces();
    }
    const std::optional<std::int32_t> red = scan.TakeChannel();
    if (!red || !scan.TakeSeparator()) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> green = scan.TakeChannel();
    if (!green || !scan.TakeSeparator()) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> blue = scan.TakeChannel();
    if (!blue) {
        return std::nullopt;
    }
    if (wrapped) {
        scan.SkipSpaces();
        if (!scan.Take(')')) {
            return std::nullopt;
        }
    }
    if (!scan.AtEnd()) {
        return std::nullopt;
    }
    return model::ColourState{*red, *green, *blue};
}

// The three channels of a palette file's colour line: numbers 0..255 parted by spaces or tabs.
std::optional<model::ColourState> PaletteRgb(std::string_view text) {
    Scanner scan(text);
    std::array<std::int32_t, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0 && !scan.SkipBlanks()) {
            return std::nullopt;
        }
        const std::optional<std::int32_t> channel = scan.TakeChannel();
        if (!channel) {
            return std::nullopt;
        }
        channels[i] = *channel;
    }
    if (!scan.AtEnd()) {
        return std::nullopt;
    }
    return model::ColourState{channels[0], channels[1], channels[2]};
}

// The texts of a palette file's numbers, parted by spaces or tabs.
std::vector<std::string_view> BlankParted(std::string_view text) {
    std::vector<std::string_view> tokens;
    while (true) {
        while (!text.empty() && IsBlank(text.front())) {
            text.remove_prefix(1);
        }
        if (text.empty()) {
            return tokens;
        }
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) {
            ++end;
        }
        tokens.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// "#", "0x", "&H" or "$" (letters in any case), then the rest.
std::optional<std::string_view> AfterHexPrefix(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    switch (text.front()) {
        case '#':
        case '$':
            return text.substr(1);
        case '0':
            if (text.size() > 1 && Folded(text[1]) == 'x') {
                return text.substr(2);
            }
            break;
        case '&':
            if (text.size() > 1 && Folded(text[1]) == 'h') {
                return text.substr(2);
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

// The number of a prefix and exactly `digits` hex digits.
std::optional<std::uint32_t> PlainHex(std::string_view text, std::size_t digits) {
    const std::optional<std::string_view> rest = AfterHexPrefix(text);
    if (!rest) {
        return std::nullopt;
    }
    return Scanner(*rest).TakeLastHexDigits(digits);
}

// A .hex list's colour: six hex digits, bare or after a prefix.
std::optional<std::uint32_t> ListHex(std::string_view text) {
    if (const std::optional<std::uint32_t> code = PlainHex(text, 6)) {
        return code;
    }
    return Scanner(text).TakeLastHexDigits(6);
}

// Whether a tab stands among the blanks before the text. The window reads past spaces there,
// but not past a tab: its 24-bit field reads "\t#C86432" as 0, and its RGB field can lose the
// first number. So a strict reading refuses it rather than give another colour than the
// window's.
bool TabAtStart(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '\t';
}

bool IsAllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsAsciiDigit(c)) {
            return false;
        }
    }
    return !text.empty();
}

Reading Unnamed(model::ColourState colour) {
    return {colour, {}};
}

Reading Named(const model::NamedColour& named) {
    return {named.colour, named.name};
}

// model::IsRgbDrop in one pass: "RGB" in any case, or a comma.
bool HoldsRgbOrComma(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' || (Folded(text[i]) == 'r' && i + 2 < text.size() &&
                               Folded(text[i + 1]) == 'g' && Folded(text[i + 2]) == 'b')) {
            return true;
        }
    }
    return false;
}

bool ReadsAsRgb(std::string_view plain, From from) {
    return from == From::Rgb || (from == From::Auto && HoldsRgbOrComma(plain));
}

// model::Unpack888 of a 24-bit code.
model::ColourState Channels888(std::uint32_t code) {
    return {static_cast<std::int32_t>(code >> 16 & 0xFFu),
            static_cast<std::int32_t>(code >> 8 & 0xFFu), static_cast<std::int32_t>(code & 0xFFu)};
}

std::optional<Reading> ReadStrict(std::string_view text, From from, const ColourNames& names) {
    if (TabAtStart(text)) {
        return std::nullopt;
    }
    const std::string_view plain = TrimBlanks(text);
    switch (from) {
        case From::Gpl:
        case From::Jasc:
            if (const std::optional<model::ColourState> colour = PaletteRgb(plain)) {
                return Unnamed(*colour);
            }
            return std::nullopt;
        case From::Hex:
            if (const std::optional<std::uint32_t> code = ListHex(plain)) {
                return Unnamed(Channels888(*code));
            }
            return std::nullopt;
        case From::Hex565:
            if (const std::optional<std::uint32_t> code = PlainHex(plain, 4)) {
                return Unnamed(model::Unpack565(static_cast<std::int32_t>(*code)));
            }
            return std::nullopt;
        case From::Auto:
        case From::Rgb:
        case From::Hex888:
            break;
    }
    if (ReadsAsRgb(plain, from)) {
        if (const std::optional<model::ColourState> colour = PlainRgb(plain)) {
            return Unnamed(*colour);
        }
        return std::nullopt;
    }
    // Every name starts with a letter; a hex colour never does.
    if (from == From::Auto && !plain.empty() && IsAsciiLetter(plain.front())) {
        if (const auto named = names.ByName(plain)) {
            return Named(*named);
        }
    }
    if (const std::optional<std::uint32_t> code = PlainHex(plain, 6)) {
        return Unnamed(Channels888(*code));
    }
    return std::nullopt;
}

// Whatever the strict reading accepts, the lenient one reads the same: the window's reading of
// the whole text, or for a name or a palette file's line what the name or the file means.
Reading ReadLenient(std::string_view text, From from, const ColourNames& names) {
    switch (from) {
        case From::Auto:
            if (!model::IsRgbDrop(text)) {
                if (const auto named = names.ByName(TrimBlanks(text))) {
                    return Named(*named);
                }
            }
            return Unnamed(model::ParseDroppedText(text));
        case From::Rgb:
            return Unnamed(model::ParseRgbText(text));
        case From::Gpl:
        case From::Jasc: {
            // The numbers as the RGB field reads them, which takes the blanks between them
            // only with a comma.
            std::string numbers;
            for (const std::string_view token : BlankParted(text)) {
                numbers += numbers.empty() ? "" : ", ";
                numbers += token;
            }
            return Unnamed(model::ParseRgbText(numbers));
        }
        case From::Hex:
            if (const std::optional<std::uint32_t> code = ListHex(TrimBlanks(text))) {
                return Unnamed(model::Unpack888(static_cast<std::int32_t>(*code)));
            }
            return Unnamed(model::Unpack888(model::ParseHexText(text)));
        case From::Hex888:
            return Unnamed(model::Unpack888(model::ParseHexText(text)));
        case From::Hex565:
            return Unnamed(model::Unpack565(model::ParseHexText(text)));
    }
    return Unnamed({});
}

// "one", "two", "three", "four", then digits.
std::string CountWord(std::size_t count) {
    constexpr std::array<std::string_view, 5> kWords = {"no", "one", "two", "three", "four"};
    return count < kWords.size() ? std::string(kWords[count])
                                 : text::FormatDecimal(static_cast<std::int64_t>(count));
}

// A token of the text as a reason shows it: control characters escaped, a long one cut short.
std::string Piece(std::string_view token) {
    constexpr std::size_t kLongest = 20;
    std::string shown;
    AppendShown(shown, token.substr(0, kLongest), false);
    if (token.size() > kLongest) {
        shown += "...";
    }
    return shown;
}

// Why three channels in the RGB field's form are not plainly a colour.
std::string RgbReason(std::string_view plain) {
    std::string_view inner = plain;
    Scanner scan(plain);
    if (scan.TakeIgnoringCase("RGB")) {
        inner = plain.substr(3);
        const std::size_t open = inner.find_first_not_of(' ');
        if (open == std::string_view::npos || inner[open] != '(') {
            return "RGB without ( ) around the numbers";
        }
        inner.remove_prefix(open + 1);
        const std::size_t close = inner.find_last_not_of(' ');
        if (close == std::string_view::npos || inner[close] != ')') {
            return "no ) after the numbers";
        }
        inner = inner.substr(0, close);
    } else if (plain.find_first_of("()") != std::string_view::npos) {
        return "( ) around the numbers without RGB before them";
    }
    std::vector<std::string_view> tokens;
    std::size_t commas = 0;
    bool after_number = false;
    for (std::size_t i = 0; i < inner.size();) {
        if (inner[i] == ' ' || inner[i] == ',') {
            if (inner[i] == ',') {
                if (++commas > 1 || !after_number) {
                    return "a comma with no number before it";
                }
            }
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < inner.size() && inner[end] != ' ' && inner[end] != ',') {
            ++end;
        }
        tokens.push_back(inner.substr(i, end - i));
        commas = 0;
        after_number = true;
        i = end;
    }
    if (commas > 0) {
        return "a comma with no number after it";
    }
    if (tokens.size() != 3) {
        return CountWord(tokens.size()) + (tokens.size() == 1 ? " number" : " numbers") +
               ": a colour has three";
    }
    for (const std::string_view token : tokens) {
        if (std::optional<std::string> problem = ChannelProblem(token)) {
            return *problem;
        }
    }
    return "not three numbers 0..255";
}

// Why the hex digits after a prefix, or a .hex list's bare ones, are not a colour.
std::string HexReason(std::string_view plain, std::string_view digits_text, From from) {
    const std::size_t wanted = from == From::Hex565 ? 4 : 6;
    std::size_t digits = 0;
    while (digits < digits_text.size() && IsAsciiHexDigit(digits_text[digits])) {
        ++digits;
    }
    if (digits < digits_text.size()) {
        std::string reason = "\"" + Piece(digits_text.substr(digits, 1)) + "\" is not a hex digit";
        if (plain.starts_with('#') && plain.find(' ') != std::string_view::npos) {
            reason += "; a comment needs a space after #";
        }
        return reason;
    }
    if (digits == 0) {
        return "no hex digits";
    }
    const std::string count = text::FormatDecimal(static_cast<std::int64_t>(digits)) +
                              " hex digit" + (digits == 1 ? "" : "s");
    if (wanted == 6 && digits == 3) {
        std::string six = "#";
        for (const char c : digits_text) {
            six += {AsciiUpper(c), AsciiUpper(c)};
        }
        return count + ": write " + six + " for CSS #" + std::string(digits_text);
    }
    if (wanted == 6 && digits == 4) {
        return count + ": for a 5-6-5 code, read it with --from 565";
    }
    if (wanted == 6 && digits == 8) {
        return count + ": no alpha is read; for the colour, write #" +
               std::string(digits_text.substr(0, 6));
    }
    if (wanted == 4 && digits == 6) {
        return count + ": --from 565 reads a 5-6-5 code of 4";
    }
    return count + (wanted == 4 ? ": a 5-6-5 code has 4" : ": a colour has 6");
}

std::string NameReason(std::string_view plain, const ColourNames& names) {
    std::string reason = "no preset or CSS colour has this name";
    const std::vector<std::string_view> near = names.Suggestions(plain);
    for (std::size_t i = 0; i < near.size(); ++i) {
        reason += i == 0 ? "; did you mean " : i + 1 == near.size() ? " or " : ", ";
        reason += near[i];
    }
    if (!near.empty()) {
        reason += '?';
    }
    return reason;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<Reading> ReadColour(std::string_view text, From from, bool lenient,
                                  const ColourNames& names) {
    if (lenient) {
        return ReadLenient(text, from, names);
    }
    return ReadStrict(text, from, names);
}

std::optional<std::string> ChannelProblem(std::string_view token) {
    if (token.empty()) {
        return "an empty number";
    }
    if (IsAllDigits(token)) {
        std::size_t start = 0;
        while (start + 1 < token.size() && token[start] == '0') {
            ++start;
        }
        if (token.size() - start > 3 || std::stoi(std::string(token.substr(start))) > 255) {
            return Piece(token) + " is over 255";
        }
        if (token.size() > 3) {
            return Piece(token) + " has more than three digits";
        }
        return std::nullopt;
    }
    if (token.front() == '-' && IsAllDigits(token.substr(1))) {
        return Piece(token) + " is below 0";
    }
    const std::size_t point = token.find('.');
    if (point != std::string_view::npos && IsAllDigits(token.substr(0, point)) &&
        IsAllDigits(token.substr(point + 1))) {
        return Piece(token) + " is not a whole number";
    }
    if (AfterHexPrefix(token) || token.front() == '%') {
        return Piece(token) + " is not a decimal number";
    }
    return "\"" + Piece(token) + "\" is not a number";
}

std::string RefusalReason(std::string_view text, From from, const ColourNames& names) {
    const std::string_view plain = TrimBlanks(text);
    if (TabAtStart(text) && ReadStrict(plain, from, names)) {
        return "the window does not read past a tab before a colour; remove it";
    }
    if (plain.empty()) {
        return "it is empty";
    }
    if (from == From::Gpl || from == From::Jasc) {
        const std::vector<std::string_view> tokens = BlankParted(plain);
        if (tokens.size() != 3) {
            return CountWord(tokens.size()) + (tokens.size() == 1 ? " number" : " numbers") +
                   ": a colour has three";
        }
        for (const std::string_view token : tokens) {
            if (std::optional<std::string> problem = ChannelProblem(token)) {
                return *problem;
            }
        }
        return "not three numbers 0..255";
    }
    if (from == From::Rgb && PlainHex(plain, 6)) {
        return "a hex colour, which --from rgb does not read";
    }
    if (from == From::Rgb && IsAsciiLetter(plain.front()) && names.ByName(plain)) {
        return "a name, which only --from auto reads";
    }
    if (ReadsAsRgb(plain, from)) {
        return RgbReason(plain);
    }
    if (from == From::Auto && PlainRgb(plain)) {
        return "without a comma or RGB the window reads one number; write commas or --from rgb";
    }
    if (const std::optional<std::string_view> rest = AfterHexPrefix(plain)) {
        return HexReason(plain, *rest, from);
    }
    if (from == From::Hex) {
        return HexReason(plain, plain, from);
    }
    if (IsAllDigits(plain)) {
        return "bare digits are a decimal number to the window; write # or 0x before hex digits";
    }
    if (plain.size() == 6 && std::ranges::all_of(plain, IsAsciiHexDigit)) {
        return "hex digits with no #, 0x, &H or $ before them; --from hex reads them bare";
    }
    if (IsAsciiLetter(plain.front())) {
        if (from == From::Auto) {
            return NameReason(plain, names);
        }
        if (names.ByName(plain)) {
            return "a name, which only --from auto reads";
        }
    }
    switch (from) {
        case From::Auto:
            return "neither three numbers 0..255, nor a hex colour, nor a name";
        case From::Hex888:
            return "not #, 0x, &H or $ and 6 hex digits";
        case From::Hex565:
            return "not #, 0x, &H or $ and 4 hex digits";
        default:
            return "not a colour";
    }
}

std::string_view AcceptedForms(From from) {
    switch (from) {
        case From::Auto:
            return "three numbers 0..255 with commas or inside RGB( ) (200, 100, 50 or "
                   "RGB(200 100 50)), #, 0x, &H or $ and 6 hex digits, or a preset's or CSS "
                   "colour's name";
        case From::Rgb:
            return "three numbers 0..255 (200, 100, 50 or RGB(200, 100, 50))";
        case From::Hex888:
            return "#, 0x, &H or $ and 6 hex digits";
        case From::Hex565:
            return "#, 0x, &H or $ and 4 hex digits";
        case From::Hex:
            return "6 hex digits a line, bare or after #, 0x, &H or $";
        case From::Gpl:
            return "in a GIMP palette, the header lines GIMP Palette, Name:, Columns: and "
                   "Channels:, lines that start with #, and three numbers 0..255 a line (and "
                   "alpha after Channels: RGBA) before the colour's name";
        case From::Jasc:
            return "in a JASC-PAL palette, the lines JASC-PAL, 0100 and the number of colours, "
                   "then three numbers 0..255 a line";
    }
    return {};
}

std::string_view ShownText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(first);
    const std::size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? text : text.substr(0, last + 1);
}

}  // namespace kivo::cli
