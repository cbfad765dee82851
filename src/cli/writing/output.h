#pragma once

// The converter's output, colour by colour. A regular file gets the lines as they come; any
// other output gets them at the end, held until then (held_output.h). A c-header, whose first
// line counts the colours, and a table, whose columns fit the widest cell, are always held.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/writing/cells.h"
#include "cli/writing/colour_writer.h"
#include "cli/writing/define_names.h"
#include "cli/writing/held_output.h"
#include "model/colour_state.h"
#include "model/forms.h"

namespace kivo::cli {

enum class Layout {
    Table,        // one row per colour with every form, columns aligned for a terminal
    CHeader,      // include guard, <stdint.h>, a #define per colour and an array of the codes
    Csv,          // a header row and a row per colour, RFC 4180
    Json,         // an array of objects, one per colour
    OneForm,      // one form per line
    Gpl,          // a GIMP palette, as GIMP writes one
    Jasc,         // a JASC-PAL palette, CR LF as Paint Shop Pro writes one
    Hex,          // a .hex list: "rrggbb" a line
    Palette,      // a header of an indexed image's palette: uint16_t codes and an index a colour
    PaletteLvgl,  // the same with LVGL's lv_color32_t entries
    Palette332,   // the same with 3-3-2 bytes
};

struct OutputOptions {
    Layout layout = Layout::Table;
    model::ColourForm form = model::ColourForm::Rgb565;  // for OneForm
    model::Code565Options code565;                       // the code of the #define lines
    std::string prefix = "COLOUR_";                      // of the #define names
    // Gpl, Jasc, Hex: each colour as a 5-6-5 panel shows its code (code565.rounded says which).
    bool as_panel_shows = false;
};

// The index arrays of indexed images: an image of b bits an index reads a palette of 2^b entries.
inline constexpr std::uint64_t kIndexedSizes[] = {2, 4, 16, 256};

class Output : public ColourWriter {
public:
    Output(OutputOptions options, Destination& destination);

    bool NeedsNames() const override;

    // When the colour's #define would take an earlier colour's name, a written name that differs
    // from the earlier one as written gets the lowest free number after it ("Cafe_2"), and so
    // does every other in a palette's index, where colours may repeat; otherwise nothing is
    // added and the message says why, and where the earlier colour was read.
    std::optional<std::string> Add(const model::ColourState& colour, std::string_view name,
                                   bool written, const Place& place) override;

    void Foresee(std::string_view line) override;

    void SetPaletteHeader(std::string_view name, std::optional<std::int32_t> columns) override;

    bool Finish() override;

    // A palette whose size is no indexed image's: "5 colours: an indexed image's palette has 2,
    // 4, 16 or 256"; the entries LVGL's palette is filled to.
    std::vector<std::string> Notes() const override;

private:
    std::optional<std::string> AddDefine(std::uint32_t rgb, std::string_view name, bool written,
                                         const Place& place);
    std::optional<std::string> FreeName(std::string_view name, bool written,
                                        std::optional<std::uint32_t> digits);
    void MakeIdentifier(std::uint32_t rgb, std::string_view name);
    bool IsHeaderOwnName(std::string_view identifier) const;
    bool IsLvglName(std::string_view identifier) const;
    bool IsPaletteArray() const;
    std::string_view FormCell(model::ColourForm form, std::uint32_t rgb, std::string_view name);
    void AddTableRow(std::uint32_t rgb, std::string_view name);
    void AddCsvRow(std::uint32_t rgb, std::string_view name);
    void AddJsonObject(std::uint32_t rgb, std::string_view name);
    void AddPaletteFileEntry(std::uint32_t rgb, std::string_view name);
    void AddPaletteEntry(std::uint32_t rgb, std::string_view identifier);
    void Emit(std::string_view text);
    void EmitGplHeader();
    bool WriteHeaderFile();
    std::string HeadComment() const;
    std::uint64_t ArraySize() const;

    OutputOptions m_options;
    Destination& m_destination;
    Spool m_text;               // the lines when held
    Sink* m_lines;              // where the lines go: the destination itself, or m_text
    Spool m_array;              // c-header and palettes: the array's entries
    std::string m_guard;        // c-header and palettes: the include guard's name
    std::string m_array_name;   // c-header and palettes: the array's name
    std::string m_entry_macro;  // palette-lvgl: the macro of an entry
    DefineNames m_names;
    bool m_plain_prefix;  // the prefix and any six hex digits are a C name as they stand
    bool m_defines;       // the layout writes a #define per colour
    std::unordered_map<std::string, std::uint64_t> m_next_numbers;  // of numbered names
    std::uint64_t m_count = 0;
    std::optional<AlignedTable> m_table;
    std::string m_palette_name = "kivo-colour";  // gpl
    std::int32_t m_palette_columns = 0;          // gpl
    bool m_gpl_header_written = false;
    std::string m_identifier;  // the C name of the colour being added
    std::string m_foreseen;    // the C name that the next line's written name likely makes
    std::string m_cell;        // a table cell being made
    std::string m_name;        // a name as shown, or as a CSV field
};

}  // namespace kivo::cli
