""""Copy as" on the real desktop: every entry of the fields' menus opened from the keyboard and
of the swatch's menu, read back from the clipboard as another program reads it; Ctrl+Shift+C;
and the tooltips that say what a panel will show."""

import desktop
import exchange
from window_case import WindowTestCase

# The forms in the menu's order, and what each entry copies for two colours.
FORMS = ["RGB565", "RGB565, rounded", "RGB565, bytes swapped", "BGR565", "RGB565, decimal",
         "RGB888", "HTML / CSS", "TFT_eSPI", "LVGL", "C constant", "RGB666", "RGB332"]
COPIED = {
    "typed (200, 100, 50)": [
        "0xCB26", "0xC326", "0x26CB", "0x3339", "52006", "0xC86432", "#C86432",
        "tft.color565(200, 100, 50)", "lv_color_hex(0xC86432)",
        "#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */", "0xC8, 0x64, 0x30", "0xCC"],
    "picked CornflowerBlue": [
        "0x64BD", "0x64BD", "0xBD64", "0xECAC", "25789", "0x6495ED", "#6495ED",
        "tft.color565(100, 149, 237)", "lv_color_hex(0x6495ED)",
        "#define COLOUR_CornflowerBlue 0x64BD /* RGB(100, 149, 237) */", "0x64, 0x94, 0xEC",
        "0x73"],
}
# The swatch's entries carry the colour too: application/x-color, four 16-bit channels (red,
# green, blue, opacity) in the X server's byte order, little-endian here.
COLOUR_BYTES = {
    "typed (200, 100, 50)": bytes.fromhex("c8c8 6464 3232 ffff"),
    "picked CornflowerBlue": bytes.fromhex("6464 9595 eded ffff"),
}
# Each field's menu from the keyboard, with both keys that open one.
FIELD_KEYS = [("Hex565Field", "Menu"), ("Hex888Field", "shift+F10"), ("RgbField", "Menu")]


class CopyAs(WindowTestCase):
    def setUp(self):
        super().setUp()
        self.clipboard = exchange.Clipboard(self.session)

    def set_colour(self, colour):
        if colour == "typed (200, 100, 50)":
            self.replace_text("RgbField", "200, 100, 50")
            self.assertShows({"Swatch": (200, 100, 50)})
        else:
            # The list follows the RGB field in the Tab order.
            self.window.click_control("RgbField")
            self.assertShows({"Focus": "RgbField"})
            self.window.key("Tab")
            self.assertShows({"Focus": "PresetList"})
            self.window.type("CornflowerBlue")
            self.assertShows({"Swatch": (100, 149, 237)})

    def choose(self, index):
        """In the open menu, "Copy as" (every menu's last entry), then its entry at `index`."""
        exchange.wait_for_popups(self.window, 1)
        self.window.key("Up", "Right", *["Down"] * index, "Return")
        exchange.wait_for_popups(self.window, 0)

    def take_every_entry(self, open_menu, colour):
        for index, (form, text) in enumerate(zip(FORMS, COPIED[colour])):
            with self.subTest(colour=colour, form=form):
                self.clipboard.take()
                open_menu()
                self.choose(index)
                self.clipboard.wait_for(text.encode())

    def fields_every_entry(self, colour):
        self.set_colour(colour)
        for field, keys in FIELD_KEYS:
            self.window.click_control(field)
            self.assertShows({"Focus": field})
            exchange.pointer_away(self.window)
            self.take_every_entry(lambda: self.window.key(keys), colour)

    def test_every_entry_of_every_fields_menu_typed_colour(self):
        self.fields_every_entry("typed (200, 100, 50)")

    def test_every_entry_of_every_fields_menu_picked_colour(self):
        self.fields_every_entry("picked CornflowerBlue")

    def test_every_entry_of_the_swatchs_menu_with_the_colour_itself(self):
        x, y, width, height = desktop.CONTROLS["Swatch"]

        def right_click_swatch():
            self.window.click(x + width // 2, y + height // 2, button=3)
            exchange.wait_for_popups(self.window, 1)
            exchange.pointer_away(self.window)

        for colour in COPIED:
            self.set_colour(colour)
            self.take_every_entry(right_click_swatch, colour)
            self.assertEqual(COLOUR_BYTES[colour],
                             self.clipboard.read("application/x-color"))

    def test_ctrl_shift_c_copies_rgb565_then_the_form_chosen_last(self):
        self.set_colour("typed (200, 100, 50)")
        self.clipboard.take()
        self.window.key("ctrl+shift+c")
        self.clipboard.wait_for(b"0xCB26")
        self.assertNotIn(b"application/x-color", self.clipboard.read("TARGETS").split())

        self.window.click_control("Hex888Field")
        exchange.pointer_away(self.window)
        self.window.key("Menu")
        self.choose(FORMS.index("TFT_eSPI"))
        self.clipboard.wait_for(b"tft.color565(200, 100, 50)")
        # From another control, and after the colour has changed.
        self.replace_text("RgbField", "100, 149, 237")
        self.clipboard.take()
        self.window.key("ctrl+shift+c")
        self.clipboard.wait_for(b"tft.color565(100, 149, 237)")
        self.assertShows({"RgbField": "100, 149, 237", "Focus": "RgbField"})


class Tooltips(WindowTestCase):
    def wait_for_tooltip(self, control, expected):
        exchange.rest_pointer_on(self.window, control)
        last = []

        def shows():
            last[:] = [exchange.tooltip(self.reader)]
            return last[0] == expected

        try:
            desktop.wait_until(f"the tooltip of {control}", shows)
        except desktop.DesktopError:
            self.assertEqual(expected, last[0])

    def test_the_swatch_and_the_16_bit_field_tell_what_a_panel_shows(self):
        self.replace_text("RgbField", "200, 100, 50")
        expected = ("5-6-5 panel: 0xCB26 shows RGB(206, 101, 49)\n"
                    "Rounded: 0xC326 shows RGB(198, 101, 49)\n"
                    "Bytes swapped: 0x26CB, BGR565: 0x3339\n"
                    "3-3-2 sprite: 0xCC shows RGB(219, 109, 0)\n"
                    "Nearest named colour: RuddyBrown, ΔE 4.5")
        self.wait_for_tooltip("Swatch", expected)
        exchange.pointer_away(self.window)
        desktop.wait_until("the swatch's tooltip to go",
                           lambda: exchange.tooltip(self.reader) is None)
        self.wait_for_tooltip("Hex565Field", expected)

    def test_a_value_box_says_what_its_numbers_are(self):
        self.wait_for_tooltip(
            "GreenValue", "Green out of 255 / green at the depth of a 5-6-5 panel, out of 63")

    def test_a_field_too_narrow_for_its_text_shows_it_whole(self):
        text = "RGB( 100, 149, 237) is CornflowerBlue"
        self.replace_text("RgbField", text)
        self.assertShows({"Swatch": (100, 149, 237)})
        self.wait_for_tooltip("RgbField", text)
