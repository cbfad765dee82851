"""The base of every desktop test: a fresh program on the shared private desktop, and checks
that wait until the window shows what a person expects to see."""

import unittest

import desktop
import screen_reader


def shown_texts(red, green, blue):
    """What the fields and value boxes read for a colour with every channel in 0..255."""
    hex565 = (red // 8) << 11 | (green // 4) << 5 | (blue // 8)
    return {
        "RedValue": f"{red} / {red // 8}",
        "GreenValue": f"{green} / {green // 4}",
        "BlueValue": f"{blue} / {blue // 8}",
        "RgbField": f"RGB( {red}, {green}, {blue})",
        "Hex888Field": f"&H{red:02X}{green:02X}{blue:02X}",
        "Hex565Field": f"&H{hex565:04X}",
    }


def shown_colour(red, green, blue):
    """Every text, slider and the swatch for a colour with every channel in 0..255."""
    shown = shown_texts(red, green, blue)
    shown.update(RedSlider=red, GreenSlider=green, BlueSlider=blue, Swatch=(red, green, blue))
    return shown


class WindowTestCase(unittest.TestCase):
    """Each test gets the program freshly started, its start-up finished and its window active."""

    session = None  # set by the runner: one desktop for every test of a run
    binary = None

    def setUp(self):
        self.window = desktop.ChooserWindow(self.session, self.binary, screen_reader.Reader)
        self.addCleanup(self.window.end)
        self.reader = self.window.reader
        # Start-up is over once the first fill and every preset are there.
        desktop.wait_until("the end of start-up", lambda: (
            self.reader.list_entries() == 1181 and self.window.swatch_colour() == (127, 127, 127)),
            desktop.START_TIMEOUT)

    def observe(self, names):
        seen = {}
        for name in names:
            if name == "Swatch":
                seen[name] = self.window.swatch_colour()
            elif name in desktop.SLIDERS:
                seen[name] = self.reader.value(name)
            elif name == "PresetList":
                seen[name] = self.reader.list_shows()
            elif name == "Focus":
                seen[name] = self.reader.focused()
            else:
                seen[name] = self.reader.text(name)
        return seen

    def assertShows(self, expected, timeout=desktop.REACTION_TIMEOUT):
        """Waits until every named control shows its expected text, slider position or colour;
        "Focus" names the control that should have the keyboard focus."""
        last = {}

        def matches():
            last.clear()
            last.update(self.observe(expected))
            return last == expected

        try:
            desktop.wait_until("the window to show the expected state", matches, timeout)
        except desktop.DesktopError:
            self.assertEqual(expected, last)

    def replace_text(self, field, text):
        """Clicks into a field, selects all of its text and types over it."""
        self.window.click_control(field)
        self.window.key("ctrl+a")
        self.window.type(text)
