/*
 * Runs the kivo-colour command line in tests over palette files, and compares its output, standard
 * error and exit code with exact text. Two tables drive the first two tests: one of palette files
 * with the colours they hold, one of output formats, so each file is tried in each format. The CSV
 * output, cut down to names and channels, is the common measure of what was read, and the hex
 * output measures what survives writing and reading back. The later tests use inline cases to pin
 * the written bytes, the 5-6-5 codes of palette arrays, and the messages for input that is refused
 * or only remarked on.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "run_cli.h"

namespace kivo::cli {
namespace {

using tests::Result;
using tests::RunWith;

// Binary mode keeps the file's line endings as they are, so the reader under test meets them
// unchanged. A missing file leaves the text empty, and the expectation then reports its name; it
// does not stop the test, which goes on with empty input.
std::string Fixture(std::string_view name) {
    std::ifstream file(std::string(KIVO_PALETTES) + "/" + std::string(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// The name and the channels of each colour, as the first four fields of the CSV rows.
std::string Colours(const std::string& csv) {
    // Expected text has to end each row with a newline, the last one included, because one is
    // added after every row here.
    std::string colours;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::size_t end = 0;
        for (int field = 0; field < 4; ++field) {
            // A quoted name may hold commas, so its end is sought as a quote followed by a comma,
            // and adding 1 lands on that comma. Both branches therefore leave end on the comma
            // that closes the field.
            end = line[end] == '"' ? line.find("\",", end + 1) + 1 : line.find(',', end);
            // Steps over the comma to the next field, except after the fourth, where end must stay
            // on the comma to cut there. For a row starting "Red,255,0,0," end goes 3 to 4, 7 to
            // 8, 9 to 10, then stops at 11, and the first 11 characters are kept. A nameless row
            // starts with its comma, so its first field is empty.
            end += field < 3 ? 1 : 0;
        }
        colours += line.substr(0, end) + "\n";
    }
    return colours;
}

// A format added here is run against every palette file. Names beginning with "palette" get a
// looser check of the standard error, so that prefix matters.
constexpr std::string_view kFormats[] = {"table",
                                         "c-header",
                                         "csv",
                                         "json",
                                         "rgb565",
                                         "rgb565-rounded",
                                         "rgb565-swapped",
                                         "bgr565",
                                         "rgb565-decimal",
                                         "rgb888",
                                         "css",
                                         "tft-espi",
                                         "lvgl",
                                         "c-define",
                                         "rgb666",
                                         "rgb332",
                                         "gpl",
                                         "jasc",
                                         "hex",
                                         "palette",
                                         "palette-lvgl",
                                         "palette-332"};

// One input file and what reading it must give. The args go before the format option, and the
// colours are compared whole, so row order and the final newline count.
struct PaletteFile {
    const char* file;
    std::vector<std::string> args;
    std::string_view colours;  // name,red,green,blue a line
    std::string_view notes;    // on the standard error of every run
};

// Only the bare hex list needs its format named in args; its rows start with a comma because its
// colours have no names. The two last rows of comments.txt share 1,2,3, so equal colours must both
// be kept rather than merged.
const PaletteFile kPaletteFiles[] = {
    {"gimp.gpl",
     {},
     "Red,255,0,0\n"
     "Dark red #2,128,0,0\n"
     "OfficeGreen,0,128,0\n"
     "Rich Black (FOGRA39),20,40,60\n",
     ""},
    {"rgba.gpl",
     {},
     "Transparent,0,0,0\n"
     "Red,254,91,89\n"
     "Medium green,62,184,73\n",
     "kivo-colour: line 4: alpha 0 is not read; every colour is written opaque\n"},
    {"paint.pal",
     {},
     "Red,255,0,0\n"
     "ElectricGreen,0,255,0\n"
     "Blue,0,0,255\n",
     ""},
    {"hex-list.hex",
     {"--from", "hex"},
     ",26,28,44\n"
     ",93,39,93\n"
     ",177,62,83\n"
     ",239,125,87\n",
     ""},
    {"windows.txt",
     {},
     "Sky,135,206,235\n"
     "RichBlack_FOGRA39,1,2,3\n"
     "CornflowerBlue,100,149,237\n",
     ""},
    {"comments.txt",
     {},
     "a,17,34,51\n"
     "b,68,85,102\n"
     "LightSlateGray,119,136,153\n"
     "RichBlack_FOGRA39,1,2,3\n"
     "Rich #1,1,2,3\n",
     ""},
};

// Takes args by value, so the option is added to a copy and the tables' own lists stay as they are
// for the next run.
std::vector<std::string> With(std::vector<std::string> args, std::string_view format) {
    args.insert(args.end(), {"--format", std::string(format)});
    return args;
}

// Each palette file is read to its colours and names, whatever is written.
TEST(KivoColourPaletteFiles, ReadToTheirColoursInEveryFormat) {
    for (const PaletteFile& palette : kPaletteFiles) {
        SCOPED_TRACE(palette.file);
        const std::string input = Fixture(palette.file);
        const Result csv = RunWith(With(palette.args, "csv"), input);
        EXPECT_EQ(Colours(csv.out), palette.colours);
        for (const std::string_view format : kFormats) {
            SCOPED_TRACE(format);
            const Result result = RunWith(With(palette.args, format), input);
            EXPECT_EQ(result.code, 0);
            EXPECT_FALSE(result.out.empty());
            // Palette arrays of 3 or 4 colours tell whether an indexed image can take them.
            const std::string_view err = result.err;
            // The file's own notes must come first; a remark on the palette's size may follow
            // them. Where notes is empty this holds for any text, and the exact comparison below
            // covers the formats outside the palette group.
            EXPECT_TRUE(err.starts_with(palette.notes)) << err;
            if (!std::string_view(format).starts_with("palette")) {
                EXPECT_EQ(err, palette.notes);
            }
        }
    }
}

// What a palette file is written as is read back, by its header line alone, to the same
// colours; GIMP's keeps the names too.
TEST(KivoColourPaletteFiles, WrittenAreReadBackToTheSameColours) {
    for (const PaletteFile& palette : kPaletteFiles) {
        SCOPED_TRACE(palette.file);
        const std::string input = Fixture(palette.file);
        // The colours as read from the original file, which each of the three written forms must
        // give again.
        const Result hex = RunWith(With(palette.args, "hex"), input);
        for (const std::string_view format : {"gpl", "jasc", "hex"}) {
            SCOPED_TRACE(format);
            const Result written = RunWith(With(palette.args, format), input);
            // Stops the whole test on failure, since output of a failed run is not worth reading
            // back.
            ASSERT_EQ(written.code, 0);
            // A hex list has no header line to be known by, so its format is named; the other two
            // must be recognised by auto.
            const std::vector<std::string> from = {
                "--from", format == std::string_view("hex") ? "hex" : "auto"};
            EXPECT_EQ(RunWith(With(from, "hex"), written.out).out, hex.out);
            // Only this form carries names, so only here are the CSV rows compared as well. The
            // colours of hex-list.hex must come back nameless too.
            if (format == std::string_view("gpl")) {
                EXPECT_EQ(Colours(RunWith(With(from, "csv"), written.out).out),
                          Colours(RunWith(With(palette.args, "csv"), input).out));
            }
        }
    }
}

TEST(KivoColourPaletteFiles, AreWrittenAsTheirProgramsWriteThem) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string_view out;
    };
    // The panel cases show each channel cut to 5, 6 or 5 bits and widened again by repeating its
    // top bits: red 128 becomes 16, then 132 (84), while green 128 becomes 32, then 130 (82). With
    // nearest rounding red 200 becomes 24, then 198; cutting would give 25, then 206. The last
    // case also shows that a colour given as an argument is written without those of the input.
    const Case kCases[] = {
        {"gimp-keeps-the-name-and-columns",
         {"--format", "gpl"},
         "GIMP Palette\nName: Shades\nColumns: 4\n#\n"
         "255   0   0\tRed\n128   0   0\tDark red #2\n  0 128   0\tOfficeGreen\n"
         " 20  40  60\tRich Black (FOGRA39)\n"},
        {"jasc-in-cr-lf",
         {"--format", "jasc"},
         "JASC-PAL\r\n0100\r\n4\r\n255 0 0\r\n128 0 0\r\n0 128 0\r\n20 40 60\r\n"},
        {"hex-in-lower-case", {"--format", "hex"}, "ff0000\n800000\n008000\n14283c\n"},
        {"as-the-panel-shows-its-code",
         {"--format", "hex", "--as-panel-shows"},
         "ff0000\n840000\n008200\n102839\n"},
        {"as-the-panel-shows-the-rounded-code",
         {"--format", "gpl", "--as-panel-shows", "--round", "nearest", "#C86432"},
         "GIMP Palette\nName: kivo-colour\nColumns: 0\n#\n198 101  49\tUntitled\n"},
    };
    const std::string input = Fixture("gimp.gpl");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Result result = RunWith(c.args, input);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.code, 0);
    }
    // Without the panel option the same colour keeps its exact channels, 200 100 50 rather than
    // 198 101 49.
    EXPECT_EQ(RunWith({"--format", "gpl", "#C86432"}).out,
              "GIMP Palette\nName: kivo-colour\nColumns: 0\n#\n200 100  50\tUntitled\n");
}

// An indexed palette's codes are made as every other 5-6-5 form's, and a size that an indexed
// image cannot take is told beside the output, which is still written.
TEST(KivoColourPaletteFiles, PaletteArraysFollowTheCodeOptionsAndTellTheirSize) {
    const std::vector<std::string> colours = {"#C86432", "Sky = #87CEEB", "#102030"};
    std::vector<std::string> args = {"--format", "palette", "--round",      "nearest",
                                     "--order",  "bgr",     "--byte-order", "swapped"};
    args.insert(args.end(), colours.begin(), colours.end());
    const Result coded = RunWith(args);
    // For #C86432 the nearest codes are red 24, green 25 and blue 6. Blue first makes 0x3338, and
    // swapping the bytes gives 0x3833. The comment beside each entry keeps the channels as given,
    // not as rounded, and a colour without a name is called by its hex digits.
    EXPECT_NE(coded.out.find("    0x3833, /* COLOUR_C86432: RGB(200, 100, 50) */\n"
                             "    0x70EE, /* COLOUR_Sky: RGB(135, 206, 235) */\n"
                             "    0x0231, /* COLOUR_102030: RGB(16, 32, 48) */\n"),
              std::string::npos)
        << coded.out;
    EXPECT_EQ(coded.err,
              "kivo-colour: 3 colours: an indexed image's palette has 2, 4, 16 or 256\n");
    EXPECT_EQ(coded.code, 0);

    const Result lvgl = RunWith({"--format", "palette-lvgl", "#C86432"});
    EXPECT_EQ(lvgl.err,
              "kivo-colour: 1 colour: LVGL reads a palette of 2 for an indexed image; the 1 "
              "entry more is left transparent\n");
    // The array is declared with the padded size, 2, not with the single colour given.
    EXPECT_NE(lvgl.out.find("colour_palette[2]"), std::string::npos) << lvgl.out;
    EXPECT_EQ(lvgl.code, 0);
}

// Lines of a palette that are not what the palette holds are refused with why; a palette that
// miscounts its colours, or an alpha that is not read, is told, and the run goes on.
TEST(KivoColourPaletteFiles, RefuseOrTellWhatDoesNotFit) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string_view input;
        std::string_view err;
        int code;
    };
    const Case kCases[] = {
        {"gpl-channel-over-255",
         {},
         "GIMP Palette\n300 0 0\tRed\n",
         "kivo-colour: line 2: \"300 0 0\\x09Red\" is not plainly a colour: 300 is over 255\n",
         1},
        {"gpl-two-numbers",
         {},
         "GIMP Palette\n255 0\n",
         "kivo-colour: line 2: \"255 0\" is not plainly a colour: two numbers: a colour has "
         "three\n",
         1},
        {"gpl-no-alpha-after-channels-rgba",
         {},
         "GIMP Palette\nChannels: RGBA\n255 0 0\n",
         "kivo-colour: line 3: \"255 0 0\" is not plainly a colour: no alpha after the three "
         "numbers\n",
         1},
        {"gpl-alpha-over-255",
         {},
         "GIMP Palette\nChannels: RGBA\n255 0 0 256 Red\n",
         "kivo-colour: line 3: \"255 0 0 256 Red\" is not plainly a colour: alpha: 256 is over "
         "255\n",
         1},
        {"gpl-columns",
         {},
         "GIMP Palette\nColumns: many\n",
         "kivo-colour: line 2: \"Columns: many\" is not plainly a colour: Columns: takes a number "
         "0..256\n",
         1},
        {"gpl-channels",
         {},
         "GIMP Palette\nChannels: CMYK\n",
         "kivo-colour: line 2: \"Channels: CMYK\" is not plainly a colour: Channels: is RGB or "
         "RGBA\n",
         1},
        {"jasc-version",
         {},
         "JASC-PAL\n0200\n1\n0 0 0\n",
         "kivo-colour: line 2: \"0200\" is not plainly a colour: the line after JASC-PAL is its "
         "version, 0100\n",
         1},
        {"jasc-count",
         {},
         "JASC-PAL\n0100\n0 0 0\n",
         "kivo-colour: line 3: \"0 0 0\" is not plainly a colour: the line after 0100 is the "
         "number "
         "of colours\n",
         1},
        {"jasc-five-numbers",
         {},
         "JASC-PAL\n0100\n1\n1 2 3 4 5\n",
         "kivo-colour: line 4: \"1 2 3 4 5\" is not plainly a colour: more numbers than a colour "
         "and its alpha\n",
         1},
        {"jasc-miscounted",
         {},
         "JASC-PAL\n0100\n16\n0 0 0\n",
         "kivo-colour: line 3: the palette says 16 colours, and 1 colour follows\n",
         0},
        {"jasc-alpha-told",
         {},
         "JASC-PAL\n0100\n1\n0 0 0 128\n",
         "kivo-colour: line 4: alpha 128 is not read; every colour is written opaque\n",
         0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Result result = RunWith(With(c.args, "hex"), c.input);
        const std::string_view err = result.err;
        // Compares only what comes before the list of accepted forms, so that list can change
        // without touching these cases. Where there is no such list, find gives npos and the whole
        // text is compared.
        EXPECT_EQ(err.substr(0, err.find("kivo-colour: accepted: ")), c.err);
        EXPECT_EQ(result.code, c.code);
        // A refused palette must write nothing at all, and one that is only remarked on must still
        // write its colours.
        EXPECT_EQ(result.out.empty(), c.code != 0);
    }
}

}  // namespace
}  // namespace kivo::cli
