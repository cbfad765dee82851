#!/usr/bin/python3
"""A 16 MiB paste into the RGB field of the colour chooser on a private desktop: the peak memory
it takes above the program's idle memory, and the CPU the program uses while the field holds the
text, focused and blinking its caret.

The text is served by xclip as another program's clipboard; the paste is done once the swatch
shows the colour the text's ending gives. Memory is read from /proc: VmRSS before the paste, the
peak VmHWM after it, both against the text's UTF-16 size (2 bytes a character). CPU is the
process's user and system time over the idle seconds, as a share of one core.

Usage: bench/huge_field.py [--mebibytes N] [--idle SECONDS] [BUILD_DIR]
(default: 16 MiB, 10 s, build/bench)
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no compiled copies left in the source tree
import xscreen  # noqa: E402
import desktop  # noqa: E402  (put on the path by xscreen)

TIMEOUT = 60.0
FIELD_CENTRE = (70, 200)  # RgbField at (10, 185), 120 x 30
SWATCH_PIXEL = (330, 80)  # the middle of the swatch's picture
# Separators that the field's reading drops, then the three values.
HEAD = "RGB("
ENDING = " 1, 2, 3)"


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_for(screen, pixel, colour, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if screen.colour_at(*pixel) == colour:
            return
        time.sleep(0.01)
    raise RuntimeError(f"the swatch did not turn {colour} within {timeout:.0f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build/bench")
    parser.add_argument("--mebibytes", type=int, default=16)
    parser.add_argument("--idle", type=float, default=10.0)
    arguments = parser.parse_args()
    program = os.path.join(os.path.abspath(arguments.build), "bin", "kivo-colour-chooser")
    size = arguments.mebibytes << 20

    with tempfile.NamedTemporaryFile("w", suffix=".txt") as text, desktop.Desktop() as session:
        filler = size - len(HEAD) - len(ENDING)
        text.write(HEAD + ", " * (filler // 2) + " " * (filler % 2) + ENDING)
        text.flush()
        screen = xscreen.Screen(session.env["DISPLAY"])
        env = dict(session.env, QT_QPA_PLATFORM="xcb")
        process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        server = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", text.name],
                                  env=session.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            measure(session, screen, process, arguments, size)
        finally:
            server.kill()
            process.terminate()
            process.wait(timeout=10)


def measure(session, screen, process, arguments, size):
    window = screen.settled_window(process.pid)
    left, top, _, _ = screen.inner_area(window)
    session.run(["xdotool", "windowactivate", "--sync", str(window.id)])
    session.run(["xdotool", "mousemove", str(left + FIELD_CENTRE[0]),
                 str(top + FIELD_CENTRE[1]), "click", "1"])
    time.sleep(1.0)
    idle_kib = status_kib(process.pid, "VmRSS")
    pasted = time.monotonic()
    session.run(["xdotool", "key", "ctrl+a", "ctrl+v"])
    wait_for(screen, (left + SWATCH_PIXEL[0], top + SWATCH_PIXEL[1]), (1, 2, 3))
    took = time.monotonic() - pasted
    peak_kib = status_kib(process.pid, "VmHWM")
    utf16_kib = 2 * size / 1024

    time.sleep(1.0)
    before = cpu_seconds(process.pid)
    time.sleep(arguments.idle)
    idle_cpu = (cpu_seconds(process.pid) - before) / arguments.idle

    print(f"{arguments.mebibytes} MiB pasted into the RGB field on an X server:")
    print(f"  paste to the swatch's new colour {took:.2f} s (clipboard transfer included)")
    print(f"  memory: idle {idle_kib / 1024:.0f} MiB, peak {peak_kib / 1024:.0f} MiB, "
          f"{(peak_kib - idle_kib) / 1024:.0f} MiB above idle = "
          f"{(peak_kib - idle_kib) / utf16_kib:.2f} times the text's UTF-16 size")
    print(f"  CPU with the text in the focused field: {100 * idle_cpu:.2f} % of a core "
          f"over {arguments.idle:.0f} s")


if __name__ == "__main__":
    main()
