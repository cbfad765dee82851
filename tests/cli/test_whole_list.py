"""The whole preset list through kivo-colour, read back by the tools that will read it: the C
header by a C and a C++ compiler (warnings as errors, values checked by static_assert and at
run time), the JSON by Python's json and the CSV by Python's csv. And the binary's own
promises: nothing on standard output for a refused line, and a failed write is an error.

Usage: test_whole_list.py KIVO_COLOUR COMPILER PRESET_COLOURS_CPP
"""

import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

KIVO_COLOUR, COMPILER, PRESETS_SOURCE = sys.argv[1:4]

# Values of a few entries, worked out by hand from their channels.
HEADER_CHECKS = """
#include "colours.h"
CHECK(COLOUR_AcidGreen == 0xB5E3, "first entry");
CHECK(COLOUR_Zomp == 0x3D31, "last entry");
CHECK(COLOUR_CornflowerBlue == 0x64BD, "CornflowerBlue");
CHECK(COLOUR_Peach_ == 0xFE54, "a name with a trailing underscore");
CHECK(COLOUR_Black == 0x0000, "black");
CHECK(COLOUR_White == 0xFFFF, "white");
CHECK(sizeof colour_table / sizeof colour_table[0] == 1181, "every entry in the array");
int main(void) {
    return colour_table[0] == 0xB5E3 && colour_table[1180] == 0x3D31 ? 0 : 1;
}
"""

ACID_GREEN = {
    "name": "AcidGreen", "red": 176, "green": 191, "blue": 26,
    "rgb565": "0xB5E3", "rgb565-rounded": "0xADE3", "rgb565-swapped": "0xE3B5",
    "bgr565": "0x1DF6", "rgb565-decimal": "46563", "rgb888": "0xB0BF1A", "css": "#B0BF1A",
    "tft-espi": "tft.color565(176, 191, 26)", "lvgl": "lv_color_hex(0xB0BF1A)",
    "c-define": "#define COLOUR_AcidGreen 0xB5E3 /* RGB(176, 191, 26) */",
    "rgb666": "0xB0, 0xBC, 0x18", "rgb332": "0xB4",
}


def preset_lines():
    with open(PRESETS_SOURCE, encoding="utf-8") as source:
        return re.findall(r'^\s*"(\w+ = RGB\(\d+, \d+, \d+\))",', source.read(), re.MULTILINE)


def run(args, stdin="", **kwargs):
    return subprocess.run([KIVO_COLOUR, *args], input=stdin.encode(), capture_output=True,
                          check=False, **kwargs)


class WholeList(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lines = preset_lines()
        assert len(cls.lines) == 1181, len(cls.lines)
        cls.names = [line.split(" = ")[0] for line in cls.lines]
        cls.input = "\n".join(cls.lines) + "\n"

    def converted(self, output_format):
        result = run(["--format", output_format], self.input)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)
        return result.stdout.decode("utf-8")

    def test_c_header_compiles_in_c_and_cxx(self):
        header = self.converted("c-header")
        with tempfile.TemporaryDirectory() as scratch:
            with open(os.path.join(scratch, "colours.h"), "w", encoding="utf-8") as out:
                out.write(header)
            for language, standard, check in (("c", "-std=c11", "_Static_assert"),
                                               ("c++", "-std=c++20", "static_assert")):
                with self.subTest(language=language):
                    source = os.path.join(scratch, "use." + language.replace("+", "p"))
                    with open(source, "w", encoding="utf-8") as out:
                        out.write(f"#define CHECK {check}\n{HEADER_CHECKS}")
                    program = os.path.join(scratch, "use-" + language)
                    compiled = subprocess.run(
                        [COMPILER, "-x", language, standard, "-Wall", "-Wextra", "-Wpedantic",
                         "-Werror", source, "-o", program],
                        capture_output=True, text=True, check=False)
                    self.assertEqual(compiled.returncode, 0, compiled.stderr)
                    self.assertEqual(subprocess.run([program], check=False).returncode, 0,
                                     "the array's first or last value is wrong")

    def test_json_parses(self):
        colours = json.loads(self.converted("json"))
        self.assertEqual([colour["name"] for colour in colours], self.names)
        self.assertEqual(colours[0], ACID_GREEN)

    def test_csv_reads_back(self):
        rows = list(csv.DictReader(io.StringIO(self.converted("csv"), newline="")))
        self.assertEqual([row["name"] for row in rows], self.names)
        self.assertEqual(rows[0], {key: str(value) for key, value in ACID_GREEN.items()})
        self.assertEqual(rows[-1]["tft-espi"], "tft.color565(57, 167, 142)")


class Binary(unittest.TestCase):
    def test_a_refused_line_writes_nothing(self):
        result = run(["--format", "css"], "#000001\n#F80\n")
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.returncode, 1)
        self.assertIn(b'line 2: "#F80" is not plainly a colour', result.stderr)

    def test_a_failed_write_is_an_error(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([KIVO_COLOUR, "#000001"], stdout=full, stderr=subprocess.PIPE,
                                    check=False)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"kivo-colour: cannot write the output\n")

    def test_usage_error_is_one_line(self):
        result = run(["--format", "yaml"])
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.count(b"\n"), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
