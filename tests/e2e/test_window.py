"""The window as the window manager and a person meet it: start-up, size, place, closing."""

import re

import desktop
from window_case import WindowTestCase, shown_colour


class StartUp(WindowTestCase):
    def test_opens_grey_with_every_control_in_step(self):
        expected = shown_colour(127, 127, 127)
        expected.update(PresetList="", Focus="MainWindow")
        self.assertShows(expected)
        self.assertEqual(1181, self.reader.list_entries())
        self.assertEqual("AcidGreen = RGB(176, 191, 26)", self.reader.list_entry(0))
        self.assertEqual("Zomp = RGB(57, 167, 142)", self.reader.list_entry(1180))

    def test_has_its_title_and_an_inner_area_of_400_by_260(self):
        self.assertIn(f'_NET_WM_NAME(UTF8_STRING) = "{desktop.TITLE}"',
                      self.window.xprop("_NET_WM_NAME"))
        self.assertEqual((desktop.INNER_WIDTH, desktop.INNER_HEIGHT),
                         (self.window.width, self.window.height))
        picture = self.session.run(["import", "-window", self.window.window_id, "ppm:-"])
        magic, size, _ = picture.split(b"\n", 2)
        self.assertEqual((b"P6", f"{desktop.INNER_WIDTH} {desktop.INNER_HEIGHT}".encode()),
                         (magic, size))

    def test_is_centred_on_the_screen_with_its_frame(self):
        left, right, top, bottom = self.window.frame_extents()
        x, y, width, height = self.window.x, self.window.y, self.window.width, self.window.height
        # The screen beside the frame; an odd pixel left over goes to the right and the bottom.
        beside_left, beside_right = x - left, desktop.SCREEN_WIDTH - (x + width + right)
        beside_top, beside_bottom = y - top, desktop.SCREEN_HEIGHT - (y + height + bottom)
        self.assertIn(beside_right - beside_left, (0, 1), (beside_left, beside_right))
        self.assertIn(beside_bottom - beside_top, (0, 1), (beside_top, beside_bottom))

    def test_asks_for_a_fixed_size_that_cannot_be_maximised(self):
        hints = self.window.xprop("WM_NORMAL_HINTS")
        self.assertRegex(hints, r"minimum size: 400 by 260")
        self.assertRegex(hints, r"maximum size: 400 by 260")
        allowed = set(re.findall(r"_NET_WM_ACTION_\w+", self.window.xprop(
            "_NET_WM_ALLOWED_ACTIONS")))
        self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
        self.assertEqual(set(), allowed & {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                           "_NET_WM_ACTION_MAXIMIZE_VERT"})

    def test_asks_for_no_minimise_or_maximise_button(self):
        # Whether a window manager heeds it is its own choice (openbox still offers minimise).
        motif = self.window.xprop("_MOTIF_WM_HINTS").split("=")[1]
        flags, functions, decorations = (int(part, 16) for part in motif.split(",")[:3])
        everything_but = 0x01  # the first bit turns each list into "all but these"
        self.assertEqual(0x03, flags & 0x03, "functions and decorations are both given")
        self.assertEqual(0, functions & everything_but)
        self.assertEqual(0, decorations & everything_but)
        self.assertEqual(0, functions & (0x08 | 0x10), "the minimise and maximise functions")
        self.assertEqual(0, decorations & (0x20 | 0x40), "the minimise and maximise buttons")
        self.assertEqual(0x20, functions & 0x20, "the close function")

    def test_a_maximise_request_leaves_the_size_as_it_is(self):
        self.session.run(["wmctrl", "-r", desktop.TITLE, "-b",
                          "add,maximized_vert,maximized_horz"])
        # The window manager takes requests in order: once the second one shows, the first
        # has been dealt with.
        self.session.run(["wmctrl", "-r", desktop.TITLE, "-b", "add,above"])
        state = desktop.wait_until("the window manager to keep the window above", lambda: (
            (lambda text: text if "_NET_WM_STATE_ABOVE" in text else None)(
                self.window.xprop("_NET_WM_STATE"))))
        self.assertNotIn("MAXIMIZED", state)
        self.assertEqual((desktop.INNER_WIDTH, desktop.INNER_HEIGHT),
                         self.window.inner_size())


class Repaint(WindowTestCase):
    def test_shows_the_last_colour_again_after_being_minimised_and_restored(self):
        self.replace_text("Hex888Field", "&H102030")
        self.assertShows({"Swatch": (16, 32, 48)})
        self.session.run(["xdotool", "windowminimize", self.window.window_id])
        desktop.wait_until("the window manager to minimise the window",
                           lambda: "Iconic" in self.window.xprop("WM_STATE"))
        self.window.activate()
        self.assertShows({"Swatch": (16, 32, 48), "Hex888Field": "&H102030"})


class Closing(WindowTestCase):
    def test_alt_f4_ends_the_program_with_exit_code_0(self):
        self.window.key("alt+F4")
        self.assertEqual(0, self.window.wait_for_exit())

    def test_ctrl_q_from_a_field_ends_the_program_with_exit_code_0(self):
        self.window.click_control("Hex888Field")
        self.assertShows({"Focus": "Hex888Field"})
        self.window.key("ctrl+q")
        self.assertEqual(0, self.window.wait_for_exit())

    def test_the_window_managers_close_request_ends_the_program_with_exit_code_0(self):
        # wmctrl asks the window manager, which sends the window WM_DELETE_WINDOW.
        self.session.run(["wmctrl", "-c", desktop.TITLE])
        self.assertEqual(0, self.window.wait_for_exit())
