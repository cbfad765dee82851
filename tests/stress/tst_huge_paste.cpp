// Pasting a mebibyte into each of the three fields: the field's handler reads all of it, every
// other control follows, and the window still answers the next keystroke.

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>
#include <QTest>
#include <cstdio>
#include <utility>

#include "stress_window.h"

using namespace kivo::stress;
using kivo::ui::Hex565Field;
using kivo::ui::Hex888Field;
using kivo::ui::RgbField;
using kivo::ui::testing::Reading;
using kivo::ui::testing::ReadWindow;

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

// What the window shows, with the edited field's own text taken out and given back apart: a
// mebibyte is compared on its own, not printed.
Reading ReadOthers(ControlNumber edited, QString* own) {
    Reading reading = ReadWindow();
    QString& text = edited == RgbField      ? reading.rgb
                    : edited == Hex888Field ? reading.hex888
                                            : reading.hex565;
    *own = std::exchange(text, QString());
    return reading;
}

}  // namespace

Q_DECLARE_METATYPE(kivo::ui::testing::Reading)

class HugePaste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(StartWindow()); }
    void cleanupTestCase() { kivo::toolkit::ToolkitStop(); }

    void pasteMebibyte_data() {
        QTest::addColumn<ControlNumber>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<Reading>("shown");
        QTest::addColumn<Qt::Key>("moveKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Reading>("shownAfterTyping");

        // Half a million separators drop out; a digit typed in front becomes the first value.
        QTest::newRow("rgb-separators")
            << RgbField
            << Mebibyte(QStringLiteral("RGB("), QStringLiteral(", "), QStringLiteral("10, 20, 30)"))
            << Reading{{},
                       "&H0A141E",
                       "&H08A3",
                       {10, 20, 30},
                       {"10 / 1", "20 / 5", "30 / 3"},
                       QColor(10, 20, 30)}
            << Qt::Key_Home << QStringLiteral("5") << Reading{{},
                                                              "&H050A14",
                                                              "&H0042",
                                                              {5, 10, 20},
                                                              {"5 / 0", "10 / 2", "20 / 2"},
                                                              QColor(5, 10, 20)};
        // Half a million "&h" marks are removed; a digit typed at the end shifts the number.
        QTest::newRow("888-marks")
            << Hex888Field << Mebibyte({}, QStringLiteral("&h"), QStringLiteral("ff8000"))
            << Reading{"RGB( 255, 128, 0)",
                       {},
                       "&HFC00",
                       {255, 128, 0},
                       {"255 / 31", "128 / 32", "0 / 0"},
                       QColor(255, 128, 0)}
            << Qt::Key_End << QStringLiteral("1")
            << Reading{"RGB( 248, 0, 1)", {}, "&HF800", {248, 0, 1}, {"248 / 31", "0 / 0", "1 / 0"},
                       QColor(248, 0, 1)};
        // A mebibyte of hex digits is worth its last ones.
        QTest::newRow("565-digits")
            << Hex565Field << Mebibyte({}, QStringLiteral("F"), QStringLiteral("F"))
            << Reading{"RGB( 248, 252, 248)",
                       "&HF8FCF8",
                       {},
                       {248, 252, 248},
                       {"248 / 31", "252 / 63", "248 / 31"},
                       QColor(248, 252, 248)}
            << Qt::Key_End << QStringLiteral("0") << Reading{"RGB( 248, 252, 128)",
                                                             "&HF8FC80",
                                                             {},
                                                             {248, 252, 128},
                                                             {"248 / 31", "252 / 63", "128 / 16"},
                                                             QColor(248, 252, 128)};
    }

    void pasteMebibyte() {
        QFETCH(ControlNumber, field);
        QFETCH(QString, pasted);
        QFETCH(Reading, shown);
        QFETCH(Qt::Key, moveKey);
        QFETCH(QString, typed);
        QFETCH(Reading, shownAfterTyping);

        QWidget* edit = Field(field);
        ClickAt(edit, edit->rect().center());
        QVERIFY(edit->hasFocus());
        PressKey(Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(pasted);
        const long peak_before = MemoryKiB("VmHWM");
        PressKey(Qt::Key_V, Qt::ControlModifier);
        std::printf("%s: peak RSS %ld KiB before the paste, %ld KiB after\n",
                    QTest::currentDataTag(), peak_before, MemoryKiB("VmHWM"));
        QString own;
        QCOMPARE(ReadOthers(field, &own), shown);
        QCOMPARE(own.size(), kMebibyte);
        QVERIFY(own == pasted);

        PressKey(moveKey);
        TypeText(typed);
        QCOMPARE(ReadOthers(field, &own), shownAfterTyping);
        QCOMPARE(own.size(), kMebibyte + typed.size());
    }
};

QTEST_MAIN(HugePaste)
#include "tst_huge_paste.moc"
