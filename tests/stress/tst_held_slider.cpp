// Ten thousand steps of a slider's arrows: every step runs the slider's handler in full, yet the
// toolkit's event queue stays a few events long (an event equal to the last one queued is not
// queued again) and the process's memory stays flat.

#include <QObject>
#include <QStyle>
#include <QTest>
#include <algorithm>

#include "stress_window.h"
#include "ui/update_cycle.h"

using namespace kivo::stress;
using kivo::ui::GreenSlider;

namespace {

constexpr int kSteps = 10'000;

}  // namespace

class HeldSlider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(StartWindow()); }
    void cleanupTestCase() { kivo::toolkit::ToolkitStop(); }

    // Clicks on the arrows, right and left in turn, from 127: each moves the slider one step.
    void arrowTenThousandSteps() {
        kivo::toolkit::BindHandler(GreenSlider, Counted<kivo::ui::OnGreenSlider>,
                                   kivo::toolkit::kAnyEvent);
        QScrollBar* slider = Slider(GreenSlider);
        const QPoint right = SliderPart(GreenSlider, QStyle::SC_ScrollBarAddLine).center();
        const QPoint left = SliderPart(GreenSlider, QStyle::SC_ScrollBarSubLine).center();
        QCOMPARE(slider->value(), 127);
        DrainQueue();

        const PeakMemory memory("10000 slider steps");
        std::size_t longest_queue = 0;
        for (int step = 0; step < kSteps; ++step) {
            ClickAt(slider, step % 2 == 0 ? right : left);
            QCOMPARE(slider->value(), step % 2 == 0 ? 128 : 127);
            longest_queue = std::max(longest_queue, QueueLength());
        }
        QCOMPARE_GE(g_runs, kSteps);
        QCOMPARE_LE(longest_queue, kFewEvents);
        QCOMPARE_LT(memory.Growth(), kFlatGrowthKiB);

        // Still answering, and drained as the main loop would drain it.
        ClickAt(slider, right);
        QCOMPARE(Text(kivo::ui::RgbField), QStringLiteral("RGB( 127, 128, 127)"));
        QCOMPARE(Text(kivo::ui::GreenValue), QStringLiteral("128 / 32"));
        QCOMPARE(SwatchColour(), QColor(127, 128, 127));
        DrainQueue();
        QCOMPARE(QueueLength(), std::size_t{0});
    }
};

QTEST_MAIN(HeldSlider)
#include "tst_held_slider.moc"
