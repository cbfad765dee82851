"""Picking on a Wayland desktop (weston) whose portal misbehaves (hostile_portal.py): answers of
the wrong D-Bus type, answers that never come, a portal that goes away in the middle of a pick,
and one slow to say whether it can pick at all. The program never crashes or freezes, a pick
that hangs never blocks the next one, and the menu entry says where picking stands."""

import os
import signal
import unittest

import desktop
import wayland
from test_wayland import GREY, WaylandCase
from window_case import shown_colour

NO_COLOUR = "The desktop's portal answered without a colour."
CHECKING = "The desktop is being asked whether it can pick colours from the screen."
PICKING = "A pick is in progress in the desktop's picker; this starts it afresh."
NO_PICK = "This desktop's portal cannot pick colours from the screen."
# What the hostile portal answers a pick with, once it answers: 0.2, 0.4, 0.6 of 255.
COLOUR = (0.2, 0.4, 0.6)
PICKED = shown_colour(51, 102, 153)
UNCHANGED = {name: shown for name, shown in GREY.items() if name != "Swatch"}


def setUpModule():
    WaylandCase.session = wayland.WaylandDesktop()
    WaylandCase.session.__enter__()
    unittest.addModuleCleanup(WaylandCase.session.stop)


class PortalFaults(WaylandCase):
    def start_hostile_portal(self, behaviour):
        self.portal = wayland.FakePortal(self.session, behaviour, COLOUR,
                                         script="hostile_portal.py")
        self.addCleanup(self.portal.stop)

    def wait_for_calls(self, *expected):
        """Waits until the portal's log holds the calls `expected` names, each a prefix."""
        def holds():
            calls = self.portal.calls()
            return len(calls) >= len(expected) and all(
                call.startswith(prefix) for call, prefix in zip(calls, expected))

        desktop.wait_until(f"the portal's calls {expected}", holds)

    def pointer_away(self):
        # Weston draws its pointer into the picture: away from the swatch.
        self.window.move_pointer(-self.window.x, wayland.OUTPUT_HEIGHT - 1 - self.window.y)

    def test_a_response_of_another_type_ends_the_pick_without_a_colour(self):
        for signature in ["ua{ss}", "(u)", "(sa{sv})"]:
            with self.subTest(signature=signature):
                self.start_hostile_portal(f"signature={signature}")
                self.pick()
                self.assertToolTip(NO_COLOUR)
                self.assertShows(UNCHANGED)
                self.portal.stop()
        # Still running, and picking still works.
        self.start_portal("colour", COLOUR)
        self.pick()
        self.assertShows(PICKED)

    def test_a_pick_that_never_ends_is_replaced_by_the_next(self):
        for behaviour in ["silent-first", "no-return-first"]:
            with self.subTest(behaviour=behaviour):
                self.start_hostile_portal(behaviour)
                self.pick()
                self.wait_for_calls("Introspect", "PickColor token=")
                # The menu says a pick is in progress, and its entry starts the next.
                self.open_swatch_menu()
                self.assertToolTip(PICKING)
                self.window.key("Return")
                self.pointer_away()
                self.wait_for_calls("Introspect", "PickColor token=", "Close token=",
                                    "PickColor token=")
                self.assertShows(PICKED)
                self.replace_text("Hex888Field", "&H7F7F7F")
                self.assertShows(GREY)
                self.portal.stop()

    def test_a_portal_that_goes_away_ends_its_pick_and_the_next_portal_picks(self):
        self.start_hostile_portal("silent")
        self.pick()
        self.wait_for_calls("Introspect", "PickColor token=")
        self.portal.stop()
        self.assertToolTip("The desktop's portal went away before it answered.")
        self.start_portal("colour", COLOUR)
        self.pick()
        self.assertShows(PICKED)

    def test_a_pick_asked_for_while_the_portal_is_slow_to_answer_waits_for_it(self):
        self.start_hostile_portal("held-introspect")
        self.pick()
        self.wait_for_calls("Introspect")
        # The window takes input while the portal keeps its answer.
        self.replace_text("Hex888Field", "&H102030")
        self.assertShows(shown_colour(16, 32, 48))
        self.assertEqual(["Introspect"], self.portal.calls())
        os.kill(self.portal.process.pid, signal.SIGUSR1)
        self.wait_for_calls("Introspect", "PickColor token=")
        self.assertShows(PICKED)

    def test_an_open_menu_follows_the_portals_late_answer(self):
        self.start_hostile_portal("held-no-pick")
        self.open_swatch_menu()
        self.assertToolTip(CHECKING)
        os.kill(self.portal.process.pid, signal.SIGUSR1)
        self.rest_on_pick_entry(nudge=10)
        self.assertToolTip(NO_PICK)


if __name__ == "__main__":
    unittest.main()
