#!/usr/bin/python3
"""Keystroke latency of the colour chooser on a private desktop: from a real key event in the
24-bit field to the swatch's new colour on the screen.

The field is brought to "&H00000"; then "f" and BackSpace take turns, so that every key swaps
the swatch between black and (0, 0, 15). Each key is sent as an XTEST press and release; the
clock starts when the X server has the press and stops at the first poll of a swatch pixel,
read straight from the X server, that shows the new colour.

Usage: bench/keystroke_latency.py [--keys N] [--screen-reader] [--against OTHER_BUILD_DIR]
[BUILD_DIR] (default: 60 keys, build/bench; --screen-reader runs the program with its
accessibility bridge on, as it is while a screen reader listens; --against takes turns with
another build of the program, say of an earlier commit, a tenth of the keys at a time)
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, XK
from Xlib.ext import xtest

sys.dont_write_bytecode = True  # no compiled copies left in the source tree
import xscreen  # noqa: E402
import desktop  # noqa: E402  (put on the path by xscreen)

TIMEOUT = 5.0
FIELD_CENTRE = (200, 200)  # Hex888Field at (140, 185), 120 x 30
SWATCH_PIXEL = (330, 80)  # the middle of the swatch's picture


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build/bench")
    parser.add_argument("--keys", type=int, default=60)
    parser.add_argument("--screen-reader", action="store_true")
    parser.add_argument("--against")
    arguments = parser.parse_args()
    builds = {"this build": arguments.build}
    if arguments.against:
        builds["the other build"] = arguments.against
    latencies = {name: [] for name in builds}
    rounds = 10 if arguments.against else 1

    with desktop.Desktop() as session:
        screen = xscreen.Screen(session.env["DISPLAY"])
        env = dict(session.env, QT_QPA_PLATFORM="xcb")
        if arguments.screen_reader:
            env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for _ in range(rounds):
            for name, build in builds.items():
                program = os.path.join(os.path.abspath(build), "bin", "kivo-colour-chooser")
                process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                try:
                    latencies[name] += measure(session, screen, process,
                                               max(2, arguments.keys // rounds))
                finally:
                    process.terminate()
                    process.wait(timeout=10)

    for name, measured in latencies.items():
        keys = len(measured)
        measured.sort()
        print(f"{name}: {keys} keystrokes in the 24-bit field, key press to the swatch's new "
              f"colour:")
        print(f"  median {statistics.median(measured) * 1000:.2f} ms, "
              f"90th percentile {measured[int(0.9 * (keys - 1))] * 1000:.2f} ms, "
              f"fastest {measured[0] * 1000:.2f} ms, slowest {measured[-1] * 1000:.2f} ms")
    if arguments.against:
        ratio = statistics.median(latencies["this build"]) / statistics.median(
            latencies["the other build"])
        print(f"Median of this build over the other's: {ratio:.2f}")


def measure(session, screen, process, count):
    window = screen.settled_window(process.pid)
    left, top, _, _ = screen.inner_area(window)
    session.run(["xdotool", "windowactivate", "--sync", str(window.id)])
    session.run(["xdotool", "mousemove", str(left + FIELD_CENTRE[0]), str(top + FIELD_CENTRE[1]),
                 "click", "1", "key", "ctrl+a", "type", "&H00000"])

    pixel = (left + SWATCH_PIXEL[0], top + SWATCH_PIXEL[1])
    wait_for(screen, pixel, (0, 0, 0))
    display = screen.display
    keys = [(display.keysym_to_keycode(XK.string_to_keysym("f")), (0, 0, 15)),
            (display.keysym_to_keycode(XK.XK_BackSpace), (0, 0, 0))]
    latencies = []
    for stroke in range(count):
        keycode, colour = keys[stroke % 2]
        xtest.fake_input(display, X.KeyPress, keycode)
        display.sync()
        pressed = time.perf_counter()
        xtest.fake_input(display, X.KeyRelease, keycode)
        display.flush()
        latencies.append(wait_for(screen, pixel, colour) - pressed)
        time.sleep(0.02)  # a person's keys come apart; no key waits behind the last one
    return latencies


def wait_for(screen, pixel, colour):
    deadline = time.perf_counter() + TIMEOUT
    while time.perf_counter() < deadline:
        if screen.colour_at(*pixel) == colour:
            return time.perf_counter()
    raise RuntimeError(f"the swatch did not turn {colour} within {TIMEOUT:.0f} s")


if __name__ == "__main__":
    main()
