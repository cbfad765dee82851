#pragma once

// Tooltips as the controls show them. Private to the toolkit.

#include <QString>

#include "toolkit/toolkit.h"

class QFontMetrics;
class QHelpEvent;
class QWidget;

namespace kivo::toolkit::detail {

// True when `text` laid out with `metrics` is wider than `width` pixels. A text of more
// characters than `width` is wider without being measured: every character that shows takes a
// pixel at least, and a huge text is never laid out whole.
bool IsWiderThan(const QString& text, const QFontMetrics& metrics, int width);

// What a tooltip shows of a control's whole text: the text itself in lines of at most 64
// characters, and past 512 characters the first 256 and the last 128 around a line of "…".
QString WholeTextTip(const QString& text);

// Answers a tooltip request on a control: `cut_off` (its whole text, null while all of it
// shows) when there is one, otherwise the program's tooltip, otherwise none.
void ShowTooltip(ControlNumber number, QWidget* widget, const QHelpEvent* event,
                 const QString& cut_off);

// ToolkitStop forgets every control's tooltip.
void ForgetTooltips();

}  // namespace kivo::toolkit::detail
