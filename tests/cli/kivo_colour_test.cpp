#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/converter.h"
#include "run_cli.h"

namespace kivo::cli {
namespace {

using tests::Result;
using tests::RunWith;

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string_view input;
    std::string_view out;
};

void ExpectWritten(const Case& c) {
    SCOPED_TRACE(c.name);
    const Result result = RunWith(c.args, c.input);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.code, 0);
}

// The two colours of the "Copy as" examples in every form, one line each.
TEST(KivoColour, WritesEachFormOnItsOwn) {
    const std::vector<std::string> two = {"RGB(200, 100, 50)", "#6495ED"};
    const auto with = [&two](std::string format) {
        std::vector<std::string> args = {"--format", format};
        args.insert(args.end(), two.begin(), two.end());
        return args;
    };
    const Case kCases[] = {
        {"rgb565", with("rgb565"), "", "0xCB26\n0x64BD\n"},
        {"rgb565-rounded", with("rgb565-rounded"), "", "0xC326\n0x64BD\n"},
        {"rgb565-swapped", with("rgb565-swapped"), "", "0x26CB\n0xBD64\n"},
        {"bgr565", with("bgr565"), "", "0x3339\n0xECAC\n"},
        {"rgb565-decimal", with("rgb565-decimal"), "", "52006\n25789\n"},
        {"rgb888", with("rgb888"), "", "0xC86432\n0x6495ED\n"},
        {"css", with("css"), "", "#C86432\n#6495ED\n"},
        {"tft-espi", with("tft-espi"), "",
         "tft.color565(200, 100, 50)\ntft.color565(100, 149, 237)\n"},
        {"lvgl", with("lvgl"), "", "lv_color_hex(0xC86432)\nlv_color_hex(0x6495ED)\n"},
        {"c-define-named-by-preset-or-digits", with("c-define"), "",
         "#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */\n"
         "#define COLOUR_CornflowerBlue 0x64BD /* RGB(100, 149, 237) */\n"},
        {"rgb666", with("rgb666"), "", "0xC8, 0x64, 0x30\n0x64, 0x94, 0xEC\n"},
        {"rgb332", with("rgb332"), "", "0xCC\n0x73\n"},
    };
    for (const Case& c : kCases) {
        ExpectWritten(c);
    }
}

TEST(KivoColour, WritesTablesHeadersCsvAndJson) {
    const Case kCases[] = {
        {"table-is-the-default",
         {"200, 100, 50", "cornflowerblue"},
         "",
         "name            rgb565  rgb565-rounded  rgb565-swapped  bgr565  rgb565-decimal  rgb888  "
         "  css      tft-espi                     lvgl                    c-define               "
         "                                        rgb666            rgb332\n"
         "                0xCB26  0xC326          0x26CB          0x3339  52006           "
         "0xC86432  #C86432  tft.color565(200, 100, 50)   lv_color_hex(0xC86432)  #define "
         "COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */           0xC8, 0x64, 0x30  0xCC\n"
         "CornflowerBlue  0x64BD  0x64BD          0xBD64          0xECAC  25789           "
         "0x6495ED  #6495ED  tft.color565(100, 149, 237)  lv_color_hex(0x6495ED)  #define "
         "COLOUR_CornflowerBlue 0x64BD /* RGB(100, 149, 237) */  0x64, 0x94, 0xEC  0x73\n"},
        {"table-counts-characters-not-bytes",
         {"--format", "table", "Caf\xC3\xA9 = #000001"},
         "",
         "name  rgb565  rgb565-rounded  rgb565-swapped  bgr565  rgb565-decimal  rgb888    css    "
         "  tft-espi               lvgl                    c-define                              "
         "         rgb666            rgb332\n"
         "Caf\xC3\xA9  0x0000  0x0000          0x0000          0x0000  0               0x000001  "
         "#000001  tft.color565(0, 0, 1)  lv_color_hex(0x000001)  #define COLOUR_Cafe 0x0000 /* "
         "RGB(0, 0, 1) */  0x00, 0x00, 0x00  0x00\n"},
        {"c-header",
         {"--format", "c-header"},
         "Sky = #87CEEB\nRGB(200, 100, 50)\n",
         "/* 2 colours as RGB565 codes, each channel cut to its top bits. Written by kivo-colour. "
         "*/\n"
         "#ifndef COLOUR_TABLE_H\n#define COLOUR_TABLE_H\n\n#include <stdint.h>\n\n"
         "#define COLOUR_Sky 0x867D /* RGB(135, 206, 235) */\n"
         "#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */\n\n"
         "static const uint16_t colour_table[2] = {\n    COLOUR_Sky,\n    COLOUR_C86432,\n};\n\n"
         "#endif /* COLOUR_TABLE_H */\n"},
        {"c-header-every-option",
         {"--format", "c-header", "--byte-order", "swapped", "--order", "bgr", "--round", "nearest",
          "--prefix", "tft-", "Sky = #87CEEB", "RGB(200, 100, 50)"},
         "",
         "/* 2 colours as BGR565 codes, each channel rounded to the nearest step, bytes swapped. "
         "Written by kivo-colour. */\n"
         "#ifndef TFT_TABLE_H\n#define TFT_TABLE_H\n\n#include <stdint.h>\n\n"
         "#define tft_Sky 0x70EE /* RGB(135, 206, 235) */\n"
         "#define tft_C86432 0x3833 /* RGB(200, 100, 50) */\n\n"
         "static const uint16_t tft_table[2] = {\n    tft_Sky,\n    tft_C86432,\n};\n\n"
         "#endif /* TFT_TABLE_H */\n"},
        {"c-header-of-nothing-has-no-array",
         {"--format", "c-header", "--prefix", ""},
         "",
         "/* 0 colours as RGB565 codes, each channel cut to its top bits. Written by kivo-colour. "
         "*/\n"
         "#ifndef COLOUR_TABLE_H\n#define COLOUR_TABLE_H\n\n#include <stdint.h>\n\n"
         "\n#endif /* COLOUR_TABLE_H */\n"},
        {"c-define-options-apply",
         {"--format", "c-define", "--order", "bgr", "--prefix", "", "#C86432"},
         "",
         "#define C86432 0x3339 /* RGB(200, 100, 50) */\n"},
        {"csv-quotes-commas-and-quotes",
         {"--format", "csv", "a \"b\", c = #6495ED"},
         "",
         "name,red,green,blue,rgb565,rgb565-rounded,rgb565-swapped,bgr565,rgb565-decimal,rgb888,"
         "css,tft-espi,lvgl,c-define,rgb666,rgb332\r\n"
         "\"a \"\"b\"\", c\",100,149,237,0x64BD,0x64BD,0xBD64,0xECAC,25789,0x6495ED,#6495ED,"
         "\"tft.color565(100, 149, 237)\",lv_color_hex(0x6495ED),"
         "\"#define COLOUR_a_b_c 0x64BD /* RGB(100, 149, 237) */\",\"0x64, 0x94, 0xEC\",0x73\r\n"},
        {"json-escapes-and-null-name",
         {"--format", "json", "tab\there \"q\" \xFF = #C86432", "#000001"},
         "",
         "[\n"
         "  {\"name\": \"tab\\u0009here \\\"q\\\" \\ufffd\", \"red\": 200, \"green\": 100, "
         "\"blue\": "
         "50, \"rgb565\": \"0xCB26\", \"rgb565-rounded\": \"0xC326\", \"rgb565-swapped\": "
         "\"0x26CB\", \"bgr565\": \"0x3339\", \"rgb565-decimal\": 52006, \"rgb888\": "
         "\"0xC86432\", \"css\": \"#C86432\", \"tft-espi\": \"tft.color565(200, 100, 50)\", "
         "\"lvgl\": \"lv_color_hex(0xC86432)\", \"c-define\": \"#define COLOUR_tab_here_q_ "
         "0xCB26 /* RGB(200, 100, 50) */\", \"rgb666\": \"0xC8, 0x64, 0x30\", \"rgb332\": "
         "\"0xCC\"},\n"
         "  {\"name\": null, \"red\": 0, \"green\": 0, \"blue\": 1, \"rgb565\": \"0x0000\", "
         "\"rgb565-rounded\": \"0x0000\", \"rgb565-swapped\": \"0x0000\", \"bgr565\": \"0x0000\", "
         "\"rgb565-decimal\": 0, \"rgb888\": \"0x000001\", \"css\": \"#000001\", "
         "\"tft-espi\": \"tft.color565(0, 0, 1)\", \"lvgl\": \"lv_color_hex(0x000001)\", "
         "\"c-define\": \"#define COLOUR_000001 0x0000 /* RGB(0, 0, 1) */\", \"rgb666\": \"0x00, "
         "0x00, 0x00\", \"rgb332\": \"0x00\"}\n"
         "]\n"},
        {"json-of-nothing", {"--format", "json"}, "", "[]\n"},
    };
    for (const Case& c : kCases) {
        ExpectWritten(c);
    }
}

TEST(KivoColour, ReadsAsEachFieldDoes) {
    const Case kCases[] = {
        {"auto-rgb-with-commas", {"--format", "css", "200,100 , 50"}, "", "#C86432\n"},
        {"auto-rgb-wrapped-spaces", {"--format", "css", "rgb ( 200 100 50 )"}, "", "#C86432\n"},
        {"auto-every-hex-prefix",
         {"--format", "css", "#c86432", "0XC86432", "&hC86432", "$C86432"},
         "",
         "#C86432\n#C86432\n#C86432\n#C86432\n"},
        {"auto-preset-any-case", {"--format", "css", "CORNFLOWERBLUE"}, "", "#6495ED\n"},
        {"blanks-at-the-ends-cut", {"--format", "css", "  #C86432 \t"}, "", "#C86432\n"},
        {"from-rgb-spaces-only",
         {"--from", "rgb", "--format", "css", "200 100 50"},
         "",
         "#C86432\n"},
        {"from-888", {"--from", "888", "--format", "css", "&HC86432"}, "", "#C86432\n"},
        {"from-565-low-bits-zero", {"--from", "565", "--format", "css", "0xCB26"}, "", "#C86430\n"},
        {"from-565-rounds-to-the-code-itself",
         {"--from", "565", "--format", "rgb565-rounded", "0xFFFF", "0x0000", "0xF800", "0x07E0",
          "0x001F", "0x7BEF"},
         "",
         "0xFFFF\n0x0000\n0xF800\n0x07E0\n0x001F\n0x7BEF\n"},
        {"lenient-short-css-is-a-number",
         {"--lenient", "--format", "css", "#F80"},
         "",
         "#000F80\n"},
        {"lenient-bare-digits-are-decimal",
         {"--lenient", "--format", "css", "880000"},
         "",
         "#0D6D80\n"},
        {"lenient-out-of-range-is-the-swatch-colour",
         {"--lenient", "--format", "css", "RGB(300, 0, 0)"},
         "",
         "#2C0100\n"},
        {"lenient-spaces-only-is-one-number",
         {"--lenient", "--format", "css", "200 100 50"},
         "",
         "#0000C8\n"},
        {"lenient-unreadable-is-black",
         {"--lenient", "--format", "css", "unknown"},
         "",
         "#000000\n"},
        {"lenient-hex-letters-in-a-word",
         {"--lenient", "--format", "css", "Cornflower"},
         "",
         "#00000C\n"},
        {"lenient-preset-still-found",
         {"--lenient", "--format", "css", "cornflowerblue"},
         "",
         "#6495ED\n"},
        {"lenient-565", {"--lenient", "--from", "565", "--format", "css", "F800"}, "", "#F80000\n"},
        {"lenient-keeps-the-window-s-text",
         {"--lenient", "--format", "css", "--", "-1, 0, 0"},
         "",
         "#FFFFFF\n"},
        // CSS's names where no preset has the name; where one has it, the preset's colour.
        {"css-names-any-case",
         {"--format", "css", "grey", "LIME", "darkgray", "rebeccapurple", "lightgoldenrodyellow"},
         "",
         "#808080\n#00FF00\n#A9A9A9\n#663399\n#FAFAD2\n"},
        {"presets-win-over-css", {"--format", "css", "azure", "Sienna"}, "", "#007FFF\n#882D17\n"},
        {"lenient-css-names", {"--lenient", "--format", "css", "grey"}, "", "#808080\n"},
        {"css-names-name-their-constants",
         {"--format", "c-define", "grey", "Gray"},
         "",
         "#define COLOUR_grey 0x8410 /* RGB(128, 128, 128) */\n"
         "#define COLOUR_Gray 0x8410 /* RGB(128, 128, 128) */\n"},
        {"from-hex-bare-or-not",
         {"--from", "hex", "--format", "css", "1a1c2c", "#EF7D57"},
         "",
         "#1A1C2C\n#EF7D57\n"},
    };
    for (const Case& c : kCases) {
        ExpectWritten(c);
    }
}

TEST(KivoColour, ReadsLinesNamesCommentsAndArgumentsInOrder) {
    const Case kCases[] = {
        {"lines-names-comments-blanks-crlf",
         {"--format", "c-define"},
         "# palette\n\n  \t\nSky = #87CEEB\r\n  Deep Sea  =  RGB(0, 0, 139)\nWarmBlack = RGB(0, "
         "0, 0)\n#000000",
         "#define COLOUR_Sky 0x867D /* RGB(135, 206, 235) */\n"
         "#define COLOUR_Deep_Sea 0x0011 /* RGB(0, 0, 139) */\n"
         "#define COLOUR_WarmBlack 0x0000 /* RGB(0, 0, 0) */\n"
         "#define COLOUR_Black 0x0000 /* RGB(0, 0, 0) */\n"},
        {"dash-reads-the-input-between-arguments",
         {"--format", "css", "#000001", "-", "#000003"},
         "#000002\n",
         "#000001\n#000002\n#000003\n"},
        {"preset-lines-convert",
         {"--format", "rgb565"},
         "AcidGreen = RGB(176, 191, 26)\nZomp = RGB(57, 167, 142)\n",
         "0xB5E3\n0x3D31\n"},
        {"typed-name-over-the-plain-name",
         {"--format", "c-define", "DOS_LightRed", "#FF0000"},
         "",
         "#define COLOUR_DOS_LightRed 0xF800 /* RGB(255, 0, 0) */\n"
         "#define COLOUR_Red 0xF800 /* RGB(255, 0, 0) */\n"},
        {"names-made-identifiers",
         {"--format", "c-define", "--prefix", "", "1st = #000001", "int = #000002", "= #000003"},
         "",
         "#define C_1st 0x0000 /* RGB(0, 0, 1) */\n"
         "#define int_ 0x0000 /* RGB(0, 0, 2) */\n"
         "#define C_000003 0x0000 /* RGB(0, 0, 3) */\n"},
        {"line-without-end", {"--format", "css"}, "#000001\n#000002", "#000001\n#000002\n"},
    };
    for (const Case& c : kCases) {
        ExpectWritten(c);
    }
}

constexpr std::string_view kAutoForms =
    "kivo-colour: accepted: three numbers 0..255 with commas or inside RGB( ) (200, 100, 50 or "
    "RGB(200 100 50)), #, 0x, &H or $ and 6 hex digits, or a preset's or CSS colour's name; "
    "--lenient reads any text as the window does\n";

// Every refused text is told in one line, where it stands, the text and why; then once what is
// accepted; and nothing is written.
TEST(KivoColour, RefusesWhatIsNotPlainlyAColour) {
    struct Refusal {
        const char* name;
        std::vector<std::string> args;
        std::string_view input;
        std::string_view err;  // the line of the refusal
    };
    const Refusal kCases[] = {
        {"short-css",
         {"#F80"},
         "",
         "argument 1: \"#F80\" is not plainly a colour: 3 hex digits: write #FF8800 for CSS #F80"},
        {"bare-digits",
         {"880000"},
         "",
         "argument 1: \"880000\" is not plainly a colour: bare digits are a decimal number to the "
         "window; write # or 0x before hex digits"},
        {"bare-hex-digits",
         {"C86432"},
         "",
         "argument 1: \"C86432\" is not plainly a colour: hex digits with no #, 0x, &H or $ before "
         "them; --from hex reads them bare"},
        {"spaces-without-comma",
         {"200 100 50"},
         "",
         "argument 1: \"200 100 50\" is not plainly a colour: without a comma or RGB the window "
         "reads one number; write commas or --from rgb"},
        {"three-arguments",
         {"200", "100", "50"},
         "",
         "arguments 1 to 3: \"200 100 50\" is not plainly a colour: three arguments read as three "
         "colours: write '200, 100, 50' for one"},
        {"channel-above-255",
         {"300, 0, 0"},
         "",
         "argument 1: \"300, 0, 0\" is not plainly a colour: 300 is over 255"},
        {"channel-above-255-inside-rgb",
         {"RGB(256, 0, 0)"},
         "",
         "argument 1: \"RGB(256, 0, 0)\" is not plainly a colour: 256 is over 255"},
        {"four-digit-channel",
         {"0200, 0, 0"},
         "",
         "argument 1: \"0200, 0, 0\" is not plainly a colour: 0200 has more than three digits"},
        {"negative-channel",
         {"--", "-1, 0, 0"},
         "",
         "argument 1: \"-1, 0, 0\" is not plainly a colour: -1 is below 0"},
        {"fraction",
         {"1.5, 2, 3"},
         "",
         "argument 1: \"1.5, 2, 3\" is not plainly a colour: 1.5 is not a whole number"},
        {"hex-channel",
         {"$FF, 0, 0"},
         "",
         "argument 1: \"$FF, 0, 0\" is not plainly a colour: $FF is not a decimal number"},
        {"two-commas",
         {"1,,2,3"},
         "",
         "argument 1: \"1,,2,3\" is not plainly a colour: a comma with no number before it"},
        {"trailing-comma",
         {"1, 2, 3,"},
         "",
         "argument 1: \"1, 2, 3,\" is not plainly a colour: a comma with no number after it"},
        {"four-numbers",
         {"1, 2, 3, 4"},
         "",
         "argument 1: \"1, 2, 3, 4\" is not plainly a colour: four numbers: a colour has three"},
        {"two-numbers",
         {"1, 2"},
         "",
         "argument 1: \"1, 2\" is not plainly a colour: two numbers: a colour has three"},
        {"unclosed",
         {"RGB(1, 2, 3"},
         "",
         "argument 1: \"RGB(1, 2, 3\" is not plainly a colour: no ) after the numbers"},
        {"rgb-without-parentheses",
         {"RGB 1, 2, 3"},
         "",
         "argument 1: \"RGB 1, 2, 3\" is not plainly a colour: RGB without ( ) around the numbers"},
        {"bare-parentheses",
         {"(1, 2, 3)"},
         "",
         "argument 1: \"(1, 2, 3)\" is not plainly a colour: ( ) around the numbers without RGB "
         "before them"},
        {"tab-separated",
         {"1,\t2, 3"},
         "",
         "argument 1: \"1,\\x092, 3\" is not plainly a colour: \"\\x092\" is not a number"},
        {"five-digits",
         {"#C8643"},
         "",
         "argument 1: \"#C8643\" is not plainly a colour: 5 hex digits: a colour has 6"},
        {"seven-digits",
         {"#C864321"},
         "",
         "argument 1: \"#C864321\" is not plainly a colour: 7 hex digits: a colour has 6"},
        {"four-digits-a-565-code",
         {"0xCB26"},
         "",
         "argument 1: \"0xCB26\" is not plainly a colour: 4 hex digits: for a 5-6-5 code, read it "
         "with --from 565"},
        {"eight-digits-with-alpha",
         {"#C8643280"},
         "",
         "argument 1: \"#C8643280\" is not plainly a colour: 8 hex digits: no alpha is read; for "
         "the colour, write #C86432"},
        {"no-digits", {"0x"}, "", "argument 1: \"0x\" is not plainly a colour: no hex digits"},
        {"not-hex",
         {"#C8643G"},
         "",
         "argument 1: \"#C8643G\" is not plainly a colour: \"G\" is not a hex digit"},
        {"hex-then-words",
         {"#fade to black"},
         "",
         "argument 1: \"#fade to black\" is not plainly a colour: \" \" is not a hex digit; a "
         "comment needs a space after #"},
        {"h-alone",
         {"HC86432"},
         "",
         "argument 1: \"HC86432\" is not plainly a colour: no preset or CSS colour has this name"},
        {"unknown-name",
         {"Cornflower"},
         "",
         "argument 1: \"Cornflower\" is not plainly a colour: no preset or CSS colour has this "
         "name"},
        {"did-you-mean-one",
         {"ligthgray"},
         "",
         "argument 1: \"ligthgray\" is not plainly a colour: no preset or CSS colour has this "
         "name; "
         "did you mean LightGray?"},
        {"did-you-mean-three-nearest-first",
         {"darkgreyy"},
         "",
         "argument 1: \"darkgreyy\" is not plainly a colour: no preset or CSS colour has this "
         "name; "
         "did you mean darkgrey, DarkGreen or darkgray?"},
        {"did-you-mean-a-short-name-within-one",
         {"gren"},
         "",
         "argument 1: \"gren\" is not plainly a colour: no preset or CSS colour has this name; did "
         "you mean green, grey or Green_ColorWheel_X11Green?"},
        {"empty-argument", {""}, "", "argument 1: \"\" is not plainly a colour: it is empty"},
        {"name-without-colour",
         {"Sky ="},
         "",
         "argument 1: \"\" is not plainly a colour: it is empty"},
        {"hash-and-hex-digit-is-no-comment",
         {},
         "#0\n",
         "line 1: \"#0\" is not plainly a colour: 1 hex digit: a colour has 6"},
        {"control-bytes-shown",
         {"\x1B[31m"},
         "",
         "argument 1: \"\\x1B[31m\" is not plainly a colour: neither three numbers 0..255, nor a "
         "hex colour, nor a name"},
        {"c1-controls-shown-as-bytes",
         {"\xC2\x9B"
          "31m \x9B"
          "1m"},
         "",
         "argument 1: \"\\xC2\\x9B31m \\x9B1m\" is not plainly a colour: neither three numbers "
         "0..255, nor a hex colour, nor a name"},
        {"controls-in-a-reason-shown",
         {"1, 2, \x1B"},
         "",
         "argument 1: \"1, 2, \\x1B\" is not plainly a colour: \"\\x1B\" is not a number"},
        {"tab-before-a-hex-colour",
         {" \t#C86432"},
         "",
         "argument 1: \"\\x09#C86432\" is not plainly a colour: the window does not read past a "
         "tab before a colour; remove it"},
        {"long-text-cut",
         {std::string(100, 'x')},
         "",
         "argument 1: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... is not "
         "plainly a colour: no preset or CSS colour has this name"},
    };
    for (const Refusal& c : kCases) {
        SCOPED_TRACE(c.name);
        const Result result = RunWith(c.args, c.input);
        EXPECT_EQ(result.err,
                  "kivo-colour: " + std::string(c.err) + "\n" + std::string(kAutoForms));
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.code, 1);
    }
}

TEST(KivoColour, RefusesOtherFormsUnderEachFrom) {
    struct Refusal {
        std::vector<std::string> args;
        std::string_view err;
    };
    const Refusal kCases[] = {
        {{"--from", "rgb", "#C86432"},
         "kivo-colour: argument 1: \"#C86432\" is not plainly a colour: a hex colour, which "
         "--from rgb does not read\n"
         "kivo-colour: accepted: three numbers 0..255 (200, 100, 50 or RGB(200, 100, 50)); "
         "--lenient reads any text as the window does\n"},
        {{"--from", "rgb", "200", "100", "50"},
         "kivo-colour: arguments 1 to 3: \"200 100 50\" is not plainly a colour: three arguments "
         "read as three colours: write '200, 100, 50' for one\n"
         "kivo-colour: accepted: three numbers 0..255 (200, 100, 50 or RGB(200, 100, 50)); "
         "--lenient reads any text as the window does\n"},
        {{"--from", "888", "CornflowerBlue"},
         "kivo-colour: argument 1: \"CornflowerBlue\" is not plainly a colour: a name, which only "
         "--from auto reads\n"
         "kivo-colour: accepted: #, 0x, &H or $ and 6 hex digits; --lenient reads any text as the "
         "window does\n"},
        {{"--from", "565", "#C86432"},
         "kivo-colour: argument 1: \"#C86432\" is not plainly a colour: 6 hex digits: --from 565 "
         "reads a 5-6-5 code of 4\n"
         "kivo-colour: accepted: #, 0x, &H or $ and 4 hex digits; --lenient reads any text as the "
         "window does\n"},
        {{"--from", "565", "#F80"},
         "kivo-colour: argument 1: \"#F80\" is not plainly a colour: 3 hex digits: a 5-6-5 code "
         "has 4\n"
         "kivo-colour: accepted: #, 0x, &H or $ and 4 hex digits; --lenient reads any text as the "
         "window does\n"},
        {{"--from", "hex", "#C8643"},
         "kivo-colour: argument 1: \"#C8643\" is not plainly a colour: 5 hex digits: a colour has "
         "6\n"
         "kivo-colour: accepted: 6 hex digits a line, bare or after #, 0x, &H or $; --lenient "
         "reads any text as the window does\n"},
    };
    for (const Refusal& c : kCases) {
        SCOPED_TRACE(c.args.back());
        const Result result = RunWith(c.args);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.code, 1);
    }
}

// All or nothing: one refused line among good ones writes nothing, every refused line is told,
// and what is accepted once, at the end.
TEST(KivoColour, ReportsEveryRefusedLineAndWritesNothing) {
    const Result result = RunWith({"--format", "css", "#000001", "-", "bad arg"},
                                  "#000002\n#F80\n\n# skipped\nRGB(1, 2, 3)\n880000\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.code, 1);
    std::istringstream lines(result.err);
    std::vector<std::string> places;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t end = line.find(" is not");
        places.push_back(line.substr(0, end == std::string::npos ? 33 : end));
    }
    EXPECT_EQ(places,
              (std::vector<std::string>{
                  "kivo-colour: line 2: \"#F80\"", "kivo-colour: line 6: \"880000\"",
                  "kivo-colour: argument 3: \"bad arg\"", "kivo-colour: accepted: three numb"}));
}

TEST(KivoColour, RefusesTwoColoursUnderOneName) {
    struct Clash {
        const char* name;
        std::vector<std::string> args;
        std::string_view err;
    };
    const Clash kCases[] = {
        {"same-preset-twice",
         {"--format", "c-define", "Red", "#000000", "red"},
         "kivo-colour: argument 3: COLOUR_Red already names the colour of argument 1: #define "
         "COLOUR_Red 0xF800 /* RGB(255, 0, 0) */\n"},
        {"same-name-written-twice",
         {"--format", "c-header", "Light Sky = #87CEEB", " Light Sky  = #87CEFA"},
         "kivo-colour: argument 2: COLOUR_Light_Sky already names the colour of argument 1: "
         "#define COLOUR_Light_Sky 0x867D /* RGB(135, 206, 235) */\n"},
        {"a-name-against-an-unnamed-colour-s-digits",
         {"--format", "c-define", "C86432 = #000001", "#C86432"},
         "kivo-colour: argument 2: COLOUR_C86432 already names the colour of argument 1: #define "
         "COLOUR_C86432 0x0000 /* RGB(0, 0, 1) */\n"},
        {"same-digits-twice",
         {"--format", "c-define", "#C86432", "200, 100, 50"},
         "kivo-colour: argument 2: COLOUR_C86432 already names an earlier colour: #define "
         "COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */\n"},
        {"the-header-s-guard",
         {"--format", "c-header", "TABLE_H = #000001"},
         "kivo-colour: argument 1: COLOUR_TABLE_H is the header's own name; give the colour "
         "another name or --prefix\n"},
        {"the-header-s-array",
         {"--format", "c-header", "--prefix", "colour_", "table = #000001"},
         "kivo-colour: argument 1: colour_table is the header's own name; give the colour "
         "another name or --prefix\n"},
        {"lvgl-s-type",
         {"--format", "palette-lvgl", "--prefix", "", "Sky = #87CEEB", "lv_color32_t = #102030"},
         "kivo-colour: argument 2: lv_color32_t begins as LVGL's own names do (lv_, LV_, LVGL_), "
         "and lvgl.h comes before this header; give the colour another name or --prefix\n"},
        {"lvgl-s-macros-through-the-prefix",
         {"--format", "palette-lvgl", "--prefix", "LV_", "COLOR_DEPTH = #102030"},
         "kivo-colour: argument 1: LV_COLOR_DEPTH begins as LVGL's own names do (lv_, LV_, "
         "LVGL_), and lvgl.h comes before this header; give the colour another name or "
         "--prefix\n"},
    };
    for (const Clash& c : kCases) {
        SCOPED_TRACE(c.name);
        const Result result = RunWith(c.args);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.code, 1);
    }
    EXPECT_EQ(RunWith({"--format", "css", "#000001", "#000001"}).code, 0)
        << "only C names must differ";
    EXPECT_EQ(RunWith({"--format", "palette", "--prefix", "LV_", "RED = #FF0000"}).code, 0)
        << "only a palette of LVGL's entries comes after lvgl.h";
}

// Far more names than the table starts with: every earlier name is still found.
TEST(KivoColour, FindsAClashAmongThousandsOfNames) {
    std::string input;
    for (int i = 0; i < 5000; ++i) {
        input += "N" + std::to_string(i) + " = #000000\n";
    }
    EXPECT_EQ(RunWith({"--format", "c-define"}, input).code, 0);
    for (const char* again : {"N0", "N2500", "N4999"}) {
        const Result result = RunWith({"--format", "c-define"}, input + again + " = #FFFFFF\n");
        const int first = std::stoi(std::string(again).substr(1)) + 1;
        EXPECT_EQ(result.err, "kivo-colour: line 5001: COLOUR_" + std::string(again) +
                                  " already names the colour of line " + std::to_string(first) +
                                  ": #define COLOUR_" + again + " 0x0000 /* RGB(0, 0, 0) */\n");
        EXPECT_EQ(result.code, 1);
    }
}

// With --lenient any text reads as a colour, and two unreadable lines give one: the clash says
// where the name was first taken.
TEST(KivoColour, TellsWhereAClashingNameWasFirstTaken) {
    const Result result = RunWith({"--lenient", "--format", "c-define"}, "junk\nmore junk\n");
    EXPECT_EQ(result.err,
              "kivo-colour: line 2: COLOUR_Black already names the colour of line 1: #define "
              "COLOUR_Black 0x0000 /* RGB(0, 0, 0) */\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.code, 1);
}

// An option that the format does not use is a usage error that says where it applies.
TEST(KivoColour, RefusesOptionsTheFormatDoesNotUse) {
    struct Usage {
        std::vector<std::string> args;
        std::string_view err;
    };
    const Usage kCases[] = {
        {{"--format", "rgb565", "--round", "nearest", "#C86432"},
         "kivo-colour: --round does not apply to --format rgb565; it applies to c-define, "
         "c-header, palette, table, csv and json, to gpl, jasc and hex with --as-panel-shows, and "
         "to --faults, --diagnose and --gradient; a single code rounded is --format "
         "rgb565-rounded (see kivo-colour --help)\n"},
        {{"--format", "css", "--order", "bgr", "#C86432"},
         "kivo-colour: --order does not apply to --format css; it applies to c-define, c-header, "
         "palette, table, csv and json (see kivo-colour --help)\n"},
        {{"--format", "palette-332", "--byte-order", "swapped", "#C86432"},
         "kivo-colour: --byte-order does not apply to --format palette-332; it applies to "
         "c-define, c-header, palette, table, csv and json (see kivo-colour --help)\n"},
        {{"--format", "gpl", "--prefix", "TFT_", "#C86432"},
         "kivo-colour: --prefix does not apply to --format gpl; it applies to c-define, c-header, "
         "palette, palette-lvgl, palette-332, table, csv and json (see kivo-colour --help)\n"},
        {{"--format", "c-header", "--as-panel-shows", "#C86432"},
         "kivo-colour: --as-panel-shows does not apply to --format c-header; it applies to gpl, "
         "jasc and hex (see kivo-colour --help)\n"},
        {{"--format", "hex", "--round", "nearest", "#C86432"},
         "kivo-colour: --round does not apply to --format hex; it applies to c-define, c-header, "
         "palette, table, csv and json, to gpl, jasc and hex with --as-panel-shows, and to "
         "--faults, --diagnose and --gradient; a single code rounded is --format rgb565-rounded "
         "(see kivo-colour --help)\n"},
        {{"--steps", "4", "#C86432"},
         "kivo-colour: --steps applies to --gradient only (see kivo-colour --help)\n"},
        {{"--gradient", "#C86432"},
         "kivo-colour: --gradient takes two colours, FROM and TO; 1 given (see kivo-colour "
         "--help)\n"},
        {{"--gradient", "--steps", "1", "black", "white"},
         "kivo-colour: --steps: Value 1 not in range 2 to 65536 (see kivo-colour --help)\n"},
    };
    for (const Usage& c : kCases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const Result result = RunWith(c.args);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.code, 2);
    }
    EXPECT_EQ(RunWith({"--format", "rgb565-rounded", "#C86432"}).out, "0xC326\n");
    EXPECT_EQ(
        RunWith({"--format", "table", "--round", "nearest", "--order", "bgr", "#C86432"}).code, 0)
        << "the table's c-define column takes the code's options";
}

TEST(KivoColour, UsageErrorsExitWithTwoAndOneLine) {
    struct Usage {
        std::vector<std::string> args;
        std::string_view err;
    };
    const Usage kCases[] = {
        {{"--format", "c"},
         "kivo-colour: --format: c not in {table,c-header,csv,json,rgb565,rgb565-rounded,"
         "rgb565-swapped,bgr565,rgb565-decimal,rgb888,css,tft-espi,lvgl,c-define,rgb666,rgb332,"
         "gpl,jasc,hex,palette,palette-lvgl,palette-332} (see kivo-colour --help)\n"},
        {{"--from", "24"},
         "kivo-colour: --from: 24 not in {auto,rgb,888,565,gpl,jasc,hex} (see kivo-colour "
         "--help)\n"},
        {{"--from", "1"},
         "kivo-colour: --from: 1 not in {auto,rgb,888,565,gpl,jasc,hex} (see kivo-colour "
         "--help)\n"},
        {{"--round", "up"},
         "kivo-colour: --round: up not in {down,nearest} (see kivo-colour --help)\n"},
        {{"--colour", "#000000"},
         "kivo-colour: The following argument was not expected: --colour (see kivo-colour "
         "--help)\n"},
        {{"--prefix"}, "kivo-colour: --prefix: 1 required TEXT missing (see kivo-colour --help)\n"},
    };
    for (const Usage& c : kCases) {
        SCOPED_TRACE(c.args.front());
        const Result result = RunWith(c.args);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.code, 2);
    }
}

TEST(KivoColour, TellsItsVersionAndHelp) {
    EXPECT_EQ(RunWith({"--version"}).out, "kivo-colour 1.0.0\n");
    const Result help = RunWith({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Writes colours", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--lenient"), std::string::npos);
}

TEST(KivoColour, FailsWhenTheOutputCannotBeWritten) {
    std::vector<const char*> argv = {"kivo-colour", "#000000"};
    std::istringstream in;
    std::ostream broken(nullptr);
    std::ostringstream err;
    EXPECT_EQ(cli::Run(2, argv.data(), in, broken, err), 1);
    EXPECT_EQ(err.str(), "kivo-colour: write error\n");
}

// CLI11 reads "[a,b]" as a list and splits it at commas; a colour argument is one text,
// wherever it stands.
TEST(KivoColour, TakesEveryArgumentAsItIsGiven) {
    const Case kCases[] = {
        {"brackets-and-commas",
         {"--lenient", "--format", "css", "[#000001,#000002]"},
         "",
         "#000000\n"},
        {"brackets-after-double-dash",
         {"--lenient", "--format", "css", "--", "[200, 100, 50]", "--format"},
         "",
         "#006432\n#000000\n"},
        {"braces-and-quotes", {"--format", "css", "{ \"x\" } = 1, 2, 3"}, "", "#010203\n"},
        {"option-value-in-brackets",
         {"--format", "c-define", "--prefix", "[a,b]", "#000001"},
         "",
         "#define C_a_b_000001 0x0000 /* RGB(0, 0, 1) */\n"},
    };
    for (const Case& c : kCases) {
        ExpectWritten(c);
    }
    const Result refused = RunWith({"[200, 100, 50]"});
    EXPECT_EQ(refused.err.rfind("kivo-colour: argument 1: \"[200, 100, 50]\" is not", 0), 0u)
        << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 2);
}

// A list of colours gives the same output whether its lines are arguments or the standard
// input.
TEST(KivoColour, ArgumentsAndLinesGiveTheSameOutput) {
    const std::vector<std::vector<std::string>> kLists = {
        {"Sky = #87CEEB", "[#000001,#000002]", "RGB(1, 2, 3)"},
        {"a,b = 1,2,3", "  cornflowerblue\t", "#0", "Caf\xC3\xA9 = $C86432"},
    };
    for (const char* format : {"c-header", "json", "table"}) {
        for (const std::vector<std::string>& lines : kLists) {
            for (const char* lenient : {"--lenient", "--from=auto"}) {
                std::vector<std::string> args = {"--format", format, lenient, "--"};
                std::string input;
                for (const std::string& line : lines) {
                    args.push_back(line);
                    input += line + '\n';
                }
                const Result from_args = RunWith(args);
                const Result from_input = RunWith({"--format", format, lenient}, input);
                SCOPED_TRACE(input);
                EXPECT_EQ(from_args.out, from_input.out);
                EXPECT_EQ(from_args.code, from_input.code);
            }
        }
    }
}

// Names in any script get C names of their own; two names that still become one are numbered.
TEST(KivoColour, NamesColoursInAnyScript) {
    const Case kCases[] = {
        {"cyrillic-and-cjk",
         {"--format", "c-define",
          "\xD0\xBA\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD1\x8B\xD0\xB9 = #FF0000",
          "\xD1\x81\xD0\xB8\xD0\xBD\xD0\xB8\xD0\xB9 = #0000FF", "\xE8\xB5\xA4 = #FE0000",
          "\xE9\x9D\x92 = #0000FE"},
         "",
         "#define COLOUR_U043A_U0440_U0430_U0441_U043D_U044B_U0439 0xF800 /* RGB(255, 0, 0) */\n"
         "#define COLOUR_U0441_U0438_U043D_U0438_U0439 0x001F /* RGB(0, 0, 255) */\n"
         "#define COLOUR_U8D64 0xF800 /* RGB(254, 0, 0) */\n"
         "#define COLOUR_U9752 0x001F /* RGB(0, 0, 254) */\n"},
        {"marks-dropped-then-numbered",
         {"--format", "c-define", "Caf\xC3\xA9 = #000001", "Caf\xC3\xA8 = #000002",
          "Cafe = #000003", "Cafe_2 = #000004"},
         "",
         "#define COLOUR_Cafe 0x0000 /* RGB(0, 0, 1) */\n"
         "#define COLOUR_Cafe_2 0x0000 /* RGB(0, 0, 2) */\n"
         "#define COLOUR_Cafe_3 0x0000 /* RGB(0, 0, 3) */\n"
         "#define COLOUR_Cafe_2_2 0x0000 /* RGB(0, 0, 4) */\n"},
        {"punctuation-numbered-in-a-header",
         {"--format", "c-header", "Peach_ = #000001", "Peach! = #000002"},
         "",
         "/* 2 colours as RGB565 codes, each channel cut to its top bits. Written by kivo-colour. "
         "*/\n"
         "#ifndef COLOUR_TABLE_H\n#define COLOUR_TABLE_H\n\n#include <stdint.h>\n\n"
         "#define COLOUR_Peach_ 0x0000 /* RGB(0, 0, 1) */\n"
         "#define COLOUR_Peach_2 0x0000 /* RGB(0, 0, 2) */\n\n"
         "static const uint16_t colour_table[2] = {\n    COLOUR_Peach_,\n    "
         "COLOUR_Peach_2,\n};\n\n"
         "#endif /* COLOUR_TABLE_H */\n"},
    };
    for (const Case& c : kCases) {
        ExpectWritten(c);
    }
}

// Without a prefix, a name that would break the header or the program that includes it, or
// that the compiler keeps for itself, is renamed.
TEST(KivoColour, NeverWritesAReservedOrTakenName) {
    const Case kCases[] = {
        {"names-the-header-and-its-includer-use",
         {"--format", "c-define", "--prefix", "", "uint16_t = #000001", "main = #000002",
          "UINT16_MAX = #000003", "__STDC__ = #000004", "__cplusplus = #000005",
          "__has_include = #000006", "_Foo = #000007", "__x = #000008", "linux = #000009"},
         "",
         "#define uint16_t_ 0x0000 /* RGB(0, 0, 1) */\n"
         "#define main_ 0x0000 /* RGB(0, 0, 2) */\n"
         "#define UINT16_MAX_ 0x0000 /* RGB(0, 0, 3) */\n"
         "#define C_STDC_ 0x0000 /* RGB(0, 0, 4) */\n"
         "#define C_cplusplus 0x0000 /* RGB(0, 0, 5) */\n"
         "#define C_has_include 0x0000 /* RGB(0, 0, 6) */\n"
         "#define C_Foo 0x0000 /* RGB(0, 0, 7) */\n"
         "#define C_x 0x0001 /* RGB(0, 0, 8) */\n"
         "#define linux_ 0x0001 /* RGB(0, 0, 9) */\n"},
        {"prefix-that-completes-a-reserved-name",
         {"--format", "c-define", "--prefix", "uint", "16_t = #000001", "__x = #000002"},
         "",
         "#define uint16_t_ 0x0000 /* RGB(0, 0, 1) */\n"
         "#define uint_x 0x0000 /* RGB(0, 0, 2) */\n"},
        {"underscore-prefix",
         {"--format", "c-header", "--prefix", "_", "Sky = #87CEEB"},
         "",
         "/* 1 colour as RGB565 codes, each channel cut to its top bits. Written by kivo-colour. "
         "*/\n"
         "#ifndef COLOUR_TABLE_H\n#define COLOUR_TABLE_H\n\n#include <stdint.h>\n\n"
         "#define C_Sky 0x867D /* RGB(135, 206, 235) */\n\n"
         "static const uint16_t colour_table[1] = {\n    C_Sky,\n};\n\n"
         "#endif /* COLOUR_TABLE_H */\n"},
        {"digit-prefix",
         {"--format", "c-header", "--prefix", "1", "#000001"},
         "",
         "/* 1 colour as RGB565 codes, each channel cut to its top bits. Written by kivo-colour. "
         "*/\n"
         "#ifndef C_1_TABLE_H\n#define C_1_TABLE_H\n\n#include <stdint.h>\n\n"
         "#define C_1000001 0x0000 /* RGB(0, 0, 1) */\n\n"
         "static const uint16_t c_1_table[1] = {\n    C_1000001,\n};\n\n"
         "#endif /* C_1_TABLE_H */\n"},
    };
    for (const Case& c : kCases) {
        ExpectWritten(c);
    }
}

// Names reach a terminal, a table and a CSV file with no control character, in C0 or C1, and
// as UTF-8; JSON escapes them.
TEST(KivoColour, KeepsControlCharactersFromTheOutput) {
    const std::string name =
        "a\x1B]0;title\x07 b\xC2\x9B"
        "c \x9B\xFF";
    const Result table = RunWith({"--format", "table", name + " = #000001"});
    EXPECT_NE(table.out.find("\na?]0;title? b?c \xEF\xBF\xBD\xEF\xBF\xBD  0x0000"),
              std::string::npos)
        << table.out;
    const Result csv = RunWith({"--format", "csv", name + " = #000001"});
    EXPECT_NE(csv.out.find("\r\na?]0;title? b?c \xEF\xBF\xBD\xEF\xBF\xBD,0,0,1,"),
              std::string::npos)
        << csv.out;
    const Result json = RunWith({"--format", "json", name + " = #000001"});
    EXPECT_NE(json.out.find("{\"name\": \"a\\u001b]0;title\\u0007 b\\u009bc \\ufffd\\ufffd\""),
              std::string::npos)
        << json.out;
}

TEST(KivoColour, ShowsNoControlCharacterInAUsageError) {
    struct Usage {
        std::vector<std::string> args;
        std::string_view err;
    };
    const Usage kCases[] = {
        {{"--format", "\x1B]0;x\x07"},
         "kivo-colour: --format: \\x1B]0;x\\x07 not in {table,c-header,csv,json,rgb565,"
         "rgb565-rounded,rgb565-swapped,bgr565,rgb565-decimal,rgb888,css,tft-espi,lvgl,c-define,"
         "rgb666,rgb332,gpl,jasc,hex,palette,palette-lvgl,palette-332} (see kivo-colour --help)\n"},
        {{"--\xC2\x9B"
          "x"},
         "kivo-colour: The following argument was not expected: --\\xC2\\x9Bx (see kivo-colour "
         "--help)\n"},
    };
    for (const Usage& c : kCases) {
        const Result result = RunWith(c.args);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.code, 2);
    }
}

// Past a hundred refusals, one line counts the rest.
TEST(KivoColour, CountsTheRefusalsBeyondAHundred) {
    std::string input;
    for (int i = 0; i < 250; ++i) {
        input += "#F80\n";
    }
    const Result result = RunWith({}, input);
    std::vector<std::string> lines;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[99].rfind("kivo-colour: line 100: \"#F80\"", 0), 0u);
    EXPECT_EQ(lines[100],
              "kivo-colour: 150 more texts are not plainly a colour; the first 100 are told above");
    EXPECT_EQ(lines[101].rfind("kivo-colour: accepted: ", 0), 0u);
    EXPECT_EQ(result.code, 1);
}

// A stream that takes nothing.
struct BrokenOutput : std::ostream {
    BrokenOutput() : std::ostream(nullptr) {}
};

TEST(KivoColour, TellsWhenHelpOrVersionCannotBeWritten) {
    for (const char* option : {"--help", "--version"}) {
        std::vector<const char*> argv = {"kivo-colour", option};
        std::istringstream in;
        BrokenOutput out;
        std::ostringstream err;
        EXPECT_EQ(cli::Run(2, argv.data(), in, out, err), 1);
        EXPECT_EQ(err.str(), std::string("kivo-colour: cannot write the ") + (option + 2) + "\n");
    }
}

// A regular file is written as the colours come; a run that fails leaves it as it was.
TEST(KivoColour, LeavesARegularFileAsItWasWhenARunFails) {
    char path[] = "/tmp/kivo-colour-test-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    ASSERT_EQ(write(file, "kept\n", 5), 5);
    const auto run = [file](std::vector<const char*> argv) {
        std::istringstream in;
        std::ostringstream unused;
        std::ostringstream err;
        return cli::Run(static_cast<int>(argv.size()), argv.data(), in, unused, err, file);
    };
    const auto contents = [file] {
        std::string text(static_cast<std::size_t>(lseek(file, 0, SEEK_END)), '\0');
        EXPECT_EQ(pread(file, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        return text;
    };
    EXPECT_EQ(run({"kivo-colour", "--format", "css", "#000001", "#000002"}), 0);
    EXPECT_EQ(contents(), "kept\n#000001\n#000002\n");
    EXPECT_EQ(run({"kivo-colour", "--format", "json", "#000003", "#F80"}), 1);
    EXPECT_EQ(contents(), "kept\n#000001\n#000002\n");
    EXPECT_EQ(run({"kivo-colour", "--format", "c-define", "Red", "red"}), 1);
    EXPECT_EQ(contents(), "kept\n#000001\n#000002\n");
    close(file);
}

}  // namespace
}  // namespace kivo::cli
