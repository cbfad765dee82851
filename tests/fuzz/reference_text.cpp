#include "reference_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kivo::fuzz::reference {
namespace {

constexpr std::uint32_t kIgnoreCase = 1;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

int DigitIn(char c, unsigned base) {
    const char l = Lower(c);
    int digit = -1;
    if (l >= '0' && l <= '9') {
        digit = l - '0';
    } else if (l >= 'a' && l <= 'f') {
        digit = l - 'a' + 10;
    }
    return digit >= 0 && static_cast<unsigned>(digit) < base ? digit : -1;
}

std::int32_t Low32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

bool OccursAt(std::string_view text, std::size_t at, std::string_view probe, std::uint32_t mode) {
    if (at > text.size() || text.size() - at < probe.size()) {
        return false;
    }
    for (std::size_t i = 0; i < probe.size(); ++i) {
        const char a = text[at + i];
        const char b = probe[i];
        if ((mode & kIgnoreCase) != 0 ? Lower(a) != Lower(b) : a != b) {
            return false;
        }
    }
    return true;
}

std::string FieldAt(std::string_view text, std::int32_t index, std::string_view separator) {
    if (index < 1) {
        return {};
    }
    std::vector<std::string> fields(1);
    std::size_t at = 0;
    while (at < text.size()) {
        if (!separator.empty() && OccursAt(text, at, separator, 0)) {
            fields.emplace_back();
            at += separator.size();
        } else {
            fields.back().push_back(text[at]);
            ++at;
        }
    }
    const auto wanted = static_cast<std::size_t>(index);
    return wanted <= fields.size() ? fields[wanted - 1] : std::string();
}

std::string RemoveAll(std::string_view text, std::string_view probe, std::uint32_t mode,
                      std::int32_t start) {
    if (text.empty()) {
        return {};
    }
    if (probe.empty()) {
        return std::string(text);
    }
    std::string result;
    std::size_t at = 0;
    if (start > 1) {
        at = std::min(text.size(), static_cast<std::size_t>(start) - 1);
        result.assign(text.substr(0, at));
    }
    while (at < text.size()) {
        if (OccursAt(text, at, probe, mode)) {
            at += probe.size();
        } else {
            result.push_back(text[at]);
            ++at;
        }
    }
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) {
        return std::string(text);
    }
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        if (OccursAt(text, at, find, 0)) {
            result.append(replacement);
            at += find.size();
        } else {
            result.push_back(text[at]);
            ++at;
        }
    }
    return result;
}

std::string TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::int32_t FindText(std::string_view text, std::string_view probe, std::int32_t start,
                      std::uint32_t mode) {
    if (text.empty() || probe.empty()) {
        return 0;
    }
    const std::int64_t first = std::max<std::int64_t>(start, 1);
    const auto size = static_cast<std::int64_t>(text.size());
    for (std::int64_t position = first; position <= size; ++position) {
        if (OccursAt(text, static_cast<std::size_t>(position - 1), probe, mode)) {
            return static_cast<std::int32_t>(position);
        }
    }
    return 0;
}

std::size_t CountOccurrences(std::string_view text, std::string_view find) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (OccursAt(text, at, find, 0)) {
            ++count;
            at += find.size();
        } else {
            ++at;
        }
    }
    return count;
}

std::int64_t ParseValue(std::string_view text) {
    // The reading as three optional marks and a run of digits, each taken off the front of
    // what is left: blanks, one sign, one base mark.
    const std::size_t first = text.find_first_not_of(" \t");
    std::string_view rest =
        first == std::string_view::npos ? std::string_view() : text.substr(first);

    struct Mark {
        char mark;
        unsigned meaning;  // the sign's negation (1) or the base
    };
    static constexpr std::array<Mark, 2> kSigns = {{{'-', 1}, {'+', 0}}};
    static constexpr std::array<Mark, 2> kBases = {{{'$', 16}, {'%', 2}}};
    const auto take = [&rest](const std::array<Mark, 2>& marks, unsigned otherwise) {
        for (const Mark& mark : marks) {
            if (rest.starts_with(mark.mark)) {
                rest.remove_prefix(1);
                return mark.meaning;
            }
        }
        return otherwise;
    };
    const bool negative = take(kSigns, 0) == 1;
    const unsigned base = take(kBases, 10);

    std::size_t end = 0;
    while (end < rest.size() && DigitIn(rest[end], base) >= 0) {
        ++end;
    }
    // Digits above bit 63 drop out of the sum, so hex and binary need only their last digits.
    std::size_t kept = end;
    if (base == 16) {
        kept = std::min<std::size_t>(kept, 16);
    } else if (base == 2) {
        kept = std::min<std::size_t>(kept, 64);
    }
    std::uint64_t value = 0;
    std::uint64_t weight = 1;
    for (std::size_t i = 0; i < kept; ++i) {
        value += static_cast<std::uint64_t>(DigitIn(rest[end - 1 - i], base)) * weight;
        weight *= base;
    }
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

model::ColourState ParseRgbText(std::string_view text) {
    std::string t = RemoveAll(text, "RGB", kIgnoreCase, 1);
    t = RemoveAll(t, "(", kIgnoreCase, 1);
    t = RemoveAll(t, ")", kIgnoreCase, 1);
    t = ReplaceAll(t, ",", " ");
    t = TrimSpaces(t);
    do {
        t = ReplaceAll(t, "  ", " ");
    } while (FindText(t, "  ", 1, 0) != 0);
    return {Low32(ParseValue(FieldAt(t, 1, " "))), Low32(ParseValue(FieldAt(t, 2, " "))),
            Low32(ParseValue(FieldAt(t, 3, " ")))};
}

std::int32_t ParseHexText(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kIndicators = {"H", "$", "#", "0x", "a",
                                                                     "b", "c", "d", "e",  "f"};
    static constexpr std::array<std::string_view, 6> kMarks = {"&H", "H", "$", "#", "%", "0x"};
    const bool hex = std::any_of(kIndicators.begin(), kIndicators.end(), [&](std::string_view i) {
        return FindText(text, i, 1, kIgnoreCase) != 0;
    });
    if (!hex) {
        return Low32(ParseValue(text));
    }
    std::string t(text);
    for (const std::string_view mark : kMarks) {
        t = RemoveAll(t, mark, kIgnoreCase, 1);
    }
    return Low32(ParseValue("$" + TrimSpaces(t)));
}

}  // namespace kivo::fuzz::reference
