// "Copy as" in the menus of the swatch and the three fields, and Ctrl+Shift+C, as a person uses
// them: what each entry shows and what lands on the clipboard.

#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "support/popups.h"
#include "support/window_driver.h"

using namespace kivo::ui;
using namespace kivo::ui::testing;
using kivo::testing::Shown;
using kivo::testing::Submenu;
using kivo::testing::WithMenu;

namespace {

// Opens the control's menu as a person does: a right click on the swatch, Shift+F10 in a field.
void OpenMenuOf(ControlNumber number) {
    if (number == Swatch) {
        QTest::mouseClick(Window()->windowHandle(), Qt::RightButton, {},
                          InWindow(Widget(Swatch), QPoint(20, 20)));
        return;
    }
    ClickOn(number);
    PressKey(Qt::Key_F10, Qt::ShiftModifier);
}

// The lines of the open "Copy as" submenu of the control.
QStringList CopyAsShown(ControlNumber number) {
    QStringList shown;
    const bool opened =
        WithMenu([number] { OpenMenuOf(number); },
                 [&](QMenu* menu) {
                     if (QMenu* copy_as = Submenu(menu, QStringLiteral("Copy as"))) {
                         shown = Shown(copy_as);
                     }
                 });
    return opened ? shown : QStringList{QStringLiteral("no menu opened")};
}

// The tooltips of the entries of the control's "Copy as" submenu, "" for an entry without one.
QStringList CopyAsTooltips(ControlNumber number) {
    QStringList tips;
    WithMenu([number] { OpenMenuOf(number); },
             [&](QMenu* menu) {
                 if (QMenu* copy_as = Submenu(menu, QStringLiteral("Copy as"))) {
                     for (const QAction* action : copy_as->actions()) {
                         tips << action->toolTip();
                     }
                 }
             });
    return tips;
}

// Chooses the entry of the "Copy as" submenu named `form`.
bool ChooseCopyAs(ControlNumber number, const QString& form) {
    bool chosen = false;
    WithMenu([number] { OpenMenuOf(number); },
             [&](QMenu* menu) {
                 QMenu* copy_as = Submenu(menu, QStringLiteral("Copy as"));
                 if (copy_as == nullptr) {
                     return;
                 }
                 const QList<QAction*> actions = copy_as->actions();
                 for (QAction* action : actions) {
                     if (action->text().section(QLatin1Char('\t'), 0, 0) == form) {
                         action->trigger();
                         chosen = true;
                         return;
                     }
                 }
             });
    return chosen;
}

// Sets the colour as a person would, through the RGB field.
void TypeColour(const QString& rgb) {
    ReplaceByTyping(RgbField, rgb);
}

const QMimeData* Clipboard() {
    return QGuiApplication::clipboard()->mimeData();
}

}  // namespace

class CopyAsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        QVERIFY(StartWindow());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void cleanup() { StopWindow(); }

    void menu_showsEveryFormOfTheSwatchColour_data() {
        QTest::addColumn<ControlNumber>("control");
        QTest::newRow("swatch") << Swatch;
        QTest::newRow("16-bit field") << Hex565Field;
        QTest::newRow("24-bit field") << Hex888Field;
        QTest::newRow("RGB field") << RgbField;
    }
    void menu_showsEveryFormOfTheSwatchColour() {
        QFETCH(ControlNumber, control);
        TypeColour(QStringLiteral("200, 100, 50"));
        QStringList shown = CopyAsShown(control);
        // Only the C constant is too long for the narrow menu: its middle is left out.
        const QString c_constant = shown.value(9);
        shown[9] = QStringLiteral("C constant | …");
        QCOMPARE(shown, (QStringList{
                            "RGB565 | 0xCB26 · Ctrl+Shift+C",
                            "RGB565, rounded | 0xC326",
                            "RGB565, bytes swapped | 0x26CB",
                            "BGR565 | 0x3339",
                            "RGB565, decimal | 52006",
                            "RGB888 | 0xC86432",
                            "HTML / CSS | #C86432",
                            "TFT_eSPI | tft.color565(200, 100, 50)",
                            "LVGL | lv_color_hex(0xC86432)",
                            "C constant | …",
                            "RGB666 | 0xC8, 0x64, 0x30",
                            "RGB332 | 0xCC",
                        }));
        const QString whole =
            QStringLiteral("#define COLOUR_C86432 0xCB26 /* RGB(200, 100, 50) */");
        const QStringList ends =
            c_constant.section(QStringLiteral(" | "), 1).split(QStringLiteral("…"));
        QCOMPARE(ends.size(), 2);
        QVERIFY2(whole.startsWith(ends[0]) && whole.endsWith(ends[1]) && !ends[0].isEmpty() &&
                     !ends[1].isEmpty(),
                 qPrintable(c_constant));
    }

    // Where an entry leaves out the middle of what it copies, its tooltip shows all of it.
    void aShortenedEntry_showsItsWholeTextAsItsTooltip() {
        TypeColour(QStringLiteral("100, 149, 237"));
        const QStringList tips = CopyAsTooltips(Swatch);
        QCOMPARE(tips.size(), 12);
        QCOMPARE(tips[9],
                 QStringLiteral("#define COLOUR_CornflowerBlue 0x64BD /* RGB(100, 149, 237) */"));
    }

    // The menu is built as it opens: a colour set since the last opening shows, a preset's
    // colour names its C constant, and a channel outside 0..255 gives the colour shown.
    void menu_followsTheColourOfTheMoment() {
        TypeColour(QStringLiteral("100, 149, 237"));
        QVERIFY(CopyAsShown(Swatch).value(9).endsWith(QStringLiteral("237) */")));
        TypeColour(QStringLiteral("300, 0, 0"));
        QCOMPARE(CopyAsShown(Swatch).value(6), QStringLiteral("HTML / CSS | #2C0100"));
    }

    void choosing_copiesTheTextAndTheSwatchAddsItsColour_data() {
        QTest::addColumn<ControlNumber>("control");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("with_colour");
        QTest::newRow("swatch, CSS") << Swatch << "HTML / CSS"
                                     << "#6495ED" << true;
        QTest::newRow("swatch, C constant")
            << Swatch << "C constant"
            << "#define COLOUR_CornflowerBlue 0x64BD /* RGB(100, 149, 237) */" << true;
        QTest::newRow("16-bit field, bytes swapped") << Hex565Field << "RGB565, bytes swapped"
                                                     << "0xBD64" << false;
        QTest::newRow("24-bit field, LVGL") << Hex888Field << "LVGL"
                                            << "lv_color_hex(0x6495ED)" << false;
        QTest::newRow("RGB field, TFT_eSPI") << RgbField << "TFT_eSPI"
                                             << "tft.color565(100, 149, 237)" << false;
    }
    void choosing_copiesTheTextAndTheSwatchAddsItsColour() {
        QFETCH(ControlNumber, control);
        QFETCH(QString, form);
        QFETCH(QString, text);
        QFETCH(bool, with_colour);
        TypeColour(QStringLiteral("100, 149, 237"));
        const QString field_text = Text(control);
        ClearLog();
        QVERIFY(ChooseCopyAs(control, form));
        QCOMPARE(Clipboard()->text(), text);
        QCOMPARE(Clipboard()->hasColor(), with_colour);
        if (with_colour) {
            QCOMPARE(qvariant_cast<QColor>(Clipboard()->colorData()), QColor(100, 149, 237));
        }
        QCOMPARE(Text(control), field_text);
        QCOMPARE(Log().Total(), 0);
    }

    void shortcut_copiesRgb565UntilAFormIsChosen_thenTheFormChosenLast() {
        TypeColour(QStringLiteral("200, 100, 50"));
        ClickOn(Hex888Field);
        PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Clipboard()->text(), QStringLiteral("0xCB26"));
        QVERIFY(!Clipboard()->hasColor());

        QVERIFY(ChooseCopyAs(Swatch, QStringLiteral("BGR565")));
        // A window manager gives the window back its activation once the menu has gone; this
        // platform leaves that to the program.
        Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ClickOn(RgbField);
        PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Clipboard()->text(), QStringLiteral("0x3339"));
        QVERIFY(!Clipboard()->hasColor());
        // The keys edit nothing in the field that has the focus.
        QCOMPARE(Text(RgbField), QStringLiteral("200, 100, 50"));

        const QStringList shown = CopyAsShown(Hex565Field);
        QCOMPARE(shown.value(0), QStringLiteral("RGB565 | 0xCB26"));
        QCOMPARE(shown.value(3), QStringLiteral("BGR565 | 0x3339 · Ctrl+Shift+C"));
    }

    // As the standard entries have theirs: "Pick from screen" by S, "Copy as" by A, which opens
    // the submenu from the keyboard.
    void menus_haveMnemonicsAndAOpensCopyAs_data() {
        QTest::addColumn<ControlNumber>("control");
        QTest::newRow("swatch") << Swatch;
        QTest::newRow("RGB field") << RgbField;
    }
    void menus_haveMnemonicsAndAOpensCopyAs() {
        QFETCH(ControlNumber, control);
        QStringList mnemonics;
        QString opened;
        QVERIFY(
            WithMenu([control] { OpenMenuOf(control); },
                     [&](QMenu* menu) {
                         for (const QAction* action : menu->actions()) {
                             const QString title = action->text().section(QLatin1Char('\t'), 0, 0);
                             const QString read = kivo::testing::Read(title);
                             if (read.startsWith(QStringLiteral("Pick from screen")) ||
                                 read == QStringLiteral("Copy as")) {
                                 mnemonics << QKeySequence::mnemonic(title).toString();
                             }
                         }
                         QTest::keyClick(menu, Qt::Key_A);
                         if (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                             shown != nullptr && shown != menu) {
                             opened = kivo::testing::Shown(shown).value(0);
                         }
                     }));
        QCOMPARE(mnemonics, (QStringList{"Alt+S", "Alt+A"}));
        QCOMPARE(opened.section(QStringLiteral(" | "), 0, 0), QStringLiteral("RGB565"));
    }

    void shortcut_worksWithNothingFocused() {
        PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Clipboard()->text(), QStringLiteral("0x7BEF"));
    }
};

QTEST_MAIN(CopyAsTest)
#include "tst_copy_as.moc"
