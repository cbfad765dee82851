#pragma once

// The pieces every layout of the output is made of: names made safe for a terminal, JSON strings,
// CSV fields, and tables whose columns fit their widest cell.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/writing/held_output.h"
#include "model/colour_state.h"

namespace kivo::cli {

// A name as a table or a CSV file shows it, for a terminal: every control character (C0, DEL
// and C1, as a byte or in UTF-8) becomes '?', and every byte that is not UTF-8 U+FFFD.
std::string ShownName(std::string_view name);

// Characters, not bytes, for the columns: UTF-8 continuation bytes take no room.
std::size_t Width(std::string_view text);

// A JSON string; control characters are escaped, and bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// The same written at `at`, where JsonStringRoom(text) bytes are free; returns where it ends.
char* PutJsonString(char* at, std::string_view text);
inline std::size_t JsonStringRoom(std::string_view text) {
    return 6 * text.size() + 2;
}

// A field of RFC 4180: quoted when it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view field);

// "RGB(200, 100, 50)", which the converter reads back.
std::string ShownRgb(const model::ColourState& colour);

// {"red": 200, "green": 100, "blue": 50}
void AppendJsonChannels(std::string& out, const model::ColourState& colour);

// Rows of cells for a terminal, held until the last row (in memory, then in a temporary file)
// so that every column fits its widest cell. Two spaces part the columns; the last cell of a row
// gets no padding.
class AlignedTable {
public:
    explicit AlignedTable(const std::vector<std::string_view>& heading);

    // Adds a cell to the row being made; a cell holds no control character.
    void Cell(std::string_view text);
    void EndRow();

    // The heading and every row; false when the output takes no more.
    bool Write(Destination& destination) const;

private:
    void Count(std::size_t column, std::string_view text);

    std::vector<std::size_t> m_widths;
    std::string m_heading;
    std::string m_row;
    std::size_t m_column = 0;
    Spool m_rows;
};

}  // namespace kivo::cli
