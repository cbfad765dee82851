#pragma once

// Entries the program adds to a control's context menu. The menu is built each time it opens,
// from what the program gives at that moment; nothing of it exists before.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace kivo::toolkit {

struct MenuEntry;

// The entries for `number`'s menu, or for one of its submenus, asked each time it opens.
using MenuEntries = std::vector<MenuEntry> (*)(ControlNumber number);

struct MenuEntry {
    // What the entry says; an entry with no text and no entries is a separator.
    std::string text{};
    // Shown at the entry's right, such as what the entry copies: "0xCB26". A detail too wide to
    // keep the menu narrow shows its start and its end around "…", and whole as the entry's
    // tooltip.
    std::string detail{};
    // Shown after the detail, as a menu shows an entry's shortcut: "Ctrl+P".
    std::string keys{};
    // Handed to the MenuChoice when the user chooses the entry.
    std::int32_t id = 0;
    bool enabled = true;
    // Non-empty: the entry is a submenu titled `text` holding these.
    std::vector<MenuEntry> entries{};
    // Non-empty: the entry's tooltip, such as why it is disabled.
    std::string tip{};
    // Non-null, with no `entries`: the entry is a submenu titled `text` whose entries are asked
    // of this as it first shows, for entries that cost more to make than the menu that holds
    // them.
    MenuEntries entries_on_show = nullptr;
    // Non-empty: a small square of this colour (as MakeColour packs it) where a menu shows an
    // entry's icon.
    std::optional<std::int32_t> chip{};
    // Non-zero: the letter of `text`, at its first place there, that a menu underlines and that
    // chooses the entry from the keyboard while the menu is open.
    char mnemonic = '\0';
};

// Runs when the user chooses an entry of `number`'s menu; `id` is the entry's.
using MenuChoice = void (*)(ControlNumber number, std::int32_t id);

// Gives the control a context menu of the program's entries: editable fields and canvases open
// it with a right click, fields also from the keyboard (Menu key, Shift+F10). They follow the
// control's own entries (a field's Undo, Copy, Paste and the rest) after a separator. Replaces
// what the control had; nullptr for `entries` takes the program's entries away.
void SetContextMenu(ControlNumber number, MenuEntries entries, MenuChoice choose);

// Shows `entry` in place of the program's entry with its id in every menu that is open now, for
// an entry whose state changes while the menu stays open: its text, detail, keys, tip, chip and
// whether it is enabled. Nothing happens where no open menu holds such an entry.
void UpdateOpenMenuEntry(const MenuEntry& entry);

}  // namespace kivo::toolkit
