"""The keyboard alone: the Tab order and picking a preset colour from the list."""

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
