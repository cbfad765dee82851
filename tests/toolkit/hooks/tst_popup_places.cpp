// Where menus and tooltips stand where they must stay inside the window's frame, as on a Wayland
// desktop whose compositor does not slide them into the output: the rule of their places, and
// the program's menus and tooltips as they open. On weston itself it is the desktop tests'
// (tests/e2e/test_wayland.py).

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRect>
#include <QToolTip>
#include <QWindow>
#include <string>
#include <vector>

#include "support/popups.h"
#include "support/toolkit_fixture.h"
#include "toolkit/menus.h"
#include "toolkit/tooltips.h"

using namespace kivo::toolkit;
using namespace kivo::toolkit::testing;

Q_DECLARE_METATYPE(QRect)

namespace {

constexpr ControlNumber kCanvas = 17;
const QRect kArea(0, 0, 400, 300);

std::vector<MenuEntry> ManyEntries(ControlNumber) {
    std::vector<MenuEntry> entries;
    for (int id = 1; id <= 12; ++id) {
        entries.push_back({.text = "An entry of a long menu " + std::to_string(id), .id = id});
    }
    return entries;
}

void Choose(ControlNumber, std::int32_t) {}

std::string LongTooltip(ControlNumber) {
    return "A tooltip that says at length why something cannot be done, far wider than the window";
}

// Where the menu that `opening` shows stands, read while it is open.
template <class Open>
QRect ShownPopup(Open opening) {
    QRect shown;
    kivo::testing::WithMenu(opening, [&](QMenu* menu) { shown = menu->frameGeometry(); });
    return shown;
}

QRect Frame() {
    return PopupAreaOf(kWindow);
}

}  // namespace

class PopupPlacesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A popup of 100 x 80 in an area of 400 x 300, opened from a point or from a menu entry.
    void placeInside_data() {
        QTest::addColumn<QRect>("popup");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("placed");
        const QRect point(250, 100, 1, 1);
        QTest::newRow("inside: where it was")
            << QRect(250, 100, 100, 80) << point << QRect(250, 100, 100, 80);
        QTest::newRow("past the right: to the left of the point")
            << QRect(350, 100, 100, 80) << QRect(350, 100, 1, 1) << QRect(250, 100, 100, 80);
        QTest::newRow("past the bottom: above the point, ending at it")
            << QRect(250, 250, 100, 80) << QRect(250, 250, 1, 1) << QRect(250, 171, 100, 80);
        // A submenu opens beside its menu (here 200..329 across) from its entry (240..261 down).
        const QRect entry(200, 240, 130, 22);
        QTest::newRow("a submenu past the right: beside its menu's left")
            << QRect(330, 240, 100, 50) << entry << QRect(100, 240, 100, 50);
        QTest::newRow("a submenu past the bottom: ending with its entry")
            << QRect(330, 240, 60, 80) << entry << QRect(330, 182, 60, 80);
        QTest::newRow("room on neither side: against the edge it crossed")
            << QRect(330, 100, 100, 80) << QRect(50, 100, 330, 22) << QRect(300, 100, 100, 80);
        QTest::newRow("before the left: after the anchor")
            << QRect(-40, 100, 100, 80) << QRect(20, 100, 1, 1) << QRect(21, 100, 100, 80);
        QTest::newRow("wider than the area: at its left")
            << QRect(100, 100, 500, 80) << point << QRect(0, 100, 500, 80);
        QTest::newRow("taller than the area: at its top")
            << QRect(100, 100, 100, 400) << point << QRect(100, 0, 100, 400);
    }
    void placeInside() {
        QFETCH(QRect, popup);
        QFETCH(QRect, anchor);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceInside(popup, anchor, kArea), placed);
    }

    // A menu taller than the window: its font narrowed and made smaller until it fits, and it
    // stands inside the frame, though opened near the window's bottom right.
    void aMenuTooLargeForTheWindow_fitsInsideItsFrame() {
        QVERIFY(OpenTestWindow());
        KeepPopupsInsideTheWindow();
        QVERIFY(MakeCanvas(kCanvas, 300, 200, 90, 50, 0) != 0);
        SetContextMenu(kCanvas, ManyEntries, Choose);
        const QRect shown = ShownPopup([] {
            QTest::mouseClick(TestWindowHandle(), Qt::RightButton, {},
                              InWindow(WidgetOf(kCanvas), QPoint(80, 40)));
        });
        QVERIFY2(Frame().contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(shown.x())
                                                         .arg(shown.y())
                                                         .arg(shown.width())
                                                         .arg(shown.height())));
        ToolkitStop();
    }

    // A tooltip wider than the window: its lines broken between words, inside the frame.
    void aTooltipTooWideForTheWindow_isBrokenIntoLinesInsideItsFrame() {
        QVERIFY(OpenTestWindow());
        KeepPopupsInsideTheWindow();
        QVERIFY(MakeCanvas(kCanvas, 300, 200, 90, 50, 0) != 0);
        SetTooltip(kCanvas, LongTooltip);
        kivo::testing::AskForTooltip(WidgetOf(kCanvas));
        QTRY_VERIFY(QToolTip::isVisible());
        QWidget* tip = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowType() == Qt::ToolTip && widget->isVisible()) {
                tip = widget;
            }
        }
        QVERIFY(tip != nullptr);
        QVERIFY(Frame().contains(tip->frameGeometry()));
        QVERIFY(qobject_cast<QLabel*>(tip)->wordWrap());
        QToolTip::hideText();
        ToolkitStop();
    }
};

QTEST_MAIN(PopupPlacesTest)
#include "tst_popup_places.moc"
