#!/usr/bin/python3
"""Latency of a pick from the screen on X11, on a private desktop: from the click that takes the
colour under the pointer to the RGB field showing it.

The root window is painted one colour and a small window of the benchmark's own another; the
picks take them in turn, so that every pick changes the colour. Each pick is Ctrl+P, the pointer
moved onto the colour, a wait until the swatch previews it, and an XTEST click; the clock starts
when the X server has the button's release, which takes the colour, and stops at the first poll
of the RGB field's pixels, read straight from the X server, that differs from its picture before
the click.

Usage: bench/pick_latency.py [--picks N] [BUILD_DIR]   (default: 30 picks, build/bench)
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
ROOT = (0x33, 0x66, 0x99)
PATCH = (0xCC, 0x33, 0x00)
PATCH_BOX = (40, 200, 60, 60)
ON_ROOT = (60, 60)
ON_PATCH = (70, 230)
SWATCH_PIXEL = (330, 80)  # the middle of the swatch's picture
RGB_FIELD = (10, 185, 120, 30)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build/bench")
    parser.add_argument("--picks", type=int, default=30)
    arguments = parser.parse_args()
    program = os.path.join(os.path.abspath(arguments.build), "bin", "kivo-colour-chooser")

    with desktop.Desktop() as session:
        session.run(["xsetroot", "-solid", "#%02X%02X%02X" % ROOT])
        screen = xscreen.Screen(session.env["DISPLAY"])
        patch = screen.root.create_window(
            *PATCH_BOX, 0, screen.display.screen().root_depth,
            background_pixel=PATCH[0] << 16 | PATCH[1] << 8 | PATCH[2], override_redirect=True)
        patch.map()
        screen.display.sync()
        process = subprocess.Popen([program], env=dict(session.env, QT_QPA_PLATFORM="xcb"),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            latencies = measure(session, screen, process, arguments.picks)
        finally:
            process.terminate()
            process.wait(timeout=10)

    picks = len(latencies)
    latencies.sort()
    print(f"{picks} picks from the screen, click to the RGB field showing the colour:")
    print(f"  median {statistics.median(latencies) * 1000:.2f} ms, "
          f"90th percentile {latencies[int(0.9 * (picks - 1))] * 1000:.2f} ms, "
          f"fastest {latencies[0] * 1000:.2f} ms, slowest {latencies[-1] * 1000:.2f} ms")


def measure(session, screen, process, count):
    started = time.monotonic()
    window = None
    while window is None:
        if time.monotonic() - started > 30:
            raise RuntimeError("the program's window did not appear")
        window = screen.window_of(process.pid)
        time.sleep(0.01)
    time.sleep(1.0)  # past start-up and the window manager's placing
    left, top, _, _ = screen.inner_area(window)
    session.run(["xdotool", "windowactivate", "--sync", str(window.id)])
    display = screen.display
    control = display.keysym_to_keycode(XK.XK_Control_L)
    letter_p = display.keysym_to_keycode(XK.string_to_keysym("p"))
    swatch = (left + SWATCH_PIXEL[0], top + SWATCH_PIXEL[1])
    field = (left + RGB_FIELD[0], top + RGB_FIELD[1], RGB_FIELD[2], RGB_FIELD[3])
    latencies = []
    for pick in range(count):
        (x, y), colour = [(ON_PATCH, PATCH), (ON_ROOT, ROOT)][pick % 2]
        for keycode, kind in [(control, X.KeyPress), (letter_p, X.KeyPress),
                              (letter_p, X.KeyRelease), (control, X.KeyRelease)]:
            xtest.fake_input(display, kind, keycode)
        xtest.fake_input(display, X.MotionNotify, x=x, y=y)
        display.sync()
        wait_until(lambda: screen.colour_at(*swatch) == colour, f"the swatch to preview {colour}")
        before = screen.grab(*field)
        xtest.fake_input(display, X.ButtonPress, 1)
        xtest.fake_input(display, X.ButtonRelease, 1)
        display.sync()
        clicked = time.perf_counter()
        shown = wait_until(lambda: screen.grab(*field) != before, "the RGB field to change")
        latencies.append(shown - clicked)
        time.sleep(0.05)  # a person's picks come apart
    return latencies


def wait_until(probe, what):
    deadline = time.perf_counter() + TIMEOUT
    while time.perf_counter() < deadline:
        if probe():
            return time.perf_counter()
    raise RuntimeError(f"timed out waiting for {what}")


if __name__ == "__main__":
    main()
