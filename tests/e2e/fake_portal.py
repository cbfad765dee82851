#!/usr/bin/python3
"""A stand-in for the desktop portal's Screenshot interface on the session bus, answering each
PickColor call as a real portal does: it makes the request object, returns its path, and a
moment later sends the request's Response.

Usage: fake_portal.py READY_FD LOG ANSWER [R G B]

ANSWER is one of: colour (with R G B in 0..1), early (the same, but the Response goes out before
the call returns), cancel, fail, no-colour (success without a colour), or no-pick (a portal
whose Screenshot interface has no PickColor). Each call is written to LOG, one line each.
"""

import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"
ANSWER_DELAY_MS = 100


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST)
    def Close(self):
        self.remove_from_connection()


class Screenshot(dbus.service.Object):
    def __init__(self, bus, log, answer, colour):
        super().__init__(bus, PORTAL_PATH)
        self.bus = bus
        self.log = log
        self.answer = answer
        self.colour = colour

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o")
    def Screenshot(self, parent_window, options):
        raise dbus.exceptions.DBusException("not in this portal")


class PickingScreenshot(Screenshot):
    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def PickColor(self, parent_window, options, sender):
        token = str(options.get("handle_token", "none"))
        path = f"{PORTAL_PATH}/request/{sender[1:].replace('.', '_')}/{token}"
        request = Request(self.bus, path)
        self.log.write(f"PickColor token={token}\n")
        self.log.flush()
        if self.answer == "early":
            self.respond(request)
        else:
            GLib.timeout_add(ANSWER_DELAY_MS, self.respond, request)
        return dbus.ObjectPath(path)

    def respond(self, request):
        results = dbus.Dictionary({}, signature="sv")
        response = 0
        if self.answer in ("colour", "early"):
            results["color"] = dbus.Struct([dbus.Double(c) for c in self.colour],
                                           signature="ddd", variant_level=1)
        elif self.answer == "cancel":
            response = 1
        elif self.answer == "fail":
            response = 2
        request.Response(dbus.UInt32(response), results)
        request.remove_from_connection()
        return False


def main(argv):
    ready_fd, log_path, answer = int(argv[1]), argv[2], argv[3]
    colour = [float(part) for part in argv[4:7]]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = open(log_path, "a")
    kind = Screenshot if answer == "no-pick" else PickingScreenshot
    portal = kind(bus, log, answer, colour)  # noqa: F841 (kept alive by the bus)
    name = dbus.service.BusName(PORTAL, bus, do_not_queue=True)  # noqa: F841
    os.write(ready_fd, b"ready\n")
    os.close(ready_fd)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main(sys.argv)
