"""What leaves the program and what comes into it on the private desktop: the clipboard as
another program reads it (xclip), the program's menus and tooltips, and other programs to drag
colours from and drop them onto: kivo-dnd-peer (a Qt program, whose path KIVO_DND_PEER gives),
xdnd_target.py (XDND spoken by hand) and gtk_text_peer.py (GTK's text widgets)."""

import os
import subprocess

import desktop

# Where no window or menu of the program ever stands: the pointer waits there while the keyboard
# works a menu, so that it selects nothing by resting on an entry.
POINTER_AWAY = (0, 0)


def pointer_away(window):
    window.desktop.run(["xdotool", "mousemove", *map(str, POINTER_AWAY)])


def visible_windows(window):
    """The program's X windows on the screen: the main window, and each open menu or tooltip."""
    found = window.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(window.process.pid)], check=False)
    return found.split()


def wait_for_popups(window, count):
    """Waits until the program shows `count` popups (a menu, its submenu) beside its window."""
    desktop.wait_until(f"{count} menu(s) of the program to show",
                       lambda: len(visible_windows(window)) == count + 1)


class Clipboard:
    """The desktop's clipboard, read and owned as another program would."""

    def __init__(self, session):
        self.session = session

    def take(self, text="(taken by the test)"):
        """Puts `text` on the clipboard from xclip, so that what the program copies next shows
        as a change even when it equals what it copied before."""
        # xclip stays behind as the owner until someone takes the clipboard over; its output
        # must not hold the pipe open.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                       env=self.session.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=desktop.REACTION_TIMEOUT, check=True)
        desktop.wait_until("xclip to own the clipboard", lambda: self.read() == text.encode())

    def read(self, target=None):
        argv = ["xclip", "-o", "-selection", "clipboard"]
        if target:
            argv += ["-t", target]
        return self.session.run(argv, check=False)

    def wait_for(self, expected, target=None):
        """Waits until the clipboard holds `expected` (bytes) in `target`, plain text if none."""
        last = []

        def holds():
            last[:] = [self.read(target)]
            return last[0] == expected

        try:
            desktop.wait_until(f"the clipboard to hold {expected!r}", holds)
        except desktop.DesktopError as error:
            raise desktop.DesktopError(f"{error}; it holds {last[0]!r}") from None


def tooltip(reader):
    """The text of the tooltip the program shows, None while it shows none."""
    from gi.repository import GLib
    for index in range(reader.application.childCount):
        try:
            child = reader.application.getChildAtIndex(index)
            if child is not None and child.getRoleName() == "tool tip":
                return child.name
        except GLib.GError:
            # A tooltip that goes while it is read has gone from the bus.
            continue
    return None


def rest_pointer_on(window, name):
    """Rests the pointer on a control, as a person does to see its tooltip."""
    x, y, width, height = desktop.CONTROLS[name]
    window.move_pointer(x + width // 2, y + height // 2)
    # A move inside the control starts the tooltip's wait.
    window.move_pointer(x + width // 2 + 1, y + height // 2 + 1)


class PeerWindow:
    """Another program's window on the desktop, at the screen's top left, started from `argv`
    and titled `name`, that reports each step and each drop as a line of its output."""

    def __init__(self, session, argv, name, log, env=None):
        self.session = session
        self.log = log
        self.name = name
        self.process = session.spawn(argv, log, env=env)
        self.wait_for_line("ready")
        self.window_id = desktop.wait_until("the peer's window", self._find_window)
        self.x, self.y, self.width, self.height = desktop.wait_until(
            "the peer's window to stand still", self._steady_geometry)

    def _find_window(self):
        found = self.session.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(self.process.pid), "--name", f"^{self.name}$"],
                                 check=False).split()
        return found[0].decode() if found else None

    def _geometry(self):
        text = self.session.run(["xdotool", "getwindowgeometry", "--shell",
                                 self.window_id]).decode()
        values = dict(line.split("=", 1) for line in text.split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def _steady_geometry(self):
        # As the program's window: only a place that holds after the frame came is the one.
        if "_NET_FRAME_EXTENTS(CARDINAL)" not in self.session.run(
                ["xprop", "-id", self.window_id, "_NET_FRAME_EXTENTS"]).decode():
            return None
        before = self._geometry()
        return before if self._geometry() == before else None

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def lines(self):
        return self.session.log_text(self.log).splitlines()

    def wait_for_line(self, prefix, count=1):
        """Waits until the peer has written `count` lines starting with `prefix`; gives the
        last."""
        def found():
            matching = [line for line in self.lines() if line.startswith(prefix)]
            return matching[count - 1] if len(matching) >= count else None

        return desktop.wait_until(f"the peer to report {prefix!r}", found)

    def count(self, prefix):
        return sum(1 for line in self.lines() if line.startswith(prefix))

    def wait_until_the_source_knows(self, session):
        """With another program's drag over the peer: waits until that program has had the
        peer's answer. A source sends its next position only once the last one is answered, so
        a position after a further move proves it. The first move may be the one that started
        the drag, which tells nobody where it is."""
        for nudge in ("1", "-1"):
            before = self.count("over")
            session.run(["xdotool", "mousemove_relative", "--", nudge, nudge])
            desktop.wait_until("a position from the drag's source",
                               lambda: self.count("over") > before)

    def end(self):
        desktop._end(self.process)


class Peer(PeerWindow):
    """kivo-dnd-peer: drags what its arguments say, takes any drop and reports what it held."""

    def __init__(self, session, *arguments, log="peer"):
        binary = os.environ.get("KIVO_DND_PEER")
        if not binary:
            raise desktop.DesktopError("KIVO_DND_PEER does not name the peer program")
        super().__init__(session, [binary, *arguments], "Kivo drag and drop peer", log,
                         env=dict(session.env, QT_QPA_PLATFORM="xcb"))


class XdndTarget(PeerWindow):
    """xdnd_target.py: takes any drag and, on the drop, asks its source for each of `targets`
    and reports each answer."""

    def __init__(self, session, *targets, log="xdnd-target"):
        script = os.path.join(os.path.dirname(__file__), "xdnd_target.py")
        super().__init__(session, ["/usr/bin/python3", script, *targets], "Kivo XDND target",
                         log)


class GtkTextPeer(PeerWindow):
    """gtk_text_peer.py: one GTK text widget of the kind `widget` names, which reports the text
    each drop inserts into it."""

    def __init__(self, session, widget, log="gtk-peer"):
        script = os.path.join(os.path.dirname(__file__), "gtk_text_peer.py")
        super().__init__(session, ["/usr/bin/python3", script, widget], "Kivo GTK text peer",
                         log, env=dict(session.env, GDK_BACKEND="x11"))


def drag(session, start, end):
    """Presses the left button at `start` (screen coordinates) and moves the pointer to `end` in
    one move, leaving the button held. In one move, so that the only place the window under
    `end` hears of is `end` itself: a drop that came before the answer to a place on the way
    would fall there."""
    session.run(["xdotool", "mousemove", *map(str, start), "mousedown", "1"])
    session.run(["xdotool", "mousemove", *map(str, end)])


def release(session):
    session.run(["xdotool", "mouseup", "1"])


def choose_form(window, index):
    """Makes the form at `index` of "Copy as" the one chosen last, from a field's menu."""
    window.activate()
    window.click_control("Hex888Field")
    pointer_away(window)
    window.key("Menu")
    wait_for_popups(window, 1)
    window.key("Up", "Right", *["Down"] * index, "Return")
    wait_for_popups(window, 0)


def drag_swatch_to(window, peer):
    """Drags the swatch with the real pointer and drops it on the peer's window, once the
    program has had the peer's answer."""
    x, y, width, height = desktop.CONTROLS["Swatch"]
    drag(window.desktop, (window.x + x + width // 2, window.y + y + 20), peer.centre())
    peer.wait_until_the_source_knows(window.desktop)
    release(window.desktop)
