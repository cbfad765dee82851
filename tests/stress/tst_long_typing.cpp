// Ten thousand characters typed one by one: every keystroke runs the field's handler in full,
// yet the toolkit's event queue stays a few events long (an event equal to the last one queued is
// not queued again) and the process's memory stays flat.

#include <QObject>
#include <QTest>
#include <algorithm>

#include "stress_window.h"
#include "ui/update_cycle.h"

using namespace kivo::stress;
using kivo::ui::RgbField;

namespace {

constexpr int kCharacters = 10'000;
constexpr int kLineLength = 100;

}  // namespace

class LongTyping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(StartWindow()); }
    void cleanupTestCase() { kivo::toolkit::ToolkitStop(); }

    // A hundred lines of a hundred characters typed into the RGB field; each line replaces the
    // last, so that every keystroke reads a line and the run measures the cycle itself.
    void tenThousandCharacters() {
        kivo::toolkit::BindHandler(RgbField, Counted<kivo::ui::OnRgbFieldChange>,
                                   kivo::toolkit::kChangeEvent);
        QWidget* field = Field(RgbField);
        ClickAt(field, field->rect().center());
        QVERIFY(field->hasFocus());
        const QString values = QStringLiteral(" 10, 20, 30)");
        const QString line = QStringLiteral("RGB(") +
                             QStringLiteral(", ").repeated((kLineLength - 4 - values.size()) / 2) +
                             values;
        QCOMPARE(line.size(), kLineLength);
        DrainQueue();

        const PeakMemory memory("10000 typed characters");
        std::size_t longest_queue = 0;
        for (int typed = 0; typed < kCharacters; typed += kLineLength) {
            PressKey(Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : line) {
                QTest::keyClick(Window()->windowHandle(), c.toLatin1());
                longest_queue = std::max(longest_queue, QueueLength());
            }
            QCOMPARE(Text(RgbField), line);
        }
        QCOMPARE(g_runs, kCharacters);
        QCOMPARE_LE(longest_queue, kFewEvents);
        QCOMPARE_LT(memory.Growth(), kFlatGrowthKiB);

        QCOMPARE(Text(kivo::ui::Hex888Field), QStringLiteral("&H0A141E"));
        QCOMPARE(Text(kivo::ui::Hex565Field), QStringLiteral("&H08A3"));
        QCOMPARE(Slider(kivo::ui::BlueSlider)->value(), 30);
        QCOMPARE(Text(kivo::ui::BlueValue), QStringLiteral("30 / 3"));
        QCOMPARE(SwatchColour(), QColor(10, 20, 30));
        DrainQueue();
        QCOMPARE(QueueLength(), std::size_t{0});
    }
};

QTEST_MAIN(LongTyping)
#include "tst_long_typing.moc"
