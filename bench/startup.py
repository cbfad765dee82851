#!/usr/bin/python3
"""Start-up time and memory of the colour chooser, side by side with a minimal Qt window and the
colour dialogs that Debian ships, on a private desktop (Xvfb, openbox, the session and
accessibility buses).

For each program and run: the time from starting the process to its window being mapped, and
to its first complete paint; and the resident memory (VmRSS) one second after the window was
mapped. A complete paint is the window's inner area showing exactly what it shows once it has
settled: before the timed runs each program is started once and its settled inner area is
recorded (a few frames apart, so that a blinking text cursor gives every picture it can show),
and each timed run polls the screen from the moment the window is mapped until it shows one of
them. The runs are interleaved, so that a slow spell of the machine hits every program alike.

Usage: bench/startup.py [--runs N (default 25)] [--against OTHER_BUILD_DIR] [BUILD_DIR]   (default: build/bench,
from `make bench`; yad and kcolorchooser are measured when installed: apt-get install yad
kcolorchooser; --against also runs another build of the program, say of an earlier commit, in
the same interleaved rounds)
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no compiled copies left in the source tree
import xscreen  # noqa: E402
import desktop  # noqa: E402  (put on the path by xscreen)

SETTLE_SECONDS = 2.0
RSS_DELAY = 1.0
TIMEOUT = 30.0


def programs(build, against=None):
    found = {
        "kivo-colour-chooser": [os.path.join(build, "bin", "kivo-colour-chooser")],
        "minimal Qt window": [os.path.join(build, "bin", "kivo-bench-minimal-window")],
    }
    if against:
        found["the other build"] = [os.path.join(against, "bin", "kivo-colour-chooser")]
    if shutil.which("yad"):
        found["yad --color"] = ["yad", "--color"]
    if shutil.which("kcolorchooser"):
        found["kcolorchooser"] = ["kcolorchooser"]
    return found


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Bench:
    def __init__(self, session):
        self.session = session
        self.screen = xscreen.Screen(session.env["DISPLAY"])
        self.env = dict(session.env, QT_QPA_PLATFORM="xcb")

    def start(self, argv):
        return subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)

    def mapped_window(self, process, started):
        while time.perf_counter() - started < TIMEOUT:
            window = self.screen.window_of(process.pid)
            if window is not None:
                return window, time.perf_counter()
            if process.poll() is not None:
                raise RuntimeError(f"{process.args} ended with {process.returncode}")
            time.sleep(0.001)
        raise RuntimeError(f"{process.args} mapped no window in {TIMEOUT:.0f} s")

    def settled_pictures(self, argv):
        process = self.start(argv)
        try:
            window, _ = self.mapped_window(process, time.perf_counter())
            time.sleep(SETTLE_SECONDS)
            area = self.screen.inner_area(window)
            pictures = set()
            for _ in range(6):
                pictures.add(self.screen.grab(*area))
                time.sleep(0.25)
            return area[2:], pictures
        finally:
            stop(process)

    def timed_run(self, argv, size, pictures):
        started = time.perf_counter()
        process = self.start(argv)
        try:
            window, mapped = self.mapped_window(process, started)
            painted = None
            while time.perf_counter() - started < TIMEOUT:
                area = self.screen.inner_area(window)
                if area[2:] == size and self.screen.grab(*area) in pictures:
                    painted = time.perf_counter()
                    break
            if painted is None:
                raise RuntimeError(f"{argv} never showed its settled picture")
            time.sleep(max(0.0, mapped + RSS_DELAY - time.perf_counter()))
            return mapped - started, painted - started, resident_kib(process.pid)
        finally:
            stop(process)


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build/bench")
    # At 15 rounds a ratio still moves by about 5 % from one run of the benchmark to the next.
    parser.add_argument("--runs", type=int, default=25)
    parser.add_argument("--against")
    arguments = parser.parse_args()
    against = os.path.abspath(arguments.against) if arguments.against else None
    candidates = programs(os.path.abspath(arguments.build), against)

    with desktop.Desktop() as session:
        bench = Bench(session)
        references = {name: bench.settled_pictures(argv) for name, argv in candidates.items()}
        results = {name: [] for name in candidates}
        names = list(candidates)
        for run in range(arguments.runs):
            # A different program goes first in each round.
            for name in names[run % len(names):] + names[:run % len(names)]:
                results[name].append(bench.timed_run(candidates[name], *references[name]))

    medians = {name: [statistics.median(values) for values in zip(*runs)]
               for name, runs in results.items()}
    print(f"Medians of {arguments.runs} interleaved runs each:")
    print(f"{'program':24} {'mapped ms':>10} {'painted ms':>11} {'VmRSS MiB':>10}")
    for name, (mapped, painted, rss) in medians.items():
        print(f"{name:24} {mapped * 1000:10.1f} {painted * 1000:11.1f} {rss / 1024:10.1f}")

    ours = medians["kivo-colour-chooser"]
    print("\nThe colour chooser against each: painted time as the ratio of the medians and as the"
          "\nmedian of the rounds' own ratios; VmRSS as a ratio and a difference of medians:")
    for name, (_, painted, rss) in medians.items():
        if name != "kivo-colour-chooser":
            per_round = statistics.median(
                mine[1] / theirs[1]
                for mine, theirs in zip(results["kivo-colour-chooser"], results[name]))
            print(f"  {name:24} {ours[1] / painted:5.2f} x time ({per_round:4.2f} by round)   "
                  f"{ours[2] / rss:5.2f} x memory ({(ours[2] - rss) / 1024:+5.1f} MiB)")
    dialogs = [name for name in medians if name not in ("kivo-colour-chooser",
                                                         "minimal Qt window", "the other build")]
    if dialogs:
        fastest = min(dialogs, key=lambda name: medians[name][1])
        print(f"\nFastest colour dialog: {fastest}, {medians[fastest][1] * 1000:.1f} ms; the "
              f"colour chooser takes {ours[1] / medians[fastest][1]:.2f} of it.")


if __name__ == "__main__":
    main()
