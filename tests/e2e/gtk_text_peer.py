#!/usr/bin/python3
"""A GTK 3 program on the test desktop to drop the swatch onto, as a person drops a colour into
a text field or a text editor: its window is one text widget, and it reports each step as one
line on its standard output.

Usage: gtk_text_peer.py WIDGET
WIDGET is "entry" (a GtkEntry, one line) or "text-view" (a GtkTextView, the widget GTK's text
editors are made of).
Prints:
  ready                 its window shows
  over                  a drag moved over it
  inserted TEXT         a drop put TEXT into the widget (\\ and line breaks written as \\\\, \\n)
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

TITLE = "Kivo GTK text peer"


def say(line):
    print(line, flush=True)


def main(argv):
    if len(argv) != 2 or argv[1] not in ("entry", "text-view"):
        raise SystemExit(__doc__)
    if argv[1] == "entry":
        widget = editable = Gtk.Entry()

        def text_of(arguments):  # (entry, text, length, place)
            return arguments[1]
    else:
        widget = Gtk.TextView()
        editable = widget.get_buffer()

        def text_of(arguments):  # (buffer, place, text, length)
            return arguments[2]

    def inserted(*arguments):
        say("inserted " + text_of(arguments).replace("\\", "\\\\").replace("\n", "\\n"))

    editable.connect_after("insert-text", inserted)

    def moved_over(*_arguments):
        say("over")
        return False  # the widget's own handling goes on

    widget.connect("drag-motion", moved_over)
    window = Gtk.Window(title=TITLE)
    window.set_default_size(200, 120)
    window.move(0, 0)
    window.add(widget)
    window.connect("map-event", lambda *_: say("ready"))
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main(sys.argv)
