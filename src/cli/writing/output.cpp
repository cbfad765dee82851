/*
 * Turns colours, one at a time, into the text of one chosen layout: plain lines, a table, CSV,
 * JSON, a palette file or a C header. The constructor fixes the layout's names and heading, Add is
 * called for each colour, and Finish closes the text and flushes the destination. Rows are built
 * in place through m_lines, which is either the destination itself or m_text, a spool that waits
 * for Finish. Headers that end in an array grow it in a second spool, m_array, beside the #define
 * lines. m_count ties these together: it is the number of colours accepted so far, the index of
 * the next palette entry, and the sign of whether a JSON array has been opened.
 */
#include "cli/writing/output.h"

#include <algorithm>
#include <array>

#include "cli/writing/form_writer.h"
#include "model/encodings.h"
#include "text/ascii.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace kivo::cli {
namespace {

using model::ColourForm;
using model::ColourState;
using model::kColourForms;

// What the #define lines of a c-header hold, for its first comment.
std::string CodeDescription(const model::Code565Options& options) {
    // With all three options set this gives "BGR565 codes, each channel rounded to the nearest
    // step, bytes swapped".
    std::string description = options.bgr ? "BGR565" : "RGB565";
    description += options.rounded ? " codes, each channel rounded to the nearest step"
                                   : " codes, each channel cut to its top bits";
    if (options.swapped) {
        description += ", bytes swapped";
    }
    return description;
}

// The prefix as an identifier without its trailing underscores, or "COLOUR" for a prefix
// without a letter or a digit.
std::string HeaderBase(std::string_view prefix) {
    // An empty prefix passes this test too and gets "COLOUR". A byte of 0x80 or more counts as
    // content, so a prefix written wholly in another script goes on to CIdentifier instead.
    if (std::all_of(prefix.begin(), prefix.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80u && !text::IsAsciiLetter(c) &&
                   !text::IsAsciiDigit(c);
        })) {
        return "COLOUR";
    }
    std::string base = model::CIdentifier(prefix);
    // The suffixes added to a base begin with an underscore of their own: "led_" becomes "led",
    // which gives LED_TABLE_H and not LED__TABLE_H.
    while (!base.empty() && base.back() == '_') {
        base.pop_back();
    }
    return base;
}

std::string WithCase(std::string text, char (*convert)(char)) {
    std::transform(text.begin(), text.end(), text.begin(), convert);
    return text;
}

// "1 colour", "2 colours".
std::string Colours(std::uint64_t count) {
    std::string text;
    text::AppendDecimal(text, static_cast<std::int64_t>(count));
    text += count == 1 ? " colour" : " colours";
    return text;
}

// The place of a colour as a name's owner keeps it.
std::uint64_t PlaceNumber(const Place& place) {
    return place.number << 1 | (place.kind == Place::Kind::Line ? 1u : 0u);
}

// Undoes PlaceNumber: 25 is odd, so it is a line, and 25 >> 1 gives 12 again.
std::string PlaceText(std::uint64_t number) {
    return Place{(number & 1) != 0 ? Place::Kind::Line : Place::Kind::Argument, number >> 1}.Text();
}

// Numbered names' bases whose next number is kept; past them the numbers are looked for from 2
// again, which finds the same: every number below a base's next is taken.
constexpr std::size_t kNumberedBases = 4096;

// Longer written names are rare, and not worth the hint's copy.
constexpr std::size_t kForeseenName = 64;

// The form names of a JSON object, each with what comes before its value, made from the
// names the command line gives the forms on the first object written.
const std::array<std::string, model::kColourForms.size()>& JsonKeys() {
    static const std::array<std::string, model::kColourForms.size()> keys = [] {
        std::array<std::string, model::kColourForms.size()> made;
        // Each key is stored at its form's enum value, not at its position in kColourForms,
        // because AddJsonObject looks it up that way. The values therefore have to stay below the
        // array's size. The leading comma is right for the first form as well, since "blue" stands
        // before it.
        for (const model::FormNames& names : model::kColourForms) {
            made[static_cast<std::size_t>(names.form)] =
                ", \"" + std::string(names.short_name) + "\": ";
        }
        return made;
    }();
    return keys;
}

// A form's text holds a comma, so that a CSV field quotes it; none holds a quote.
bool HoldsComma(ColourForm form) {
    // A new form whose text holds a comma has to be added here, or its cell would split into two
    // CSV fields and shift the columns after it.
    return form == ColourForm::TftEspi || form == ColourForm::Rgb666 ||
           form == ColourForm::CConstant;
}

}  // namespace

// A regular file can take the text as it comes only in layouts whose beginning does not depend on
// later colours. The table, JASC and the C headers are left out of that choice: they need the
// column widths or the number of colours first, so their text waits in m_text even when the output
// is a file. The initialisers read m_options and not `options`, which has been moved from, so
// m_options has to be declared before the members that use it.
Output::Output(OutputOptions options, Destination& destination)
    : m_options(std::move(options)),
      m_destination(destination),
      m_lines(destination.IsFile() &&
                      (m_options.layout == Layout::OneForm || m_options.layout == Layout::Csv ||
                       m_options.layout == Layout::Json || m_options.layout == Layout::Gpl ||
                       m_options.layout == Layout::Hex)
                  ? static_cast<Sink*>(&destination)
                  : &m_text),
      m_names(m_options.prefix),
      m_plain_prefix(IsPlainCName(m_options.prefix)),
      m_defines(m_options.layout == Layout::CHeader || IsPaletteArray() ||
                (m_options.layout == Layout::OneForm && m_options.form == ColourForm::CConstant)) {
    switch (m_options.layout) {
        case Layout::Table: {
            // AddTableRow fills the cells in this same order: the name, then kColourForms as it
            // stands.
            std::vector<std::string_view> heading = {"name"};
            for (const model::FormNames& names : kColourForms) {
                heading.push_back(names.short_name);
            }
            m_table.emplace(heading);
            break;
        }
        case Layout::Csv: {
            // The columns have to match what AddCsvRow writes. The heading goes out here and not
            // with the first row, so an output without colours still has it.
            std::string heading = "name,red,green,blue";
            for (const model::FormNames& names : kColourForms) {
                heading += ',';
                heading += names.short_name;
            }
            heading += "\r\n";
            Emit(heading);
            break;
        }
        case Layout::CHeader: {
            // The header's own names are settled before the first colour, because AddDefine has to
            // refuse a colour that would take one of them. A prefix of "led_" gives LED_TABLE_H
            // and led_table.
            const std::string base = HeaderBase(m_options.prefix);
            m_guard = model::CIdentifier(WithCase(base, text::AsciiUpper) + "_TABLE_H");
            m_array_name = model::CIdentifier(WithCase(base, text::AsciiLower) + "_table");
            break;
        }
        case Layout::Palette:
        case Layout::PaletteLvgl:
        case Layout::Palette332: {
            const std::string base = HeaderBase(m_options.prefix);
            m_guard = model::CIdentifier(WithCase(base, text::AsciiUpper) + "_PALETTE_H");
            m_array_name = model::CIdentifier(WithCase(base, text::AsciiLower) + "_palette");
            if (m_options.layout == Layout::PaletteLvgl) {
                // LVGL 8 and 9 want different braces around an entry, and which one applies is
                // known only when the header is compiled. So the entries call this macro, and
                // WriteHeaderFile defines it for both.
                m_entry_macro =
                    model::CIdentifier(WithCase(base, text::AsciiUpper) + "_PALETTE_ENTRY");
            }
            break;
        }
        case Layout::Json:
        case Layout::OneForm:
        case Layout::Gpl:
        case Layout::Jasc:
        case Layout::Hex:
            break;
    }
}

// True where a colour's name changes the output. Of the single forms only the C constant shows it,
// and JASC and plain hex files have no place for one; a layout not listed here is taken to need
// names.
bool Output::NeedsNames() const {
    switch (m_options.layout) {
        case Layout::OneForm:
            return m_options.form == ColourForm::CConstant;
        case Layout::Jasc:
        case Layout::Hex:
            return false;
        default:
            return true;
    }
}

// These layouts share three things: each #define holds an index and not a code, a clash of names
// is numbered and not refused, and the header is put together by WriteHeaderFile.
bool Output::IsPaletteArray() const {
    return m_options.layout == Layout::Palette || m_options.layout == Layout::PaletteLvgl ||
           m_options.layout == Layout::Palette332;
}

void Output::Emit(std::string_view text) {
    m_lines->Put(text);
}

// Returns why the colour was refused, or nothing when it was taken. The layouts that define names
// return straight from AddDefine, which counts the colour itself; the others come down to the
// count at the end.
std::optional<std::string> Output::Add(const ColourState& colour, std::string_view name,
                                       bool written, const Place& place) {
    const std::uint32_t rgb = ShownRgb888(colour);
    switch (m_options.layout) {
        case Layout::OneForm: {
            if (m_options.form == ColourForm::CConstant) {
                return AddDefine(rgb, name, written, place);
            }
            // The one byte beyond kFormRoom is for the newline. The pointer from Room holds only
            // until the next call of Room or Put, which may move the buffer.
            char* at = PutForm(m_lines->Room(kFormRoom + 1), m_options.form, rgb);
            *at++ = '\n';
            m_lines->Took(at);
            break;
        }
        case Layout::CHeader:
        case Layout::Palette:
        case Layout::PaletteLvgl:
        case Layout::Palette332:
            return AddDefine(rgb, name, written, place);
        case Layout::Gpl:
        case Layout::Jasc:
        case Layout::Hex:
            AddPaletteFileEntry(rgb, name);
            break;
        case Layout::Table:
            AddTableRow(rgb, name);
            break;
        case Layout::Csv:
            AddCsvRow(rgb, name);
            break;
        case Layout::Json:
            AddJsonObject(rgb, name);
            break;
    }
    // Counted after the row is made: AddJsonObject still has to see 0 for the first colour in
    // order to open the array.
    ++m_count;
    return std::nullopt;
}

// Most written names are C names as they stand, so the prefix and the text before "=" are
// likely the name that the line will look for.
void Output::Foresee(std::string_view line) {
    // Only layouts that write #define lines look names up in m_names, so for the others a hint
    // would be wasted work.
    if (!m_defines) {
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    std::string_view name = line.substr(0, equals);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
        name.remove_prefix(1);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
        name.remove_suffix(1);
    }
    if (name.empty() || name.size() > kForeseenName) {
        return;
    }
    // Built as MakeIdentifier does it, prefix first: with the prefix "C_", the line " red =
    // #ff0000" foresees "C_red". A wrong guess does no harm to the result, since AddDefine makes
    // the identifier afresh.
    m_foreseen.assign(m_options.prefix);
    m_foreseen.append(name);
    m_names.Foresee(m_foreseen);
}

// A colour's #define with the array's name would be substituted into the array's own declaration,
// and one with the guard's name would redefine the guard. The macro name is set only for LVGL
// palettes.
bool Output::IsHeaderOwnName(std::string_view identifier) const {
    return (m_options.layout == Layout::CHeader || IsPaletteArray()) &&
           (identifier == m_guard || identifier == m_array_name || identifier == m_entry_macro);
}

// model::CConstantName of the colour and its name, in m_identifier: most are an identifier as
// they stand.
void Output::MakeIdentifier(std::uint32_t rgb, std::string_view name) {
    m_identifier.assign(m_options.prefix);
    if (name.empty()) {
        // An unnamed colour is called after its value, with the digits written straight into the
        // grown string: the prefix "C_" and 0xFF8000 give "C_FF8000".
        m_identifier.resize(m_identifier.size() + 6);
        text::PutHexDigits(m_identifier.data() + m_identifier.size() - 6, rgb, 6);
        if (m_plain_prefix) {
            return;  // no reserved word ends in six upper-case hex digits
        }
    } else {
        m_identifier.append(name);
    }
    // Prefix and name are judged as one word. A colour called "int" is a reserved word without a
    // prefix, but with "C_" it becomes "C_int" and can stay as it is.
    if (!IsPlainCName(m_identifier) || model::IsReservedCName(m_identifier)) {
        m_identifier = model::CIdentifier(m_identifier);
    }
}

// Leaves in m_identifier a name that no earlier colour has, or says why there is none.
std::optional<std::string> Output::FreeName(std::string_view name, bool written,
                                            std::optional<std::uint32_t> digits) {
    // The name is free, which is the usual case, and m_identifier stays unchanged. AddDefine
    // relies on that when it compares lengths.
    const std::optional<NameOwner> earlier = m_names.Find(m_identifier, digits);
    if (!earlier) {
        return std::nullopt;
    }
    // Outside a palette a number is given only when both names were written and differ as written.
    // The same written name twice is refused, as is any clash where one side was not a written
    // name. Only a hash of the earlier name is kept, so equal hashes count as the same name.
    if (!IsPaletteArray() &&
        (!written || earlier->written == 0 || earlier->written == WrittenHash(name))) {
        const ColourState taken = model::Unpack888(static_cast<std::int32_t>(earlier->rgb));
        // Place 0 is what AddDefine stores for a colour without a name, so there is no line or
        // argument to point to.
        const std::string earlier_colour = earlier->place == 0
                                               ? "an earlier colour"
                                               : "the colour of " + PlaceText(earlier->place);
        return m_identifier + " already names " + earlier_colour + ": " +
               model::CDefineText(m_identifier, model::Code565(taken, m_options.code565), taken);
    }
    // Two names, as written, that become one identifier ("Caf\xC3\xA9" and "Caf\xC3\xA8"), and
    // in a palette's index any two: the later one is numbered. Each base keeps its next number, so
    // that a thousand such names cost a thousand looks, not half a million.
    const std::string base = m_identifier.back() == '_' ? m_identifier : m_identifier + '_';
    if (m_next_numbers.size() >= kNumberedBases) {
        m_next_numbers.clear();
    }
    // The first holder keeps the bare name and counts as number one, so the numbers start at 2:
    // "a_b", "a_b_2", "a_b_3". A name that already ends in an underscore gets no second one, so
    // "dot_" becomes "dot_2". Clearing the map has to come before this line, since `next` refers
    // into it.
    std::uint64_t& next = m_next_numbers.try_emplace(base, 2).first->second;
    for (;; ++next) {
        m_identifier = base;
        text::AppendDecimal(m_identifier, static_cast<std::int64_t>(next));
        // A colour may have been called "a_b_2" outright, so each candidate is looked up as well.
        // Moving `next` on before returning spares the following clash a look at the number just
        // given out.
        if (!IsHeaderOwnName(m_identifier) && !m_names.Find(m_identifier)) {
            ++next;
            return std::nullopt;
        }
    }
}

// A palette of LVGL's entries comes after lvgl.h, and LVGL keeps these beginnings for its own
// types, functions and macros: a colour's macro of one of its names would break the header or
// whatever uses that name after it.
bool Output::IsLvglName(std::string_view identifier) const {
    return m_options.layout == Layout::PaletteLvgl &&
           (identifier.starts_with("lv_") || identifier.starts_with("LV_") ||
            identifier.starts_with("LVGL_"));
}

// The steps pass the name along in m_identifier: made, checked against the names the header or
// LVGL keeps, made free, recorded, and only then written. A refusal comes before the recording, so
// a refused colour leaves no name, no line and no count behind.
std::optional<std::string> Output::AddDefine(std::uint32_t rgb, std::string_view name, bool written,
                                             const Place& place) {
    std::optional<std::uint32_t> digits;
    if (name.empty()) {
        digits = rgb;
    }
    MakeIdentifier(rgb, name);
    if (IsHeaderOwnName(m_identifier)) {
        return m_identifier + " is the header's own name; give the colour another name or --prefix";
    }
    if (IsLvglName(m_identifier)) {
        return m_identifier +
               " begins as LVGL's own names do (lv_, LV_, LVGL_), and lvgl.h comes before this "
               "header; give the colour another name or --prefix";
    }
    // FreeName changes the identifier only by adding to its end, so a different length afterwards
    // is enough to tell that it was numbered.
    const std::size_t size = m_identifier.size();
    if (std::optional<std::string> refusal = FreeName(name, written, digits)) {
        return refusal;
    }
    if (m_identifier.size() != size) {
        digits.reset();  // numbered: no longer the digits name
    }
    // A colour named by its digits alone keeps no place: that would take memory for each.
    m_names.Take(m_identifier,
                 {rgb, written ? WrittenHash(name) : 0, name.empty() ? 0 : PlaceNumber(place)},
                 digits);
    if (IsPaletteArray()) {
        AddPaletteEntry(rgb, m_identifier);
        ++m_count;
        return std::nullopt;
    }
    // kDefineRoom has to cover everything on the line but the identifier, the newline included;
    // the writes that follow do not check for space.
    char* at = m_lines->Room(m_identifier.size() + kDefineRoom);
    at = PutDefine(at, m_identifier, Code565Of(rgb, m_options.code565), rgb);
    *at++ = '\n';
    m_lines->Took(at);
    if (m_options.layout == Layout::CHeader) {
        // The six bytes beyond the identifier are four spaces, a comma and the newline. The array
        // lists the macros by name, so each value is written only once, in its #define.
        at = PutText(m_array.Room(m_identifier.size() + 6), "    ");
        at = PutText(at, m_identifier);
        at = PutText(at, ",\n");
        m_array.Took(at);
    }
    ++m_count;
    return std::nullopt;
}

// The text of a form in a row, for a table: held in m_cell until the next.
std::string_view Output::FormCell(ColourForm form, std::uint32_t rgb, std::string_view name) {
    if (form == ColourForm::CConstant) {
        // Nothing is looked up or recorded in m_names here, so two rows with the same name show
        // the same constant. Only layouts that are themselves C code need the names to differ.
        MakeIdentifier(rgb, name);
        // Sized for the longest text first; the view returned is then cut at the end that
        // PutDefine reports.
        m_cell.resize(m_identifier.size() + kDefineRoom);
        const char* end =
            PutDefine(m_cell.data(), m_identifier, Code565Of(rgb, m_options.code565), rgb);
        return {m_cell.data(), static_cast<std::size_t>(end - m_cell.data())};
    }
    m_cell.resize(kFormRoom);
    const char* end = PutForm(m_cell.data(), form, rgb);
    return {m_cell.data(), static_cast<std::size_t>(end - m_cell.data())};
}

void Output::AddTableRow(std::uint32_t rgb, std::string_view name) {
    // The shown name is stored in m_name so that the view handed to Cell has storage behind it. An
    // unnamed colour gets an empty cell.
    m_table->Cell(name.empty() ? std::string_view() : (m_name = ShownName(name)));
    for (const model::FormNames& names : kColourForms) {
        m_table->Cell(FormCell(names.form, rgb, name));
    }
    m_table->EndRow();
}

void Output::AddCsvRow(std::uint32_t rgb, std::string_view name) {
    std::string_view field;
    if (!name.empty()) {
        m_name.clear();
        AppendCsvField(m_name, ShownName(name));
        field = m_name;
    }
    MakeIdentifier(rgb, name);
    // The 256 bytes have to hold everything but the name and the identifier: three channels, the
    // text of each form, commas, quotes and the line end. A new or longer form has to fit in them
    // as well.
    char* at = m_lines->Room(field.size() + m_identifier.size() + 256);
    at = PutText(at, field);
    for (const std::uint32_t channel : {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)}) {
        *at++ = ',';
        at = text::PutDecimal(at, channel);
    }
    for (const model::FormNames& names : kColourForms) {
        *at++ = ',';
        const bool quoted = HoldsComma(names.form);
        if (quoted) {
            *at++ = '"';
        }
        if (names.form == ColourForm::CConstant) {
            at = PutDefine(at, m_identifier, Code565Of(rgb, m_options.code565), rgb);
        } else {
            at = PutForm(at, names.form, rgb);
        }
        if (quoted) {
            *at++ = '"';
        }
    }
    m_lines->Took(PutText(at, "\r\n"));
}

// The forms' texts are ASCII without quotes or backslashes, and C names are letters, digits and
// underscores: they are JSON strings as they stand.
void Output::AddJsonObject(std::uint32_t rgb, std::string_view name) {
    MakeIdentifier(rgb, name);
    // JsonStringRoom covers the name once escaped, and the 512 bytes cover the keys, the channels
    // and the forms.
    char* at = m_lines->Room(JsonStringRoom(name) + m_identifier.size() + 512);
    // The separator comes before each object and not after it, so no comma has to be taken back
    // after the last one. Finish adds the closing bracket.
    at = PutText(at, m_count == 0 ? "[\n  {\"name\": " : ",\n  {\"name\": ");
    at = name.empty() ? PutText(at, "null") : PutJsonString(at, name);
    at = PutText(at, ", \"red\": ");
    at = text::PutDecimal(at, RedOf(rgb));
    at = PutText(at, ", \"green\": ");
    at = text::PutDecimal(at, GreenOf(rgb));
    at = PutText(at, ", \"blue\": ");
    at = text::PutDecimal(at, BlueOf(rgb));
    const auto& keys = JsonKeys();
    for (const model::FormNames& names : kColourForms) {
        at = PutText(at, keys[static_cast<std::size_t>(names.form)]);
        // This form is written as a JSON number, so it gets no quotes.
        if (names.form == ColourForm::Rgb565Decimal) {
            at = PutForm(at, names.form, rgb);  // a number
            continue;
        }
        *at++ = '"';
        if (names.form == ColourForm::CConstant) {
            at = PutDefine(at, m_identifier, Code565Of(rgb, m_options.code565), rgb);
        } else {
            at = PutForm(at, names.form, rgb);
        }
        *at++ = '"';
    }
    *at++ = '}';
    m_lines->Took(at);
}

// To be called once, after the last Add: m_count has to be final, because several layouts state it
// ahead of the colours. False means that the destination refused some of the text; reading a spool
// back can also throw HoldError.
bool Output::Finish() {
    const auto write = [this](std::string_view text) { return m_destination.Write(text); };
    bool written = false;
    switch (m_options.layout) {
        case Layout::Table:
            written = m_table->Write(m_destination);
            break;
        case Layout::CHeader: {
            std::string head = "/* " + Colours(m_count) + " as " +
                               CodeDescription(m_options.code565) +
                               ". Written by kivo-colour. */\n#ifndef " + m_guard + "\n#define " +
                               m_guard + "\n\n#include <stdint.h>\n\n";
            written = write(head) && m_text.Read(write);
            // Standard C has no array of length 0, so a header without colours leaves the array
            // out and still closes its guard.
            if (written && m_count > 0) {
                std::string array = "\nstatic const uint16_t " + m_array_name + "[";
                text::AppendDecimal(array, static_cast<std::int64_t>(m_count));
                array += "] = {\n";
                written = write(array) && m_array.Read(write) && write("};\n");
            }
            written = written && write("\n#endif /* " + m_guard + " */\n");
            break;
        }
        case Layout::Palette:
        case Layout::PaletteLvgl:
        case Layout::Palette332:
            written = WriteHeaderFile();
            break;
        case Layout::Jasc: {
            // The number of entries stands on the third line, ahead of the entries themselves,
            // which is why they had to wait in m_text.
            std::string head = "JASC-PAL\r\n0100\r\n";
            text::AppendDecimal(head, static_cast<std::int64_t>(m_count));
            head += "\r\n";
            written = write(head) && m_text.Read(write);
            break;
        }
        case Layout::Gpl:
            // Writes the header for a palette that got no colours; otherwise the first colour has
            // already done so and this does nothing.
            EmitGplHeader();
            // When m_lines is the destination itself, the rows are already there and only the
            // flush remains. Otherwise they are copied from the spool now.
            written = m_lines != &m_text || m_text.Read(write);
            break;
        case Layout::Json:
            // Without colours no bracket has been opened, so the whole array is written here.
            Emit(m_count == 0 ? "[]\n" : "\n]\n");
            [[fallthrough]];
        case Layout::Csv:
        case Layout::OneForm:
        case Layout::Hex:
            written = m_lines != &m_text || m_text.Read(write);
            break;
    }
    // Flush stands first so that it runs even after a failed write, and it reports errors that
    // show only when the last buffer goes out.
    return m_destination.Flush() && written;
}

// Has to come before the first colour of a GIMP palette, because the header goes out together with
// that colour and is not written again. An empty name or missing columns leave the earlier value.
void Output::SetPaletteHeader(std::string_view name, std::optional<std::int32_t> columns) {
    if (!name.empty()) {
        m_palette_name = ShownName(name);
    }
    if (columns) {
        m_palette_columns = *columns;
    }
}

// As GIMP writes its own: the name, the columns, and a "#" line.
void Output::EmitGplHeader() {
    if (m_gpl_header_written) {
        return;
    }
    m_gpl_header_written = true;
    std::string head = "GIMP Palette\nName: " + m_palette_name + "\nColumns: ";
    text::AppendDecimal(head, m_palette_columns);
    head += "\n#\n";
    Emit(head);
}

void Output::AddPaletteFileEntry(std::uint32_t rgb, std::string_view name) {
    std::uint32_t entry = rgb;
    // The colour goes through its 16-bit code and back, so the entry shows what is left of it: cut
    // to five bits, reds of 0x80 and 0x87 both become step 16. Rounding is passed on since it
    // changes the step; channel order and byte swapping only rearrange the code and are left out.
    if (m_options.as_panel_shows) {
        const model::ColourState shown =
            model::Expand565(Code565Of(rgb, {.rounded = m_options.code565.rounded}));
        entry = ShownRgb888(shown);
    }
    switch (m_options.layout) {
        case Layout::Gpl: {
            EmitGplHeader();
            const std::string_view shown =
                name.empty() ? std::string_view("Untitled") : (m_name = ShownName(name));
            // GIMP's own layout: each channel right-aligned in three places, a tab, the name.
            char* at = m_lines->Room(shown.size() + 16);
            // Each channel leaves one space behind it, and the one after blue is then turned into
            // the tab: 255, 0, 7 becomes "255   0   7", a tab and the name. That takes 13 bytes
            // with the newline, within the 16 beyond the name.
            for (const std::uint32_t channel : {RedOf(entry), GreenOf(entry), BlueOf(entry)}) {
                at = std::fill_n(at, channel < 10 ? 2 : channel < 100 ? 1 : 0, ' ');
                at = text::PutDecimal(at, channel);
                *at++ = ' ';
            }
            at[-1] = '\t';
            at = PutText(at, shown);
            *at++ = '\n';
            m_lines->Took(at);
            break;
        }
        case Layout::Jasc: {
            // Three channels of up to three digits, two spaces and the line end take at most 13
            // bytes.
            char* at = text::PutDecimal(m_lines->Room(16), RedOf(entry));
            *at++ = ' ';
            at = text::PutDecimal(at, GreenOf(entry));
            *at++ = ' ';
            at = text::PutDecimal(at, BlueOf(entry));
            m_lines->Took(PutText(at, "\r\n"));
            break;
        }
        // Only the plain hex layout comes here. The seven bytes are six digits and the newline.
        default: {
            // As palette sites publish them: lower-case digits, no "#".
            char* start = m_lines->Room(7);
            char* at = text::PutHexDigits(start, entry, 6);
            // PutHexDigits writes upper-case digits, which are lowered in place; `start` is kept
            // for this.
            std::transform(start, at, start, text::AsciiLower);
            *at++ = '\n';
            m_lines->Took(at);
            break;
        }
    }
}

// One entry of a palette's array, and the index of its #define.
void Output::AddPaletteEntry(std::uint32_t rgb, std::string_view identifier) {
    // m_count has not been raised for this colour yet, so it is the index from 0: the third colour
    // gets 2 and is the third line in m_array. Both texts have to grow together, or the indexes
    // would point to other entries.
    char* at = PutText(m_lines->Room(identifier.size() + 32), "#define ");
    at = PutText(at, identifier);
    *at++ = ' ';
    at = text::PutDecimal(at, m_count);
    *at++ = '\n';
    m_lines->Took(at);
    at = PutText(m_array.Room(identifier.size() + m_entry_macro.size() + 64), "    ");
    switch (m_options.layout) {
        case Layout::PaletteLvgl:
            // lv_color32_t holds blue, green, red and alpha, in this order.
            at = PutText(at, m_entry_macro);
            // Orange, 0xFF8000, becomes (0x00, 0x80, 0xFF). The macro adds the alpha byte.
            at = PutText(at, "(0x");
            at = text::PutHexDigits(at, BlueOf(rgb), 2);
            at = PutText(at, ", 0x");
            at = text::PutHexDigits(at, GreenOf(rgb), 2);
            at = PutText(at, ", 0x");
            at = text::PutHexDigits(at, RedOf(rgb), 2);
            *at++ = ')';
            break;
        case Layout::Palette332:
            at = PutText(at, "0x");
            // For 0xFF8000 red keeps 7, green 4 and blue 0, which packs to 0xF0.
            at = text::PutHexDigits(at, Code332Of(rgb), 2);
            break;
        default:
            at = PutText(at, "0x");
            at = text::PutHexDigits(at, Code565Of(rgb, m_options.code565), 4);
            break;
    }
    at = PutText(at, ", /* ");
    at = PutText(at, identifier);
    at = PutText(at, ": RGB(");
    at = PutChannels(at, rgb);
    m_array.Took(PutText(at, ") */\n"));
}

// LVGL reads the whole palette of an image's index bits: the array is filled to the next size
// with zeros, transparent black. Other palettes are as long as the colours.
std::uint64_t Output::ArraySize() const {
    if (m_options.layout == Layout::PaletteLvgl) {
        // The first size that fits is taken, which needs kIndexedSizes in rising order: five
        // colours give 16. With more colours than the largest size the loop ends without a match
        // and the array is as long as the colours.
        for (const std::uint64_t size : kIndexedSizes) {
            if (m_count <= size) {
                return size;
            }
        }
    }
    return m_count;
}

std::string Output::HeadComment() const {
    std::string head = "/* " + Colours(m_count) + " as ";
    switch (m_options.layout) {
        case Layout::PaletteLvgl:
            head += "LVGL lv_color32_t entries (blue, green, red and alpha, opaque)";
            break;
        case Layout::Palette332:
            head +=
                "3-3-2 bytes (red in bits 7..5, green in 4..2 and blue in 1..0), each channel "
                "cut to its top bits";
            break;
        default:
            head += CodeDescription(m_options.code565);
            break;
    }
    head += ", and an index for each";
    if (ArraySize() > m_count) {
        head += "; ";
        text::AppendDecimal(head, static_cast<std::int64_t>(ArraySize() - m_count));
        head += ArraySize() - m_count == 1
                    ? " more entry of 0, transparent, fills the palette of an indexed image"
                    : " more entries of 0, transparent, fill the palette of an indexed image";
    }
    if (m_options.layout == Layout::PaletteLvgl) {
        head += ". Include lvgl.h first";
    }
    return head + ". Written by kivo-colour. */\n";
}

bool Output::WriteHeaderFile() {
    const auto write = [this](std::string_view text) { return m_destination.Write(text); };
    std::string head = HeadComment() + "#ifndef " + m_guard + "\n#define " + m_guard + "\n\n";
    if (m_options.layout == Layout::PaletteLvgl) {
        // Without lvgl.h the build stops at this message, before the compiler meets the unknown
        // type lv_color32_t. The LVGL layout needs no stdint.h of its own, as its array has no
        // uint8_t or uint16_t in it.
        head +=
            "#ifndef LVGL_VERSION_MAJOR\n#error \"include lvgl.h before this header\"\n"
            "#endif\n\n";
    } else {
        head += "#include <stdint.h>\n\n";
    }
    // The #define lines come before the array, and each step runs only if the one before it was
    // written.
    bool written = write(head) && m_text.Read(write);
    if (written && m_count > 0) {
        std::string array = "\n";
        std::string type = "uint16_t";
        if (m_options.layout == Layout::PaletteLvgl) {
            // LVGL 9's lv_color32_t is a struct of the four bytes, LVGL 8's a union whose first
            // member is that struct.
            array += "#if LVGL_VERSION_MAJOR >= 9\n#define " + m_entry_macro +
                     "(b, g, r) {b, g, r, 0xFF}\n#else\n#define " + m_entry_macro +
                     "(b, g, r) {{b, g, r, 0xFF}}\n#endif\n\n";
            type = "lv_color32_t";
        } else if (m_options.layout == Layout::Palette332) {
            type = "uint8_t";
        }
        array += "static const " + type + " " + m_array_name + "[";
        // The length may be larger than the number of entries in m_array. C sets the rest of a
        // static array to zero, so five LVGL colours need no lines for the other 11 of 16.
        text::AppendDecimal(array, static_cast<std::int64_t>(ArraySize()));
        array += "] = {\n";
        std::string end = "};\n";
        if (m_options.layout == Layout::PaletteLvgl) {
            // The macro is only of use inside the array, so it is removed again and does not reach
            // the code that includes the header.
            end += "#undef " + m_entry_macro + "\n";
        }
        written = write(array) && m_array.Read(write) && write(end);
    }
    return written && write("\n#endif /* " + m_guard + " */\n");
}

// Remarks on a palette's size, which do not stop the run. They depend on the final count, so they
// are to be asked for after the last colour.
std::vector<std::string> Output::Notes() const {
    if (!IsPaletteArray() || m_count == 0) {
        return {};
    }
    const std::string count = Colours(m_count);
    // Tested first, because beyond the largest size ArraySize adds nothing and the difference
    // reported below would be 0.
    if (m_count > kIndexedSizes[3]) {
        return {count + ": more than an 8-bit index reaches, 256"};
    }
    if (std::ranges::find(kIndexedSizes, m_count) != std::end(kIndexedSizes)) {
        return {};
    }
    // Five colours give "a palette of 16" and "11 entries more".
    if (m_options.layout == Layout::PaletteLvgl) {
        const std::uint64_t more = ArraySize() - m_count;
        std::string note = count + ": LVGL reads a palette of ";
        text::AppendDecimal(note, static_cast<std::int64_t>(ArraySize()));
        note += " for an indexed image; the ";
        text::AppendDecimal(note, static_cast<std::int64_t>(more));
        note +=
            more == 1 ? " entry more is left transparent" : " entries more are left transparent";
        return {note};
    }
    // Palettes of the other two kinds are not filled up: five colours stay five entries, and the
    // note names the usual sizes instead.
    return {count + ": an indexed image's palette has 2, 4, 16 or 256"};
}

}  // namespace kivo::cli
