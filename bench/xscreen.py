"""Fast looks at an X screen for the desktop benchmarks: which window a process mapped, where its
inner area is, and its pixels, straight from the X server with python3-xlib (no screenshot tool
in between, so that a poll costs a round trip rather than a process start)."""

import os
import sys
import time

from Xlib import X, display

HERE = os.path.dirname(os.path.abspath(__file__))
# The private desktop (Xvfb, openbox, the session and accessibility buses) of the desktop tests.
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "e2e"))


class Screen:
    def __init__(self, display_name):
        self.display = display.Display(display_name)
        self.root = self.display.screen().root
        self._client_list = self.display.intern_atom("_NET_CLIENT_LIST")
        self._pid = self.display.intern_atom("_NET_WM_PID")

    def window_of(self, pid):
        """The viewable top-level window that the process mapped and the window manager manages,
        or None."""
        clients = self.root.get_full_property(self._client_list, X.AnyPropertyType)
        for window_id in clients.value if clients else ():
            window = self.display.create_resource_object("window", window_id)
            try:
                owner = window.get_full_property(self._pid, X.AnyPropertyType)
                if owner and owner.value[0] == pid and \
                        window.get_attributes().map_state == X.IsViewable:
                    return window
            except Exception:  # the window went away between the list and the look
                continue
        return None

    def settled_window(self, pid, timeout=30.0):
        """The process's window once it is mapped and past the window manager's placing."""
        started = time.monotonic()
        window = None
        while window is None:
            if time.monotonic() - started > timeout:
                raise RuntimeError("the program's window did not appear")
            window = self.window_of(pid)
            time.sleep(0.01)
        time.sleep(1.0)
        return window

    def inner_area(self, window):
        """x, y, width and height of the window's inner area on the screen."""
        geometry = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        return origin.x, origin.y, geometry.width, geometry.height

    def grab(self, x, y, width, height):
        """The screen's pixels in the rectangle, 4 bytes each (blue, green, red, unused)."""
        return self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def colour_at(self, x, y):
        blue, green, red = self.grab(x, y, 1, 1)[:3]
        return red, green, blue
