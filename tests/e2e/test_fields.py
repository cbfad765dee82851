"""Typing into each of the three fields with the real keyboard."""

from window_case import WindowTestCase, shown_colour


class Typing(WindowTestCase):
    def test_typing_over_a_field_sets_the_colour_and_leaves_the_typed_text(self):
        # field, what is typed over its text, and what the window shows afterwards
        cases = [
            ("Hex565Field", "&hff", dict(shown_colour(0, 28, 248), Hex565Field="&hff")),
            ("Hex888Field", "&HB0BF1A", shown_colour(176, 191, 26)),
            ("RgbField", "RGB(16, 32, 48)", dict(shown_colour(16, 32, 48),
                                                 RgbField="RGB(16, 32, 48)")),
            # Out of range: the sliders stop at their ends, the boxes keep the values, the hex
            # fields the leading digits of the packings (12BFB00 and 127E0), and the swatch
            # paints the low bytes of red + 256 green + 65536 blue.
            ("RgbField", "RGB( 300, -5, 0)", {
                "RgbField": "RGB( 300, -5, 0)", "Hex888Field": "&H12BFB0",
                "Hex565Field": "&H127E", "RedSlider": 257, "GreenSlider": 0, "BlueSlider": 0,
                "RedValue": "300 / 37", "GreenValue": "-5 / -1", "BlueValue": "0 / 0",
                "Swatch": (44, 252, 255)}),
        ]
        for field, typed, expected in cases:
            with self.subTest(field=field, typed=typed):
                self.replace_text(field, typed)
                self.assertShows(expected)

    def test_deleting_characters_updates_after_every_key(self):
        self.window.click_control("Hex888Field")
        self.window.key("End", "BackSpace", "BackSpace")
        self.assertShows(dict(shown_colour(0, 127, 127), Hex888Field="&H7F7F"))
        self.window.key("BackSpace")
        self.assertShows(dict(shown_colour(0, 7, 247), Hex888Field="&H7F7"))

    def test_clearing_the_rgb_field_gives_black_and_leaves_it_empty(self):
        self.window.click_control("RgbField")
        self.window.key("ctrl+a", "BackSpace")
        self.assertShows(dict(shown_colour(0, 0, 0), RgbField=""))

    def test_value_boxes_take_the_focus_but_not_the_typing(self):
        self.window.click_control("GreenValue")
        self.assertShows({"Focus": "GreenValue"})
        self.window.type("9")
        self.window.key("Tab")
        # Keys are handled in order: once the Tab has moved the focus, the "9" has been handled.
        self.assertShows({"Focus": "BlueValue", "GreenValue": "127 / 31",
                          "Swatch": (127, 127, 127)})
