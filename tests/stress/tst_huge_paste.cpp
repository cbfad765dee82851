// Pasting a mebibyte into each of the three fields: the field's handler reads all of it, every
// other control follows, and the window still answers the next keystroke.

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>
#include <QTest>
#include <cstdio>

#include "stress_window.h"

using namespace kivo::stress;
using kivo::ui::Hex565Field;
using kivo::ui::Hex888Field;
using kivo::ui::RgbField;

namespace {

constexpr qsizetype kMebibyte = qsizetype{1} << 20;

// `filler` repeated between `head` and `tail`, a mebibyte in all.
QString Mebibyte(const QString& head, const QString& filler, const QString& tail) {
    QString text = head;
    text.reserve(kMebibyte);
    while (text.size() + filler.size() <= kMebibyte - tail.size()) {
        text += filler;
    }
    text += QString(kMebibyte - tail.size() - text.size(), QLatin1Char(' '));
    return text + tail;
}

// What the window shows for a colour in 0..255; the field being edited keeps its own text.
struct Shown {
    QString rgb;
    QString hex888;
    QString hex565;
    QColor colour;
};

void CheckShows(ControlNumber edited, const Shown& shown) {
    if (edited != RgbField) {
        QCOMPARE(Field(RgbField)->text(), shown.rgb);
    }
    if (edited != Hex888Field) {
        QCOMPARE(Field(Hex888Field)->text(), shown.hex888);
    }
    if (edited != Hex565Field) {
        QCOMPARE(Field(Hex565Field)->text(), shown.hex565);
    }
    const QColor& c = shown.colour;
    QCOMPARE(Slider(kivo::ui::RedSlider)->value(), c.red());
    QCOMPARE(Slider(kivo::ui::GreenSlider)->value(), c.green());
    QCOMPARE(Slider(kivo::ui::BlueSlider)->value(), c.blue());
    QCOMPARE(Field(kivo::ui::RedValue)->text(),
             QStringLiteral("%1 / %2").arg(c.red()).arg(c.red() / 8));
    QCOMPARE(Field(kivo::ui::GreenValue)->text(),
             QStringLiteral("%1 / %2").arg(c.green()).arg(c.green() / 4));
    QCOMPARE(Field(kivo::ui::BlueValue)->text(),
             QStringLiteral("%1 / %2").arg(c.blue()).arg(c.blue() / 8));
    QCOMPARE(SwatchColour(), c);
}

}  // namespace

Q_DECLARE_METATYPE(Shown)

class HugePaste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(StartWindow()); }
    void cleanupTestCase() { kivo::toolkit::ToolkitStop(); }

    void pasteMebibyte_data() {
        QTest::addColumn<ControlNumber>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<Qt::Key>("moveKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Shown>("shownAfterTyping");

        // Half a million separators drop out; a digit typed in front becomes the first value.
        QTest::newRow("rgb-separators")
            << RgbField
            << Mebibyte(QStringLiteral("RGB("), QStringLiteral(", "), QStringLiteral("10, 20, 30)"))
            << Shown{{}, QStringLiteral("&H0A141E"), QStringLiteral("&H08A3"), QColor(10, 20, 30)}
            << Qt::Key_Home << QStringLiteral("5")
            << Shown{{}, QStringLiteral("&H050A14"), QStringLiteral("&H0042"), QColor(5, 10, 20)};
        // Half a million "&h" marks are removed; a digit typed at the end shifts the number.
        QTest::newRow("888-marks")
            << Hex888Field << Mebibyte({}, QStringLiteral("&h"), QStringLiteral("ff8000"))
            << Shown{QStringLiteral("RGB( 255, 128, 0)"),
                     {},
                     QStringLiteral("&HFC00"),
                     QColor(255, 128, 0)}
            << Qt::Key_End << QStringLiteral("1")
            << Shown{QStringLiteral("RGB( 248, 0, 1)"),
                     {},
                     QStringLiteral("&HF800"),
                     QColor(248, 0, 1)};
        // A mebibyte of hex digits is worth its last ones.
        QTest::newRow("565-digits")
            << Hex565Field << Mebibyte({}, QStringLiteral("F"), QStringLiteral("F"))
            << Shown{QStringLiteral("RGB( 248, 252, 248)"),
                     QStringLiteral("&HF8FCF8"),
                     {},
                     QColor(248, 252, 248)}
            << Qt::Key_End << QStringLiteral("0")
            << Shown{QStringLiteral("RGB( 248, 252, 128)"),
                     QStringLiteral("&HF8FC80"),
                     {},
                     QColor(248, 252, 128)};
    }

    void pasteMebibyte() {
        QFETCH(ControlNumber, field);
        QFETCH(QString, pasted);
        QFETCH(Shown, shown);
        QFETCH(Qt::Key, moveKey);
        QFETCH(QString, typed);
        QFETCH(Shown, shownAfterTyping);

        QLineEdit* edit = Field(field);
        ClickAt(edit, edit->rect().center());
        QVERIFY(edit->hasFocus());
        PressKey(Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(pasted);
        const long peak_before = MemoryKiB("VmHWM");
        PressKey(Qt::Key_V, Qt::ControlModifier);
        std::printf("%s: peak RSS %ld KiB before the paste, %ld KiB after\n",
                    QTest::currentDataTag(), peak_before, MemoryKiB("VmHWM"));
        QCOMPARE(edit->text().size(), kMebibyte);
        QVERIFY(edit->text() == pasted);
        CheckShows(field, shown);

        PressKey(moveKey);
        TypeText(typed);
        QCOMPARE(edit->text().size(), kMebibyte + typed.size());
        CheckShows(field, shownAfterTyping);
    }
};

QTEST_MAIN(HugePaste)
#include "tst_huge_paste.moc"
