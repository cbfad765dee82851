#pragma once

// Drops onto the window and drags out of a canvas, as the widgets ask for them. Private to the
// toolkit.

#include "toolkit/toolkit.h"

class QMimeData;
class QWidget;

namespace kivo::toolkit::detail {

// True when the window takes what `data` carries: the program takes drops, and `data` holds a
// colour or plain text.
bool TakesDrop(ControlNumber window, const QMimeData* data);

// Hands the program what `data` carries; false, taking nothing, when the window does not take
// it or its colour cannot be read and it has no text.
bool Drop(ControlNumber window, const QMimeData* data);

// True when the program gives the canvas something to drag.
bool HasDragSource(ControlNumber canvas);

// Drags what the program gives for the canvas until the user drops it; returns when the drag
// is over.
void DragFrom(ControlNumber canvas, QWidget* source);

// ToolkitStop forgets every drop handler and drag source.
void ForgetDragAndDrop();

}  // namespace kivo::toolkit::detail
