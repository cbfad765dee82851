"""Picking a colour from the screen on X11: Ctrl+P or the context menu, a crosshair over the
whole screen, the swatch following the pointer, a left click, Return or Space to take the
colour, the arrow keys to move the pointer, Escape or a right click to give up. The screen's
colours are the root window's background, which the X server paints itself, and small windows
of the test's own."""

import os
import re

from Xlib import X, display

import desktop
import exchange
import screen_reader
import wayland
from window_case import WindowTestCase, shown_colour, shown_texts

ROOT = (0x33, 0x66, 0x99)
PATCH = (0xCC, 0x33, 0x00)
TOP_LEFT = (0x10, 0xE0, 0x40)
BOTTOM_RIGHT = (0xF0, 0x20, 0xB0)

# Where the test's own windows stand on the screen, away from the program's centred window.
PATCH_BOX = (40, 200, 60, 60)
CORNER = 4
CORNERS = {
    (0, 0): TOP_LEFT,
    (desktop.SCREEN_WIDTH - 1, desktop.SCREEN_HEIGHT - 1): BOTTOM_RIGHT,
}
ON_ROOT = (60, 60)
ON_PATCH = (PATCH_BOX[0] + 30, PATCH_BOX[1] + 30)

GREY = shown_colour(127, 127, 127)

# A spot of the window's own background, between the red slider and the swatch.
WINDOW_BACKGROUND = (239, 239, 239)
ON_BACKGROUND = (265, 100)
SWATCH_MIDDLE = (desktop.SWATCH_INNER[0] + desktop.SWATCH_INNER[2] // 2,
                 desktop.SWATCH_INNER[1] + desktop.SWATCH_INNER[3] // 2)

# Where the keyboard's picks begin, on the root window, with a pixel of its own colour at each
# place the keys below move the pointer to.
KEYS_START = (100, 900)
KEY_MOVES = [
    # keys                     where the pointer ends  its colour       key that takes it
    (["Right"],                (101, 900),             PATCH,           "Return"),
    (["shift+Left"],           (90, 900),              TOP_LEFT,        "space"),
    (["Down"],                 (100, 901),             BOTTOM_RIGHT,    "KP_Enter"),
    (["shift+Up"],             (100, 890),             (200, 100, 50),  "Return"),
    (["shift+Right", "Up"],    (110, 899),             (64, 80, 96),    "space"),
]


def _hex(colour):
    return "#%02X%02X%02X" % colour


class Patches:
    """Plain windows of one colour each, which no window manager frames or moves."""

    def __init__(self):
        self.connection = display.Display(os.environ["DISPLAY"])
        self.connection.xfixes_query_version()
        self.screen = self.connection.screen()
        self.windows = []

    def add(self, x, y, width, height, colour):
        red, green, blue = colour
        window = self.screen.root.create_window(
            x, y, width, height, 0, self.screen.root_depth,
            background_pixel=red << 16 | green << 8 | blue, override_redirect=True)
        window.map()
        self.windows.append(window)

    def grab_pointer(self):
        status = self.screen.root.grab_pointer(
            False, X.ButtonPressMask, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE,
            X.CurrentTime)
        if status != X.GrabSuccess:
            raise desktop.DesktopError(f"the test could not grab the pointer ({status})")

    def ungrab_pointer(self):
        self.connection.ungrab_pointer(X.CurrentTime)
        self.connection.sync()

    def cursor(self):
        """The pointer's cursor as the X server shows it: size, hot spot and pixels."""
        image = self.connection.xfixes_get_cursor_image(self.screen.root)
        return (image.width, image.height, image.xhot, image.yhot, tuple(image.cursor_image))

    def sync(self):
        self.connection.sync()

    def close(self):
        for window in self.windows:
            window.destroy()
        self.connection.close()


class EyedropperCase(WindowTestCase):
    def setUp(self):
        super().setUp()
        self.session.run(["xsetroot", "-solid", _hex(ROOT)])
        self.addCleanup(self.session.run, ["xsetroot", "-solid", "black"])
        self.patches = Patches()
        self.addCleanup(self.patches.close)
        self.patches.add(*PATCH_BOX, PATCH)
        for (x, y), colour in CORNERS.items():
            self.patches.add(min(x, desktop.SCREEN_WIDTH - CORNER),
                             min(y, desktop.SCREEN_HEIGHT - CORNER), CORNER, CORNER, colour)
        self.patches.sync()
        desktop.wait_until("the test's colours on the screen", lambda: (
            self.session.screenshot(*ON_ROOT, 1, 1) == [[ROOT]]
            and self.session.screenshot(*ON_PATCH, 1, 1) == [[PATCH]]))

    def move_to(self, x, y):
        """Moves the pointer to (x, y) on the screen."""
        self.session.run(["xdotool", "mousemove", str(x), str(y)])

    def start_pick(self, showing=GREY):
        """Ctrl+P, then waits until the swatch alone follows the pointer over the root window
        while everything else goes on `showing` what it showed."""
        self.window.key("ctrl+p")
        self.move_to(*ON_ROOT)
        self.assertShows(dict(showing, Swatch=ROOT))

    def pointer(self):
        """Where the pointer stands on the screen."""
        text = self.session.run(["xdotool", "getmouselocation", "--shell"]).decode()
        return tuple(int(re.search(rf"{axis}=(-?\d+)", text).group(1)) for axis in "XY")

    def crosshair(self, showing=GREY):
        """The cursor that a pick shows over the root window; the pick is then given up."""
        self.start_pick(showing)
        cursor = self.patches.cursor()
        self.window.key("Escape")
        self.assertShows(showing)
        return cursor



class Picking(EyedropperCase):
    def test_a_left_click_takes_the_colour_under_the_pointer_outside_the_window(self):
        showing = GREY
        for where, colour in [(ON_PATCH, PATCH), (ON_ROOT, ROOT)]:
            with self.subTest(where=where):
                # Ctrl+P works from a field too, which keeps its own keys.
                self.window.click_control("Hex565Field")
                self.assertShows({"Focus": "Hex565Field"})
                self.start_pick(showing)
                self.move_to(*where)
                self.assertShows({"Swatch": colour})
                self.session.run(["xdotool", "click", "1"])
                showing = shown_colour(*colour)
                self.assertShows(showing)

    def test_the_swatch_alone_follows_the_pointer_until_the_click(self):
        self.start_pick()
        self.move_to(*ON_PATCH)
        self.assertShows(dict(GREY, Swatch=PATCH))
        self.move_to(*ON_ROOT)
        self.assertShows(dict(GREY, Swatch=ROOT))

    def test_escape_and_a_right_click_give_up_and_leave_nothing_grabbed(self):
        for name, give_up in [("Escape", lambda: self.window.key("Escape")),
                              ("right click", lambda: self.session.run(
                                  ["xdotool", "click", "3"]))]:
            with self.subTest(name):
                self.start_pick()
                give_up()
                self.assertShows(GREY)
                # The pointer and the keyboard are the window's again: a click and typing
                # reach the field.
                self.replace_text("Hex888Field", "&H102030")
                self.assertShows(shown_colour(16, 32, 48))
                self.replace_text("Hex888Field", "&H7F7F7F")
                self.assertShows(GREY)

    def test_the_corners_of_the_screen_give_their_own_pixel(self):
        showing = GREY
        for (x, y), colour in CORNERS.items():
            with self.subTest(corner=(x, y)):
                self.start_pick(showing)
                self.move_to(x, y)
                self.assertShows({"Swatch": colour})
                self.session.run(["xdotool", "click", "1"])
                showing = shown_colour(*colour)
                self.assertShows(showing)

    def test_the_crosshair_stands_over_the_whole_screen_while_picking(self):
        x, y, width, height = desktop.CONTROLS["RgbField"]
        self.window.move_pointer(x + width // 2, y + height // 2)
        before = desktop.wait_until("the pointer's cursor", self.patches.cursor)
        crosshair = self.crosshair()
        self.assertNotEqual(before, crosshair)
        self.start_pick()
        self.window.move_pointer(x + width // 2, y + height // 2)
        self.assertShows({"Swatch": (255, 255, 255)})
        self.assertEqual(crosshair, self.patches.cursor())
        self.window.key("Escape")
        self.assertShows(GREY)
        # The window sets its controls' cursors again as the pointer moves on.
        self.window.move_pointer(x + width // 2 + 1, y + height // 2)
        desktop.wait_until("the field's own cursor", lambda: self.patches.cursor() != crosshair)

    def test_the_context_menus_of_the_swatch_and_the_fields_start_a_pick(self):
        showing = GREY
        for control, (where, colour) in zip(
                ["Swatch", "RgbField", "Hex888Field", "Hex565Field"],
                [(ON_PATCH, PATCH), (ON_ROOT, ROOT), (ON_PATCH, PATCH), (ON_ROOT, ROOT)]):
            with self.subTest(control=control):
                x, y, width, height = desktop.CONTROLS[control]
                probe = (x + width // 2 + 30, y + height // 2 + 8)
                before = self.window.pixels(*probe, 1, 1)
                self.window.click(x + width // 2, y + height // 2, button=3)
                # The menu opens with its corner at the click.
                desktop.wait_until(f"the context menu of {control}",
                                   lambda: self.window.pixels(*probe, 1, 1) != before)
                # "Pick from screen" stands above "If the panel shows…" and "Copy as", every
                # menu's last entry.
                self.window.key("Up", "Up", "Up", "Return")
                self.move_to(*where)
                self.assertShows(dict(showing, Swatch=colour))
                self.session.run(["xdotool", "click", "1"])
                showing = shown_colour(*colour)
                self.assertShows(showing)

    def test_a_pointer_held_by_another_program_starts_no_pick_and_says_so(self):
        self.patches.grab_pointer()
        try:
            self.window.key("ctrl+p")
            desktop.wait_until("a tooltip that says why", lambda: self.reader.tool_tips() == [
                "Another program holds the pointer, so no colour can be picked now."])
            # Nothing else changed; the tooltip stands over the swatch until a key or a click.
            self.assertShows({name: shown for name, shown in GREY.items() if name != "Swatch"})
        finally:
            self.patches.ungrab_pointer()
        self.start_pick()
        self.window.key("Escape")
        self.assertShows(GREY)


class OverItsOwnSwatch(EyedropperCase):
    """The swatch shows the colours it previews: over it a pick takes the colour it had as the
    pick began, never one it previewed on the way nor the menu that started the pick."""

    def setUp(self):
        super().setUp()
        # The RGB field keeps what was typed; a pick writes the colour's own text over it.
        self.replace_text("RgbField", "16 32 48")
        self.typed = dict(shown_colour(16, 32, 48), RgbField="16 32 48")
        self.assertShows(self.typed)

    def test_a_pick_that_crosses_the_window_on_its_way_in(self):
        self.window.move_pointer(*ON_BACKGROUND)
        self.window.key("ctrl+p")
        self.assertShows(dict(self.typed, Swatch=WINDOW_BACKGROUND))
        self.window.move_pointer(*SWATCH_MIDDLE)
        self.assertShows(self.typed)
        self.session.run(["xdotool", "click", "1"])
        self.assertShows(shown_colour(16, 32, 48))

    def test_a_pick_chosen_with_the_mouse_from_the_swatchs_menu(self):
        crosshair = self.crosshair(self.typed)
        listener = screen_reader.Listener()
        self.addCleanup(listener.close)
        # Opened near the swatch's top left corner, the menu's first entry, and the pointer
        # that chooses it, stand over the swatch.
        x, y, _, _ = desktop.SWATCH_INNER
        self.window.click(x + 4, y + 4, button=3)
        exchange.wait_for_popups(self.window, 1)
        entries = dict(listener.wait_for_menu(1))
        name = next(name for name in entries if name.startswith("Pick from screen"))
        left, top, _, height = entries[name]
        choose = (left + 20, top + height // 2)
        inner_x, inner_y, inner_width, inner_height = desktop.SWATCH_INNER
        self.assertTrue(
            0 <= choose[0] - self.window.x - inner_x < inner_width
            and 0 <= choose[1] - self.window.y - inner_y < inner_height,
            f"the entry at {choose} does not stand over the swatch")
        self.session.run(["xdotool", "mousemove", *map(str, choose)])
        self.session.run(["xdotool", "click", "1"])
        desktop.wait_until("the crosshair", lambda: self.patches.cursor() == crosshair)
        # A menu seen by the first sample would stay on the swatch: over it, every sample
        # reads the picture taken as the pick began.
        self.assertShows(self.typed)
        self.session.run(["xdotool", "click", "1"])
        self.assertShows(shown_colour(16, 32, 48))


class FromTheKeyboard(EyedropperCase):
    def setUp(self):
        super().setUp()
        for _, (x, y), colour, _ in KEY_MOVES:
            self.patches.add(x, y, 1, 1, colour)
        self.patches.sync()
        desktop.wait_until("the keys' colours on the screen", lambda: all(
            self.session.screenshot(x, y, 1, 1) == [[colour]]
            for _, (x, y), colour, _ in KEY_MOVES))

    def start_at_keys_start(self, showing):
        self.move_to(*KEYS_START)
        self.window.key("ctrl+p")
        self.assertShows(dict(showing, Swatch=ROOT))

    def test_the_arrow_keys_move_the_pointer_and_return_or_space_take_the_colour(self):
        showing = GREY
        for keys, where, colour, take in KEY_MOVES:
            with self.subTest(keys=keys, take=take):
                self.start_at_keys_start(showing)
                self.window.key(*keys)
                self.assertShows({"Swatch": colour})
                self.assertEqual(where, self.pointer())
                self.window.key(take)
                showing = shown_colour(*colour)
                self.assertShows(showing)

    def test_escape_after_the_arrow_keys_leaves_the_colour_as_it_was(self):
        self.window.click_control("Hex888Field")
        self.assertShows({"Focus": "Hex888Field"})
        self.start_at_keys_start(GREY)
        self.window.key("Right")
        self.assertShows({"Swatch": PATCH})
        self.window.key("Escape")
        # The arrow key moved nothing in the window either: the field has its text and the
        # focus as before.
        self.assertShows(dict(GREY, Focus="Hex888Field"))
        self.replace_text("Hex888Field", "&H102030")
        self.assertShows(shown_colour(16, 32, 48))


class UnderAnotherWindow(EyedropperCase):
    def test_a_window_that_stands_over_the_programs_own_is_picked_as_it_shows(self):
        crosshair = self.crosshair()
        field_x, field_y, width, height = desktop.CONTROLS["Hex565Field"]
        for (x, y), colour in [(SWATCH_MIDDLE, PATCH),
                               ((field_x + width // 2, field_y + height // 2), TOP_LEFT)]:
            with self.subTest(over=(x, y)):
                where = (self.window.x + x, self.window.y + y)
                self.patches.add(where[0] - 5, where[1] - 5, 10, 10, colour)
                self.patches.sync()
                desktop.wait_until("the window over the program's", lambda: (
                    self.session.screenshot(*where, 1, 1) == [[colour]]))
                self.move_to(*where)
                self.window.key("ctrl+p")
                desktop.wait_until("the crosshair", lambda: self.patches.cursor() == crosshair)
                self.session.run(["xdotool", "click", "1"])
                self.assertShows(shown_texts(*colour))


# At a scale factor of 2 one logical pixel stands for 2 by 2 device pixels, and the pointer can
# stand on either half of one. Two stripes one device pixel wide make the two halves of the
# logical pixel (320, 455), below the centred window.
SCALE = 2
STRIPES = {(640, 910): PATCH, (641, 910): ROOT}


class ScaledWindow(desktop.ChooserWindow):
    """The program at a scale factor: its controls' places are in logical pixels, the
    screen's in device pixels."""

    def _centred(self, across, down):
        # The program centres its frame in logical pixels, and a frame an odd number of device
        # pixels wide has no exact place there: allow for that rounding on each side.
        slack = 2 * SCALE
        return abs(across) <= slack and abs(down) <= slack

    def swatch_colour(self):
        x, y, width, height = (SCALE * part for part in desktop.SWATCH_INNER)
        colours = {pixel for row in self.pixels(x, y, width, height) for pixel in row}
        return colours.pop() if len(colours) == 1 else None


class AtAScaleFactor(WindowTestCase):
    def setUp(self):
        self.session.env["QT_SCALE_FACTOR"] = str(SCALE)
        try:
            self.window = ScaledWindow(self.session, self.binary, screen_reader.Reader)
        finally:
            self.session.env.pop("QT_SCALE_FACTOR")
        self.addCleanup(self.window.end)
        self.reader = self.window.reader
        self.wait_for_start_up()
        patches = Patches()
        self.addCleanup(patches.close)
        for (x, y), colour in STRIPES.items():
            patches.add(x, y - 10, 1, 20, colour)
        patches.sync()
        desktop.wait_until("the stripes on the screen", lambda: all(
            self.session.screenshot(x, y, 1, 1) == [[colour]]
            for (x, y), colour in STRIPES.items()))

    def test_the_device_pixel_under_the_pointer_is_taken(self):
        showing = GREY
        for (x, y), colour in STRIPES.items():
            with self.subTest(at=(x, y)):
                self.window.key("ctrl+p")
                self.session.run(["xdotool", "mousemove", str(x), str(y)])
                self.assertShows(dict(showing, Swatch=colour))
                self.session.run(["xdotool", "click", "1"])
                showing = shown_colour(*colour)
                self.assertShows(showing)

    def test_an_arrow_key_moves_one_device_pixel(self):
        # From the right half of the logical pixel to its left half, not to the next one.
        (left, y), (right, _) = sorted(STRIPES)
        self.session.run(["xdotool", "mousemove", str(right), str(y)])
        self.window.key("ctrl+p")
        self.assertShows(dict(GREY, Swatch=STRIPES[right, y]))
        self.window.key("Left")
        self.assertShows(dict(GREY, Swatch=STRIPES[left, y]))
        self.window.key("Return")
        self.assertShows(shown_colour(*STRIPES[left, y]))

    def test_over_its_own_swatch_the_swatchs_colour_from_when_the_pick_began(self):
        def move_into_window(x, y):
            # On the second of the device pixels that make up (x, y).
            self.session.run(["xdotool", "mousemove", str(self.window.x + SCALE * x + 1),
                              str(self.window.y + SCALE * y + 1)])

        move_into_window(*ON_BACKGROUND)
        self.window.key("ctrl+p")
        self.assertShows(dict(GREY, Swatch=WINDOW_BACKGROUND))
        move_into_window(*SWATCH_MIDDLE)
        self.assertShows(GREY)
        self.window.key("Escape")
        self.assertShows(GREY)


class InAWaylandSession(WindowTestCase):
    """A program of a Wayland session that runs on X11 all the same (through XWayland, where
    the screen reads black outside its own windows) picks through the portal too."""

    def setUp(self):
        self.portal = wayland.FakePortal(self.session, "colour", (0.2, 0.4, 0.6))
        self.addCleanup(self.portal.stop)
        self.session.env["WAYLAND_DISPLAY"] = "kivo-no-such-display"
        self.addCleanup(self.session.env.pop, "WAYLAND_DISPLAY")
        super().setUp()

    def test_ctrl_p_asks_the_portal_and_takes_its_colour(self):
        self.window.key("ctrl+p")
        self.assertShows(shown_colour(51, 102, 153))
        self.assertEqual(1, len(self.portal.calls()))
