// The program's context-menu entries, kept per control and turned into actions when a menu
// opens.

#include "toolkit/qt/menus.h"

#include <QAction>
#include <QMenu>
#include <map>

#include "toolkit/menus.h"
#include "toolkit/qt/registry.h"
#include "toolkit/qt/text.h"

namespace kivo::toolkit {
namespace {

struct ProgramMenu {
    MenuEntries entries = nullptr;
    MenuChoice choose = nullptr;
};

std::map<ControlNumber, ProgramMenu>& Menus() {
    static std::map<ControlNumber, ProgramMenu> menus;
    return menus;
}

// A menu reads "&" as the mark of a mnemonic: "&H64BD" must show as it stands.
QString Literal(const std::string& text) {
    return detail::FromText(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries, ControlNumber number,
                MenuChoice choose) {
    for (const MenuEntry& entry : entries) {
        if (!entry.entries.empty()) {
            QMenu* submenu = menu->addMenu(Literal(entry.text));
            submenu->setEnabled(entry.enabled);
            AddEntries(submenu, entry.entries, number, choose);
            continue;
        }
        if (entry.text.empty()) {
            menu->addSeparator();
            continue;
        }
        QString label = Literal(entry.text);
        if (!entry.detail.empty()) {
            // What follows a tab stands where a menu shows an entry's shortcut.
            label += QLatin1Char('\t') + Literal(entry.detail);
        }
        QAction* action = menu->addAction(label);
        action->setEnabled(entry.enabled);
        if (!entry.tip.empty()) {
            action->setToolTip(detail::FromText(entry.tip));
            menu->setToolTipsVisible(true);
        }
        const std::int32_t id = entry.id;
        QObject::connect(action, &QAction::triggered, menu,
                         [number, id, choose] { choose(number, id); });
    }
}

}  // namespace

namespace detail {

void AddProgramEntries(ControlNumber number, QMenu* menu) {
    const auto found = Menus().find(number);
    if (found == Menus().end() || found->second.entries == nullptr) {
        return;
    }
    const std::vector<MenuEntry> entries = found->second.entries(number);
    if (entries.empty()) {
        return;
    }
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    AddEntries(menu, entries, number, found->second.choose);
}

bool HasProgramEntries(ControlNumber number) {
    const auto found = Menus().find(number);
    return found != Menus().end() && found->second.entries != nullptr;
}

void ForgetMenus() {
    Menus().clear();
}

}  // namespace detail

void SetContextMenu(ControlNumber number, MenuEntries entries, MenuChoice choose) {
    if (detail::Find(number) == nullptr) {
        return;
    }
    if (entries == nullptr || choose == nullptr) {
        Menus().erase(number);
        return;
    }
    Menus()[number] = ProgramMenu{entries, choose};
}

}  // namespace kivo::toolkit
