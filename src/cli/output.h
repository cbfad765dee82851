#pragma once

// The converter's output, built in memory colour by colour and written at once at the end, so
// that nothing is written when any input is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/colour_state.h"
#include "model/forms.h"

namespace kivo::cli {

enum class Layout {
    Table,    // one row per colour with every form, columns aligned for a terminal
    CHeader,  // include guard, <stdint.h>, a #define per colour and an array of the codes
    Csv,      // a header row and a row per colour, RFC 4180
    Json,     // an array of objects, one per colour
    OneForm,  // one form per line
};

struct OutputOptions {
    Layout layout = Layout::Table;
    model::ColourForm form = model::ColourForm::Rgb565;  // for OneForm
    model::Code565Options code565;                       // the code of the #define lines
    std::string prefix = "COLOUR_";                      // of the #define names
};

// Text kept in blocks of 1 MiB that never move: places in it stay valid, and growing it never
// copies what it holds, so it takes little more memory than its bytes. A piece that is
// appended whole lands in one block; a piece longer than a block gets a block of its own.
class BlockText {
public:
    // Appends `piece`; the place of its first byte.
    std::uint64_t Append(std::string_view piece);

    // The text from `place` to the end of its block.
    std::string_view From(std::uint64_t place) const;

    const std::vector<std::string>& Blocks() const { return m_blocks; }

    // A place is the block's number above the offset in the block.
    static constexpr int kOffsetBits = 20;
    static std::uint64_t Place(std::size_t block, std::size_t offset) {
        return static_cast<std::uint64_t>(block) << kOffsetBits | offset;
    }

private:
    std::vector<std::string> m_blocks;
};

// The names of the #define lines of a text that holds nothing else, each line
// "#define NAME ...\n". A hash table of places in the text rather than copies of the names: eight
// bytes a slot, two to four slots a name.
class DefineNames {
public:
    explicit DefineNames(const BlockText& lines) : m_lines(lines) {}

    // Looks `name` up: Earlier() is the place of the name of the earlier line that defines
    // it, or nothing; then Take(place) takes a new name for the line just appended at `place`.
    // Looking up first lets the table's slot arrive from memory while the caller builds the
    // line.
    class Lookup {
    public:
        std::optional<std::uint64_t> Earlier();
        void Take(std::uint64_t place);

    private:
        friend class DefineNames;
        Lookup(DefineNames& names, std::string_view name);

        DefineNames& m_names;
        std::string_view m_name;
        std::uint64_t m_hash;
        std::size_t m_slot = 0;
    };

    Lookup Look(std::string_view name) { return Lookup(*this, name); }

private:
    std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
    void Insert(std::string_view name, std::uint64_t hash, std::uint64_t place);
    void Rebuild(std::size_t slots);

    const BlockText& m_lines;
    std::vector<std::uint64_t> m_slots;  // 0 empty; else place + 1 and the hash's top bits
    std::size_t m_count = 0;
};

class Output {
public:
    explicit Output(OutputOptions options);

    // Adds a colour under `name` (the given or the preset's name, or empty for none). Nothing
    // is added, and the message says why, when its #define would reuse an earlier name.
    std::optional<std::string> Add(const model::ColourState& colour, std::string_view name);

    // Writes the whole output; false when the stream failed.
    bool WriteTo(std::ostream& out) const;

private:
    std::optional<std::string> AddDefine(const model::ColourState& colour, std::string_view name);
    std::string FormCell(model::ColourForm form, const model::ColourState& colour,
                         std::string_view name) const;
    void AddTableRow(const model::ColourState& colour, std::string_view name);
    void AddCsvRow(const model::ColourState& colour, std::string_view name);
    void AddJsonObject(const model::ColourState& colour, std::string_view name);
    void WriteTable(std::ostream& out) const;

    OutputOptions m_options;
    BlockText m_text;          // the lines, or the table's rows
    BlockText m_array;         // c-header: the array's entries
    std::string m_guard;       // c-header: the include guard's name
    std::string m_array_name;  // c-header: the array's name
    DefineNames m_names{m_text};
    std::size_t m_count = 0;
    std::vector<std::size_t> m_widths;  // table: the widest cell of each column
};

}  // namespace kivo::cli
