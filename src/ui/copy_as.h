#pragma once

// "Copy as": the forms firmware is written in, put on the clipboard from a menu or a shortcut.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/forms.h"
#include "toolkit/menus.h"

namespace kivo::ui {

// The keys that copy the form chosen last, from any control.
inline constexpr std::string_view kCopyShortcut = "Ctrl+Shift+C";

// The form chosen last from a "Copy as" menu while the window is open; RGB565 until then.
model::ColourForm LastCopiedForm();

// Back to RGB565, for a window opening afresh.
void ResetLastCopiedForm();

// The form's text for the colour the swatch shows; the C constant is named after the first
// preset of exactly that colour.
std::string CurrentFormText(model::ColourForm form);

// The "Copy as" submenu for the current colour: one entry per form, in the menu's order, named
// after the form, with what it copies beside it, and the shortcut after that for the form chosen
// last.
toolkit::MenuEntry CopyAsMenu();

// The form an entry of CopyAsMenu copies; nothing for any other id.
std::optional<model::ColourForm> CopyAsFormOf(std::int32_t id);

// Puts the form's text on the clipboard, with the swatch's colour beside it when `with_colour`,
// and remembers the form as the one chosen last.
void CopyAs(model::ColourForm form, bool with_colour);

// Ctrl+Shift+C: the form chosen last, as plain text.
void OnCopyShortcut();

}  // namespace kivo::ui
