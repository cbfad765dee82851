"""The whole preset list through kivo-colour, read back by the tools that will read it: the C
header by a C and a C++ compiler (warnings as errors, values checked by static_assert and at
run time), the JSON by Python's json and the CSV by Python's csv. Headers of hostile names
compiled by the system's C and C++ compilers. The indexed palettes, for uint16_t codes, LVGL 8's
and 9's lv_color32_t and 3-3-2 bytes, compiled as C89, C11 and C++20 the same way. And the binary's own promises: nothing on
standard output for a refused line, a failed write is an error, each message is one write,
memory stays bounded however long the output, and running out of it is said in one line.

Usage: test_whole_list.py KIVO_COLOUR COMPILER PRESET_COLOURS_CPP [sanitized]
"""

import csv
import hashlib
import io
import json
import os
import re
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

KIVO_COLOUR, COMPILER, PRESETS_SOURCE = sys.argv[1:4]
# Under AddressSanitizer memory is not the program's own: its figures and limits mean nothing.
SANITIZED = sys.argv[4:5] == ["sanitized"]

# Names that would break a header, the C library's <stdint.h> it includes or the program that
# includes it, or that the compilers keep for themselves; each header of them must compile.
HOSTILE_NAMES = [
    "uint16_t", "main", "UINT16_MAX", "__STDC__", "__FILE__", "__LINE__", "__cplusplus",
    "__has_include", "_Foo", "__x", "int", "defined", "std", "linux", "unix", "i386", "final",
    "import", "module", "nodiscard", "SIZE_MAX", "INT8_C", "int_fast8_t", "intptr_t",
    "WCHAR_MIN", "_Pragma", "__VA_ARGS__", "16_t", "8_MAX", "x__y", "1st", "",
    "\u043a\u0440\u0430\u0441\u043d\u044b\u0439", "\u8d64", "Caf\u00e9", "Caf\u00e8",
    "e\u0301", "\U0001f3a8", "a\x1b]0;t\x07", "\u009b", "colour_table_",
]
HOSTILE_PREFIXES = ["", "_", "1", "uint", "INT", "__", "COLOUR_"]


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
    "bgr565": "0x1DF6", "rgb565-decimal": 46563, "rgb888": "0xB0BF1A", "css": "#B0BF1A",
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
    @staticmethod
    def input_text():
        return "\n".join(preset_lines()) + "\n"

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


# A palette of three colours, which LVGL's is filled to four.
PALETTE_LINES = "Red = #FF0000\n#C86432\nDeep = 0, 0, 139\n"

# What a program that includes the palette has before it: for LVGL, the type of each version as
# its lv_color.h has it.
PALETTE_PRELUDES = {
    "palette": "",
    "palette-332": "",
    "palette-lvgl-8": """#include <stdint.h>
#define LVGL_VERSION_MAJOR 8
typedef union {
    struct { uint8_t blue; uint8_t green; uint8_t red; uint8_t alpha; } ch;
    uint32_t full;
} lv_color32_t;
#define FIELD(entry, channel) (entry).ch.channel
""",
    "palette-lvgl-9": """#include <stdint.h>
#define LVGL_VERSION_MAJOR 9
typedef struct { uint8_t blue; uint8_t green; uint8_t red; uint8_t alpha; } lv_color32_t;
#define FIELD(entry, channel) (entry).channel
""",
}

# The indexes checked at compile time, the entries at run time; worked out by hand.
PALETTE_CHECKS = {
    "palette": ("3", "colour_palette[COLOUR_Red] == 0xF800 && "
                     "colour_palette[COLOUR_C86432] == 0xCB26 && colour_palette[COLOUR_Deep] == 0x0011"),
    "palette-332": ("3", "colour_palette[COLOUR_Red] == 0xE0 && colour_palette[COLOUR_C86432] == 0xCC "
                         "&& colour_palette[COLOUR_Deep] == 0x02"),
}
LVGL_CHECK = ("4", "FIELD(colour_palette[COLOUR_Red], red) == 255 && "
                   "FIELD(colour_palette[COLOUR_Red], blue) == 0 && "
                   "FIELD(colour_palette[COLOUR_C86432], green) == 100 && "
                   "FIELD(colour_palette[COLOUR_Deep], blue) == 139 && "
                   "FIELD(colour_palette[COLOUR_Deep], alpha) == 0xFF && "
                   "FIELD(colour_palette[3], alpha) == 0 && FIELD(colour_palette[3], red) == 0")


class PaletteArrays(unittest.TestCase):
    def compile_and_run(self, scratch, prelude, checks, size):
        body = (f"{prelude}#include \"palette.h\"\n"
                "CHECK(COLOUR_Red == 0, \"the first index\");\n"
                "CHECK(COLOUR_C86432 == 1, \"an index named by its digits\");\n"
                "CHECK(COLOUR_Deep == 2, \"the last index\");\n"
                f"CHECK(sizeof colour_palette / sizeof colour_palette[0] == {size}, \"entries\");\n"
                f"int main(void) {{ return {checks} ? 0 : 1; }}\n")
        for language, standard, check in (("c", "-std=c89", None), ("c", "-std=c11", "_Static_assert"),
                                           ("c++", "-std=c++20", "static_assert")):
            with self.subTest(language=language, standard=standard):
                source = os.path.join(scratch, "use." + language.replace("+", "p"))
                with open(source, "w", encoding="utf-8") as out:
                    # C89 has no static assertion: there an array of -1 bytes stands for one.
                    out.write(f"#define CHECK {check}\n" if check else
                              "#define NAMED(line) check_##line\n#define LINE(line) NAMED(line)\n"
                              "#define CHECK(x, y) typedef char LINE(__LINE__)[(x) ? 1 : -1]\n")
                    out.write(body)
                program = os.path.join(scratch, "use-" + language)
                compiled = subprocess.run(
                    [COMPILER, "-x", language, standard, "-Wall", "-Wextra", "-Wpedantic",
                     "-Werror", source, "-o", program],
                    capture_output=True, text=True, check=False)
                self.assertEqual(compiled.returncode, 0, compiled.stderr)
                self.assertEqual(subprocess.run([program], check=False).returncode, 0,
                                 "an entry's value is wrong")

    def test_every_palette_compiles_with_its_values(self):
        with tempfile.TemporaryDirectory() as scratch:
            for variant, prelude in PALETTE_PRELUDES.items():
                with self.subTest(variant=variant):
                    output_format = "palette-lvgl" if variant.startswith("palette-lvgl") else variant
                    result = run(["--format", output_format], PALETTE_LINES)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    with open(os.path.join(scratch, "palette.h"), "wb") as out:
                        out.write(result.stdout)
                    size, checks = PALETTE_CHECKS.get(variant, LVGL_CHECK)
                    self.compile_and_run(scratch, prelude, checks, size)

    def test_the_whole_list_compiles_as_a_palette(self):
        result = run(["--format", "palette"], WholeList.input_text())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr,
                         b"kivo-colour: 1181 colours: more than an 8-bit index reaches, 256\n")
        with tempfile.TemporaryDirectory() as scratch:
            with open(os.path.join(scratch, "palette.h"), "wb") as out:
                out.write(result.stdout)
            source = os.path.join(scratch, "use.c")
            with open(source, "w", encoding="utf-8") as out:
                out.write('#include "palette.h"\n'
                          "_Static_assert(COLOUR_Zomp == 1180, \"the last index\");\n"
                          "int main(void) { return colour_palette[COLOUR_AcidGreen] == 0xB5E3 "
                          "? 0 : 1; }\n")
            compiled = subprocess.run([COMPILER, "-x", "c", "-std=c11", "-Wall", "-Wextra",
                                       "-Wpedantic", "-Werror", "-fsyntax-only", source],
                                      capture_output=True, text=True, check=False)
            self.assertEqual(compiled.returncode, 0, compiled.stderr)


def compilers():
    """The system's C and C++ compilers, each in its strict and its GNU mode."""
    found = []
    for c_compiler, cxx_compiler in (("cc", "c++"), ("clang", "clang++")):
        if shutil.which(c_compiler) and shutil.which(cxx_compiler):
            found += [(c_compiler, "c", "-std=c11"), (c_compiler, "c", "-std=gnu17"),
                      (cxx_compiler, "c++", "-std=c++20"), (cxx_compiler, "c++", "-std=gnu++20")]
    return found


class HostileNames(unittest.TestCase):
    def test_every_header_written_compiles(self):
        available = compilers()
        if not available:
            self.skipTest("no cc and c++")
        lines = "".join(f"{name} = #{i:06X}\n" for i, name in enumerate(HOSTILE_NAMES, 1))
        with tempfile.TemporaryDirectory() as scratch:
            for prefix in HOSTILE_PREFIXES:
                result = run(["--format", "c-header", "--prefix", prefix], lines)
                self.assertEqual(result.returncode, 0, (prefix, result.stderr))
                header = result.stdout.decode("utf-8")
                array = re.search(r"static const uint16_t (\w+)\[", header).group(1)
                with open(os.path.join(scratch, "colours.h"), "w", encoding="utf-8") as out:
                    out.write(header)
                source = os.path.join(scratch, "use.c")
                with open(source, "w", encoding="utf-8") as out:
                    out.write('#include "colours.h"\n#include <stdint.h>\n'
                              f"int main(void) {{ return {array}[0] == 0 ? 0 : 1; }}\n")
                for compiler, language, standard in available:
                    with self.subTest(prefix=prefix, compiler=compiler, standard=standard):
                        compiled = subprocess.run(
                            [compiler, "-x", language, standard, "-Wall", "-Wextra", "-Wpedantic",
                             "-Werror", "-fsyntax-only", source],
                            capture_output=True, text=True, check=False)
                        self.assertEqual(compiled.returncode, 0, compiled.stderr)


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
        self.assertEqual(result.stderr, b"kivo-colour: write error: No space left on device\n")

    def test_each_message_is_one_write(self):
        # Each write to a packet socket arrives as one packet.
        reader, writer = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        with reader, writer:
            lines = "#F80\n880000\n" * 60 + "#000001\n"
            subprocess.run([KIVO_COLOUR], input=lines.encode(), stdout=subprocess.DEVNULL,
                           stderr=writer, check=False)
            subprocess.run([KIVO_COLOUR, "--format", "yaml"], stderr=writer, check=False)
            writer.close()
            packets = []
            while packet := reader.recv(65536):
                packets.append(packet)
        # 120 refusals: 100 told, one line counting the rest, one of what is accepted; then the
        # usage error.
        self.assertEqual(len(packets), 103, packets[-3:])
        for packet in packets:
            self.assertTrue(packet.startswith(b"kivo-colour: ") and packet.endswith(b"\n"), packet)
            self.assertEqual(packet.count(b"\n"), 1, packet)

    def test_memory_stays_bounded_however_long_the_output(self):
        if SANITIZED:
            self.skipTest("memory figures mean nothing under AddressSanitizer")
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "in")
            with open(path, "w", encoding="ascii") as out:
                out.writelines(f"#{i * 97 % 0x1000000:06X}\n" for i in range(200000))
            written = os.path.join(scratch, "out")
            for output_format, size in (("json", 72 << 20), ("c-header", 12 << 20),
                                        ("table", 40 << 20)):
                digests = []
                for where in ("file", "pipe"):
                    with self.subTest(format=output_format, output=where):
                        command = f'exec "$0" --format {output_format} < {path} '
                        command += f"> {written}" if where == "file" else f"| cat > {written}"
                        # A child's peak memory starts from its parent's, so this process
                        # holds no output.
                        process = subprocess.Popen(["sh", "-c", command, KIVO_COLOUR])
                        _, status, usage = os.wait4(process.pid, 0)
                        process.returncode = os.waitstatus_to_exitcode(status)
                        self.assertEqual(process.returncode, 0)
                        self.assertGreater(os.path.getsize(written), size)
                        with open(written, "rb") as result:
                            digests.append(hashlib.file_digest(result, "sha256").digest())
                        # ru_maxrss is in KiB; what it wrote would not fit.
                        self.assertLess(usage.ru_maxrss, 64 << 10)
                self.assertEqual(digests[0], digests[1], "the same output to a file and a pipe")

    def test_appending_keeps_what_another_writer_adds_meanwhile(self):
        # A file opened to append gets nothing of a failed run, and keeps the lines that another
        # program appended during it, which cutting the file back would take too.
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "log")
            with open(path, "wb") as log:
                log.write(b"kept\n")
            lines = b"".join(b"#%06X\n" % (i * 97 % 0x1000000) for i in range(200000))
            with open(path, "ab") as ours, open(path, "ab") as theirs:
                process = subprocess.Popen([KIVO_COLOUR, "--format", "css"],
                                           stdin=subprocess.PIPE, stdout=ours,
                                           stderr=subprocess.PIPE)
                # The pipe holds 64 KiB: when this returns, most of the lines have been read.
                process.stdin.write(lines)
                process.stdin.flush()
                theirs.write(b"other\n")
                theirs.flush()
                _, err = process.communicate(b"#F80\n")
            self.assertEqual(process.returncode, 1, err)
            with open(path, "rb") as log:
                self.assertEqual(log.read(), b"kept\nother\n")
        with tempfile.TemporaryFile() as log:
            log.write(b"kept\n")
            log.flush()
            with open(f"/proc/self/fd/{log.fileno()}", "ab") as appended:
                result = subprocess.run([KIVO_COLOUR, "--format", "css", "#000001"],
                                        stdout=appended, check=False)
            self.assertEqual(result.returncode, 0)
            log.seek(0)
            self.assertEqual(log.read(), b"kept\n#000001\n")

    def test_running_out_of_memory_is_said(self):
        if SANITIZED:
            self.skipTest("AddressSanitizer takes the address space")

        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (160 << 20, 160 << 20))

        # One line longer than the memory it may have.
        process = subprocess.Popen([KIVO_COLOUR, "--format", "json"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   preexec_fn=limit)
        try:
            for _ in range(400):
                process.stdin.write(b"x" * (1 << 20))
        except BrokenPipeError:
            pass
        out, err = process.communicate()
        self.assertEqual(err, b"kivo-colour: not enough memory\n")
        self.assertEqual(out, b"")
        self.assertEqual(process.returncode, 1)

    def test_usage_error_is_one_line(self):
        result = run(["--format", "yaml"])
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.count(b"\n"), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
