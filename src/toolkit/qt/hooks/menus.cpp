#include "toolkit/menus.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <limits>

#include "toolkit/qt/core/crossings.h"
#include "toolkit/qt/core/platform.h"
#include "toolkit/qt/core/registry.h"
#include "toolkit/qt/hooks/menu_entries.h"
#include "toolkit/qt/hooks/popup_places.h"

namespace kivo::toolkit {
namespace {

// A menu's details are kept from making it wider than this many of its font's average
// characters, and than the part of the screen its popups may take: a detail too long for that,
// such as a C constant named after a colour called "Tavrel_ChickenColor_HTML_CSS_Khaki", loses
// its middle.
constexpr int kMenuCharacters = 64;
// A detail or a text keeps at least this many, a detail's keys besides: one as short as a code
// is never cut, nor a text with a mnemonic.
constexpr int kDetailCharacters = 16;

// The program's actions hold what Narrow cuts from: the entry's text, marked and plain, and
// whether it has a mnemonic; its whole detail, its keys as shown after it, and its own tip.
constexpr char kProgramEntry[] = "kivo_program_entry";
constexpr char kWholeDetail[] = "kivo_whole_detail";
constexpr char kKeys[] = "kivo_keys";
constexpr char kTip[] = "kivo_tip";
constexpr char kTitle[] = "kivo_title";
constexpr char kPlainTitle[] = "kivo_plain_title";
constexpr char kHasMnemonic[] = "kivo_has_mnemonic";

// A room as wide as any text.
constexpr int kWhole = std::numeric_limits<int>::max() / 2;

// A menu reads "&" as the mark of a mnemonic: "&H64BD" must show as it stands.
QString Literal(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The entry's text, its mnemonic marked before the first of that letter.
QString Title(const MenuEntry& entry) {
    const QString text = detail::FromText(entry.text);
    const qsizetype at = entry.mnemonic == '\0'
                             ? -1
                             : text.indexOf(QLatin1Char(entry.mnemonic), 0, Qt::CaseSensitive);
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

// `text` as it stands where it is no wider than `room` pixels, else its start and its end around
// "…". Qt measures in fixed point, so a room as wide as kWhole is never handed to it.
QString Cut(const QFontMetrics& metrics, const QString& text, int room) {
    if (metrics.horizontalAdvance(text) <= room) {
        return text;
    }
    return metrics.elidedText(text, Qt::ElideMiddle, room);
}

// How wide, in pixels, an entry's text and its detail may be shown; kWhole for as they are.
struct Rooms {
    int title = kWhole;
    int detail = kWhole;
};

// The action's label: its text, cut in its middle to `rooms.title` unless it has a mnemonic, and
// its detail at its right, where a menu shows a shortcut (what follows a tab), cut in its middle
// to `rooms.detail` less its keys, which follow it, but to no fewer than kDetailCharacters. What
// is cut shows whole in the tooltip, with the entry's own tip.
void Label(QMenu* menu, QAction* action, Rooms rooms) {
    const QFontMetrics metrics = menu->fontMetrics();
    const QString whole_title = action->property(kPlainTitle).toString();
    QString title = action->property(kTitle).toString();
    QStringList tip;
    if (!action->property(kHasMnemonic).toBool()) {
        if (const QString cut = Cut(metrics, whole_title, rooms.title); cut != whole_title) {
            title = Literal(cut);
            tip << whole_title;
        }
    }
    const QString keys = action->property(kKeys).toString();
    const QString whole_detail = action->property(kWholeDetail).toString();
    const QString after_detail =
        whole_detail.isEmpty() || keys.isEmpty() ? keys : QStringLiteral(" · ") + keys;
    const int shortest = metrics.averageCharWidth() * kDetailCharacters;
    const int room =
        rooms.detail == kWhole
            ? kWhole
            : std::max(rooms.detail - metrics.horizontalAdvance(after_detail), shortest);
    const QString detail = Cut(metrics, whole_detail, room);
    if (detail != whole_detail) {
        tip << whole_detail;
    }
    if (!detail.isEmpty() || !keys.isEmpty()) {
        title += QLatin1Char('\t') + Literal(detail + after_detail);
    }
    action->setText(title);
    const QString own_tip = action->property(kTip).toString();
    if (!own_tip.isEmpty()) {
        tip << own_tip;
    }
    action->setToolTip(tip.join(QLatin1Char('\n')));
    if (!tip.isEmpty()) {
        menu->setToolTipsVisible(true);
    }
}

void Show(QMenu* menu, QAction* action, const MenuEntry& entry) {
    action->setProperty(kTitle, Title(entry));
    action->setProperty(kPlainTitle, detail::FromText(entry.text));
    action->setProperty(kHasMnemonic, entry.mnemonic != '\0');
    action->setProperty(kWholeDetail, detail::FromText(entry.detail));
    action->setProperty(kKeys, detail::FromText(entry.keys));
    action->setProperty(kTip, detail::FromText(entry.tip));
    action->setEnabled(entry.enabled);
    Label(menu, action, {});
    action->setIcon(entry.chip ? Chip(menu, *entry.chip) : QIcon());
}

// The width of the part of the screen the menu's popups may take; kWhole where no window is open.
int AreaWidth() {
    const QWidget* window = detail::CurrentWindow();
    return window == nullptr ? kWhole : detail::PopupArea(window).width();
}

void LabelAll(QMenu* menu, Rooms rooms) {
    for (QAction* action : menu->actions()) {
        if (action->property(kProgramEntry).toBool()) {
            Label(menu, action, rooms);
        }
    }
}

// The widest room from `shortest` to `widest` with which `labelled` keeps the menu no wider than
// `limit`, and `shortest` where none does; the menu is left labelled with it. A menu is as wide
// as its widest entry and its widest detail side by side, so the room is first cut by what the
// menu is too wide; where a style makes it otherwise, the room is then found by trying.
template <class Labelled>
int WidestRoom(QMenu* menu, int shortest, int widest, int limit, Labelled labelled) {
    const auto fits = [&](int room) {
        labelled(room);
        return menu->sizeHint().width() <= limit;
    };
    const int first = widest - (menu->sizeHint().width() - limit);
    if (first > shortest && fits(first)) {
        return first;
    }
    int low = shortest;
    int high = std::min(widest, std::max(first, shortest));
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    labelled(low);
    return low;
}

// Keeps the menu narrow where it can: no wider than kMenuCharacters by cutting the middles out of
// its entries' details, all to one width, and where the menu is still wider than the area its
// popups may take, out of their texts too. A text such as a panel's fault is what the entry is
// about, so only the screen's edge cuts it.
void Narrow(QMenu* menu) {
    const int area = AreaWidth();
    const int narrow = std::min(menu->fontMetrics().averageCharWidth() * kMenuCharacters, area);
    if (menu->sizeHint().width() <= narrow) {
        return;
    }
    const QFontMetrics metrics = menu->fontMetrics();
    const int shortest = metrics.averageCharWidth() * kDetailCharacters;
    int widest_detail = 0;
    int widest_title = 0;
    for (const QAction* action : menu->actions()) {
        if (action->property(kProgramEntry).toBool()) {
            const QString keys = action->property(kKeys).toString();
            widest_detail = std::max(
                widest_detail, metrics.horizontalAdvance(action->property(kWholeDetail).toString() +
                                                         QStringLiteral(" · ") + keys));
            widest_title = std::max(
                widest_title, metrics.horizontalAdvance(action->property(kPlainTitle).toString()));
        }
    }
    Rooms rooms;
    if (widest_detail > shortest) {
        rooms.detail = WidestRoom(menu, shortest, widest_detail, narrow, [&](int room) {
            LabelAll(menu, {kWhole, room});
        });
    }
    if (menu->sizeHint().width() > area && widest_title > shortest) {
        WidestRoom(menu, shortest, widest_title, area, [&](int room) {
            LabelAll(menu, {room, rooms.detail});
        });
    }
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
