"""The swatch dragged with the real pointer into GTK's text widgets (gtk_text_peer.py): each drop
inserts the form chosen last from "Copy as", RGB565 before any is chosen."""

import exchange
from window_case import WindowTestCase

# The entry of "Copy as" for each form these drops carry, and its text for (200, 100, 50).
FORMS = [
    (None, "0xCB26"),
    (9, "#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */"),
    (7, "tft.color565(200, 100, 50)"),
    (10, "0xC8, 0x64, 0x30"),
]


class DragIntoGtkText(WindowTestCase):
    def drops_into(self, widget):
        self.replace_text("RgbField", "200, 100, 50")
        self.assertShows({"Swatch": (200, 100, 50)})
        peer = exchange.GtkTextPeer(self.session, widget)
        self.addCleanup(peer.end)
        for count, (entry, text) in enumerate(FORMS, start=1):
            with self.subTest(widget=widget, text=text):
                if entry is not None:
                    exchange.choose_form(self.window, entry)
                exchange.drag_swatch_to(self.window, peer)
                self.assertEqual(f"inserted {text}", peer.wait_for_line("inserted", count))

    def test_a_text_view_gets_the_form_chosen_last(self):
        self.drops_into("text-view")

    def test_an_entry_gets_the_form_chosen_last(self):
        self.drops_into("entry")
