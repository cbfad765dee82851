#!/usr/bin/python3
"""Takes the README's screenshot: the real window with its frame on a private desktop, after a
preset colour has been picked from the list by keyboard.

Usage: tests/e2e/make_screenshot.py PROGRAM [OUTPUT]   (default output: docs/screenshot.png)
"""

import os
import sys

sys.dont_write_bytecode = True  # no compiled copies left in the source tree
import desktop  # noqa: E402
import screen_reader  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PRESET = "CornflowerBlue"


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    output = os.path.abspath(argv[2] if len(argv) == 3 else
                             os.path.join(HERE, os.pardir, os.pardir, "docs", "screenshot.png"))
    with desktop.Desktop() as session:
        window = desktop.ChooserWindow(session, os.path.abspath(argv[1]))
        try:
            reader = screen_reader.Reader(window)
            desktop.wait_until("the end of start-up", lambda: reader.list_entries() == 1181,
                               desktop.START_TIMEOUT)
            window.activate()
            window.key("shift+Tab")
            window.type(PRESET)
            desktop.wait_until(f"{PRESET} to be picked",
                               lambda: reader.list_shows().startswith(PRESET + " ="))
            session.save_screenshot(output, window.window_id, frame=True)
        finally:
            window.end()
    print(f"Wrote {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
