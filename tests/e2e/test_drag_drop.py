"""Drag and drop over XDND between the program and another program (kivo-dnd-peer): colours and
texts dropped onto the window go in as a preset pick does, a drop of anything else is refused,
text dropped into a field is that field's edit, and the swatch drags out as a colour and the
form chosen last."""

import desktop
import exchange
from window_case import WindowTestCase, shown_colour


class DropOntoTheWindow(WindowTestCase):
    def drop_from_peer(self, arguments, control, log="peer"):
        peer = exchange.Peer(self.session, *arguments, log=log)
        self.addCleanup(peer.end)
        x, y, width, height = desktop.CONTROLS[control]
        exchange.drag(self.session, peer.centre(),
                      (self.window.x + x + width // 2, self.window.y + y + height // 2))
        return peer

    def test_colours_and_texts_go_in_as_a_preset_pick_does(self):
        # what the peer drags, where it is dropped, and the colour that goes in
        cases = [
            (["--colour", "#C86432"], "Swatch", (200, 100, 50)),
            (["--colour", "#C86432", "--text", "0x08A3"], "Swatch", (200, 100, 50)),
            (["--text", "RGB(10, 20, 30)"], "Swatch", (10, 20, 30)),
            (["--text", "#0A141E"], "GreenSlider", (10, 20, 30)),
            (["--text", "16, 32, 48"], "PresetList", (16, 32, 48)),
        ]
        self.window.key("shift+Tab", "Down")
        self.assertShows({"PresetList": "AcidGreen = RGB(176, 191, 26)"})
        for number, (arguments, control, colour) in enumerate(cases):
            with self.subTest(arguments=arguments, control=control):
                peer = self.drop_from_peer(arguments, control, log=f"peer{number}")
                peer.wait_for_line("accepted")
                exchange.release(self.session)
                self.assertEqual("drag ended taken", peer.wait_for_line("drag ended"))
                self.assertShows(dict(shown_colour(*colour),
                                      PresetList="AcidGreen = RGB(176, 191, 26)"))

    def test_a_drop_of_neither_colour_nor_text_is_refused(self):
        peer = self.drop_from_peer(["--image", "yes"], "Swatch")
        exchange.release(self.session)
        self.assertEqual("drag ended refused", peer.wait_for_line("drag ended"))
        # Once a key typed afterwards is handled, whatever the drop sent has been handled too.
        self.window.activate()
        self.replace_text("Hex888Field", "&H000001")
        self.assertShows(shown_colour(0, 0, 1))

    def test_text_dropped_into_a_field_is_that_fields_edit(self):
        self.window.click_control("Hex888Field")
        self.window.key("ctrl+a", "BackSpace")
        self.assertShows({"Hex888Field": "", "Swatch": (0, 0, 0)})
        peer = self.drop_from_peer(["--text", "#0A141E"], "Hex888Field")
        peer.wait_for_line("accepted")
        exchange.release(self.session)
        self.assertShows(dict(shown_colour(10, 20, 30), Hex888Field="#0A141E"))


class DragFromTheSwatch(WindowTestCase):
    def drag_swatch_to(self, peer):
        x, y, width, height = desktop.CONTROLS["Swatch"]
        exchange.drag(self.session, (self.window.x + x + width // 2, self.window.y + y + 20),
                      peer.centre())
        peer.wait_until_the_source_knows(self.session)
        exchange.release(self.session)

    def test_the_swatch_carries_its_colour_and_the_form_chosen_last(self):
        self.replace_text("RgbField", "200, 100, 50")
        self.assertShows({"Swatch": (200, 100, 50)})
        peer = exchange.Peer(self.session)
        self.addCleanup(peer.end)
        self.drag_swatch_to(peer)
        self.assertEqual("dropped formats=application/x-color,text/plain colour=#C86432 "
                         "text=0xCB26", peer.wait_for_line("dropped"))

        # "Copy as", "HTML / CSS" from the swatch's menu makes that the form chosen last.
        self.window.activate()
        self.window.click_control("Hex888Field")
        exchange.pointer_away(self.window)
        self.window.key("Menu")
        exchange.wait_for_popups(self.window, 1)
        self.window.key("Up", "Right", *["Down"] * 6, "Return")
        exchange.wait_for_popups(self.window, 0)
        self.drag_swatch_to(peer)
        self.assertEqual("dropped formats=application/x-color,text/plain colour=#C86432 "
                         "text=#C86432", peer.wait_for_line("dropped", count=2))
