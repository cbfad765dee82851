#pragma once

// Colours and texts dragged onto the window, and colours dragged out of a canvas.

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/toolkit.h"

namespace kivo::toolkit {

// What a drop brought: its colour, as MakeColour packs it, when it carried one that could be
// read (application/x-color), and its plain text, "" when it carried none or its source sent
// none.
struct Dropped {
    std::optional<std::int32_t> colour;
    std::string text;
};

// True when the program took a colour from the drop; false refuses it, as a drop with no
// colour in it, and the source is told so.
using DropHandler = bool (*)(const Dropped& dropped);

// The window takes colours and plain texts dropped anywhere on it outside its editable fields,
// whose drops stay their own editing, and runs `handler` with each; it refuses any other drop,
// and a pointer over it shows so. nullptr refuses every drop again.
void SetDropHandler(ControlNumber window, DropHandler handler);

// What a drag out of a canvas carries: `colour` as MakeColour packs it, as application/x-color,
// and `text` as plain text under each of its names (text/plain, text/plain;charset=utf-8 and, on
// X11, UTF8_STRING, STRING and TEXT), which every program can read. A program that takes both
// chooses: GTK's text fields ask for the text, while editors built on GtkSourceView ask for the
// colour and write it as #RRGGBB themselves.
struct Dragged {
    std::int32_t colour = 0;
    std::string text;
};

using DragSource = Dragged (*)(ControlNumber canvas);

// The left button pressed on the canvas and moved by the desktop's drag distance starts a drag
// of what `source` gives at that moment; nullptr ends that. Clicks are reported as before.
void SetDragSource(ControlNumber canvas, DragSource source);

}  // namespace kivo::toolkit
