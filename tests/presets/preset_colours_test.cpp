#include "presets/preset_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/colour_state.h"
#include "model/field_parsing.h"

namespace {

using kivo::model::ColourState;
using kivo::presets::kPresetCount;
using kivo::presets::PresetColours;

struct Entry {
    std::string name;
    ColourState colour;
};

using ColourKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

ColourKey KeyOf(const ColourState& colour) {
    return {colour.red, colour.green, colour.blue};
}

// The entry's name and values when the text has exactly the list's form, values 0..255 written
// without sign or leading zeros; nothing otherwise.
std::optional<Entry> SplitEntry(std::string_view text) {
    static const std::regex form(
        R"(([A-Z][A-Za-z0-9_]*) = RGB\((0|[1-9][0-9]{0,2}), (0|[1-9][0-9]{0,2}), (0|[1-9][0-9]{0,2})\))");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin(), text.end(), match, form)) {
        return std::nullopt;
    }
    const std::array<std::int32_t, 3> values = {std::stoi(match.str(2)), std::stoi(match.str(3)),
                                                std::stoi(match.str(4))};
    if (std::ranges::any_of(values, [](std::int32_t value) { return value > 255; })) {
        return std::nullopt;
    }
    return Entry{match.str(1), {values[0], values[1], values[2]}};
}

// Every row split, in table order; a row that breaks the form fails the test it is used in.
std::vector<Entry> SplitTable() {
    std::vector<Entry> entries;
    for (std::size_t index = 0; index < PresetColours.size(); ++index) {
        const std::optional<Entry> entry = SplitEntry(PresetColours[index]);
        EXPECT_TRUE(entry) << "row " << index + 1 << ": \"" << PresetColours[index] << '"';
        entries.push_back(entry.value_or(Entry{}));
    }
    return entries;
}

std::string_view Row(std::size_t row) {
    return PresetColours.at(row - 1);
}

std::string Folded(std::string_view name) {
    std::string folded(name);
    std::ranges::transform(folded, folded.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return folded;
}

TEST(PresetColoursTest, EveryEntryHasTheListForm) {
    const std::vector<Entry> entries = SplitTable();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        SCOPED_TRACE(PresetColours[index]);
        EXPECT_GE(entries[index].name.size(), 3u);
        EXPECT_LE(entries[index].name.size(), 36u);
    }
}

TEST(PresetColoursTest, FirstLastShortestAndLongest) {
    EXPECT_EQ(PresetColours.front(), "AcidGreen = RGB(176, 191, 26)");
    EXPECT_EQ(PresetColours.back(), "Zomp = RGB(57, 167, 142)");

    const auto [shortest, longest] =
        std::ranges::minmax(PresetColours, {}, [](std::string_view entry) { return entry.size(); });
    ASSERT_EQ(shortest.size(), 20u);
    ASSERT_EQ(longest.size(), 55u);
    std::set<std::string_view> extremes;
    for (const std::string_view entry : PresetColours) {
        if (entry.size() == 20 || entry.size() == 55) {
            extremes.insert(entry);
        }
    }
    // Two entries share the longest length: the longest name, and row 539's long name with
    // three-digit values.
    EXPECT_EQ(extremes, (std::set<std::string_view>{
                            "Black = RGB(0, 0, 0)",
                            "Red = RGB(255, 0, 0)",
                            "InternationalOrange_GoldenGateBridge = RGB(192, 54, 44)",
                            "Tavrel_ChickenColor_HTML_CSS_Khaki = RGB(195, 176, 145)",
                        }));
}

TEST(PresetColoursTest, RowsKnownInFull) {
    struct Case {
        std::size_t row;
        std::string_view text;
    };
    constexpr Case kCases[] = {
        {1, "AcidGreen = RGB(176, 191, 26)"},
        {75, "Black = RGB(0, 0, 0)"},
        {268, "DarkImperialBlue = RGB(0, 65, 106)"},
        {269, "DarkImperialBlue_ = RGB(110, 110, 249)"},
        {356, "DOS_Aqua = RGB(0, 128, 128)"},
        {357, "DOS_Black = RGB(0, 0, 0)"},
        {358, "DOS_Blue = RGB(0, 0, 128)"},
        {359, "DOS_BrightWhite = RGB(255, 255, 255)"},
        {360, "DOS_Green = RGB(0, 128, 0)"},
        {361, "DOS_Grey = RGB(128, 128, 128)"},
        {362, "DOS_LightAqua = RGB(0, 255, 255)"},
        {363, "DOS_LightBlue = RGB(0, 0, 255)"},
        {364, "DOS_LightGreen = RGB(0, 255, 0)"},
        {365, "DOS_LightPurple = RGB(255, 0, 255)"},
        {366, "DOS_LightRed = RGB(255, 0, 0)"},
        {367, "DOS_LightYellow = RGB(255, 255, 0)"},
        {368, "DOS_Purple = RGB(128, 0, 128)"},
        {369, "DOS_Red = RGB(128, 0, 0)"},
        {370, "DOS_White = RGB(192, 192, 192)"},
        {371, "DOS_Yellow = RGB(128, 128, 0)"},
        {526, "InternationalOrange_GoldenGateBridge = RGB(192, 54, 44)"},
        {539, "Tavrel_ChickenColor_HTML_CSS_Khaki = RGB(195, 176, 145)"},
        {803, "Peach = RGB(255, 229, 180)"},
        {804, "Peach_ = RGB(255, 203, 164)"},
        {927, "RoyalBlue = RGB(0, 35, 102)"},
        {928, "RoyalBlue_ = RGB(65, 105, 225)"},
        {964, "Scarlet = RGB(255, 36, 0)"},
        {965, "Scarlet_ = RGB(253, 14, 53)"},
        {1048, "TeaRose = RGB(248, 131, 121)"},
        {1049, "TeaRose_ = RGB(244, 194, 194)"},
        {1110, "Vermilion = RGB(227, 66, 52)"},
        {1111, "Vermilion_ = RGB(217, 56, 30)"},
        {1154, "White = RGB(255, 255, 255)"},
        {1181, "Zomp = RGB(57, 167, 142)"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Row(c.row), c.text) << "row " << c.row;
    }
}

TEST(PresetColoursTest, NamesAreUniqueIgnoringCase) {
    std::map<std::string, std::size_t> rows_by_name;
    const std::vector<Entry> entries = SplitTable();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const auto [place, added] = rows_by_name.emplace(Folded(entries[index].name), index + 1);
        EXPECT_TRUE(added) << entries[index].name << " (row " << index + 1 << ") repeats row "
                           << place->second;
    }
}

// Folding to lower case puts "_" (code 95) before every letter, and digits before "_".
TEST(PresetColoursTest, RowsAscendByFoldedNameApartFromRow539) {
    const std::vector<Entry> entries = SplitTable();
    std::vector<std::string> folded;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index + 1 != 539) {
            folded.push_back(Folded(entries[index].name));
        }
    }
    for (std::size_t index = 1; index < folded.size(); ++index) {
        EXPECT_LT(folded[index - 1], folded[index]) << "around \"" << folded[index] << '"';
    }

    struct Case {
        std::size_t row;
        std::string_view name;
    };
    constexpr Case kNeighbours[] = {
        {90, "Blue_RYB"},      {91, "BlueBell"},   {355, "DonkeyBrown"},
        {356, "DOS_Aqua"},     {464, "Goldenrod"}, {465, "GoldenYellow"},
        {466, "GoldFusion"},   {538, "Jasper"},    {539, "Tavrel_ChickenColor_HTML_CSS_Khaki"},
        {540, "JazzberryJam"}, {804, "Peach_"},    {805, "PeachOrange"},
    };
    for (const Case& c : kNeighbours) {
        EXPECT_EQ(entries.at(c.row - 1).name, c.name) << "row " << c.row;
    }
}

TEST(PresetColoursTest, InitialLettersHoldTheirRows) {
    struct Case {
        char letter;
        std::size_t first;
        std::size_t last;
    };
    constexpr Case kGroups[] = {
        {'A', 1, 49},      {'B', 50, 143},    {'C', 144, 250},   {'D', 251, 375},
        {'E', 376, 401},   {'F', 402, 450},   {'G', 451, 488},   {'H', 489, 507},
        {'I', 508, 532},   {'J', 533, 546},   {'K', 547, 554},   {'L', 555, 633},
        {'M', 634, 709},   {'N', 710, 723},   {'O', 724, 756},   {'P', 757, 865},
        {'Q', 866, 869},   {'R', 870, 944},   {'S', 945, 1035},  {'T', 1036, 1080},
        {'U', 1081, 1104}, {'V', 1105, 1149}, {'W', 1150, 1165}, {'X', 1166, 1166},
        {'Y', 1167, 1178}, {'Z', 1179, 1181},
    };
    std::size_t next = 1;
    for (const Case& group : kGroups) {
        ASSERT_EQ(group.first, next) << group.letter;
        for (std::size_t row = group.first; row <= group.last; ++row) {
            const char expected = row == 539 ? 'T' : group.letter;
            EXPECT_EQ(Row(row).front(), expected) << "row " << row << ": " << Row(row);
        }
        next = group.last + 1;
    }
    EXPECT_EQ(next, kPresetCount + 1);
}

TEST(PresetColoursTest, UnderscoresAndDigitsInNames) {
    const std::vector<Entry> entries = SplitTable();
    std::size_t with_underscore = 0;
    std::vector<std::string> trailing;
    std::vector<std::string> with_digits;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string& name = entries[index].name;
        with_underscore += name.find('_') == std::string::npos ? 0u : 1u;
        if (name.find_first_of("0123456789") != std::string::npos) {
            with_digits.push_back(name);
        }
        if (name.ends_with('_')) {
            trailing.push_back(name);
            // The second colour of a name follows its first directly and differs from it.
            ASSERT_GT(index, 0u);
            EXPECT_EQ(entries[index - 1].name + "_", name);
            EXPECT_NE(entries[index - 1].colour, entries[index].colour) << name;
        }
    }
    EXPECT_EQ(with_underscore, 114u);
    EXPECT_EQ(trailing, (std::vector<std::string>{"DarkImperialBlue_", "Peach_", "RoyalBlue_",
                                                  "Scarlet_", "TeaRose_", "Vermilion_"}));
    EXPECT_EQ(with_digits.size(), 13u);
    for (const std::string& name : with_digits) {
        const bool qualified =
            name.find("X11") != std::string::npos || name.find("FOGRA") != std::string::npos;
        EXPECT_TRUE(qualified || name == "OliveDrab_No3" || name == "OliveDrabNo7" ||
                    name == "MordantRed19")
            << name;
    }
}

std::map<ColourKey, std::vector<std::size_t>> RowsByColour() {
    std::map<ColourKey, std::vector<std::size_t>> rows;
    const std::vector<Entry> entries = SplitTable();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        rows[KeyOf(entries[index].colour)].push_back(index + 1);
    }
    return rows;
}

TEST(PresetColoursTest, ColoursInFourOrMoreRowsAreExactlyThese) {
    const std::map<ColourKey, std::vector<std::size_t>> expected = {
        {{0, 0, 0}, {75, 220, 357, 896, 901, 1150}}, {{0, 255, 255}, {33, 243, 362, 385, 1014}},
        {{150, 113, 23}, {70, 372, 699, 955, 958}},  {{193, 154, 107}, {155, 346, 402, 624, 1165}},
        {{0, 128, 0}, {30, 360, 476, 726}},          {{153, 0, 0}, {242, 753, 1026, 1102}},
        {{128, 128, 128}, {361, 469, 470, 1064}},    {{0, 255, 0}, {364, 386, 474, 619}},
    };
    std::map<ColourKey, std::vector<std::size_t>> found;
    for (const auto& [colour, rows] : RowsByColour()) {
        if (rows.size() >= 4) {
            found.emplace(colour, rows);
        }
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(Row(33), "Aqua = RGB(0, 255, 255)");
    EXPECT_EQ(Row(243), "Cyan = RGB(0, 255, 255)");
}

TEST(PresetColoursTest, RepeatedColourFigures) {
    const std::map<ColourKey, std::vector<std::size_t>> rows_by_colour = RowsByColour();
    std::size_t repeated = 0;
    std::size_t repeated_rows = 0;
    std::map<std::size_t, std::size_t> colours_by_row_count;
    for (const auto& [colour, rows] : rows_by_colour) {
        if (rows.size() > 1) {
            ++repeated;
            repeated_rows += rows.size();
            ++colours_by_row_count[rows.size()];
        }
    }
    EXPECT_EQ(rows_by_colour.size(), 1027u);
    EXPECT_EQ(repeated, 120u);
    EXPECT_EQ(repeated_rows, 274u);
    EXPECT_EQ(colours_by_row_count,
              (std::map<std::size_t, std::size_t>{{2, 99}, {3, 13}, {4, 4}, {5, 3}, {6, 1}}));
}

// The pick writes the text behind "=" into the RGB field, whose parser must give back exactly
// the entry's values.
TEST(PresetColoursTest, EveryEntryReadsBackAsItsOwnValues) {
    const std::vector<Entry> entries = SplitTable();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string_view entry = PresetColours[index];
        SCOPED_TRACE(entry);
        const std::string rgb_text = kivo::model::PresetRgbText(entry);
        EXPECT_EQ(rgb_text, entry.substr(entry.find('=') + 1));
        EXPECT_EQ(kivo::model::ParseRgbText(rgb_text), entries[index].colour);
    }
}

}  // namespace
