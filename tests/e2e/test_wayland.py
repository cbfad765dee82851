"""The program on a Wayland desktop (weston): picking a colour through the desktop portal, and a
title bar, drawn by Qt, whose maximise button changes nothing."""

import unittest

import desktop
import screen_reader
import wayland
from window_case import WindowTestCase, shown_colour

GREY = shown_colour(127, 127, 127)
NO_PORTAL = "No desktop portal is running, so no colour can be picked from the screen."


def setUpModule():
    # One desktop for every test here: the accessibility library stays on the first session
    # bus it reads.
    WaylandCase.session = wayland.WaylandDesktop()
    WaylandCase.session.__enter__()
    unittest.addModuleCleanup(WaylandCase.session.stop)


class WaylandCase(WindowTestCase):
    """Each test gets the program freshly started on weston; the portal is each test's own."""

    def setUp(self):
        self.portal = None
        self.start_program()

    def start_program(self):
        self.window = wayland.WaylandWindow(self.session, self.binary)
        self.addCleanup(self.window.end)
        self.reader = screen_reader.Reader(self.window)
        self.wait_for_start_up()
        self.window.activate()

    def start_portal(self, answer, colour=()):
        self.portal = wayland.FakePortal(self.session, answer, colour)
        self.addCleanup(self.portal.stop)

    def pick(self):
        """Ctrl+P with the keyboard focus in the window, as a person starts a pick."""
        self.window.click_control("RgbCaption")
        self.window.key("ctrl+p")

    # The swatch's menu, opened near its right edge: it turns back to stay inside the window.
    MENU_CLICK = (desktop.CONTROLS["Swatch"][0] + 110, desktop.CONTROLS["Swatch"][1] + 10)

    def pointer_off_the_window(self):
        """Glides weston's pointer, which weston draws into the picture, to the corner of the
        output farthest from the window, within weston's own window."""
        middle_x = self.window.x + desktop.INNER_WIDTH // 2
        middle_y = self.window.y + desktop.INNER_HEIGHT // 2
        corner_x = 0 if middle_x > wayland.OUTPUT_WIDTH // 2 else wayland.OUTPUT_WIDTH - 1
        corner_y = 0 if middle_y > wayland.OUTPUT_HEIGHT // 2 else wayland.OUTPUT_HEIGHT - 1
        self.window.glide_pointer(corner_x - self.window.x, corner_y - self.window.y)

    def open_menu(self, opening, shown=None):
        """Opens a menu by `opening` and gives where it stands on the output, (x, y, width,
        height), once it shows whole there; `shown` runs once it begins to show."""
        self.pointer_off_the_window()
        before = wayland.output_picture(self.session)
        opening()
        self.pointer_off_the_window()
        if shown is not None:
            desktop.wait_until("a menu to show on the output", lambda: not wayland.no_new_menu(
                before, wayland.output_picture(self.session)))
            shown()
        last = []

        def whole():
            last[:] = [wayland.output_picture(self.session)]
            return wayland.new_menu(before, last[0])

        try:
            return desktop.wait_until("a menu to show whole on the output", whole)
        except desktop.DesktopError:
            found = wayland.new_menu_frame(before, last[0])
            raise desktop.DesktopError(f"no menu shows whole on the output; the new frame "
                                       f"pixels span {found}") from None

    def open_submenu(self, *then):
        """Opens the chosen entry's submenu with Right, held down until the submenu shows, then
        presses `then`; gives where the submenu stands once whole. Weston takes a menu opened by a
        key only while that key's release has not come before the program's request for it, so a
        quick key opens it only now and then."""
        held = []

        def press():
            self.window._await_focus()
            self.session.run(["xdotool", "keydown", "Right"])
            held.append("Right")

        def release():
            while held:
                self.session.run(["xdotool", "keyup", held.pop()])

        try:
            return self.open_menu(press, shown=lambda: (release(), self.window.key(*then)))
        finally:
            release()

    def open_swatch_menu(self):
        x, y = self.MENU_CLICK
        self.menu = self.open_menu(lambda: self.window.click(x, y, button=3))
        self.rest_on_pick_entry()

    def rest_on_pick_entry(self, nudge=0):
        # "Pick from screen" is the first entry, about 22 pixels tall. Two moves inside the open
        # menu: its tooltips follow the pointer's movements.
        left, top, _, _ = self.menu
        x, y = left - self.window.x + 40 + nudge, top - self.window.y + 11
        self.window.glide_pointer(x, y)
        self.window.glide_pointer(x + 1, y + 1)

    def assertToolTip(self, text):
        """Waits for the tooltip `text`, however its lines are broken to fit the window."""
        desktop.wait_until(f"the tooltip {text!r}", lambda: [
            " ".join(tip.split()) for tip in self.reader.tool_tips()] == [text])


class PortalPicks(WaylandCase):
    def test_the_portals_colour_goes_in_rounded_to_the_nearest(self):
        # 127.5, 254.7 and 0.8 of 255: truncated they would read 127, 254 and 0.
        for answer, colour, shown in [
                ("colour", (0.2, 0.4, 0.6), (51, 102, 153)),
                ("colour", (0.5, 0.999, 0.003), (128, 255, 1)),
                # The Response goes out before the call's reply: only a program that listened
                # on the request's path before it called still hears it.
                ("early", (0.0, 1.0, 0.25), (0, 255, 64))]:
            with self.subTest(answer=answer, colour=colour):
                self.start_portal(answer, colour)
                self.pick()
                self.assertShows(shown_colour(*shown))
                self.assertRegex(self.portal.calls()[-1], r"^PickColor token=\w+$")
                self.portal.stop()

    def test_a_cancel_changes_nothing(self):
        self.start_portal("cancel")
        self.pick()
        desktop.wait_until("the portal's call", self.portal.calls)
        self.assertShows(GREY)
        self.assertEqual([], self.reader.tool_tips())

    def test_a_failure_or_an_answer_without_a_colour_changes_nothing_and_says_so(self):
        for answer, told in [
                # What the wlroots portal answers when the person presses Escape in its
                # picker: nothing to blame them for.
                ("fail", "No colour was picked."),
                ("no-colour", "The desktop's portal answered without a colour.")]:
            with self.subTest(answer=answer):
                self.start_portal(answer)
                self.pick()
                self.assertToolTip(told)
                self.assertShows({name: shown for name, shown in GREY.items()
                                  if name != "Swatch"})
                self.portal.stop()


class NoPortal(WaylandCase):
    def test_without_a_portal_the_menu_entry_is_disabled_and_says_why(self):
        why = "No desktop portal is running, so no colour can be picked from the screen."
        self.open_swatch_menu()
        self.assertToolTip(why)
        self.window.key("Escape")
        self.pick()
        self.assertToolTip(why)
        self.assertShows({name: shown for name, shown in GREY.items() if name != "Swatch"})

    def test_a_portal_without_pick_color_is_not_asked(self):
        self.start_portal("no-pick")
        self.pick()
        self.assertToolTip("This desktop's portal cannot pick colours from the screen.")
        self.assertEqual([], self.portal.calls())


class PopupsOnTheOutput(WaylandCase):
    """Every menu of the window, and the tooltips that say why picking is off, show whole on the
    output wherever weston has put the window: menus opened where they have to turn back or up to
    stay inside the window, at the desktop's default font and at 13 pt. Weston places a popup
    where the program asks, relative to the window, and shows nothing of what lies outside the
    output."""

    def setUp(self):
        self.portal = None

    # Where each menu is opened, in the window: near the right or bottom edge of its control.
    OPENINGS = [(control, x + dx, y + dy) for control, (x, y, width, height), dx, dy in [
        ("Swatch", desktop.CONTROLS["Swatch"], 110, 10),
        ("Swatch", desktop.CONTROLS["Swatch"], 110, 140),
        ("Hex565Field", desktop.CONTROLS["Hex565Field"], 115, 25),
        ("RgbField", desktop.CONTROLS["RgbField"], 5, 25),
        ("RedValue", desktop.CONTROLS["RedValue"], 65, 15),
    ]]

    def assertWhole(self, box, what):
        left, top, width, height = box
        self.assertTrue(0 <= left and left + width <= wayland.OUTPUT_WIDTH and 0 <= top and
                        top + height <= wayland.OUTPUT_HEIGHT, f"{what} at {box}")

    def check_every_menu(self, points):
        self.session.use_font(points)
        self.addCleanup(self.session.use_default_font)
        self.start_program()
        # Whether picking works is asked once, on first use; its answer changes the first menu
        # entry, and the menu with it. Asked and answered first, here.
        self.pick()
        self.assertToolTip(NO_PORTAL)
        self.window.click_control("RgbCaption")
        desktop.wait_until("the tooltip to go", lambda: not self.reader.tool_tips())
        self.pointer_off_the_window()
        pristine = wayland.output_picture(self.session)
        for control, x, y in self.OPENINGS:
            where = f"the menu of {control} at {x}, {y}, at {points} pt"
            box = self.open_menu(lambda: self.window.click(x, y, button=3))
            self.assertWhole(box, where)
            if control != "RedValue":
                # "Copy as" is every program menu's last entry, reached by Up; the entry shown
                # chosen goes to the middle, where it covers no frame.
                self.window.key("Up")
                copy_as = self.open_submenu("Down", "Down", "Down", "Down", "Down")
                self.assertWhole(copy_as, f"Copy as of {where}")
                # Its twelve entries, at least as tall as the smallest font's.
                self.assertGreater(copy_as[3], 12 * 14, f"Copy as of {where}")
                self.window.key("Escape")
                # "If the panel shows…", the entry above, chosen first: once the frame that
                # Copy as's outline hid shows again, only the submenu is new on the output.
                chosen = wayland.chosen_entry(wayland.output_picture(self.session))
                self.window.key("Up")
                desktop.wait_until("If the panel shows… chosen", lambda: (
                    wayland.chosen_entry(wayland.output_picture(self.session)) != chosen))
                faults = self.open_submenu("Down", "Down")
                self.assertWhole(faults, f"If the panel shows… of {where}")
                # Its six entries for the grey the window starts with.
                self.assertGreater(faults[3], 6 * 14, f"If the panel shows… of {where}")
                self.window.key("Escape")
            self.window.key("Escape")
            desktop.wait_until("the menus to close", lambda: wayland.no_new_menu(
                pristine, wayland.output_picture(self.session)))

    def test_every_menu_shows_whole_at_the_default_font(self):
        self.check_every_menu(9)

    def test_every_menu_shows_whole_at_13_pt(self):
        self.check_every_menu(13)

    def test_the_tooltips_saying_why_picking_is_off_show_whole_at_13_pt(self):
        why = NO_PORTAL
        self.session.use_font(13)
        self.addCleanup(self.session.use_default_font)
        self.start_program()
        for name, show in [("Ctrl+P's", self.pick), ("the menu entry's", self.rest_on_pick_entry)]:
            with self.subTest(name):
                if show == self.rest_on_pick_entry:
                    x, y = self.MENU_CLICK
                    self.menu = self.open_menu(lambda: self.window.click(x, y, button=3))
                self.pointer_off_the_window()
                before = wayland.output_picture(self.session)
                show()
                self.assertToolTip(why)
                desktop.wait_until(f"{name} tooltip whole on the output", lambda: wayland.new_tooltip(
                    before, wayland.output_picture(self.session)))
                # A click on a caption, which takes no input, puts the tooltip away; Escape
                # closes the menu.
                self.window.click_control("RgbCaption")
                self.window.key("Escape")
                desktop.wait_until("the tooltip to go", lambda: not self.reader.tool_tips())


class TitleBar(WaylandCase):
    def test_the_maximise_button_changes_nothing(self):
        # The title bar as it shows with the window active and the pointer away from it.
        self.replace_text("Hex888Field", "&H405060")
        self.assertShows(shown_colour(64, 80, 96))
        before = self.window.pixels(desktop.INNER_WIDTH - 60, -wayland.TITLE_HEIGHT, 60,
                                    wayland.TITLE_HEIGHT)
        self.window.click(*wayland.MAXIMISE_BUTTON)
        # Input is handled in order: once the typing shows, the click has been handled.
        self.replace_text("Hex888Field", "&H102030")
        self.assertShows(shown_colour(16, 32, 48))
        desktop.wait_until("the window as it was, with its maximise button", lambda: (
            self.window.find_swatch((16, 32, 48)) == (self.window.x, self.window.y)
            and self.window.pixels(desktop.INNER_WIDTH - 60, -wayland.TITLE_HEIGHT, 60,
                                   wayland.TITLE_HEIGHT) == before))
        left, top, width, height = self.reader.extents(self.reader.top)
        self.assertEqual((desktop.INNER_WIDTH, desktop.INNER_HEIGHT), (width, height))


if __name__ == "__main__":
    unittest.main()
