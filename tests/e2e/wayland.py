"""A Wayland desktop for the real program: weston with its X11 backend, shown in a window of a
private X server (which has no window manager, so that weston is given the pointer's own
positions), the program running on it natively, and a fake desktop portal of the test's own.

X input sent with xdotool to the X server reaches the program through weston, and the screen
is read from the X server, where weston's output shows.
"""

import os
import re

import desktop

SOCKET = "kivo-wayland-0"
OUTPUT_WIDTH = 800
OUTPUT_HEIGHT = 600
SWATCH_GREY = (127, 127, 127)
BACKGROUND = (0x20, 0x30, 0x40)

# No panel, a plain background, and no on-screen keyboard popping up over a focused field.
WESTON_INI = """\
[core]
shell=desktop-shell.so
idle-time=0

[shell]
panel-position=none
background-color=0xff203040
locking=false

[input-method]
path=
"""

# What Qt's own title bar on Wayland measures (its bradient decoration): 30 pixels above the
# inner area, 3 at the sides; buttons 18 wide, 5 apart, 8 from the right edge.
TITLE_HEIGHT = 30
FRAME_SIDE = 3
_BUTTON = 18
_MAXIMISE_LEFT = FRAME_SIDE + desktop.INNER_WIDTH + FRAME_SIDE - 2 * _BUTTON - 5 - 8
# The maximise button's middle, relative to the window's inner area.
MAXIMISE_BUTTON = (_MAXIMISE_LEFT + _BUTTON // 2 - FRAME_SIDE,
                   (TITLE_HEIGHT - _BUTTON) // 2 + _BUTTON // 2 - TITLE_HEIGHT)


class WaylandDesktop(desktop.Desktop):
    """The private desktop with weston where the window manager would stand."""

    def _start_window_manager(self):
        config = os.path.join(self.scratch, "weston.ini")
        with open(config, "w") as ini:
            ini.write(WESTON_INI)
        self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}",
                    f"--width={OUTPUT_WIDTH}", f"--height={OUTPUT_HEIGHT}",
                    f"--config={config}"], "weston")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET)
        found = desktop.wait_until("weston's output window", lambda: os.path.exists(socket) and
                                   re.search(r"window id (\d+)", self.log_text("weston")),
                                   desktop.START_TIMEOUT)
        self.output_window = found.group(1)
        desktop.wait_until("weston's output on the screen", lambda: b"IsViewable" in self.run(
            ["xwininfo", "-id", self.output_window]), desktop.START_TIMEOUT)
        # With no window manager, the keyboard goes where the X focus is put.
        self.run(["xdotool", "windowfocus", "--sync", self.output_window])
        self.env["WAYLAND_DISPLAY"] = SOCKET

    def pass_held_input_on(self):
        # No window manager on the X server holds a click back: weston takes input in order.
        pass


class WaylandWindow(desktop.ChooserWindow):
    """The program on weston. Its place on the screen is found by its grey swatch, which it
    shows from start-up on."""

    def __init__(self, session, binary):
        self.desktop = session
        env = dict(session.env, QT_QPA_PLATFORM="wayland", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        env.pop("DISPLAY", None)
        self.x, self.y = 0, 0
        # Weston draws its pointer into the picture: out of the way, where no swatch can be.
        self.move_pointer(0, OUTPUT_HEIGHT - 1)
        self.process = session.spawn([binary], "program", env=env)
        self.window_id = None
        self.settle()

    def settle(self):
        self.x, self.y = desktop.wait_until("the window on weston's output", self._find,
                                            desktop.START_TIMEOUT)
        self.width, self.height = desktop.INNER_WIDTH, desktop.INNER_HEIGHT

    def _find(self):
        if self.process.poll() is not None:
            raise desktop.DesktopError(f"the program ended with {self.process.returncode}:\n"
                                       f"{self.desktop.log_text('program')}")
        return self.find_swatch()

    def find_swatch(self, colour=SWATCH_GREY):
        """The inner area's top-left corner on the screen, found by where a swatch of `colour`
        stands; None when none shows."""
        raw = self.desktop.run(["import", "-window", "root", "-crop",
                                f"{OUTPUT_WIDTH}x{OUTPUT_HEIGHT}+0+0", "+repage", "-depth", "8",
                                "rgb:-"])
        x, y, width, height = desktop.SWATCH_INNER
        row = bytes(colour) * width
        stride = 3 * OUTPUT_WIDTH
        at = raw.find(row)
        while at >= 0:
            left, top = at % stride // 3, at // stride
            whole = at % 3 == 0 and left + width <= OUTPUT_WIDTH and all(
                raw[(top + line) * stride + 3 * left:][:len(row)] == row
                for line in range(height))
            above = top == 0 or raw[(top - 1) * stride + 3 * left:][:3] != bytes(colour)
            if whole and above:
                return left - x, top - y
            at = raw.find(row, at + 1)
        return None

    def move_pointer(self, x, y):
        # Weston's X11 backend takes the X pointer's position only as it enters weston's window,
        # and follows its steps from there, held at the output's edges: entering afresh each
        # time puts weston's pointer exactly where the X pointer goes.
        self.desktop.run(["xdotool", "mousemove", str(OUTPUT_WIDTH + 50), "10",
                          "mousemove", str(self.x + x), str(self.y + y)])

    def glide_pointer(self, x, y):
        """Moves the pointer without leaving weston's window, as within an open menu, which a
        pointer that leaves would close or stop following."""
        self.desktop.run(["xdotool", "mousemove", str(self.x + x), str(self.y + y)])

    def activate(self):
        self.desktop.run(["xdotool", "windowfocus", "--sync", self.desktop.output_window])

    def _holds_focus(self):
        # Keys reach weston, and through it the program, while weston's window has the X focus.
        focus = self.desktop.run(["xdotool", "getwindowfocus", "-f"], check=False).strip()
        return focus == self.desktop.output_window.encode()

    def end(self):
        """Ends the program and waits until weston has taken its window off the screen, so
        that the next program's window is not mistaken for it."""
        try:
            super().end()
        finally:
            desktop.wait_until("the window to leave the screen", self._gone)

    def _gone(self):
        rows = self.pixels(0, -TITLE_HEIGHT, self.width, self.height + TITLE_HEIGHT)
        pixels = [pixel for row in rows for pixel in row]
        # Only weston's pointer may stand over the background there.
        return sum(pixel == BACKGROUND for pixel in pixels) >= 0.99 * len(pixels)


class FakePortal:
    """fake_portal.py on the desktop's session bus, answering every PickColor with `answer`;
    or another script of the same arguments, such as hostile_portal.py."""

    def __init__(self, session, answer, colour=(), script="fake_portal.py"):
        self.log = os.path.join(session.scratch, "portal-calls.log")
        open(self.log, "w").close()
        read_end, write_end = os.pipe()
        try:
            self.process = session.spawn(
                ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), script),
                 str(write_end), self.log, answer, *(str(part) for part in colour)],
                "portal", pass_fds=(write_end,))
            os.close(write_end)
            write_end = -1
            desktop._read_line(read_end, desktop.START_TIMEOUT, "the fake portal")
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)

    def calls(self):
        with open(self.log) as log:
            return log.read().splitlines()

    def stop(self):
        desktop._end(self.process)


# Qt's style draws the frame of every menu in this grey. Weston's pointer has a few pixels of it
# too; a menu's frame has many more.
MENU_FRAME = (0x95, 0x95, 0x95)
_LEAST_FRAME = 40
# The outline of the chosen entry, which the style draws over the menu's frame at its sides: in a
# short menu opened from the keyboard it hides more of a side than a stray pixel would.
MENU_CHOSEN_OUTLINE = (38, 112, 158)
# The chosen entry's face.
MENU_CHOSEN = (48, 140, 198)


def output_picture(session):
    """Weston's whole output, as rows of pixels in one bytes object of RGB triples."""
    return session.run(["import", "-window", "root", "-crop",
                        f"{OUTPUT_WIDTH}x{OUTPUT_HEIGHT}+0+0", "+repage", "-depth", "8",
                        "rgb:-"])


def _pixels_of(picture, colour):
    found = set()
    colour = bytes(colour)
    at = picture.find(colour)
    while at >= 0:
        if at % 3 == 0:
            found.add(at // 3)
        at = picture.find(colour, at + 1)
    return found


def _frame_pixels(picture):
    """The indexes of the pixels that have the menus' frame colour."""
    return _pixels_of(picture, MENU_FRAME)


def new_menu(before, after):
    """Where the menu stands on the output, (x, y, width, height), that `after` shows and
    `before` did not, found by its frame; None while there is none or its frame is not whole,
    as when part of it lies outside the output."""
    frame = _frame_pixels(after)
    new = frame - _frame_pixels(before)
    if len(new) < _LEAST_FRAME:
        return None
    xs = [index % OUTPUT_WIDTH for index in new]
    ys = [index // OUTPUT_WIDTH for index in new]
    return _framed(frame | _pixels_of(after, MENU_CHOSEN_OUTLINE), min(xs), min(ys), max(xs),
                   max(ys))


def _framed(frame, left, top, right, bottom):
    """The box whose four sides are lines of `frame` pixels, each within two pixels of the given
    one (a pixel of the frame may have been there before), as (x, y, width, height); None when a
    side is missing."""
    def share(line):
        return sum(index in frame for index in line) / max(len(line), 1)

    def across(y):
        return [y * OUTPUT_WIDTH + x for x in range(left, right + 1)]

    def down(x):
        return [y * OUTPUT_WIDTH + x for y in range(top, bottom + 1)]

    found = []
    for wanted, line in [(top, across), (bottom, across), (left, down), (right, down)]:
        near = [at for at in range(wanted - 2, wanted + 3) if share(line(at)) >= 0.9]
        if not near:
            return None
        found.append(near[0] if wanted in (top, left) else near[-1])
    top, bottom, left, right = found
    return left, top, right - left + 1, bottom - top + 1


def chosen_entry(picture):
    """The pixels of the chosen entry's highlight on the output, which the text cursor's blinking
    leaves as they are."""
    return _pixels_of(picture, MENU_CHOSEN)


def new_menu_frame(before, after):
    """Where the frame pixels that `after` shows and `before` did not lie, as the box (left,
    top, right, bottom), to tell of a menu that does not show whole; None for none."""
    new = _frame_pixels(after) - _frame_pixels(before)
    if not new:
        return None
    xs = [index % OUTPUT_WIDTH for index in new]
    ys = [index // OUTPUT_WIDTH for index in new]
    return min(xs), min(ys), max(xs), max(ys)


def no_new_menu(before, after):
    """True once `after` shows no menu frame that `before` did not."""
    return len(_frame_pixels(after) - _frame_pixels(before)) < _LEAST_FRAME


# A tooltip's face, as the desktop's colours give it (desktop.KDE_GLOBALS), in a black frame.
TOOLTIP_FACE = (255, 255, 220)


def new_tooltip(before, after):
    """Where the tooltip stands on the output, (x, y, width, height) with its frame, that `after`
    shows and `before` did not; None while there is none or its frame is not whole."""
    new = _pixels_of(after, TOOLTIP_FACE) - _pixels_of(before, TOOLTIP_FACE)
    if len(new) < 100:
        return None
    xs = [index % OUTPUT_WIDTH for index in new]
    ys = [index // OUTPUT_WIDTH for index in new]
    left, right, top, bottom = min(xs) - 1, max(xs) + 1, min(ys) - 1, max(ys) + 1
    if left < 0 or top < 0 or right >= OUTPUT_WIDTH or bottom >= OUTPUT_HEIGHT:
        return None
    frame = _pixels_of(after, (0, 0, 0))
    sides = [[top * OUTPUT_WIDTH + x for x in range(left + 1, right)],
             [bottom * OUTPUT_WIDTH + x for x in range(left + 1, right)],
             [y * OUTPUT_WIDTH + left for y in range(top + 1, bottom)],
             [y * OUTPUT_WIDTH + right for y in range(top + 1, bottom)]]
    if any(sum(index in frame for index in side) < 0.9 * len(side) for side in sides):
        return None
    return left, top, right - left + 1, bottom - top + 1
