#include "ui/context_menus.h"

#include <array>
#include <optional>

#include "model/forms.h"
#include "ui/copy_as.h"

namespace kivo::ui {
namespace {

constexpr std::array<ControlNumber, 4> kMenuControls{Swatch, Hex565Field, Hex888Field, RgbField};

}  // namespace

void InstallContextMenus() {
    for (const ControlNumber number : kMenuControls) {
        toolkit::SetContextMenu(number, ContextMenuEntries, OnContextMenuChoice);
    }
}

std::vector<toolkit::MenuEntry> ContextMenuEntries(ControlNumber number) {
    for (const ControlNumber with_menu : kMenuControls) {
        if (number == with_menu) {
            return {CopyAsMenu()};
        }
    }
    return {};
}

// The swatch is the colour itself: what it copies carries the colour as well as the text.
void OnContextMenuChoice(ControlNumber number, std::int32_t id) {
    if (const std::optional<model::ColourForm> form = CopyAsFormOf(id)) {
        CopyAs(*form, number == Swatch);
    }
}

}  // namespace kivo::ui
