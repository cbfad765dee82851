#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: the documented examples of each operation, one
small file per example, named after it. Run once after changing a list; the files are committed.

    tests/fuzz/make_corpus.py
"""
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"

PARSE_VALUE = {
    "decimal": "123", "blanks-around": "  255 ", "minus": "-42", "plus": "+7",
    "dollar-hex": "$FF", "dollar-hex-lower": "$ff", "minus-dollar": "-$10",
    "percent-binary": "%101", "stops-at-letter": "12abc", "stops-at-point": "3.9", "empty": "",
    "dollar-alone": "$", "percent-bad-digit": "%2", "0x-not-a-prefix": "0x1F",
    "sign-after-dollar": "$-10", "space-after-sign": "- 5", "two-signs": "--5",
    "hex-all-ones": "$FFFFFFFFFFFFFFFF", "tabs-before": "\t \t-42",
    "most-negative": "-9223372036854775808", "wraps": "18446744073709551617",
    "long-binary": "%" + "1" * 70, "line-break-not-skipped": "\n5",
}

PARSE_RGB = {
    "own-form": "RGB( 127, 127, 127)", "spaces-around-commas": "RGB( 10 ,20,30 )",
    "lower-case": "rgb(1,2,3)", "runs-of-spaces": "RGB( 1  ,   2 ,3)",
    "no-marker": "(255 255 255)", "missing-third": "RGB( 10, 20)",
    "empty-value": "RGB( 10, , 30)", "fourth-ignored": "RGB(1,2,3,4)",
    "hex-and-binary": "RGB( $FF, %1010, 7)", "fraction": "RGB( 1.5, 2, 3)",
    "out-of-range": "RGB( 300, -5, 1000)", "low-32-bits": "RGB( 4294967295, 0, 0)",
    "semicolons": "10;20;30", "tabs": "10\t20\t30", "preset-text": " RGB(176, 191, 26)",
    "empty": "", "markers-anywhere": "1)RGB( 2(,rgb3", "rrgbgb": "RRGBGB(1,2,3)",
}

PARSE_HEX = {
    "amp-h-lower": "&hff8000", "hash": "#FF8000", "bare-hex": "FF8000", "amp-h": "&H7F7F7F",
    "0x-lower": "0x1f", "0x-upper": "0XFF", "inner-h": "12H34", "percent-with-letter": "%1A",
    "all-ones-888": "FFFFFF", "above-24-bits": "&H1000000", "inner-spaces": "FF 80 00",
    "minus-hex": "-FF", "amp-h-alone": "&H", "decimal-digits": "123456",
    "decimal-all-ones": "16777215", "binary": "%101", "minus-decimal": "-1",
    "565-red": "&HF800", "565-green": "#07E0", "565-all-ones": "FFFF", "565-grey": "&H7BEF",
    "565-above-16-bits": "&H10000", "565-decimal": "1234", "many-marks": "&h#$0x%H&H",
}

# text_ops_fuzzer: (operation, number, mode, probe, replacement, text). The operation's index is
# the selector's low bits; the target reads from the end the selector, the number and the mode.
OPERATIONS = ["FieldAt", "RemoveAll", "ReplaceAll", "FindText", "PadLeft", "TrimSpaces"]
TEXT_OPS = {
    "fieldat-first": ("FieldAt", 1, 0, " ", "", "10 20 30"),
    "fieldat-third": ("FieldAt", 3, 0, " ", "", "10 20 30"),
    "fieldat-past-end": ("FieldAt", 4, 0, " ", "", "10 20 30"),
    "fieldat-zero": ("FieldAt", 0, 0, " ", "", "10 20 30"),
    "fieldat-empty-between": ("FieldAt", 2, 0, " ", "", "10  20"),
    "fieldat-leading-separator": ("FieldAt", 1, 0, " ", "", " 10"),
    "fieldat-preset": ("FieldAt", 2, 0, "=", "", "Snow = RGB(255, 250, 250)"),
    "fieldat-long-separator": ("FieldAt", 2, 0, "==", "", "a===b"),
    "fieldat-empty-separator": ("FieldAt", 1, 0, "", "", "abc"),
    "fieldat-negative": ("FieldAt", -2147483648, 0, " ", "", "1 2"),
    "removeall-rgb": ("RemoveAll", 1, 1, "RGB", "", "RGB( 1, 2, 3)"),
    "removeall-lower": ("RemoveAll", 1, 1, "RGB", "", "rgb(1,2,3)"),
    "removeall-paren": ("RemoveAll", 1, 1, "(", "", "((1))"),
    "removeall-amp-h": ("RemoveAll", 1, 1, "&H", "", "&h7f&H7F"),
    "removeall-0x": ("RemoveAll", 1, 1, "0x", "", "0X1f"),
    "removeall-one-pass": ("RemoveAll", 1, 1, "RGB", "", "RRGBGB"),
    "removeall-exact": ("RemoveAll", 1, 0, "x", "", "aXbx"),
    "removeall-start": ("RemoveAll", 3, 1, "x", "", "xaxbx"),
    "removeall-other-flags": ("RemoveAll", 1, 0xFFFFFFFE, "x", "", "aXbx"),
    "removeall-start-past-end": ("RemoveAll", 2147483647, 1, "x", "", "xx"),
    "removeall-first-letter": ("RemoveAll", 1, 1, "a", "", "@A`a"),
    "replaceall-comma": ("ReplaceAll", 0, 0, ",", " ", "1,2,3"),
    "replaceall-comma-space": ("ReplaceAll", 0, 0, ",", " ", "1, 2, 3"),
    "replaceall-three-spaces": ("ReplaceAll", 0, 0, "  ", " ", "a   b"),
    "replaceall-four-spaces": ("ReplaceAll", 0, 0, "  ", " ", "a    b"),
    "replaceall-no-rescan": ("ReplaceAll", 0, 0, "aa", "b", "aaa"),
    "replaceall-exact": ("ReplaceAll", 0, 0, "a", "b", "A,a"),
    "replaceall-grows": ("ReplaceAll", 0, 0, "a", "bbbbbbbb", "aaaaaaaa"),
    "findtext-h": ("FindText", 1, 1, "H", "", "&H7F7F7F"),
    "findtext-h-lower": ("FindText", 1, 1, "H", "", "&h7f"),
    "findtext-0x": ("FindText", 1, 1, "0x", "", "0X1F"),
    "findtext-none": ("FindText", 1, 1, "a", "", "123"),
    "findtext-start": ("FindText", 4, 0, "c", "", "abcabc"),
    "findtext-start-zero": ("FindText", 0, 0, "c", "", "abc"),
    "findtext-start-past-end": ("FindText", 9, 0, "c", "", "abc"),
    "findtext-two-spaces": ("FindText", 1, 0, "  ", "", "a  b"),
    "findtext-no-two-spaces": ("FindText", 1, 0, "  ", "", "a b"),
    "findtext-last-letter": ("FindText", 1, 1, "Z", "", "@[`{yz"),
    "padleft-fill": ("PadLeft", 6, 0, "0", "", "FF"),
    "padleft-exact": ("PadLeft", 4, 0, "0", "", "7BEF"),
    "padleft-cut-6": ("PadLeft", 6, 0, "0", "", "FFFFFFFFFFFF0000"),
    "padleft-cut-4": ("PadLeft", 4, 0, "0", "", "FFFFFFFFFFFF0000"),
    "padleft-empty": ("PadLeft", 4, 0, "0", "", ""),
    "padleft-no-fill": ("PadLeft", 5, 0, "", "", "abc"),
    "padleft-negative": ("PadLeft", -2, 0, "0", "", "abc"),
    "trimspaces-both": ("TrimSpaces", 0, 0, "", "", "  a b  "),
    "trimspaces-tab": ("TrimSpaces", 0, 0, "", "", "\ta "),
    "trimspaces-only-spaces": ("TrimSpaces", 0, 0, "", "", "     "),
}


# cli_run_fuzzer: (from, lenient, format, prefix, text, options). The target takes from the end
# one 32-bit word of choices, then the prefix from the front; the rest is the input.
FROMS = ["auto", "rgb", "888", "565", "gpl", "jasc", "hex"]
FORMATS = ["table", "c-header", "csv", "json", "rgb565", "rgb565-rounded", "rgb565-swapped",
           "bgr565", "rgb565-decimal", "rgb888", "css", "tft-espi", "lvgl", "c-define", "rgb666",
           "rgb332", "gpl", "jasc", "hex", "palette", "palette-lvgl", "palette-332"]
GIMP = ("GIMP Palette\nName: Shades\nColumns: 4\n#\n255   0   0\tRed\n  0 128   0\tUntitled\n"
        " 20  40  60\tRich Black #1\n")
HOSTILE = ["uint16_t", "main", "UINT16_MAX", "__STDC__", "__FILE__", "__LINE__", "__cplusplus",
           "__has_include", "_Foo", "__x", "int", "defined", "std", "linux", "TABLE_H"]
CONTROLS = "a\x1b]0;t\x07 = #000001\n\u009b = #000002\n"
CLI_RUN = {
    "palette-c-header": ("auto", False, "c-header", "COLOUR_",
                         "# palette\nSky = #87CEEB\r\nRGB(200, 100, 50)\ncornflowerblue\n", {}),
    "hostile-names": ("auto", False, "c-header", "",
                      "".join(f"{n} = #{i:06X}\n" for i, n in enumerate(HOSTILE, 1)), {}),
    "prefix-underscore": ("auto", False, "c-define", "_", "Sky = #87CEEB\n__x = #000001\n", {}),
    "prefix-digit": ("auto", False, "c-header", "1", "#000001\n", {}),
    "prefix-completes-a-type": ("auto", False, "c-header", "uint", "16_t = #000001\n", {}),
    "brackets": ("auto", False, "css", "", "[#000001,#000002]\n[200, 100, 50]\n", {}),
    "brackets-lenient": ("auto", True, "css", "", "[#000001,#000002]\n[200, 100, 50]\n", {}),
    "tab-before": ("auto", False, "css", "", " \t#C86432\n", {}),
    "tab-before-lenient": ("888", True, "css", "", " \t#C86432\n", {}),
    "scripts": ("auto", False, "c-define", "COLOUR_",
                "\u043a\u0440\u0430\u0441\u043d\u044b\u0439 = #FF0000\n"
                "\u0441\u0438\u043d\u0438\u0439 = #0000FF\n\u8d64 = #FE0000\n\u9752 = #0000FE\n"
                "Caf\u00e9 = #000001\nCaf\u00e8 = #000002\n", {}),
    "numbered": ("auto", False, "c-header", "COLOUR_",
                 "Light Sky = #87CEEB\nLight-Sky = #87CEFA\nLight_Sky_2 = #000001\n", {}),
    "controls-table": ("auto", False, "table", "", CONTROLS + "\udc9b\udcff = #000003\n", {}),
    "controls-csv": ("auto", False, "csv", "", CONTROLS, {}),
    "controls-json": ("auto", False, "json", "", CONTROLS, {}),
    "controls-refused": ("auto", False, "css", "", "\x1b[31m\n\u009b\n", {}),
    "lenient-anything": ("auto", True, "rgb565", "", "200 100 50\n#F80\nunknown\n", {}),
    "from-565": ("565", False, "css", "", "0xCB26\n#F80\n", {}),
    "from-rgb": ("rgb", False, "tft-espi", "", "200 100 50\nRGB(1,2,3)\n", {}),
    "every-code-option": ("auto", False, "c-header", "tft-", "Sky = #87CEEB\n",
                          {"round": 1, "order": 1, "bytes": 1}),
    "across-chunk": ("auto", False, "c-define", "COLOUR_", "#000001\n#000002\n",
                     {"across": 5}),
    "across-chunk-long-line": ("auto", False, "json", "COLOUR_",
                               "N" * 600 + " = #C86432\n#000001\n", {"across": 300}),
    "many-refusals": ("auto", False, "table", "", "#F80\n" * 150, {}),
    "dash-line": ("auto", False, "css", "", "-\n#000001\n", {}),
    "gpl-to-gpl": ("auto", False, "gpl", "", GIMP, {}),
    "gpl-to-palette": ("auto", False, "palette", "TFT_", GIMP, {"round": 1}),
    "gpl-rgba-to-hex": ("gpl", False, "hex", "",
                        "GIMP Palette\nChannels: RGBA\n#\n  0   0   0   0 Clear\n254  91  89 255 Red\n",
                        {"panel": 1}),
    "jasc-to-jasc": ("auto", False, "jasc", "", "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 255\r\n",
                     {}),
    "jasc-miscounted": ("jasc", True, "csv", "", "JASC-PAL\n0100\n9\n1 2 3 4\n", {}),
    "hex-to-lvgl": ("hex", False, "palette-lvgl", "", "1a1c2c\r\n#5D275D\r\nb13e53\n", {}),
    "hex-to-332": ("hex", False, "palette-332", "", "1a1c2c\n5d275d\n", {}),
    "bom-crlf-comments": ("auto", False, "c-header", "",
                          "\ufeffSky = #87CEEB  # sky\r\n  # indented\r\n// slashes\r\n#no-space\r\n"
                          "a = #112233 #445566\r\ngrey\r\n", {}),
    "css-and-typos": ("auto", False, "json", "", "lime\nazure\nligthgray\n300, 0, 0\n", {}),
    "gradient-palette": ("auto", False, "palette", "", "black\nwhite\n", {"task": 3, "steps": 17}),
    "gradient-every-step": ("auto", False, "rgb565", "", "#C86432\n#6495ED\n", {"task": 3}),
    # --faults: the format's index picks table, csv, json or table again.
    "faults-table": ("auto", False, "table", "", "#FFFF00\n0, 0, 0\n", {"task": 1}),
    "faults-csv": ("565", False, "c-header", "", "0x2BD6\n0x0001\n", {"task": 1}),
    "faults-json": ("auto", True, "csv", "", "a\x1b = #F800\n#F80\n", {"task": 1}),
    # --diagnose of the first two lines: json when the format's index is odd; --gradient of them
    # with --steps when it is 2 or more.
    "diagnose-light-blue": ("auto", False, "table", "", "#FFFF00\nLightBlue\n", {"task": 2}),
    "diagnose-none-json": ("auto", False, "c-header", "", "yellow\n128, 128, 128\n",
                           {"task": 2}),
    "diagnose-refused": ("565", False, "table", "", "#FFFF00\ncyan\n", {"task": 2}),
    "diagnose-lenient": ("565", True, "c-header", "", "x\ny\n", {"task": 2, "round": 1}),
}


# cli_forms_fuzzer: (prefix, name, channels, rounded, bgr, swapped). Channels outside 0..255 are
# read as they come, as --lenient reads them.
CLI_FORMS = {
    "unnamed": ("COLOUR_", "", (200, 100, 50), 0, 0, 0),
    "named-rounded": ("COLOUR_", "Sky", (135, 206, 235), 1, 0, 0),
    "every-option": ("COLOUR_", "Sky", (135, 206, 235), 1, 1, 1),
    "exactly-a-code": ("COLOUR_", "", (248, 252, 248), 1, 0, 0),
    "name-in-any-script": ("", "Caf\u00e9 \u043a\u0440", (1, 2, 3), 0, 0, 0),
    "control-and-quote": ("x", "a\"b\\c\x1b\x7f", (0, 0, 0), 0, 0, 0),
    "reserved-name": ("", "uint16_t", (255, 255, 255), 0, 1, 0),
    "digit-prefix": ("1", "", (9, 99, 255), 0, 0, 1),
    "spills-into-the-next": ("COLOUR_", "", (300, -1, 256), 0, 0, 0),
}


def cli_forms_input(prefix, name, channels, rounded, bgr, swapped) -> bytes:
    in_range = all(0 <= channel <= 255 for channel in channels)
    choice = rounded | bgr << 1 | swapped << 2 | int(in_range) << 3
    # Integers are taken from the end, the first one last.
    tail = b""
    for channel in channels:
        tail = (struct.pack("<B", channel) if in_range else struct.pack("<i", channel)) + tail
    return (escaped_string(prefix) + escaped_string(name) + tail + struct.pack("<I", choice))


def escaped_string(text: str) -> bytes:
    # ConsumeRandomLengthString ends a string at a backslash followed by another byte.
    return text.encode("utf-8", "surrogateescape").replace(b"\\", b"\\\\") + b"\\x"


def cli_run_input(source, lenient, output_format, prefix, text, options) -> bytes:
    choice = (FROMS.index(source) | int(lenient) << 3 | FORMATS.index(output_format) << 4 |
              options.get("round", 0) << 9 | options.get("order", 0) << 10 |
              options.get("bytes", 0) << 11)
    if "across" in options:
        choice |= 1 << 12 | options["across"] << 13
    choice |= (options.get("task", 0) << 22 | options.get("panel", 0) << 24 |
               options.get("steps", 0) << 25)
    assert len(prefix) <= 24
    escaped_prefix = prefix.encode().replace(b"\\", b"\\\\") + b"\\x"
    return escaped_prefix + text.encode("utf-8", "surrogateescape") + struct.pack("<I", choice)


def escaped(text: str) -> bytes:
    assert len(text) < 16, "the target reads at most 16 bytes of a probe"
    # ConsumeRandomLengthString ends a string at a backslash followed by another byte.
    return text.encode().replace(b"\\", b"\\\\") + b"\\x"


def text_ops_input(op, number, mode, probe, replacement, text) -> bytes:
    # Integers are taken from the end, most significant byte last in the file; a signed number
    # is stored offset by 2^31.
    selector = OPERATIONS.index(op)
    return (escaped(probe) + escaped(replacement) + text.encode() +
            struct.pack("<I", mode) + struct.pack("<I", number + 2**31) + bytes([selector]))


def write(target: str, files: dict) -> None:
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, content in files.items():
        (folder / name).write_bytes(content if isinstance(content, bytes) else content.encode())


def main() -> None:
    write("parse_value_fuzzer", PARSE_VALUE)
    write("parse_rgb_text_fuzzer", PARSE_RGB)
    write("parse_hex_text_fuzzer", PARSE_HEX)
    write("text_ops_fuzzer", {name: text_ops_input(*case) for name, case in TEXT_OPS.items()})
    write("cli_run_fuzzer", {name: cli_run_input(*case) for name, case in CLI_RUN.items()})
    write("cli_forms_fuzzer", {name: cli_forms_input(*case) for name, case in CLI_FORMS.items()})


if __name__ == "__main__":
    main()
