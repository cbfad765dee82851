#include "cli/writing/cells.h"

#include <algorithm>

#include "text/number_text.h"
#include "text/utf8.h"

namespace kivo::cli {
namespace {

// Between the cells of a held row; never in a cell, which holds no control character.
constexpr char kCellEnd = '\x1F';

}  // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    while (!name.empty()) {
        const text::CodePoint code = text::DecodeUtf8(name);
        if (code.length == 0) {
            shown += "\xEF\xBF\xBD";
            name.remove_prefix(1);
            continue;
        }
        if (text::IsControl(code.value)) {
            shown += '?';
        } else {
            shown.append(name.substr(0, code.length));
        }
        name.remove_prefix(code.length);
    }
    return shown;
}

std::size_t Width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }));
}

char* PutJsonString(char* at, std::string_view text) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    *at++ = '"';
    while (!text.empty()) {
        const char c = text.front();
        if (static_cast<unsigned char>(c) >= 0x20u && static_cast<unsigned char>(c) < 0x7Fu &&
            c != '"' && c != '\\') {
            *at++ = c;  // most of every name
            text.remove_prefix(1);
            continue;
        }
        const text::CodePoint code = text::DecodeUtf8(text);
        if (code.length == 0) {
            at = std::copy_n("\\ufffd", 6, at);
            text.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            *at++ = '\\';
            *at++ = c;
        } else if (text::IsControl(code.value)) {
            at = std::copy_n("\\u00", 4, at);
            *at++ = kHex[code.value >> 4];
            *at++ = kHex[code.value & 0xFu];
        } else {
            at = std::copy_n(text.data(), code.length, at);
        }
        text.remove_prefix(code.length);
    }
    *at++ = '"';
    return at;
}

void AppendJsonString(std::string& out, std::string_view text) {
    const std::size_t size = out.size();
    out.resize(size + JsonStringRoom(text));
    out.resize(static_cast<std::size_t>(PutJsonString(out.data() + size, text) - out.data()));
}

void AppendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

std::string ShownRgb(const model::ColourState& colour) {
    std::string text = "RGB(";
    text::AppendDecimal(text, colour.red);
    text += ", ";
    text::AppendDecimal(text, colour.green);
    text += ", ";
    text::AppendDecimal(text, colour.blue);
    text += ')';
    return text;
}

void AppendJsonChannels(std::string& out, const model::ColourState& colour) {
    out += "{\"red\": ";
    text::AppendDecimal(out, colour.red);
    out += ", \"green\": ";
    text::AppendDecimal(out, colour.green);
    out += ", \"blue\": ";
    text::AppendDecimal(out, colour.blue);
    out += '}';
}

AlignedTable::AlignedTable(const std::vector<std::string_view>& heading) {
    for (const std::string_view name : heading) {
        Cell(name);
    }
    m_heading = std::move(m_row);
    m_row.clear();
    m_column = 0;
}

void AlignedTable::Count(std::size_t column, std::string_view text) {
    if (column >= m_widths.size()) {
        m_widths.resize(column + 1, 0);
    }
    m_widths[column] = std::max(m_widths[column], Width(text));
}

void AlignedTable::Cell(std::string_view text) {
    Count(m_column, text);
    if (m_column++ > 0) {
        m_row += kCellEnd;
    }
    m_row.append(text);
}

void AlignedTable::EndRow() {
    m_row += '\n';
    m_rows.Append(m_row);
    m_row.clear();
    m_column = 0;
}

bool AlignedTable::Write(Destination& destination) const {
    std::string line;
    const auto write_row = [&](std::string_view cells) {
        line.clear();
        for (std::size_t column = 0;; ++column) {
            const std::size_t end = cells.find(kCellEnd);
            const std::string_view cell = cells.substr(0, end);
            line += cell;
            if (end == std::string_view::npos) {
                break;
            }
            line.append(m_widths[column] - Width(cell) + 2, ' ');
            cells.remove_prefix(end + 1);
        }
        // Empty cells at the end of a row leave no spaces behind.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        line += '\n';
        return destination.Write(line);
    };
    if (!write_row(m_heading)) {
        return false;
    }
    // A row may be cut between two pieces of the held text.
    std::string partial;
    return m_rows.Read([&](std::string_view rows) {
        for (std::size_t end = rows.find('\n'); end != std::string_view::npos;
             end = rows.find('\n')) {
            std::string_view row = rows.substr(0, end);
            if (!partial.empty()) {
                partial.append(row);
                row = partial;
            }
            if (!write_row(row)) {
                return false;
            }
            partial.clear();
            rows.remove_prefix(end + 1);
        }
        partial.append(rows);
        return true;
    });
}

}  // namespace kivo::cli
