#include "model/named_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "model/field_parsing.h"
#include "model/forms.h"
#include "presets/preset_colours.h"

namespace kivo::model {
namespace {

TEST(PresetAt, ReadsNameAndColourOfEachEnd) {
    EXPECT_EQ(PresetAt(0), (NamedColour{"AcidGreen", {176, 191, 26}}));
    EXPECT_EQ(PresetAt(803), (NamedColour{"Peach_", {255, 203, 164}}));
    EXPECT_EQ(PresetAt(presets::kPresetCount - 1), (NamedColour{"Zomp", {57, 167, 142}}));
}

// An entry's colour is what the RGB field reads from the text behind its "=", as when the
// window's list picks it.
TEST(PresetAt, ReadsEveryEntryAsTheRgbFieldDoes) {
    for (std::size_t i = 0; i < presets::kPresetCount; ++i) {
        const std::string_view entry = presets::PresetColours[i];
        EXPECT_EQ(PresetAt(i).colour, ParseRgbText(PresetRgbText(entry))) << entry;
        EXPECT_EQ(PresetAt(i).name, entry.substr(0, entry.find(" = "))) << entry;
    }
}

TEST(FindPresetByColour, GivesTheFirstEntryOfExactlyTheSwatchColour) {
    struct Case {
        const char* name;
        ColourState colour;
        std::optional<std::string_view> preset;
    };
    const Case kCases[] = {
        {"single-entry", {100, 149, 237}, "CornflowerBlue"},
        {"first-of-six", {0, 0, 0}, "Black"},
        {"first-of-two-later-has-underscore", {255, 203, 164}, "DeepPeach"},
        {"trailing-underscore", {65, 105, 225}, "RoyalBlue_"},
        {"first-entry", {176, 191, 26}, "AcidGreen"},
        {"last-entry", {57, 167, 142}, "Zomp"},
        {"out-of-range-shows-white", {-1, 0, 0}, "DOS_BrightWhite"},
        {"none", {200, 100, 50}, std::nullopt},
        {"one-off", {100, 149, 236}, std::nullopt},
        {"out-of-range-shows-none", {256, 0, 0}, std::nullopt},
    };
    const PresetIndex index;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::optional<NamedColour> scanned = FindPresetByColour(c.colour);
        ASSERT_EQ(scanned.has_value(), c.preset.has_value());
        if (scanned) {
            EXPECT_EQ(scanned->name, *c.preset);
        }
        EXPECT_EQ(index.ByColour(c.colour), scanned);
    }
}

TEST(FindPresetByName, IgnoresTheCaseOfLettersOnly) {
    struct Case {
        std::string_view text;
        std::optional<NamedColour> preset;
    };
    const Case kCases[] = {
        {"CornflowerBlue", NamedColour{"CornflowerBlue", {100, 149, 237}}},
        {"cornflowerblue", NamedColour{"CornflowerBlue", {100, 149, 237}}},
        {"PEACH_", NamedColour{"Peach_", {255, 203, 164}}},
        {"peach", NamedColour{"Peach", {255, 229, 180}}},
        {"dos_black", NamedColour{"DOS_Black", {0, 0, 0}}},
        {" Peach", std::nullopt},
        {"Peach ", std::nullopt},
        {"Pea", std::nullopt},
        {"Peach = RGB(255, 229, 180)", std::nullopt},
        {"", std::nullopt},
    };
    const PresetIndex index;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindPresetByName(c.text), c.preset);
        EXPECT_EQ(index.ByName(c.text), c.preset);
    }
}

// The index answers as the scans do for every entry of the table: by name the entry itself, by
// colour the first entry of that colour.
TEST(PresetIndex, AgreesWithTheTableOnEveryEntry) {
    std::vector<NamedColour> entries;
    for (std::size_t i = 0; i < presets::kPresetCount; ++i) {
        entries.push_back(PresetAt(i));
    }
    const PresetIndex index;
    for (const NamedColour& entry : entries) {
        SCOPED_TRACE(testing::PrintToString(entry));
        EXPECT_EQ(index.ByName(entry.name), entry);
        const auto first = std::ranges::find(entries, entry.colour, &NamedColour::colour);
        EXPECT_EQ(index.ByColour(entry.colour), *first);
    }
}

// Names and differences from a separate calculation; a third-party colour library names the
// same entries and agrees on the differences within 1e-3.
TEST(FindNearestPreset, GivesTheNearestEntryAndItsDifference) {
    struct Case {
        const char* name;
        ColourState colour;
        std::string_view preset;
        double difference;
    };
    constexpr Case kCases[] = {
        {"exact", {100, 149, 237}, "CornflowerBlue", 0.0},
        {"exact-first-of-six", {0, 0, 0}, "Black", 0.0},
        {"exact-first-of-two", {255, 203, 164}, "DeepPeach", 0.0},
        {"exact-near-black", {1, 2, 3}, "RichBlack_FOGRA39", 0.0},
        {"tie-of-four-greys", {127, 127, 127}, "DOS_Grey", 0.380552},
        {"tie-of-four-greens", {10, 250, 10}, "DOS_LightGreen", 1.054586},
        {"close-second-at-4.5445", {200, 100, 50}, "RuddyBrown", 4.534035},
        {"near-saturated-violet", {128, 0, 255}, "Violet_ColorWheel", 0.139337},
        {"far-dark-olive", {34, 51, 0}, "KombuGreen", 10.908252},
        {"far-dark-blue", {0, 0, 34}, "OxfordBlue", 9.543028},
        {"far-pale-teal", {136, 187, 187}, "Verdigris", 9.119660},
        {"far-saturated-lilac", {153, 136, 255}, "MediumPurple", 8.508398},
        {"swatch-colour-44-1-0", {300, 0, 0}, "SealBrown", 4.987917},
        {"swatch-white", {-1, 0, 0}, "DOS_BrightWhite", 0.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const NearestPreset nearest = FindNearestPreset(c.colour);
        EXPECT_EQ(nearest.preset.name, c.preset);
        EXPECT_NEAR(nearest.difference, c.difference, 1e-6);
    }
}

TEST(PresetFormText, NamesTheCConstantAfterTheFirstPresetOfTheColour) {
    struct Case {
        ColourState colour;
        std::string_view text;
    };
    constexpr Case kCases[] = {
        {{0, 0, 0}, "#define COLOUR_Black 0x0000 /* RGB(0, 0, 0) */"},
        {{255, 203, 164}, "#define COLOUR_DeepPeach 0xFE54 /* RGB(255, 203, 164) */"},
        {{65, 105, 225}, "#define COLOUR_RoyalBlue_ 0x435C /* RGB(65, 105, 225) */"},
        {{100, 149, 237}, "#define COLOUR_CornflowerBlue 0x64BD /* RGB(100, 149, 237) */"},
        {{200, 100, 50}, "#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */"},
        {{-1, 0, 0}, "#define COLOUR_DOS_BrightWhite 0xFFFF /* RGB(255, 255, 255) */"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.colour));
        EXPECT_EQ(PresetFormText(ColourForm::CConstant, c.colour), c.text);
    }
    EXPECT_EQ(PresetFormText(ColourForm::Css, {100, 149, 237}), "#6495ED");
}

}  // namespace
}  // namespace kivo::model
