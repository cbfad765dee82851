"""Drag and drop over XDND between the program and another program (kivo-dnd-peer): colours and
texts dropped onto the window go in as a preset pick does, a drop of anything else is refused,
as is one whose data never comes (from xdnd_source.py, which speaks XDND itself), text dropped
into a field is that field's edit, and the swatch drags out as a colour and the form chosen
last, under every name of plain text (asked for one by one by xdnd_target.py)."""

import os
import subprocess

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


class DropsThatBringNoColour(WindowTestCase):
    """Drops from a source that speaks XDND itself (xdnd_source.py) and sends no colour: the
    window refuses them, tells the source so, and keeps its colour."""

    def drop_from_source(self, behaviour):
        x, y, width, height = desktop.CONTROLS["Swatch"]
        done = subprocess.run(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "xdnd_source.py"),
             self.window.window_id, str(self.window.x + x + width // 2),
             str(self.window.y + y + height // 2), behaviour],
            env=self.session.env, capture_output=True, text=True,
            timeout=3 * desktop.REACTION_TIMEOUT)
        self.assertEqual(0, done.returncode, done.stderr)
        return done.stdout.splitlines()

    def test_a_drop_without_a_readable_colour_is_refused_and_changes_nothing(self):
        self.replace_text("Hex888Field", "&H405060")
        self.assertShows(shown_colour(64, 80, 96))
        for behaviour in ["silent", "empty", "blank", "incr-stops"]:
            with self.subTest(behaviour=behaviour):
                steps = self.drop_from_source(behaviour)
                self.assertEqual(["status accepted=1", "dropped"], steps[:2])
                self.assertEqual("finished accepted=0", steps[-1])
                self.assertShows(shown_colour(64, 80, 96))

    def test_a_source_gone_after_the_drop_changes_nothing(self):
        self.replace_text("Hex888Field", "&H405060")
        self.assertShows(shown_colour(64, 80, 96))
        self.assertEqual(["status accepted=1", "dropped"], self.drop_from_source("gone"))
        # A key sent after the drop is handled after it: once the focus has moved on, the drop
        # has had its chance to change the colour. The focus is read first.
        self.window.key("Tab")
        self.assertShows(dict(Focus="RgbField", **shown_colour(64, 80, 96)))

    def test_the_same_source_sending_a_colour_is_taken(self):
        steps = self.drop_from_source("text=#0A141E")
        self.assertEqual(["status accepted=1", "dropped", "request text/plain",
                          "finished accepted=1"], steps)
        self.assertShows(shown_colour(10, 20, 30))


class DragFromTheSwatch(WindowTestCase):
    def test_the_swatch_carries_its_colour_and_the_form_chosen_last(self):
        self.replace_text("RgbField", "200, 100, 50")
        self.assertShows({"Swatch": (200, 100, 50)})
        peer = exchange.Peer(self.session)
        self.addCleanup(peer.end)
        exchange.drag_swatch_to(self.window, peer)
        formats = "application/x-color,text/plain,text/plain;charset=utf-8"
        self.assertEqual(f"dropped formats={formats} colour=#C86432 text=0xCB26",
                         peer.wait_for_line("dropped"))

        # "Copy as", "HTML / CSS" makes that the form chosen last.
        exchange.choose_form(self.window, 6)
        exchange.drag_swatch_to(self.window, peer)
        self.assertEqual(f"dropped formats={formats} colour=#C86432 text=#C86432",
                         peer.wait_for_line("dropped", count=2))

    def test_every_name_of_plain_text_carries_the_form_chosen_last(self):
        # Each program that reads a drop asks for one of these, the colour programs for the
        # colour: four 16-bit channels, red, green, blue and opacity.
        texts = ["text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"]
        self.replace_text("RgbField", "200, 100, 50")
        self.assertShows({"Swatch": (200, 100, 50)})
        exchange.choose_form(self.window, 9)  # "C constant"
        target = exchange.XdndTarget(self.session, *texts, "application/x-color")
        self.addCleanup(target.end)
        exchange.drag_swatch_to(self.window, target)
        target.wait_for_line("finished")
        define = "#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */"
        self.assertEqual(
            [f"received {name} type={name} format=8 text={define}" for name in texts] +
            ["received application/x-color type=application/x-color format=16 "
             "values=c8c8,6464,3232,ffff"],
            [line for line in target.lines() if line.startswith("received")])
        offered = target.wait_for_line("offered").split(" ", 1)[1].split(",")
        self.assertCountEqual(texts + ["application/x-color"], offered)
