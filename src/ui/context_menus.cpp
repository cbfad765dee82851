#include "ui/context_menus.h"

#include <array>
#include <optional>
#include <string>

#include "model/forms.h"
#include "toolkit/screen_picker.h"
#include "ui/copy_as.h"
#include "ui/eyedropper.h"
#include "ui/panel_faults_menu.h"

namespace kivo::ui {
namespace {

constexpr std::array<ControlNumber, 4> kMenuControls{Swatch, Hex565Field, Hex888Field, RgbField};

// Apart from the ids of "Copy as", which start at 100, and of the panel's faults, from 0x10000.
constexpr std::int32_t kPickFromScreenId = 1;

// Asked each time a menu opens and each time the desktop's answer changes while one is open, so
// that it says whether picking works at that moment. While the desktop is still being asked the
// entry can be chosen: the pick then waits for the answer. Choosing it during a pick through
// the desktop's portal starts the pick afresh.
toolkit::MenuEntry PickFromScreenEntry() {
    toolkit::MenuEntry entry{
        .text = "Pick from screen", .keys = "Ctrl+P", .id = kPickFromScreenId, .mnemonic = 's'};
    switch (toolkit::ScreenPickStage()) {
        case toolkit::PickStage::kReady:
            break;
        case toolkit::PickStage::kChecking:
            entry.text += " (checking…)";
            entry.tip = "The desktop is being asked whether it can pick colours from the screen.";
            break;
        case toolkit::PickStage::kPicking:
            entry.text += " (picking…)";
            entry.tip = "A pick is in progress in the desktop's picker; this starts it afresh.";
            break;
        case toolkit::PickStage::kUnavailable:
            entry.enabled = false;
            entry.tip = toolkit::ScreenPickProblem();
            break;
    }
    return entry;
}

void OnPickStageChange() {
    toolkit::UpdateOpenMenuEntry(PickFromScreenEntry());
}

}  // namespace

void InstallContextMenus() {
    for (const ControlNumber number : kMenuControls) {
        toolkit::SetContextMenu(number, ContextMenuEntries, OnContextMenuChoice);
    }
    toolkit::WatchScreenPickStage(OnPickStageChange);
}

std::vector<toolkit::MenuEntry> ContextMenuEntries(ControlNumber number) {
    for (const ControlNumber with_menu : kMenuControls) {
        if (number == with_menu) {
            // "Copy as" stays last, where the Up key reaches it from the closed menu.
            return {PickFromScreenEntry(), PanelFaultsMenu(), CopyAsMenu()};
        }
    }
    return {};
}

// The swatch is the colour itself: what it copies carries the colour as well as the text.
void OnContextMenuChoice(ControlNumber number, std::int32_t id) {
    if (id == kPickFromScreenId) {
        StartEyedropper();
    } else if (const std::optional<model::ColourForm> form = CopyAsFormOf(id)) {
        CopyAs(*form, number == Swatch);
    } else if (const std::optional<std::uint16_t> code = PanelFaultCodeOf(id)) {
        CopyPanelFaultCode(*code);
    }
}

}  // namespace kivo::ui
