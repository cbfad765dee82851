#!/usr/bin/python3
"""A drop target that speaks XDND itself, message by message: a window that takes every drag
and, once one is dropped, asks its source for each of the targets on its command line in turn,
as the many programs that read a drop would one each, and reports what each answer held.

Usage: xdnd_target.py TARGET...

Prints one line for each step:
  ready                                       its window shows
  over                                        a position came and was answered
  offered TYPE,TYPE,...                       the source's types, on the drop
  received TARGET type=TYPE format=8 text=TEXT
  received TARGET type=TYPE format=16|32 values=HEX,HEX,...
  received TARGET refused                     the source sent nothing for it
  finished                                    the source was told the drop is done
"""

import os
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

XDND_VERSION = 5
TITLE = "Kivo XDND target"
ANSWER_WAIT = 30.0


def say(line):
    print(line, flush=True)


class Target:
    def __init__(self, targets):
        self.display = display.Display()
        self.atom = self.display.intern_atom
        self.targets = targets
        self.source = None
        self.types = []
        root = self.display.screen().root
        self.window = root.create_window(
            0, 0, 200, 120, 0, X.CopyFromParent, X.InputOutput, X.CopyFromParent,
            background_pixel=self.display.screen().white_pixel,
            event_mask=X.StructureNotifyMask | X.PropertyChangeMask)
        self.window.set_wm_name(TITLE)
        self.window.change_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"), 8,
                                    TITLE.encode())
        # Found by its process, as the tests find every window of theirs.
        self.window.change_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL, 32, [os.getpid()])
        self.window.change_property(self.atom("XdndAware"), Xatom.ATOM, 32, [XDND_VERSION])
        self.window.map()
        self.display.flush()

    def send(self, message, *data):
        self.source.send_event(event.ClientMessage(
            window=self.source, client_type=self.atom(message),
            data=(32, [self.window.id, *data] + [0] * (4 - len(data)))))
        self.display.flush()

    def run(self):
        while True:
            happened = self.display.next_event()
            if happened.type == X.MapNotify:
                say("ready")
            elif happened.type == X.ClientMessage:
                if self.handle(happened):
                    return

    def handle(self, message):
        name = self.display.get_atom_name(message.client_type)
        data = message.data[1]
        if name == "XdndEnter":
            self.source = self.display.create_resource_object("window", data[0])
            if data[1] & 1:
                listed = self.source.get_full_property(self.atom("XdndTypeList"), Xatom.ATOM)
                self.types = list(listed.value) if listed else []
            else:
                self.types = [atom for atom in data[2:5] if atom]
        elif name == "XdndPosition":
            self.send("XdndStatus", 1, 0, 0, self.atom("XdndActionCopy"))
            say("over")
        elif name == "XdndDrop":
            say("offered " + ",".join(self.display.get_atom_name(atom) for atom in self.types))
            for target in self.targets:
                say(f"received {target} {self.ask(target, data[2])}")
            self.send("XdndFinished", 1, self.atom("XdndActionCopy"))
            say("finished")
            return True
        return False

    def ask(self, target, when):
        """Asks the drag's source for `target` and describes its answer."""
        answer_at = self.atom("KIVO_DROPPED")
        self.window.convert_selection(self.atom("XdndSelection"), self.atom(target), answer_at,
                                      when)
        self.display.flush()
        deadline = time.monotonic() + ANSWER_WAIT
        while True:
            while not self.display.pending_events():
                if time.monotonic() >= deadline:
                    raise SystemExit(f"the source never answered for {target}")
                time.sleep(0.01)
            answer = self.display.next_event()
            if answer.type == X.SelectionNotify:
                break
        if answer.property == X.NONE:
            return "refused"
        held = self.window.get_full_property(answer_at, X.AnyPropertyType)
        self.window.delete_property(answer_at)
        kind = self.display.get_atom_name(held.property_type)
        if held.format == 8:
            text = bytes(held.value).decode("utf-8", errors="backslashreplace")
            return f"type={kind} format=8 text={text}"
        values = ",".join(f"{value:0{held.format // 4}x}" for value in held.value)
        return f"type={kind} format={held.format} values={values}"


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    Target(argv[1:]).run()


if __name__ == "__main__":
    main(sys.argv)
