#include "toolkit/menus.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "toolkit/qt/core/crossings.h"
#include "toolkit/qt/core/platform.h"
#include "toolkit/qt/core/registry.h"
#include "toolkit/qt/hooks/menu_entries.h"
#include "toolkit/qt/hooks/popup_places.h"

namespace kivo::toolkit {
namespace {

// A menu is kept no wider than this many of its font's average characters, and than the part of
// the screen its popups may take: a detail too long for that, such as a C constant named after a
// colour called "Tavrel_ChickenColor_HTML_CSS_Khaki", loses its middle.
constexpr int kMenuCharacters = 64;
// A detail keeps at least this many.
constexpr int kDetailCharacters = 6;

// The program's actions hold what Narrow cuts from: the entry's whole detail, its keys as shown
// after it, and its own tip.
constexpr char kProgramEntry[] = "kivo_program_entry";
constexpr char kWholeDetail[] = "kivo_whole_detail";
constexpr char kKeys[] = "kivo_keys";
constexpr char kTip[] = "kivo_tip";
constexpr char kTitle[] = "kivo_title";

// A menu reads "&" as the mark of a mnemonic: "&H64BD" must show as it stands.
QString Literal(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The entry's text, its mnemonic marked before the first of that letter.
QString Title(const MenuEntry& entry) {
    const QString text = detail::FromText(entry.text);
    const qsizetype at = entry.mnemonic == 0
                             ? -1
                             : text.indexOf(QLatin1Char(entry.mnemonic), 0, Qt::CaseInsensitive);
    if (at < 0) {
        return Literal(text);
    }
    return Literal(text.left(at)) + QLatin1Char('&') + Literal(text.mid(at));
}

// The colour filled in, inside a line of the menu's text colour half seen, so that a chip of the
// menu's own background still shows where it ends.
QIcon Chip(const QMenu* menu, std::int32_t colour) {
    const int side = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    const qreal ratio = menu->devicePixelRatio();
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(detail::UnpackColour(colour));
    QPainter painter(&pixmap);
    QColor line = menu->palette().color(QPalette::Text);
    line.setAlphaF(0.5);
    painter.setPen(QPen(line, 0));
    painter.drawRect(QRectF(0.5, 0.5, side - 1.0, side - 1.0));
    return QIcon(pixmap);
}

// The action's label with `detail` at its right, where a menu shows a shortcut (what follows a
// tab), then its keys; the whole detail as its tooltip when `detail` is cut and it has no tip.
void Label(QMenu* menu, QAction* action, const QString& detail) {
    const QString keys = action->property(kKeys).toString();
    QString label = action->property(kTitle).toString();
    if (!detail.isEmpty() || !keys.isEmpty()) {
        const QString between =
            detail.isEmpty() || keys.isEmpty() ? QString() : QStringLiteral(" · ");
        label += QLatin1Char('\t') + Literal(detail + between + keys);
    }
    action->setText(label);
    QString tip = action->property(kTip).toString();
    const QString whole = action->property(kWholeDetail).toString();
    if (tip.isEmpty() && detail != whole) {
        tip = whole;
    }
    action->setToolTip(tip);
    if (!tip.isEmpty()) {
        menu->setToolTipsVisible(true);
    }
}

void Show(QMenu* menu, QAction* action, const MenuEntry& entry) {
    action->setProperty(kTitle, Title(entry));
    action->setProperty(kWholeDetail, detail::FromText(entry.detail));
    action->setProperty(kKeys, detail::FromText(entry.keys));
    action->setProperty(kTip, detail::FromText(entry.tip));
    action->setEnabled(entry.enabled);
    Label(menu, action, detail::FromText(entry.detail));
    action->setIcon(entry.chip ? Chip(menu, *entry.chip) : QIcon());
}

int WidthLimit(const QMenu* menu) {
    const int narrow = menu->fontMetrics().averageCharWidth() * kMenuCharacters;
    const QWidget* window = detail::CurrentWindow();
    return window == nullptr ? narrow : std::min(narrow, detail::PopupArea(window).width());
}

// Shows every detail of the menu cut to `room` pixels, its keys after it.
void CutDetails(QMenu* menu, int room) {
    const QFontMetrics metrics = menu->fontMetrics();
    for (QAction* action : menu->actions()) {
        const QString whole = action->property(kWholeDetail).toString();
        if (whole.isEmpty()) {
            continue;
        }
        const QString keys = action->property(kKeys).toString();
        const int keys_width =
            keys.isEmpty() ? 0 : metrics.horizontalAdvance(QStringLiteral(" · ") + keys);
        Label(menu, action,
              metrics.elidedText(whole, Qt::ElideMiddle, std::max(room - keys_width, 0)));
    }
}

// Cuts the middle out of the entries' details, all to one width, the widest that keeps the menu
// no wider than WidthLimit; where none does, to the shortest they are cut to. A menu is as wide
// as its widest entry and its widest detail side by side, so the width is first cut by what the
// menu is too wide; where a style makes it otherwise, the width is then found by trying.
void Narrow(QMenu* menu) {
    const int limit = WidthLimit(menu);
    const int excess = menu->sizeHint().width() - limit;
    if (excess <= 0) {
        return;
    }
    const QFontMetrics metrics = menu->fontMetrics();
    int fits = metrics.averageCharWidth() * kDetailCharacters;
    int too_wide = 0;
    for (const QAction* action : menu->actions()) {
        if (!action->property(kWholeDetail).toString().isEmpty()) {
            const QString shown = action->text().section(QLatin1Char('\t'), 1);
            too_wide = std::max(too_wide, metrics.horizontalAdvance(QString(shown).replace(
                                              QStringLiteral("&&"), QStringLiteral("&"))));
        }
    }
    if (too_wide - excess > fits) {
        CutDetails(menu, too_wide - excess);
        if (menu->sizeHint().width() <= limit) {
            return;
        }
        too_wide -= excess;
    }
    while (too_wide - fits > 1) {
        const int middle = (fits + too_wide) / 2;
        CutDetails(menu, middle);
        if (menu->sizeHint().width() <= limit) {
            fits = middle;
        } else {
            too_wide = middle;
        }
    }
    CutDetails(menu, fits);
}

void UpdateIn(QMenu* menu, const MenuEntry& entry) {
    for (QAction* action : menu->actions()) {
        if (QMenu* submenu = action->menu()) {
            UpdateIn(submenu, entry);
        } else if (action->property(kProgramEntry).toBool() && action->data().toInt() == entry.id) {
            Show(menu, action, entry);
            Narrow(menu);
        }
    }
}

void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries, ControlNumber number,
                MenuChoice choose);

// A submenu whose entries are made as it first shows: Qt lays a menu out once it has told
// that it is about to show.
void FillOnShow(QMenu* submenu, MenuEntries entries_on_show, ControlNumber number,
                MenuChoice choose) {
    QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                     [submenu, entries_on_show, number, choose] {
                         if (submenu->isEmpty()) {
                             AddEntries(submenu, entries_on_show(number), number, choose);
                             Narrow(submenu);
                         }
                     });
}

void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries, ControlNumber number,
                MenuChoice choose) {
    for (const MenuEntry& entry : entries) {
        if (!entry.entries.empty() || entry.entries_on_show != nullptr) {
            QMenu* submenu = menu->addMenu(Title(entry));
            submenu->setStyle(detail::ControlStyle());
            submenu->setEnabled(entry.enabled);
            AddEntries(submenu, entry.entries, number, choose);
            if (entry.entries.empty()) {
                FillOnShow(submenu, entry.entries_on_show, number, choose);
            } else {
                Narrow(submenu);
            }
            continue;
        }
        if (entry.text.empty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString());
        action->setProperty(kProgramEntry, true);
        action->setData(entry.id);
        Show(menu, action, entry);
        const std::int32_t id = entry.id;
        QObject::connect(action, &QAction::triggered, menu,
                         [number, id, choose] { choose(number, id); });
    }
}

}  // namespace

namespace detail {

void AddProgramEntries(ControlNumber number, QMenu* menu) {
    const ControlEntry* entry = EntryOf(number);
    if (entry == nullptr || entry->menu_entries == nullptr) {
        return;
    }
    const MenuChoice choose = entry->menu_choice;
    const std::vector<MenuEntry> entries = entry->menu_entries(number);
    if (entries.empty()) {
        return;
    }
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    menu->setStyle(ControlStyle());
    AddEntries(menu, entries, number, choose);
    Narrow(menu);
}

}  // namespace detail

void SetContextMenu(ControlNumber number, MenuEntries entries, MenuChoice choose) {
    detail::ControlEntry* entry = detail::EntryOf(number);
    if (entry == nullptr) {
        return;
    }
    const bool both = entries != nullptr && choose != nullptr;
    entry->menu_entries = both ? entries : nullptr;
    entry->menu_choice = both ? choose : nullptr;
}

void UpdateOpenMenuEntry(const MenuEntry& entry) {
    if (!detail::IsStarted()) {
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu != nullptr && menu->isVisible()) {
            UpdateIn(menu, entry);
        }
    }
}

}  // namespace kivo::toolkit
