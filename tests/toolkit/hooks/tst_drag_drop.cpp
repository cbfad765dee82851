// Colours and texts dropped onto the window and dragged out of a canvas, and the clipboard: what
// each carries as another program reads it.

#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <optional>
#include <string>
#include <vector>

#include "support/popups.h"
#include "support/toolkit_fixture.h"
#include "toolkit/clipboard.h"
#include "toolkit/drag_drop.h"

using namespace kivo::toolkit;
using namespace kivo::toolkit::testing;

namespace {

constexpr ControlNumber kCanvas = 17;
constexpr ControlNumber kField = 18;
constexpr ControlNumber kValueBox = 5;
constexpr ControlNumber kSlider = 2;

// One list shared by the handler that fills it and the tests that read it. It outlives a single
// test, so init() has to empty it.
std::vector<Dropped>& Drops() {
    static std::vector<Dropped> drops;
    return drops;
}

// Whether the program takes the drops it is handed.
bool g_takes = true;

// The drop is recorded before the answer is given, so a refused drop still shows in Described().
// dropTheProgramRefuses_isRefused relies on that to tell a refusal by the program from a drop that
// never reached it.
bool RecordDrop(const Dropped& dropped) {
    Drops().push_back(dropped);
    return g_takes;
}

Dragged CanvasDrag(ControlNumber) {
    return {MakeColour(200, 100, 50), "0xCB26"};
}

// What a drop handed the program: "colour (r, g, b)" or "no colour", then the text.
QString Describe(const Dropped& dropped) {
    QString colour = QStringLiteral("no colour");
    if (dropped.colour) {
        // Red is the lowest byte: QColor(10, 20, 30) arrives as 0x1E140A, where the low byte is
        // 0x0A = 10, the next 0x14 = 20 and the third 0x1E = 30. The shift binds tighter than the
        // mask.
        const auto bits = static_cast<std::uint32_t>(*dropped.colour);
        colour = QStringLiteral("colour (%1, %2, %3)")
                     .arg(bits & 0xFFu)
                     .arg(bits >> 8 & 0xFFu)
                     .arg(bits >> 16 & 0xFFu);
    }
    return colour + QStringLiteral(", text \"") + QString::fromStdString(dropped.text) +
           QLatin1Char('"');
}

QStringList Described() {
    QStringList lines;
    for (const Dropped& dropped : Drops()) {
        lines << Describe(dropped);
    }
    return lines;
}

enum class Carries { Colour, Text, ColourAndText, HsvColour, Files, Image, Nothing };

// The caller owns the result; the tests put it in a unique_ptr, which must outlive the call to
// DropOn.
QMimeData* MimeData(Carries carries) {
    auto* data = new QMimeData;
    switch (carries) {
        case Carries::Colour:
            data->setColorData(QColor(10, 20, 30));
            break;
        case Carries::Text:
            data->setText(QStringLiteral("RGB(1, 2, 3)"));
            break;
        case Carries::ColourAndText:
            data->setColorData(QColor(10, 20, 30));
            data->setText(QStringLiteral("#FFFFFF"));
            break;
        case Carries::HsvColour:
            // Hue 0 at full saturation and value is pure red, (255, 0, 0). The alpha of 128 is
            // there to show that it does not disturb the three channels.
            data->setColorData(QColor::fromHsv(0, 255, 255, 128));
            break;
        case Carries::Files:
            // QMimeData reports a list of URLs as text too, so this row also checks that files are
            // not handed over as their address in text.
            data->setUrls({QUrl(QStringLiteral("file:///tmp/colours.txt"))});
            break;
        case Carries::Image:
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
            break;
        case Carries::Nothing:
            break;
    }
    return data;
}

// True when the drop was taken. The call inside is qualified because the plain name would find
// this function and not the helper that works on a widget.
bool DropOn(ControlNumber number, const QMimeData* data) {
    return kivo::testing::DropOn(WidgetOf(number), data);
}

// A move of the mouse with the left button held, to the canvas alone.
void MoveOnCanvas(QPoint local) {
    QWidget* canvas = WidgetOf(kCanvas);
    // A move has no button of its own, hence NoButton; the held left button belongs in the set of
    // pressed buttons that follows.
    QMouseEvent move(QEvent::MouseMove, local, canvas->mapToGlobal(local), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &move);
}

}  // namespace

// Lets the data table carry a Carries column for QFETCH. The macro must stand outside the
// namespace, at global scope.
Q_DECLARE_METATYPE(Carries)

class DragDropTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a row starts with a new
    // window, an empty list of drops and a program that takes what it is handed.
    void init() {
        QVERIFY(OpenTestWindow());
        QVERIFY(MakeSlider(kSlider, 10, 10, 200, 20, 0, 260, 4));
        QVERIFY(MakeCanvas(kCanvas, 250, 10, 120, 145, canvas_options::kSunkenBorder));
        QVERIFY(MakeTextField(kField, 10, 50, 200, 30, "ab", 0));
        QVERIFY(MakeTextField(kValueBox, 10, 90, 70, 20, "1 / 0",
                              field_options::kReadOnly | field_options::kNoBorder));
        // Counts the field's change events, which is how a test sees that an edit was made by the
        // field itself.
        BindHandler(kField, Record<kField>, kChangeEvent);
        SetDropHandler(kWindow, RecordDrop);
        Drops().clear();
        g_takes = true;
    }
    void cleanup() { ToolkitStop(); }

    void drop_outsideTheFields_reachesTheProgram_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<Carries>("carries");
        // An empty list means two things at once: the drop is refused, and the handler is never
        // called.
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("colour on the canvas")
            << kCanvas << Carries::Colour << QStringList{"colour (10, 20, 30), text \"\""};
        QTest::newRow("text on the canvas")
            << kCanvas << Carries::Text << QStringList{"no colour, text \"RGB(1, 2, 3)\""};
        QTest::newRow("both on the canvas") << kCanvas << Carries::ColourAndText
                                            << QStringList{"colour (10, 20, 30), text \"#FFFFFF\""};
        QTest::newRow("an HSV colour with alpha comes as its RGB")
            << kCanvas << Carries::HsvColour << QStringList{"colour (255, 0, 0), text \"\""};
        QTest::newRow("text on a slider")
            << kSlider << Carries::Text << QStringList{"no colour, text \"RGB(1, 2, 3)\""};
        QTest::newRow("text on a value box, which takes no drop itself")
            << kValueBox << Carries::Text << QStringList{"no colour, text \"RGB(1, 2, 3)\""};
        QTest::newRow("colour alone on a field, which takes text only")
            << kField << Carries::Colour << QStringList{"colour (10, 20, 30), text \"\""};
        QTest::newRow("files are refused") << kCanvas << Carries::Files << QStringList{};
        QTest::newRow("an image is refused") << kCanvas << Carries::Image << QStringList{};
        QTest::newRow("nothing is refused") << kSlider << Carries::Nothing << QStringList{};
    }
    void drop_outsideTheFields_reachesTheProgram() {
        QFETCH(int, control);
        QFETCH(Carries, carries);
        QFETCH(QStringList, handed);
        const std::unique_ptr<QMimeData> data(MimeData(carries));
        // The expected answer follows from the row: one line in the list means taken, an empty
        // list means refused.
        QCOMPARE(DropOn(control, data.get()), !handed.isEmpty());
        QCOMPARE(Described(), handed);
        // The field keeps its first text in all rows, also when the colour is dropped on the field
        // itself.
        QCOMPARE(GetControlText(kField), std::string("ab"));
    }

    void textDroppedOnAField_isTheFieldsOwnEdit() {
        const std::unique_ptr<QMimeData> data(MimeData(Carries::ColourAndText));
        QVERIFY(DropOn(kField, data.get()));
        QCOMPARE(Described(), QStringList());
        // Searched for, not compared whole, since "ab" is still in the field and the place of the
        // insertion is not the point here.
        QVERIFY(GetControlText(kField).find("#FFFFFF") != std::string::npos);
        QCOMPARE(Runs().size(), std::size_t{1});
    }

    // The source learns of the program's refusal as of the window's own.
    void dropTheProgramRefuses_isRefused() {
        // Set after init(), which puts it back to true for the next test.
        g_takes = false;
        const std::unique_ptr<QMimeData> data(MimeData(Carries::Text));
        QVERIFY(!DropOn(kCanvas, data.get()));
        QCOMPARE(Described(), QStringList{"no colour, text \"RGB(1, 2, 3)\""});
    }

    void withoutAHandler_everyDropIsRefused() {
        // The data dropped below is the kind the canvas takes in the table above, so the refusal
        // can only come from the missing handler.
        SetDropHandler(kWindow, nullptr);
        const std::unique_ptr<QMimeData> data(MimeData(Carries::ColourAndText));
        QVERIFY(!DropOn(kCanvas, data.get()));
        // The window's own flag goes off as well, beyond the single drop being turned down.
        QVERIFY(!WidgetOf(kWindow)->acceptDrops());
        QCOMPARE(Described(), QStringList());
    }

    // Where the drag goes is the window system's business (the desktop tests follow one to
    // another program; this platform ends every drag at once); here, what it carries and when
    // it starts. The moves go straight to the canvas, so that the finished drag is still there
    // to look at.
    void dragFromTheCanvas_startsPastTheDragDistanceCarryingColourAndText() {
        SetDragSource(kCanvas, CanvasDrag);
        const QPoint start(20, 20);
        const int distance = QApplication::startDragDistance();
        QTest::mousePress(TestWindowHandle(), Qt::LeftButton, {},
                          InWindow(WidgetOf(kCanvas), start));
        // One pixel short of the limit. With a distance of 10 the pointer goes from x = 20 to 29
        // and nothing starts; the next move, to 30, starts the drag.
        MoveOnCanvas(start + QPoint(distance - 1, 0));
        // The drag is looked for among the canvas's children, as a QDrag is a child of the source
        // it was made with.
        QVERIFY(WidgetOf(kCanvas)->findChild<QDrag*>() == nullptr);
        MoveOnCanvas(start + QPoint(distance, 0));
        const QDrag* drag = WidgetOf(kCanvas)->findChild<QDrag*>();
        QVERIFY(drag != nullptr);
        QCOMPARE(qvariant_cast<QColor>(drag->mimeData()->colorData()), QColor(200, 100, 50));
        QCOMPARE(drag->mimeData()->text(), QStringLiteral("0xCB26"));
        // Read as raw bytes under the type that names its charset, as a program not using Qt would
        // ask for it.
        QCOMPARE(drag->mimeData()->data(QStringLiteral("text/plain;charset=utf-8")),
                 QByteArray("0xCB26"));
    }

    void canvasWithoutADragSource_startsNoDrag() {
        const QPoint start(20, 20);
        QTest::mousePress(TestWindowHandle(), Qt::LeftButton, {},
                          InWindow(WidgetOf(kCanvas), start));
        // Far beyond the usual drag distance, so a drag that does not start cannot be put down to
        // a short move.
        MoveOnCanvas(start + QPoint(40, 40));
        QVERIFY(WidgetOf(kCanvas)->findChild<QDrag*>() == nullptr);
    }

    void clipboard_holdsTheTextAndTheColourWhenGiven() {
        CopyToClipboard("0x64BD");
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(held->text(), QStringLiteral("0x64BD"));
        QVERIFY(!held->hasColor());
        CopyToClipboard("#6495ED", MakeColour(100, 149, 237));
        // Fetched again because the second copy replaces the clipboard's data, and the earlier
        // pointer may no longer be valid.
        held = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(held->text(), QStringLiteral("#6495ED"));
        QCOMPARE(qvariant_cast<QColor>(held->colorData()), QColor(100, 149, 237));
    }
};

QTEST_MAIN(DragDropTest)
#include "tst_drag_drop.moc"
