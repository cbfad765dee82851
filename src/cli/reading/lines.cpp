#include "cli/reading/lines.h"

#include <cstddef>

#include "cli/reading/quoting.h"
#include "text/ascii.h"
#include "text/number_text.h"
#include "text/text_ops.h"

namespace kivo::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// GIMP names an entry it was given no name for so; it is no name.
constexpr std::string_view kUntitled = "Untitled";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string LineText(std::uint64_t line) {
    return "line " + text::FormatDecimal(static_cast<std::int64_t>(line));
}

// The text after `key` ("Name:", any case) at the start of `line`, without its blanks.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view key) {
    if (!text::StartsWithIgnoringCase(line, key)) {
        return std::nullopt;
    }
    return TrimBlanks(line.substr(key.size()));
}

// Where the first `count` blank-parted pieces of `text` end, or nothing when it has fewer.
std::optional<std::size_t> EndOfPieces(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t piece = 0; piece < count; ++piece) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        if (at == text.size()) {
            return std::nullopt;
        }
        while (at < text.size() && !IsBlank(text[at])) {
            ++at;
        }
    }
    return at;
}

std::optional<std::int32_t> SmallNumber(std::string_view text, std::int32_t largest) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (const char c : text) {
        if (!text::IsAsciiDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value <= largest ? std::optional<std::int32_t>(value) : std::nullopt;
}

}  // namespace

std::string_view WithoutComment(std::string_view line) {
    // Most lines hold no '/', and no '#' or one right before a colour's digits: one look at each
    // byte is all they cost.
    std::size_t lone_hash = std::string_view::npos;
    bool plain = true;
    for (std::size_t i = 0; i < line.size() && plain; ++i) {
        if (line[i] == '/' || (line[i] == '#' && lone_hash != std::string_view::npos)) {
            plain = false;
        } else if (line[i] == '#') {
            lone_hash = i;
        }
    }
    if (plain && (lone_hash == std::string_view::npos ||
                  (lone_hash + 1 < line.size() && text::IsAsciiHexDigit(line[lone_hash + 1]) &&
                   (lone_hash == 0 || !IsBlank(line[lone_hash - 1]))))) {
        return line;
    }
    std::size_t end = line.size();
    for (std::size_t slash = line.find('/'); slash != std::string_view::npos && slash + 1 < end;
         slash = line.find('/', slash + 1)) {
        if (line[slash + 1] == '/') {
            end = slash;
            break;
        }
    }
    std::optional<std::size_t> colour;  // where the colour's text starts, once needed
    for (std::size_t hash = line.find('#'); hash < end; hash = line.find('#', hash + 1)) {
        if (hash + 1 == line.size() || !text::IsAsciiHexDigit(line[hash + 1])) {
            return line.substr(0, hash);
        }
        if (hash == 0 || !IsBlank(line[hash - 1])) {
            continue;
        }
        if (!colour) {
            const std::size_t equals = line.find('=');
            colour = equals == std::string_view::npos ? 0 : equals + 1;
        }
        if (hash > *colour && !TrimBlanks(line.substr(*colour, hash - *colour)).empty()) {
            return line.substr(0, hash);
        }
    }
    return line.substr(0, end);
}

EntryReader::EntryReader(From from, bool lenient, const ColourNames& names)
    : m_from(from), m_lenient(lenient), m_names(names), m_mode(from) {}

Entry EntryReader::RefusedLine(std::string_view text, std::string reason, From from) const {
    Entry entry;
    entry.kind = Entry::Kind::Refused;
    entry.text = text;
    entry.reason = std::move(reason);
    entry.reader = from;
    return entry;
}

Entry EntryReader::Plain(std::string_view text, From from) const {
    std::string_view name;
    std::string_view colour_text = text;
    if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
        name = TrimBlanks(text.substr(0, equals));
        colour_text = text.substr(equals + 1);
    }
    const std::optional<Reading> reading = ReadColour(colour_text, from, m_lenient, m_names);
    if (!reading) {
        return RefusedLine(colour_text, RefusalReason(colour_text, from, m_names), from);
    }
    Entry entry;
    entry.kind = Entry::Kind::Colour;
    entry.colour = reading->colour;
    entry.written = !name.empty();
    entry.name = entry.written ? name : reading->name;
    return entry;
}

// A palette's colour line: `numbers` numbers (three, or four with alpha), then for a GIMP
// palette the entry's name.
Entry EntryReader::PaletteColour(std::string_view text, From from, std::size_t numbers) {
    const std::optional<std::size_t> rgb_end = EndOfPieces(text, 3);
    const std::string_view rgb = text.substr(0, rgb_end.value_or(text.size()));
    const std::optional<Reading> reading = ReadColour(rgb, from, m_lenient, m_names);
    if (!reading) {
        return RefusedLine(text, RefusalReason(rgb, from, m_names), from);
    }
    std::string_view rest = text.substr(rgb.size());
    std::string_view alpha;
    if (numbers == 4) {
        const std::optional<std::size_t> alpha_end = EndOfPieces(rest, 1);
        alpha = TrimBlanks(rest.substr(0, alpha_end.value_or(0)));
        if (!m_lenient) {
            if (alpha.empty()) {
                return RefusedLine(text, "no alpha after the three numbers", from);
            }
            if (std::optional<std::string> problem = ChannelProblem(alpha)) {
                return RefusedLine(text, "alpha: " + *problem, from);
            }
        }
        rest = rest.substr(alpha_end.value_or(rest.size()));
    }
    const std::string_view name = TrimBlanks(rest);
    if (from == From::Jasc && !name.empty() && !m_lenient) {
        return RefusedLine(text, "more numbers than a colour and its alpha", from);
    }
    if (alpha != "255" && !alpha.empty() && !m_alpha_told) {
        m_alpha_told = true;
        std::string shown;
        AppendShown(shown, alpha.substr(0, 8), false);
        m_note =
            LineText(m_line) + ": alpha " + shown + " is not read; every colour is written opaque";
    }
    Entry entry;
    entry.kind = Entry::Kind::Colour;
    entry.colour = reading->colour;
    if (from == From::Gpl && name != kUntitled) {
        entry.name = name;
        entry.written = !name.empty();
    }
    return entry;
}

Entry EntryReader::Argument(std::string_view text) const {
    // A palette's colour line as an argument is read by a reader of its own, which keeps no
    // state of the input's lines.
    if (m_from == From::Gpl || m_from == From::Jasc) {
        EntryReader palette(m_from, m_lenient, m_names);
        return palette.PaletteColour(text, m_from,
                                     m_from == From::Jasc ? 3 + (EndOfPieces(text, 4) ? 1 : 0) : 3);
    }
    return Plain(text, m_from);
}

Entry EntryReader::GplLine(std::string_view line) {
    const std::string_view plain = TrimBlanks(line);
    // A GIMP palette's comments are lines that start with "#", as GIMP reads them; a "#" later
    // in a line is part of the entry's name ("Red #1").
    if (plain.empty() || plain.starts_with('#')) {
        return {};
    }
    if (const std::optional<std::string_view> name = HeaderValue(plain, "Name:")) {
        m_header.name = std::string(*name);
        return {};
    }
    if (const std::optional<std::string_view> columns = HeaderValue(plain, "Columns:")) {
        m_header.columns = SmallNumber(*columns, 256);
        if (!m_header.columns && !m_lenient) {
            return RefusedLine(plain, "Columns: takes a number 0..256", From::Gpl);
        }
        return {};
    }
    if (const std::optional<std::string_view> channels = HeaderValue(plain, "Channels:")) {
        if (*channels == "RGBA" || *channels == "RGB") {
            m_alpha = *channels == "RGBA";
        } else if (!m_lenient) {
            return RefusedLine(plain, "Channels: is RGB or RGBA", From::Gpl);
        }
        return {};
    }
    return PaletteColour(line, From::Gpl, m_alpha ? 4 : 3);
}

Entry EntryReader::JascLine(std::string_view line) {
    const std::string_view plain = TrimBlanks(WithoutComment(line));
    if (plain.empty()) {
        return {};
    }
    switch (m_jasc) {
        case JascStep::Version:
            m_jasc = JascStep::Count;
            if (plain != "0100" && !m_lenient) {
                return RefusedLine(plain, "the line after JASC-PAL is its version, 0100",
                                   From::Jasc);
            }
            return {};
        case JascStep::Count:
            m_jasc = JascStep::Colours;
            if (const std::optional<std::int32_t> count = SmallNumber(plain, 9999)) {
                m_jasc_count = static_cast<std::uint64_t>(*count);
                m_jasc_count_line = m_line;
                return {};
            }
            if (!m_lenient) {
                return RefusedLine(plain, "the line after 0100 is the number of colours",
                                   From::Jasc);
            }
            break;
        case JascStep::Colours:
            break;
    }
    ++m_jasc_colours;
    return PaletteColour(plain, From::Jasc, EndOfPieces(plain, 4) ? 4 : 3);
}

Entry EntryReader::Line(std::string_view line) {
    if (++m_line == 1 && line.starts_with(kByteOrderMark)) {
        line.remove_prefix(kByteOrderMark.size());
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (m_line == 1) {
        const std::string_view first = TrimBlanks(line);
        if ((m_from == From::Auto || m_from == From::Gpl) && first == "GIMP Palette") {
            m_mode = From::Gpl;
            return {};
        }
        if ((m_from == From::Auto || m_from == From::Jasc) && first == "JASC-PAL") {
            m_mode = From::Jasc;
            m_jasc = JascStep::Version;
            return {};
        }
    }
    switch (m_mode) {
        case From::Gpl:
            return GplLine(line);
        case From::Jasc:
            return JascLine(line);
        default: {
            const std::string_view text = WithoutComment(line);
            if (TrimBlanks(text).empty()) {
                return {};
            }
            return Plain(text, m_mode);
        }
    }
}

std::optional<std::string> EntryReader::TakeNote() {
    std::optional<std::string> note = std::move(m_note);
    m_note.reset();
    return note;
}

std::optional<std::string> EntryReader::End() {
    if (!m_jasc_count || *m_jasc_count == m_jasc_colours) {
        return std::nullopt;
    }
    const auto count = [](std::uint64_t n) {
        return text::FormatDecimal(static_cast<std::int64_t>(n)) +
               (n == 1 ? " colour" : " colours");
    };
    std::string note = LineText(m_jasc_count_line) + ": the palette says " + count(*m_jasc_count) +
                       ", and " + count(m_jasc_colours) +
                       (m_jasc_colours == 1 ? " follows" : " follow");
    m_jasc_count.reset();
    return note;
}

}  // namespace kivo::cli
