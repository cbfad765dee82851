// The program's context-menu entries on a canvas, as a person meets them with a right click,
// and the window-wide shortcuts and close request. A field's menu is the editor's to test.

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <string>
#include <vector>

#include "support/popups.h"
#include "support/toolkit_fixture.h"
#include "toolkit/menus.h"
#include "toolkit/shortcuts.h"

using namespace kivo::toolkit;
using namespace kivo::toolkit::testing;
using kivo::testing::Shown;
using kivo::testing::WithMenu;

namespace {

constexpr ControlNumber kCanvas = 17;
constexpr ControlNumber kField = 18;

std::vector<MenuEntry> CanvasEntries(ControlNumber) {
    return {
        {.text = "Copy as",
         .entries = {{.text = "RGB565", .detail = "&H64BD", .keys = "Ctrl+Shift+C", .id = 1},
                     {.text = "HTML / CSS", .detail = "#6495ED", .id = 2}},
         .mnemonic = 'a'},
        {},
        {.text = "Pick from screen",
         .keys = "Ctrl+P",
         .id = 3,
         .enabled = false,
         .tip = "No portal & no grab.",
         .mnemonic = 's'},
    };
}

// A detail far wider than a menu may be.
const std::string kLongDetail = "#define COLOUR_" + std::string(120, 'X') + " 0x64BD /* RGB */";

std::vector<MenuEntry> LongEntries(ControlNumber) {
    return {{.text = "C constant", .detail = kLongDetail, .id = 1},
            {.text = "With its own tip", .detail = kLongDetail, .id = 2, .tip = "Its own."},
            {.text = "Short", .detail = "0x64BD", .id = 3}};
}

// Texts far wider than the test window, which is all the area popups may take once they are kept
// inside it.
const std::string kLongText = "A panel's fault " + std::string(100, 'x') + " and its end";

std::vector<MenuEntry> LongTexts(ControlNumber) {
    return {{.text = kLongText, .detail = "send 0xFFFF", .id = 1, .tip = "The fix."},
            {.text = "M" + kLongText, .id = 2, .mnemonic = 'M'}};
}

std::vector<MenuEntry> NoEntries(ControlNumber) {
    return {};
}

int g_asked_on_show = 0;

std::vector<MenuEntry> EntriesOnShow(ControlNumber) {
    ++g_asked_on_show;
    return {{.text = "Aqua", .id = 7, .chip = MakeColour(0, 255, 255)},
            {.text = "White", .id = 8, .chip = MakeColour(255, 255, 255)}};
}

std::vector<MenuEntry> MadeOnShow(ControlNumber) {
    return {{.text = "Copy as", .entries = {{.text = "0x64BD", .id = 1}}},
            {.text = "If the panel shows…", .entries_on_show = EntriesOnShow, .mnemonic = 'I'}};
}

// The one entry of the menu, with `text` and `mnemonic`.
MenuEntry g_labelled;

std::vector<MenuEntry> Labelled(ControlNumber) {
    return {g_labelled};
}

// The colour of the chip's pixel at (x, y) of its picture at the menu's icon size; black when
// the entry has no icon.
QColor ChipPixel(const QAction* action, int x, int y) {
    return action->icon().pixmap(16).toImage().pixelColor(x, y);
}

std::vector<std::pair<ControlNumber, std::int32_t>>& Choices() {
    static std::vector<std::pair<ControlNumber, std::int32_t>> choices;
    return choices;
}

void Choose(ControlNumber number, std::int32_t id) {
    Choices().emplace_back(number, id);
}

int g_shortcut_runs = 0;

void CountShortcut() {
    ++g_shortcut_runs;
}

// Right-clicks the canvas and hands the menu that opens to `act`; false when no menu opened.
template <class Act>
bool WithCanvasMenu(Act act) {
    return WithMenu(
        [] {
            QTest::mouseClick(TestWindowHandle(), Qt::RightButton, {},
                              InWindow(WidgetOf(kCanvas), QPoint(5, 5)));
        },
        act);
}

}  // namespace

class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(OpenTestWindow());
        QVERIFY(MakeCanvas(kCanvas, 10, 10, 60, 40, canvas_options::kSunkenBorder) != 0);
        QVERIFY(MakeTextField(kField, 10, 80, 100, 30, "text", 0) != 0);
        Choices().clear();
        g_shortcut_runs = 0;
        g_asked_on_show = 0;
    }
    void cleanup() { ToolkitStop(); }

    void rightClick_showsTheProgramsEntriesAsTheyStand() {
        SetContextMenu(kCanvas, CanvasEntries, Choose);
        QStringList shown;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) { shown = Shown(menu); }));
        QCOMPARE(shown, (QStringList{"Copy as", "  RGB565 | &H64BD · Ctrl+Shift+C",
                                     "  HTML / CSS | #6495ED", "---",
                                     "Pick from screen | Ctrl+P (disabled)"}));
    }

    // Narrow: the middle of a long detail is left out, and the whole of it is the tooltip, before
    // the entry's own tip; a short one shows whole.
    void aLongDetail_losesItsMiddleAndShowsWholeAsTheTooltip() {
        SetContextMenu(kCanvas, LongEntries, Choose);
        QStringList details;
        QStringList tips;
        int width = 0;
        int widest = 0;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) {
            width = menu->width();
            widest = menu->fontMetrics().averageCharWidth() * 64;
            for (const QAction* action : menu->actions()) {
                details << action->text().section(QLatin1Char('\t'), 1);
                tips << action->toolTip();
            }
        }));
        QVERIFY2(width <= widest, qPrintable(QStringLiteral("%1 > %2").arg(width).arg(widest)));
        const QString whole = QString::fromStdString(kLongDetail);
        for (const int row : {0, 1}) {
            const QStringList ends = details[row].split(QStringLiteral("…"));
            QCOMPARE(ends.size(), 2);
            QVERIFY(whole.startsWith(ends[0]) && whole.endsWith(ends[1]));
        }
        QCOMPARE(tips[0], whole);
        QCOMPARE(tips[1], whole + QStringLiteral("\nIts own."));
        QCOMPARE(details[2], QStringLiteral("0x64BD"));
    }

    // An entry's text is cut only where the menu would be wider than the area its popups may
    // take: in its middle, shown whole in the tooltip before the entry's own tip, and never where
    // it holds a mnemonic, whose letter must stay. What follows it keeps its place.
    void aTextWiderThanThePopupArea_losesItsMiddleUnlessItHasAMnemonic() {
        KeepPopupsInsideTheWindow();
        SetContextMenu(kCanvas, LongTexts, Choose);
        QStringList texts;
        QStringList tips;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) {
            for (const QAction* action : menu->actions()) {
                texts << action->text();
                tips << action->toolTip();
            }
        }));
        const QString whole = QString::fromStdString(kLongText);
        const QStringList ends =
            texts[0].section(QLatin1Char('\t'), 0, 0).split(QStringLiteral("…"));
        QCOMPARE(ends.size(), 2);
        QVERIFY2(whole.startsWith(ends[0]) && whole.endsWith(ends[1]) && !ends[0].isEmpty() &&
                     !ends[1].isEmpty(),
                 qPrintable(texts[0]));
        QCOMPARE(texts[0].section(QLatin1Char('\t'), 1), QStringLiteral("send 0xFFFF"));
        QCOMPARE(tips[0], whole + QStringLiteral("\nThe fix."));
        QCOMPARE(texts[1], QStringLiteral("&M") + whole);
    }

    void entryTip_isItsTooltipAsItStands() {
        SetContextMenu(kCanvas, CanvasEntries, Choose);
        QString tip;
        bool shown = false;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) {
            tip = menu->actions().at(2)->toolTip();
            shown = menu->toolTipsVisible();
        }));
        QCOMPARE(tip, QStringLiteral("No portal & no grab."));
        QVERIFY(shown);
    }

    void choosingAnEntry_runsTheChoiceWithItsId() {
        SetContextMenu(kCanvas, CanvasEntries, Choose);
        QVERIFY(WithCanvasMenu([](QMenu* menu) {
            QMenu* copy_as = menu->actions().at(0)->menu();
            copy_as->actions().at(1)->trigger();
        }));
        QCOMPARE(Choices(), (std::vector<std::pair<ControlNumber, std::int32_t>>{{kCanvas, 2}}));
    }

    // As the desktop's late answer changes an entry while its menu stays open; another id, in
    // the menu or a submenu, stays as it was.
    void updateOpenMenuEntry_changesTheEntryOfItsIdInTheOpenMenu() {
        SetContextMenu(kCanvas, CanvasEntries, Choose);
        QStringList shown;
        QString tip;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) {
            UpdateOpenMenuEntry({.text = "Pick from screen (checking…)",
                                 .keys = "Ctrl+P",
                                 .id = 3,
                                 .tip = "Asking & waiting."});
            UpdateOpenMenuEntry({.text = "Not in this menu", .id = 9});
            shown = Shown(menu);
            tip = menu->actions().at(2)->toolTip();
            menu->actions().at(2)->trigger();
        }));
        QCOMPARE(shown, (QStringList{"Copy as", "  RGB565 | &H64BD · Ctrl+Shift+C",
                                     "  HTML / CSS | #6495ED", "---",
                                     "Pick from screen (checking…) | Ctrl+P"}));
        QCOMPARE(tip, QStringLiteral("Asking & waiting."));
        QCOMPARE(Choices(), (std::vector<std::pair<ControlNumber, std::int32_t>>{{kCanvas, 3}}));
        // The next menu is built afresh from the program's entries.
        QVERIFY(WithCanvasMenu([&](QMenu* menu) { shown = Shown(menu); }));
        QCOMPARE(shown.last(), QStringLiteral("Pick from screen | Ctrl+P (disabled)"));
    }

    // What the menu is given to show: "&" marks the mnemonic, "&&" stands for an "&" of the text.
    void mnemonic_marksTheLettersFirstPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<char>("mnemonic");
        QTest::addColumn<QString>("label");
        QTest::newRow("first letter") << "If the panel shows…" << 'I' << "&If the panel shows…";
        QTest::newRow("first place of two") << "Copy as" << 'o' << "C&opy as";
        QTest::newRow("with ampersands around") << "R&D & co" << 'D' << "R&&&D && co";
        QTest::newRow("letter not in the text") << "Copy as" << 'x' << "Copy as";
        QTest::newRow("none") << "&H64BD" << '\0' << "&&H64BD";
    }
    void mnemonic_marksTheLettersFirstPlace() {
        QFETCH(QString, text);
        QFETCH(char, mnemonic);
        QFETCH(QString, label);
        g_labelled = {.text = text.toStdString(), .id = 4, .mnemonic = mnemonic};
        SetContextMenu(kCanvas, Labelled, Choose);
        QString shown;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) { shown = menu->actions().at(0)->text(); }));
        QCOMPARE(shown, label);
    }

    // The letter chooses its entry and opens its submenu from the keyboard, its first entry
    // selected.
    void mnemonic_choosesTheEntryFromTheKeyboard() {
        SetContextMenu(kCanvas, MadeOnShow, Choose);
        QStringList shown;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) {
            QTest::keyClick(menu, Qt::Key_I);
            QMenu* submenu = menu->actions().at(1)->menu();
            if (submenu->isVisible()) {
                shown = Shown(submenu);
                QTest::keyClick(submenu, Qt::Key_Down);
                QTest::keyClick(submenu, Qt::Key_Return);
            }
        }));
        QCOMPARE(shown, (QStringList{"Aqua", "White"}));
        QCOMPARE(Choices(), (std::vector<std::pair<ControlNumber, std::int32_t>>{{kCanvas, 8}}));
    }

    // Nothing of the submenu is made with the menu that holds it; it is made once however often
    // it shows while that menu is open.
    void entriesOnShow_areAskedForAsTheSubmenuFirstShows() {
        SetContextMenu(kCanvas, MadeOnShow, Choose);
        int asked_with_menu = -1;
        bool empty_with_menu = false;
        QStringList shown;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) {
            QAction* entry = menu->actions().at(1);
            asked_with_menu = g_asked_on_show;
            empty_with_menu = entry->menu()->isEmpty();
            for (int opening = 0; opening < 2; ++opening) {
                menu->setActiveAction(entry);
                QTest::keyClick(menu, Qt::Key_Right);
                shown = Shown(entry->menu());
                QTest::keyClick(entry->menu(), Qt::Key_Left);
            }
        }));
        QCOMPARE(asked_with_menu, 0);
        QVERIFY(empty_with_menu);
        QCOMPARE(shown, (QStringList{"Aqua", "White"}));
        QCOMPARE(g_asked_on_show, 1);
        QVERIFY(WithCanvasMenu([](QMenu*) {}));
        QCOMPARE(g_asked_on_show, 1);
    }

    // The chip is its colour to the edge of a line that shows it apart from the menu, even where
    // the colour is the menu's own; an entry without one has no icon, also after an update.
    void chip_isASquareOfItsColourWhereTheIconStands() {
        SetContextMenu(kCanvas, MadeOnShow, Choose);
        QList<QColor> middles;
        QColor white_corner;
        bool icon_after_update = true;
        QVERIFY(WithCanvasMenu([&](QMenu* menu) {
            QMenu* submenu = menu->actions().at(1)->menu();
            menu->setActiveAction(menu->actions().at(1));
            QTest::keyClick(menu, Qt::Key_Right);
            for (const QAction* action : submenu->actions()) {
                middles << ChipPixel(action, 8, 8) << ChipPixel(action, 1, 14);
            }
            white_corner = ChipPixel(submenu->actions().at(1), 0, 0);
            UpdateOpenMenuEntry({.text = "Aqua", .id = 7});
            icon_after_update = !submenu->actions().at(0)->icon().isNull();
        }));
        QCOMPARE(middles, (QList<QColor>{QColor(0, 255, 255), QColor(0, 255, 255),
                                         QColor(255, 255, 255), QColor(255, 255, 255)}));
        QVERIFY(white_corner.lightness() < 255);
        QVERIFY(!icon_after_update);
    }

    void noEntries_opensNoMenu() {
        QVERIFY(!WithCanvasMenu([](QMenu*) {}));
        SetContextMenu(kCanvas, NoEntries, Choose);
        QVERIFY(!WithCanvasMenu([](QMenu*) {}));
        SetContextMenu(kCanvas, CanvasEntries, Choose);
        SetContextMenu(kCanvas, nullptr, nullptr);
        QVERIFY(!WithCanvasMenu([](QMenu*) {}));
    }

    void shortcut_runsFromAnyControlButNotForOtherKeys() {
        QVERIFY(BindShortcut(kWindow, "Ctrl+Shift+K", CountShortcut) != 0);
        PressKey(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(g_shortcut_runs, 1);
        ClickOn(kField);
        PressKey(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(g_shortcut_runs, 2);
        PressKey(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(g_shortcut_runs, 2);
        QCOMPARE(GetControlText(kField), std::string("text"));
    }

    void shortcut_needsAWindowAndKeys() {
        QCOMPARE(BindShortcut(kField, "Ctrl+K", CountShortcut), 0);
        QCOMPARE(BindShortcut(99, "Ctrl+K", CountShortcut), 0);
        QCOMPARE(BindShortcut(kWindow, "", CountShortcut), 0);
    }

    void requestClose_queuesTheCloseEventAndLeavesTheWindowOpen() {
        TakeQueuedEvents();
        RequestClose(kWindow);
        QCOMPARE(Describe(QueuedEvents()),
                 Describe(Event{EventKind::Window, kWindow, kCloseEvent}));
        QVERIFY(WidgetOf(kWindow)->isVisible());
    }
};

QTEST_MAIN(MenuTest)
#include "tst_menus.moc"
