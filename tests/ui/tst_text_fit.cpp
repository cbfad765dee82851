// Every text the window's text controls hold in normal use shows whole, at the desktop's font
// (Sans Serif 9 pt) and at larger ones, and each control's font is the desktop's changed no more
// than that takes: semi-condensed first, then a whole pixel smaller at a time, never below 11
// pixels (the toolkit's tests hold that edge). Run once with "Sans Serif" as DejaVu Sans, whose
// digits are all of one width, and once as Cantarell, whose are not: KIVO_TEST_FONT_FAMILY names
// the family that a test-only fontconfig file makes of it.

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <vector>

#include "presets/preset_colours.h"
#include "support/popups.h"
#include "support/window_driver.h"
#include "toolkit/qt/testing.h"

using namespace kivo::ui;
using namespace kivo::ui::testing;

namespace {

constexpr int kSemiCondensed = 87;
constexpr int kSmallestPixels = 11;

struct TextControl {
    ControlNumber number;
    const char* name;
    QStringList texts;
};

QStringList RgbTexts() {
    QStringList texts;
    for (int value = 0; value <= 255; ++value) {
        texts << QStringLiteral("RGB( %1, %1, %1)").arg(value);
    }
    return texts;
}

QStringList HexTexts(int digits) {
    QStringList texts;
    for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
        texts << QStringLiteral("&H") + QString(digits, digit);
    }
    return texts;
}

QStringList ValueTexts(int divisor) {
    QStringList texts;
    for (int value = 0; value <= 255; ++value) {
        texts << QStringLiteral("%1 / %2").arg(value).arg(value / divisor);
    }
    return texts;
}

QStringList PresetEntries() {
    QStringList texts;
    for (const std::string_view entry : kivo::presets::PresetColours) {
        texts << QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    }
    return texts;
}

// Every text control with every text it holds in normal use.
std::vector<TextControl> TextControls() {
    return {
        {RedCaption, "red caption", {QStringLiteral("Red")}},
        {GreenCaption, "green caption", {QStringLiteral("Green")}},
        {BlueCaption, "blue caption", {QStringLiteral("Blue")}},
        {RgbCaption, "RGB caption", {QStringLiteral("RGB( R, G, B)")}},
        {Hex888Caption, "24-bit caption", {QStringLiteral("24bit 888")}},
        {Hex565Caption, "16-bit caption", {QStringLiteral("16bit 565")}},
        {RedValue, "red value box", ValueTexts(8)},
        {GreenValue, "green value box", ValueTexts(4)},
        {BlueValue, "blue value box", ValueTexts(8)},
        {RgbField, "RGB field", RgbTexts()},
        {Hex888Field, "24-bit field", HexTexts(6)},
        {Hex565Field, "16-bit field", HexTexts(4)},
        {PresetList, "preset list", PresetEntries()},
    };
}

QString Widest(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    QString widest;
    for (const QString& text : texts) {
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) {
            widest = text;
        }
    }
    return widest;
}

// The widest text is no wider than the room, and the line of text, centred in the room's height,
// keeps the ink of every text inside it.
bool Fits(const QFont& font, const QStringList& texts, QSize room) {
    const QFontMetrics metrics(font);
    int top = 0;
    int bottom = 0;
    for (const QString& text : texts) {
        const QRect ink = metrics.tightBoundingRect(text);
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.top() + ink.height());
    }
    const int baseline = (room.height() - metrics.height()) / 2 + metrics.ascent();
    return metrics.horizontalAdvance(Widest(font, texts)) <= room.width() && baseline + top >= 0 &&
           baseline + bottom <= room.height();
}

int PixelSize(const QFont& font) {
    return QFontInfo(font).pixelSize();
}

QFont Narrowed(QFont font) {
    font.setStretch(kSemiCondensed);
    return font;
}

QFont AtPixels(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

QString TooltipOf(ControlNumber number) {
    QToolTip::hideText();
    kivo::testing::AskForTooltip(Widget(number));
    return kivo::testing::ShownTooltip();
}

// The list shows its widest entry, as after a pick of it.
void PickWidestEntry(const QFont& font) {
    auto* list = qobject_cast<QComboBox*>(Widget(PresetList));
    list->setCurrentIndex(static_cast<int>(PresetEntries().indexOf(Widest(font, PresetEntries()))));
}

// For each control: its widest text fits its room in its font, which is the desktop's own family,
// weight and style; and the change from the desktop's font is the least that fits.
void CheckEveryControl(const QFont& desktop) {
    for (const TextControl& control : TextControls()) {
        const QFont font = Widget(control.number)->font();
        const QSize room = kivo::toolkit::testing::TextRoomOf(control.number);
        const QString widest = Widest(font, control.texts);
        const QString where = QStringLiteral("%1: \"%2\" is %3 px wide in %4 px, %5 px tall in %6")
                                  .arg(QLatin1String(control.name), widest)
                                  .arg(QFontMetrics(font).horizontalAdvance(widest))
                                  .arg(room.width())
                                  .arg(QFontMetrics(font).height())
                                  .arg(room.height());
        QVERIFY2(Fits(font, control.texts, room), qPrintable(where));
        QCOMPARE(QFontInfo(font).family(), QFontInfo(desktop).family());
        QCOMPARE(font.weight(), desktop.weight());
        QCOMPARE(font.italic(), desktop.italic());

        const int size = PixelSize(font);
        const int desktop_size = PixelSize(desktop);
        if (font.stretch() != kSemiCondensed) {
            QVERIFY2(size == desktop_size, qPrintable(where));
            continue;
        }
        QVERIFY2(!Fits(desktop, control.texts, room), qPrintable(where + " narrowed needlessly"));
        if (size < desktop_size) {
            QVERIFY2(size >= kSmallestPixels, qPrintable(where));
            const QFont larger = size + 1 >= desktop_size ? Narrowed(desktop)
                                                          : AtPixels(Narrowed(desktop), size + 1);
            QVERIFY2(!Fits(larger, control.texts, room),
                     qPrintable(where + " made smaller than it needs"));
        }
    }
}

// The font each widget paints its first frame in.
class FirstPaintFonts : public QObject {
public:
    FirstPaintFonts() { qApp->installEventFilter(this); }
    ~FirstPaintFonts() override { qApp->removeEventFilter(this); }

    const QFont* Of(const QWidget* widget) const {
        const auto found = m_fonts.find(widget);
        return found == m_fonts.end() ? nullptr : &found->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_fonts.try_emplace(watched, static_cast<QWidget*>(watched)->font());
        }
        return false;
    }

private:
    std::map<const QObject*, QFont> m_fonts;
};

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        m_desktop = QApplication::font();
        const QString family = qEnvironmentVariable("KIVO_TEST_FONT_FAMILY", "DejaVu Sans");
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Sans Serif"))).family(), family);
    }
    void cleanup() {
        QToolTip::hideText();
        StopWindow();
        QApplication::setFont(m_desktop);
    }

    void everyWidestTextFitsItsControl_data() {
        QTest::addColumn<int>("points");
        QTest::newRow("9 pt, the desktop's default") << 9;
        QTest::newRow("10 pt") << 10;
        QTest::newRow("11 pt") << 11;
        QTest::newRow("13 pt") << 13;
    }
    void everyWidestTextFitsItsControl() {
        QFETCH(int, points);
        const QFont desktop(QStringLiteral("Sans Serif"), points);
        QApplication::setFont(desktop);
        QVERIFY(StartWindow());
        PickWidestEntry(Widget(PresetList)->font());
        CheckEveryControl(desktop);
        // The controls say so too: a widest text asks for no tooltip to show it whole.
        for (const ControlNumber number :
             {RgbField, Hex888Field, Hex565Field, RedValue, GreenValue, BlueValue}) {
            const QFont font = Widget(number)->font();
            for (const TextControl& control : TextControls()) {
                if (control.number == number) {
                    const QString widest = Widest(font, control.texts);
                    kivo::toolkit::SetControlText(number, widest.toStdString());
                    QVERIFY2(TooltipOf(number) != widest, qPrintable(widest));
                }
            }
        }
        const QString shown = QString::fromStdString(kivo::toolkit::GetControlText(PresetList));
        QVERIFY2(TooltipOf(PresetList) != shown, qPrintable(shown));
    }

    // No control is ever seen cut off in the desktop's font: each is fitted before its first
    // frame, even one painted before the program has read a single event.
    void everyControlPaintsItsFirstFrameFitted_data() {
        QTest::addColumn<bool>("painted_at_once");
        QTest::newRow("painted when the window system asks") << false;
        QTest::newRow("painted before the program reads an event") << true;
    }
    void everyControlPaintsItsFirstFrameFitted() {
        QFETCH(bool, painted_at_once);
        QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 13));
        const FirstPaintFonts first;
        if (painted_at_once) {
            kivo::toolkit::ToolkitStart();
            QVERIFY(OpenMainWindow());
            Window()->grab();
        } else {
            QVERIFY(StartWindow());
        }
        for (const TextControl& control : TextControls()) {
            QWidget* widget = Widget(control.number);
            QTRY_VERIFY2(first.Of(widget) != nullptr, control.name);
            QVERIFY2(*first.Of(widget) == widget->font(), control.name);
        }
        QVERIFY(Widget(RgbField)->font() != QApplication::font());
    }

    // The desktop's font changes while the window is open: every control follows it, up and down.
    void theFontsFollowTheDesktopsFont() {
        QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
        QVERIFY(StartWindow());
        PickWidestEntry(Widget(PresetList)->font());
        for (const int points : {13, 9}) {
            const QFont desktop(QStringLiteral("Sans Serif"), points);
            QApplication::setFont(desktop);
            CheckEveryControl(desktop);
        }
    }

private:
    QFont m_desktop;
};

QTEST_MAIN(TextFitTest)
#include "tst_text_fit.moc"
