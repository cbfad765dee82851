"""A private desktop for the real program: a virtual X server, a window manager, a session bus
with the accessibility bus on it, and the program's window driven by real X input.

Everything a test reads is what a person sees or hears: pixels of a screenshot, and the texts,
values and focus that the accessibility bus reports. Every wait has a deadline, and every
process started here is ended when the desktop stops, whatever happened in between.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024
TITLE = "Kivo TFT Colour chooser"
INNER_WIDTH = 400
INNER_HEIGHT = 260


def _timeout_scale():
    """KIVO_TIMEOUT_SCALE, a whole number, stretches every deadline: the sanitizer build starts,
    reacts and ends several times slower than the others (CTest sets it for that build)."""
    text = os.environ.get("KIVO_TIMEOUT_SCALE", "").strip()
    try:
        scale = int(text) if text else 1
    except ValueError:
        raise SystemExit(f"KIVO_TIMEOUT_SCALE={text!r} is not a whole number") from None
    return max(scale, 1)


# Generous, since a state that is already there costs no waiting: a loaded two-core machine
# starts Xvfb, the buses and the program slowly, and the sanitizer build's leak check at exit
# takes a while. Each wait still ends, so that a failing test fails in bounded time.
TIMEOUT_SCALE = _timeout_scale()
START_TIMEOUT = 30.0 * TIMEOUT_SCALE
REACTION_TIMEOUT = 10.0 * TIMEOUT_SCALE
EXIT_TIMEOUT = 30.0 * TIMEOUT_SCALE

# Where each control stands in the window's inner area: x, y, width, height.
CONTROLS = {
    "RedCaption": (10, 10, 140, 20),
    "RedFrame": (8, 30, 254, 24),
    "RedSlider": (10, 32, 250, 20),
    "RedValue": (180, 10, 70, 20),
    "GreenCaption": (10, 60, 140, 20),
    "GreenFrame": (8, 80, 254, 24),
    "GreenSlider": (10, 82, 250, 20),
    "GreenValue": (180, 60, 70, 20),
    "BlueCaption": (10, 110, 140, 20),
    "BlueFrame": (8, 130, 254, 24),
    "BlueSlider": (10, 132, 250, 20),
    "BlueValue": (180, 110, 70, 20),
    "Swatch": (270, 10, 120, 145),
    "RgbCaption": (10, 165, 120, 20),
    "Hex888Caption": (140, 165, 120, 20),
    "Hex565Caption": (270, 165, 120, 20),
    "Hex565Field": (270, 185, 120, 30),
    "Hex888Field": (140, 185, 120, 30),
    "RgbField": (10, 185, 120, 30),
    "PresetList": (10, 220, 380, 30),
}
FIELDS = ("RedValue", "GreenValue", "BlueValue", "Hex565Field", "Hex888Field", "RgbField")
FRAMES = ("RedFrame", "GreenFrame", "BlueFrame")
SLIDERS = ("RedSlider", "GreenSlider", "BlueSlider")

# The swatch's picture inside its 2-pixel border.
SWATCH_INNER = (272, 12, 116, 141)


# The desktop's font as KDE Plasma keeps it, which Qt reads on any desktop that says it is KDE,
# with the colours of Qt's own style, so that a program looks as on a desktop that sets nothing
# but the font; and a caret that does not blink, so that only what a test does changes pixels.
KDE_GLOBALS = """\
[General]
font={family},{points},-1,5,50,0,0,0,0,0

[KDE]
CursorBlinkRate=0

[Colors:Button]
BackgroundNormal=239,239,239
ForegroundNormal=0,0,0

[Colors:Window]
BackgroundNormal=239,239,239
ForegroundNormal=0,0,0

[Colors:View]
BackgroundNormal=255,255,255
BackgroundAlternate=247,247,247
ForegroundNormal=0,0,0

[Colors:Selection]
BackgroundNormal=48,140,198
ForegroundNormal=255,255,255

[Colors:Tooltip]
BackgroundNormal=255,255,220
ForegroundNormal=0,0,0
"""


class DesktopError(RuntimeError):
    pass


def wait_until(what, probe, timeout=REACTION_TIMEOUT, interval=0.05):
    """Polls probe() until it gives something true and returns that; raises after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise DesktopError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _own_group_dying_with_parent():
    # Its own process group, so that stopping it reaches what it starts (the session bus's
    # activated services); and killed outright if the test process dies without cleaning up.
    os.setsid()
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _read_line(fd, timeout, what):
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            raise DesktopError(f"timed out waiting for {what}")
        chunk = os.read(fd, 4096)
        if not chunk:
            raise DesktopError(f"{what}: the process closed its pipe")
        data += chunk
    return data.split(b"\n", 1)[0].decode().strip()


class Desktop:
    """Xvfb on a free display, openbox, a D-Bus session and the AT-SPI bus, all private."""

    def __init__(self):
        self._processes = []
        self._window_manager_link = None
        self._logs = []
        self.scratch = tempfile.mkdtemp(prefix="kivo-e2e-")
        self.env = {}

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def spawn(self, argv, name, env=None, pass_fds=()):
        log = open(os.path.join(self.scratch, name + ".log"), "wb")
        self._logs.append(log)
        process = subprocess.Popen(
            argv, env=env or self.env, stdin=subprocess.DEVNULL, stdout=log,
            stderr=subprocess.STDOUT, pass_fds=pass_fds,
            preexec_fn=_own_group_dying_with_parent)
        self._processes.append(process)
        return process

    def log_text(self, name):
        try:
            with open(os.path.join(self.scratch, name + ".log"), errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def start(self):
        base = {key: value for key, value in os.environ.items()
                if not key.startswith(("DBUS_", "WAYLAND_", "XDG_", "AT_SPI", "QT_", "DISPLAY"))}
        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime, 0o700)
        base.update(XDG_RUNTIME_DIR=runtime,
                    XDG_CONFIG_HOME=os.path.join(self.scratch, "config"),
                    XDG_CACHE_HOME=os.path.join(self.scratch, "cache"),
                    XDG_DATA_HOME=os.path.join(self.scratch, "data"))
        self.env = base
        self._start_x_server()
        self._start_session_bus()
        self._start_window_manager()
        self._start_accessibility_bus()
        # The test process itself reads the screen and the accessibility bus of this desktop.
        os.environ.update({key: self.env[key] for key in (
            "DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})

    def _spawn_reporting(self, argv_for_fd, name, what):
        """Starts the program that argv_for_fd(fd) names, which writes one line to that fd once
        it is ready, and returns the line."""
        read_end, write_end = os.pipe()
        try:
            self.spawn(argv_for_fd(write_end), name, pass_fds=(write_end,))
            os.close(write_end)
            write_end = -1
            return _read_line(read_end, START_TIMEOUT, what)
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)

    def _start_x_server(self):
        # Without auto-repeat: on a loaded machine the test's key press and release may stand
        # far enough apart for the server to repeat the key. Without the reset that comes when
        # the last client leaves, so that what is set up before openbox connects stays.
        display = self._spawn_reporting(
            lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0",
                        f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp", "-r",
                        "-noreset"],
            "xvfb", "Xvfb's display number")
        self.env["DISPLAY"] = ":" + display
        # The first key from the X server's test keyboard, where xdotool's keys come from, makes
        # the server announce a new keymap; openbox then lets go of every key it binds and takes
        # them again, and an F4 arriving in between goes to the window, which stays open after
        # Alt+F4. Pressed once before openbox starts, such a key leaves nothing to announce.
        self.run(["xdotool", "key", "shift"], timeout=START_TIMEOUT)

    def _start_session_bus(self):
        address = self._spawn_reporting(
            lambda fd: ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                        f"--print-address={fd}"],
            "dbus", "the session bus's address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_window_manager(self):
        ready = os.path.join(self.scratch, "wm-ready")
        self.spawn(["openbox", "--sm-disable", "--startup", f"touch {ready}"], "openbox")
        wait_until("openbox to start", lambda: os.path.exists(ready), START_TIMEOUT)

    def _start_accessibility_bus(self):
        # Asking for its address starts the accessibility bus now, before the program looks for
        # it: a program that comes up first joins it late and shows no controls to a reader.
        self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"], timeout=START_TIMEOUT)

    def run(self, argv, timeout=REACTION_TIMEOUT, check=True):
        """Runs a short X or D-Bus client on this desktop and gives its standard output."""
        try:
            done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired as error:
            raise DesktopError(f"{argv[0]} took more than {timeout:.0f} s") from error
        if check and done.returncode != 0:
            raise DesktopError(f"{' '.join(argv)} failed ({done.returncode}): "
                               f"{done.stderr.decode(errors='replace').strip()}")
        return done.stdout

    def screenshot(self, x, y, width, height):
        """The screen's pixels in the rectangle, as rows of (red, green, blue)."""
        raw = self.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                        "+repage", "-depth", "8", "rgb:-"])
        if len(raw) != 3 * width * height:
            raise DesktopError(f"a {width}x{height} screenshot gave {len(raw)} bytes")
        return [[tuple(raw[3 * (row * width + column):3 * (row * width + column) + 3])
                 for column in range(width)] for row in range(height)]

    def use_font(self, points, family="DejaVu Sans"):
        """Sets the desktop's font for the programs started from here on."""
        config = self.env["XDG_CONFIG_HOME"]
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kdeglobals"), "w") as settings:
            settings.write(KDE_GLOBALS.format(family=family, points=points))
        self.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="5")

    def use_default_font(self):
        """The desktop's font is Qt's default again for the programs started from here on."""
        self.env.pop("XDG_CURRENT_DESKTOP", None)
        self.env.pop("KDE_SESSION_VERSION", None)

    def save_screenshot(self, path, window_id=None, frame=False):
        argv = ["import", "-window", window_id or "root"]
        if frame:
            argv.append("-frame")
        self.run(argv + [path])

    def pass_held_input_on(self):
        """Returns once the window manager has passed on every click it held back.

        Openbox holds a click into a window until it has seen it (to focus and raise the
        window), while keys pass straight on: a key sent right after a click could reach the
        window first. Openbox deals with its events in order, so once it has answered a request
        sent after the click, the click has gone on to the window."""
        if self._window_manager_link is None:
            self._window_manager_link = _WindowManagerLink(self.env["DISPLAY"])
        self._window_manager_link.round_trip(REACTION_TIMEOUT)

    def stop(self):
        if self._window_manager_link is not None:
            self._window_manager_link.close()
            self._window_manager_link = None
        for process in reversed(self._processes):
            _end(process)
        self._processes.clear()
        for log in self._logs:
            log.close()
        self._logs.clear()
        shutil.rmtree(self.scratch, ignore_errors=True)


class _WindowManagerLink:
    """A connection to the X server with a window of its own, never shown, for which the window
    manager is asked its frame's extents: its answer, the property it sets, is a round trip."""

    def __init__(self, display_name):
        from Xlib import X, display
        self._X = X
        self._display = display.Display(display_name)
        self._root = self._display.screen().root
        self._window = self._root.create_window(
            0, 0, 1, 1, 0, X.CopyFromParent, X.InputOnly, X.CopyFromParent,
            event_mask=X.PropertyChangeMask)
        self._request = self._display.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
        self._extents = self._display.intern_atom("_NET_FRAME_EXTENTS")

    def round_trip(self, timeout):
        from Xlib.protocol import event
        X = self._X
        self._window.delete_property(self._extents)
        self._root.send_event(
            event.ClientMessage(window=self._window, client_type=self._request,
                                data=(32, [0, 0, 0, 0, 0])),
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self._display.flush()
        deadline = time.monotonic() + timeout
        while True:
            while self._display.pending_events():
                answer = self._display.next_event()
                if (answer.type == X.PropertyNotify and answer.atom == self._extents
                        and answer.state == X.PropertyNewValue):
                    return
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise DesktopError(f"the window manager did not answer within {timeout:.0f} s")
            select.select([self._display.fileno()], [], [], remaining)

    def close(self):
        from Xlib import error
        try:
            self._display.close()
        except error.ConnectionClosedError:
            pass  # the X server went first


def _end(process, grace=5.0):
    """Ends a process started here and everything in its process group."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=grace)
            return
        except subprocess.TimeoutExpired:
            continue


class ChooserWindow:
    """The running program: its window on the desktop, X input to it, and what it shows.

    Each input waits for the state it needs, so that no test has to: keys wait until the window
    is the window manager's active window and holds the X input focus, and a click or a press
    waits until the window manager has passed it on, so that keys sent next come after it. The
    window is activated and at its last place before the constructor returns, with its reader
    (reader_type(window)) attached."""

    _held = frozenset()  # the mouse buttons pressed and not yet let go

    def __init__(self, desktop, binary, reader_type, arguments=(), changes=None):
        """`arguments` go on the program's command line; `changes` to its environment set
        variables, or with None take them away."""
        self.desktop = desktop
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        for name, value in (changes or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.process = desktop.spawn([binary, *arguments], "program", env=env)
        try:
            self.window_id = wait_until("the program's window", self._find_window,
                                        START_TIMEOUT)
            self.activate()
            self.settle()
            self.reader = reader_type(self)
        except BaseException:
            # Left running, it would stand on the desktop beside the next test's window.
            _end(self.process)
            raise

    def settle(self):
        """Waits until the window stands at its last place, and takes its place from there.

        The window moves when the window manager frames it, and once more when the program,
        on its first activation, centres the framed window: a click or a screenshot before
        that lands beside the control it aims at. Once the frame stands centred on the screen
        the window stays where it is."""
        self.x, self.y, self.width, self.height = wait_until(
            "the framed window to stand centred on the screen", self._centred_geometry,
            START_TIMEOUT)

    def move_to(self, x, y):
        """Moves the window's inner area to (x, y) on the screen, and takes its place from
        there once it stands there."""
        self.desktop.run(["xdotool", "windowmove", self.window_id, str(x), str(y)])
        self.x, self.y, self.width, self.height = wait_until(
            f"the window to stand at {x}, {y}",
            lambda: (lambda place: place if place[:2] == (x, y) else None)(
                self._inner_geometry()))

    def _find_window(self):
        if self.process.poll() is not None:
            raise DesktopError(f"the program ended with {self.process.returncode} before its "
                               f"window appeared:\n{self.desktop.log_text('program')}")
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(self.process.pid), "--name", f"^{TITLE}$"], check=False)
        ids = found.split()
        return ids[0].decode() if ids else None

    def _centred_geometry(self):
        extents = self.frame_extents()
        if extents is None:
            return None
        left, right, top, bottom = extents
        x, y, width, height = self._inner_geometry()
        across = (SCREEN_WIDTH - (x + width + right)) - (x - left)
        down = (SCREEN_HEIGHT - (y + height + bottom)) - (y - top)
        return (x, y, width, height) if self._centred(across, down) else None

    def _centred(self, across, down):
        """Whether a frame with these gaps (right less left, bottom less top) stands centred."""
        # An odd pixel left over goes to the right and to the bottom.
        return across in (0, 1) and down in (0, 1)

    def _inner_geometry(self):
        info = self.desktop.run(["xwininfo", "-id", self.window_id]).decode()

        def field(label):
            return int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def inner_size(self):
        return self._inner_geometry()[2:]

    def frame_extents(self):
        """Left, right, top and bottom of the window manager's frame, from _NET_FRAME_EXTENTS;
        None until the window manager has framed the window."""
        text = self.xprop("_NET_FRAME_EXTENTS")
        if "_NET_FRAME_EXTENTS(CARDINAL)" not in text:
            return None
        return tuple(int(part) for part in text.split("=")[1].split(","))

    def xprop(self, *properties):
        return self.desktop.run(["xprop", "-id", self.window_id, *properties]).decode()

    # --- input, as a person gives it ---

    def activate(self):
        """Asks the window manager to activate the window (and to restore it when minimised),
        and waits until it is active and holds the focus."""
        self.desktop.run(["xdotool", "windowactivate", self.window_id])
        self._await_focus()

    def _await_focus(self):
        # The window manager acts on its active window (Alt+F4 closes that one), and the X server
        # sends keys to the window with the input focus: a key sent earlier goes elsewhere.
        wait_until("the window to be active and to hold the input focus", self._holds_focus)

    def _holds_focus(self):
        mine = self.window_id.encode()
        active = self.desktop.run(["xdotool", "getactivewindow"], check=False).strip()
        return active == mine and self.desktop.run(
            ["xdotool", "getwindowfocus"], check=False).strip() == mine

    def click(self, x, y, button=1):
        """Clicks at (x, y) in the window's inner area; returns once the click is on its way to
        the window, so that what follows reaches the window after it."""
        self.move_pointer(x, y)
        self.desktop.run(["xdotool", "click", str(button)])
        self.desktop.pass_held_input_on()

    def move_pointer(self, x, y):
        self.desktop.run(["xdotool", "mousemove", str(self.x + x), str(self.y + y)])

    def press(self, button=1):
        self.desktop.run(["xdotool", "mousedown", str(button)])
        self._held = self._held | {button}
        self.desktop.pass_held_input_on()

    def release(self, button=1):
        self.desktop.run(["xdotool", "mouseup", str(button)])
        self._held = self._held - {button}

    def click_control(self, name):
        x, y, width, height = CONTROLS[name]
        self.click(x + width // 2, y + height // 2)

    def type(self, text):
        self._await_focus()
        self.desktop.run(["xdotool", "type", "--delay", "20", "--", text])

    def key(self, *keys):
        self._await_focus()
        self.desktop.run(["xdotool", "key", "--delay", "20", *keys])

    # --- what a person sees ---

    def pixels(self, x, y, width, height):
        return self.desktop.screenshot(self.x + x, self.y + y, width, height)

    def swatch_colour(self):
        """The one colour of the swatch's picture, or None while it shows more than one."""
        x, y, width, height = SWATCH_INNER
        rows = self.pixels(x, y, width, height)
        colours = {pixel for row in rows for pixel in row}
        return colours.pop() if len(colours) == 1 else None

    def wait_for_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired as error:
            raise DesktopError(f"the program still ran {timeout:.0f} s later") from error

    def end(self):
        """Ends the program, and lets go of any button a failed test left pressed; complains
        when the program had ended by itself with a failure."""
        try:
            for button in sorted(self._held):
                self.release(button)
        finally:
            code = self.process.poll()
            _end(self.process)
        if code not in (None, 0):
            raise DesktopError(f"the program ended by itself with exit code {code}:\n"
                               f"{self.desktop.log_text('program')}")
