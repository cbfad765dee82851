"""The sliders under the real mouse: arrow buttons, clicks in the track, dragging the thumb."""

import desktop
from window_case import WindowTestCase, shown_colour

# Points of the slider row (x is in the window, y is the slider's middle) away from every
# style's exact metrics: the arrow buttons at the very ends, the track between thumb and arrows,
# and the thumb itself, which stands in the middle while the slider is at 127.
LEFT_ARROW_X = 14
RIGHT_ARROW_X = 256
TRACK_LEFT_X = 50
TRACK_RIGHT_X = 220
THUMB_AT_127_X = 135


def middle_y(slider):
    _, y, _, height = desktop.CONTROLS[slider]
    return y + height // 2


def red_at(red):
    """What the window shows for a red that the style's metrics decide, with green and blue at
    127: that red wherever it is shown as it is, and the other two value boxes as they were."""
    return {"RedSlider": red, "Swatch": (red, 127, 127), "RgbField": f"RGB( {red}, 127, 127)",
            "GreenValue": "127 / 31", "BlueValue": "127 / 15"}


class Clicks(WindowTestCase):
    def test_arrows_and_track_move_one_slider_by_a_step_or_a_page(self):
        # slider, where it is clicked, and the colour that follows
        cases = [
            ("RedSlider", LEFT_ARROW_X, (126, 127, 127)),
            ("GreenSlider", RIGHT_ARROW_X, (126, 128, 127)),
            ("BlueSlider", TRACK_RIGHT_X, (126, 128, 131)),
            ("RedSlider", TRACK_LEFT_X, (122, 128, 131)),
        ]
        for slider, x, colour in cases:
            with self.subTest(slider=slider, x=x):
                self.window.click(x, middle_y(slider))
                self.assertShows(shown_colour(*colour))

    def test_the_frame_round_a_slider_lets_its_clicks_through(self):
        # The frame stands 2 pixels round the slider; its edge row belongs to the slider too.
        self.window.click(RIGHT_ARROW_X, desktop.CONTROLS["BlueSlider"][1] + 1)
        self.assertShows(shown_colour(127, 127, 128))


class Dragging(WindowTestCase):
    def test_the_colour_follows_the_thumb_while_it_is_dragged(self):
        y = middle_y("RedSlider")
        self.window.move_pointer(THUMB_AT_127_X, y)
        self.window.press()
        seen = [127]
        for x in (160, 190, 220):
            self.window.move_pointer(x, y)
            position = desktop.wait_until(
                "the thumb to follow the pointer",
                lambda: (lambda value: value if value > seen[-1] else None)(
                    self.reader.value("RedSlider")))
            seen.append(position)
            # Before the button is let go, the window already shows the thumb's place.
            self.assertShows(red_at(position))
        self.window.release()
        self.assertShows(red_at(seen[-1]))

    def test_dragging_past_either_end_stops_at_the_ends(self):
        y = middle_y("GreenSlider")
        self.window.move_pointer(THUMB_AT_127_X, y)
        self.window.press()
        self.window.move_pointer(desktop.INNER_WIDTH + 100, y)
        # The last places, 256 and 257, both stand for 255.
        self.assertShows(dict(shown_colour(127, 255, 127), GreenSlider=257))
        self.window.move_pointer(-100, y)
        self.assertShows(shown_colour(127, 0, 127))
        self.window.release()
        self.assertShows(shown_colour(127, 0, 127))
