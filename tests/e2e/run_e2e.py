"""Runs one module of desktop tests against the built program on a private desktop.

Usage: run_e2e.py PROGRAM MODULE

Exit code 0 when every test passed, 1 when one failed or none ran.
"""

import os
import signal
import sys
import unittest

sys.dont_write_bytecode = True  # no compiled copies left in the source tree
import desktop  # noqa: E402
import window_case  # noqa: E402


def _stop_on_signal(signum, _frame):
    # CTest's timeout and Ctrl+C end the run through the normal cleanup.
    raise SystemExit(128 + signum)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, module = argv[1], argv[2]
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, _stop_on_signal)

    suite = unittest.defaultTestLoader.loadTestsFromName(module)
    with desktop.Desktop() as session:
        window_case.WindowTestCase.session = session
        window_case.WindowTestCase.binary = os.path.abspath(program)
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    if result.testsRun == 0:
        print("No test ran.")
        return 1
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
