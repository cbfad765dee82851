"""The keyboard alone: the Tab order and picking a preset colour from the list."""

import desktop
from window_case import WindowTestCase, shown_colour, shown_texts

TAB_ORDER = ["RedValue", "GreenValue", "BlueValue", "Hex565Field", "Hex888Field", "RgbField",
             "PresetList"]


class Focus(WindowTestCase):
    def test_tab_walks_the_tab_stops_in_order_and_wraps(self):
        for expected in TAB_ORDER + TAB_ORDER[:1]:
            self.window.key("Tab")
            self.assertShows({"Focus": expected})

    def test_shift_tab_with_nothing_focused_goes_to_the_list_then_backwards(self):
        for expected in ["PresetList", "RgbField", "Hex888Field"]:
            self.window.key("shift+Tab")
            self.assertShows({"Focus": expected})


class PresetPick(WindowTestCase):
    def test_arrow_down_in_the_list_picks_each_next_colour(self):
        self.window.key("shift+Tab")
        self.assertShows({"Focus": "PresetList"})
        self.window.key("Down")
        self.assertShows(dict(shown_colour(176, 191, 26), RgbField=" RGB(176, 191, 26)",
                              PresetList="AcidGreen = RGB(176, 191, 26)"))
        self.window.key("Down")
        self.assertShows(dict(shown_colour(124, 185, 232), RgbField=" RGB(124, 185, 232)",
                              PresetList="Aero = RGB(124, 185, 232)"))

    def test_the_list_keeps_showing_the_pick_after_a_slider_moves(self):
        self.window.key("shift+Tab", "Down")
        self.assertShows({"PresetList": "AcidGreen = RGB(176, 191, 26)"})
        self.window.click(14, 42)  # the red slider's left arrow
        self.assertShows(dict(shown_texts(175, 191, 26),
                              PresetList="AcidGreen = RGB(176, 191, 26)"))


class Wheel(WindowTestCase):
    def scroll_over_the_list(self, notches):
        x, y, width, height = desktop.CONTROLS["PresetList"]
        self.window.move_pointer(x + width // 2, y + height // 2)
        for _ in range(notches):
            self.window.desktop.run(["xdotool", "click", "5"])

    def test_the_wheel_over_the_unfocused_list_picks_nothing(self):
        self.window.click_control("Hex888Field")
        self.assertShows({"Focus": "Hex888Field"})
        self.scroll_over_the_list(3)
        # Once a key typed afterwards is handled, the wheel's events have been handled too.
        self.window.key("End", "BackSpace")
        self.assertShows({"Hex888Field": "&H7F7F7", "PresetList": "",
                          "RgbField": "RGB( 7, 247, 247)"})

    def test_the_wheel_over_the_focused_list_picks_the_next_entries(self):
        self.window.key("shift+Tab")
        self.assertShows({"Focus": "PresetList"})
        self.scroll_over_the_list(2)
        self.assertShows({"PresetList": "Aero = RGB(124, 185, 232)",
                          "RgbField": " RGB(124, 185, 232)"})

