#include <QTest>

#include "support/window_driver.h"

using namespace kivo::ui;
using namespace kivo::ui::testing;

namespace {

// A click on an arrow or in the track is one scroll step and, on release, the end of the
// gesture, which runs the handler once more without moving.
constexpr int kRunsPerClick = 2;

// A drag ends with the thumb's release and the end of the scroll: two more runs in place.
constexpr std::size_t kRunsEndingADrag = 2;

struct Channel {
    ControlNumber slider;
    ControlNumber value_box;
};

Channel ChannelOf(const QString& name) {
    if (name == QLatin1String("green")) {
        return {GreenSlider, GreenValue};
    }
    if (name == QLatin1String("blue")) {
        return {BlueSlider, BlueValue};
    }
    return {RedSlider, RedValue};
}

// Sets the colour by typing into the RGB field, which leaves the sliders at the channels.
void StartFrom(const QString& rgb) {
    ReplaceByTyping(RgbField, rgb);
    ClearLog();
}

using Click = QStyle::SubControl;

// The three field texts and the swatch's colour after the click.
struct Texts {
    const char* rgb;
    const char* hex888;
    const char* hex565;
    QColor swatch;
};

void AddClick(const char* name, const char* channel, const char* start, Click part, int position,
              const char* value, const Texts& texts) {
    QTest::newRow(name) << QString::fromUtf8(channel) << QString::fromUtf8(start)
                        << static_cast<int>(part) << position << QString::fromUtf8(value)
                        << QString::fromUtf8(texts.rgb) << QString::fromUtf8(texts.hex888)
                        << QString::fromUtf8(texts.hex565) << texts.swatch;
}

QPoint ThumbCentre(ControlNumber slider) {
    return SliderPart(slider, QStyle::SC_ScrollBarSlider).center();
}

}  // namespace

class SliderTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(StartWindow()); }
    void cleanup() { StopWindow(); }

    void click_movesOneStepAndUpdatesEveryOutput_data();
    void click_movesOneStepAndUpdatesEveryOutput();
    void drag_runsTheHandlerAtEveryStepAndOnRelease();
    void dragPastEitherEnd_stopsThere_data();
    void dragPastEitherEnd_stopsThere();
    void moveAfterAnOutOfRangeChannel_keepsTheOtherChannels();
};

void SliderTest::click_movesOneStepAndUpdatesEveryOutput_data() {
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<QString>("hex888");
    QTest::addColumn<QString>("hex565");
    QTest::addColumn<QColor>("swatch_colour");

    const Click right = QStyle::SC_ScrollBarAddLine;
    const Click left = QStyle::SC_ScrollBarSubLine;
    const Click page_right = QStyle::SC_ScrollBarAddPage;
    const Click page_left = QStyle::SC_ScrollBarSubPage;
    const char* grey = "RGB( 127, 127, 127)";

    AddClick("red-right-arrow", "red", grey, right, 128, "128 / 16",
             {"RGB( 128, 127, 127)", "&H807F7F", "&H83EF", {128, 127, 127}});
    AddClick("red-left-arrow", "red", grey, left, 126, "126 / 15",
             {"RGB( 126, 127, 127)", "&H7E7F7F", "&H7BEF", {126, 127, 127}});
    AddClick("red-page-right", "red", grey, page_right, 131, "131 / 16",
             {"RGB( 131, 127, 127)", "&H837F7F", "&H83EF", {131, 127, 127}});
    AddClick("red-page-left", "red", grey, page_left, 123, "123 / 15",
             {"RGB( 123, 127, 127)", "&H7B7F7F", "&H7BEF", {123, 127, 127}});
    AddClick("green-right-arrow", "green", grey, right, 128, "128 / 32",
             {"RGB( 127, 128, 127)", "&H7F807F", "&H7C0F", {127, 128, 127}});
    AddClick("green-page-left", "green", grey, page_left, 123, "123 / 30",
             {"RGB( 127, 123, 127)", "&H7F7B7F", "&H7BCF", {127, 123, 127}});
    AddClick("blue-left-arrow", "blue", grey, left, 126, "126 / 15",
             {"RGB( 127, 127, 126)", "&H7F7F7E", "&H7BEF", {127, 127, 126}});
    AddClick("blue-page-right", "blue", grey, page_right, 131, "131 / 16",
             {"RGB( 127, 127, 131)", "&H7F7F83", "&H7BF0", {127, 127, 131}});

    // Positions 256 and 257 give a full channel; the slider reaches no further.
    const Texts full_red{"RGB( 255, 0, 0)", "&HFF0000", "&HF800", {255, 0, 0}};
    AddClick("right-arrow-from-255-to-256", "red", "RGB( 255, 0, 0)", right, 256, "255 / 31",
             full_red);
    AddClick("right-arrow-from-256-to-257", "red", "RGB( 256, 0, 0)", right, 257, "255 / 31",
             full_red);
    AddClick("right-arrow-at-257-stays", "red", "RGB( 300, 0, 0)", right, 257, "255 / 31",
             full_red);
    AddClick("page-right-from-255-to-257", "red", "RGB( 255, 0, 0)", page_right, 257, "255 / 31",
             full_red);

    // At 0 the click still runs the handler, which writes the channel again.
    const Texts black{"RGB( 0, 0, 0)", "&H000000", "&H0000", {0, 0, 0}};
    AddClick("left-arrow-at-0-stays", "red", "RGB( 0, 0, 0)", left, 0, "0 / 0", black);
    AddClick("page-left-from-2-to-0", "red", "RGB( 2, 0, 0)", page_left, 0, "0 / 0", black);
    AddClick("left-arrow-from-negative", "red", "RGB( -5, 0, 0)", left, 0, "0 / 0", black);
}

void SliderTest::click_movesOneStepAndUpdatesEveryOutput() {
    QFETCH(QString, channel);
    QFETCH(QString, start);
    QFETCH(int, part);
    QFETCH(int, position);
    QFETCH(QString, value);
    QFETCH(QString, rgb);
    QFETCH(QString, hex888);
    QFETCH(QString, hex565);
    QFETCH(QColor, swatch_colour);
    const Channel moved = ChannelOf(channel);
    StartFrom(start);
    ClearLog();

    ClickSliderPart(moved.slider, static_cast<QStyle::SubControl>(part));

    QCOMPARE(Slider(moved.slider)->value(), position);
    QCOMPARE(Text(moved.value_box), value);
    QCOMPARE(Text(RgbField), rgb);
    QCOMPARE(Text(Hex888Field), hex888);
    QCOMPARE(Text(Hex565Field), hex565);
    QCOMPARE(Log().runs[static_cast<std::size_t>(moved.slider)], kRunsPerClick);
    QCOMPARE(Log().Total(), kRunsPerClick);
    for (const auto& [slider, seen] : Log().slider_positions) {
        QCOMPARE(seen, position);
    }
    const QString swatch = SwatchScreenDiffers(swatch_colour);
    QVERIFY2(swatch.isEmpty(), qPrintable(swatch));
}

// Every step of the drag runs the handler with the slider already where the thumb is; the
// release runs it again where the drag left it.
void SliderTest::drag_runsTheHandlerAtEveryStepAndOnRelease() {
    ClearLog();
    QWindow* window = Window()->windowHandle();
    QScrollBar* bar = Slider(RedSlider);
    const QPoint grip = InWindow(bar, ThumbCentre(RedSlider));
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    std::vector<int> visited;
    for (int dx : {4, 9, 15}) {
        QTest::mouseMove(window, grip + QPoint(dx, 0));
        visited.push_back(bar->value());
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(15, 0));

    QVERIFY2(visited[0] > 127 && visited[0] < visited[1] && visited[1] < visited[2],
             "the drag did not move the thumb right at every step");
    const int last = visited.back();
    QCOMPARE(bar->value(), last);
    QCOMPARE(Log().runs[RedSlider], Log().Total());
    const auto& seen = Log().slider_positions;
    QCOMPARE(seen.size(), visited.size() + kRunsEndingADrag);
    for (std::size_t step = 0; step < seen.size(); ++step) {
        const int expected = step < visited.size() ? visited[step] : last;
        QCOMPARE(seen[step].second, expected);
    }
    // Which texts a position gives is the clicks' table above and the drags to the ends below;
    // here only the red channel has moved.
    QVERIFY(Text(RedValue) != QStringLiteral("127 / 15"));
    QVERIFY(Text(RgbField) != QStringLiteral("RGB( 127, 127, 127)"));
    QVERIFY(Text(RgbField).endsWith(QStringLiteral(", 127, 127)")));
    QCOMPARE(Text(GreenValue), QStringLiteral("127 / 31"));
    QCOMPARE(Text(BlueValue), QStringLiteral("127 / 15"));
}

void SliderTest::dragPastEitherEnd_stopsThere_data() {
    QTest::addColumn<bool>("rightwards");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("hex888");
    QTest::newRow("right") << true << 257 << QStringLiteral("255 / 63")
                           << QStringLiteral("&H7FFF7F");
    QTest::newRow("left") << false << 0 << QStringLiteral("0 / 0") << QStringLiteral("&H7F007F");
}

void SliderTest::dragPastEitherEnd_stopsThere() {
    QFETCH(bool, rightwards);
    QFETCH(int, position);
    QFETCH(QString, value);
    QFETCH(QString, hex888);
    QWindow* window = Window()->windowHandle();
    QScrollBar* bar = Slider(GreenSlider);
    const QPoint grip = InWindow(bar, ThumbCentre(GreenSlider));
    const QPoint beyond = InWindow(bar, {rightwards ? bar->width() + 40 : -40, 0});
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    QTest::mouseMove(window, {beyond.x(), grip.y()});
    QTest::mouseRelease(window, Qt::LeftButton, {}, {beyond.x(), grip.y()});
    QCOMPARE(bar->value(), position);
    QCOMPARE(Text(GreenValue), value);
    QCOMPARE(Text(Hex888Field), hex888);
}

// A channel the RGB field set outside 0..255 stays as typed until its own slider moves.
void SliderTest::moveAfterAnOutOfRangeChannel_keepsTheOtherChannels() {
    StartFrom(QStringLiteral("RGB( 300, -5, 0)"));
    QCOMPARE(Slider(RedSlider)->value(), 257);
    QCOMPARE(Slider(GreenSlider)->value(), 0);
    ClickSliderPart(GreenSlider, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(Text(RgbField), QStringLiteral("RGB( 300, 1, 0)"));
    QCOMPARE(Text(RedValue), QStringLiteral("300 / 37"));
    QCOMPARE(Text(GreenValue), QStringLiteral("1 / 0"));
    QCOMPARE(Slider(RedSlider)->value(), 257);
    ClickSliderPart(RedSlider, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(Text(RgbField), QStringLiteral("RGB( 255, 1, 0)"));
    QCOMPARE(Text(RedValue), QStringLiteral("255 / 31"));
}

QTEST_MAIN(SliderTest)
#include "tst_sliders.moc"
