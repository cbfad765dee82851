#include <QTest>
#include <QTimer>

#include "support/window_driver.h"

using namespace kivo::ui;
using namespace kivo::ui::testing;

namespace {

// A loop that misses the close event would hang the test run; stop it loudly instead.
void GuardAgainstHanging(QObject* context) {
    QTimer::singleShot(10000, context, [] { qFatal("the main loop did not end on the close"); });
}

// Asks the window to close, as its close button does, once the window is there and the loop
// waits for input; `asked` records that it happened.
void CloseOnceWaiting(QObject* context, bool* asked) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, asked] {
        if (Window() != nullptr && Window()->isVisible()) {
            timer->stop();
            *asked = true;
            Window()->close();
        }
    });
    timer->start(10);
}

}  // namespace

class LifeCycleTest : public QObject {
    Q_OBJECT

private slots:
    void closeRequest_endsTheMainLoopAfterOtherEvents();
    void runColourChooser_returnsZeroWhenClosed();
    void ctrlQ_fromAField_endsTheMainLoop();
};

void LifeCycleTest::closeRequest_endsTheMainLoopAfterOtherEvents() {
    QVERIFY(StartWindow());
    // Each of these leaves an event in the queue, which the loop must take and pass over.
    ReplaceByTyping(Hex565Field, QStringLiteral("&hff"));
    ClickSliderPart(RedSlider, QStyle::SC_ScrollBarAddLine);
    ClickSliderPart(BlueSlider, QStyle::SC_ScrollBarSubPage);
    bool close_requested = false;
    QObject context;
    CloseOnceWaiting(&context, &close_requested);
    GuardAgainstHanging(&context);
    RunMainLoop();
    QVERIFY(close_requested);
    QVERIFY(Window() != nullptr);
    QVERIFY(Window()->isVisible());
    StopWindow();
}

void LifeCycleTest::runColourChooser_returnsZeroWhenClosed() {
    bool close_requested = false;
    QObject context;
    CloseOnceWaiting(&context, &close_requested);
    GuardAgainstHanging(&context);
    QCOMPARE(RunColourChooser(), 0);
    QVERIFY(close_requested);
    QCOMPARE(Window(), nullptr);
}

// Ctrl+Q is the close button's request: the loop ends on it and the window is still there for
// the shutdown to close.
void LifeCycleTest::ctrlQ_fromAField_endsTheMainLoop() {
    QVERIFY(StartWindow());
    ClickOn(Hex888Field);
    QObject context;
    QTimer::singleShot(0, &context, [] { PressKey(Qt::Key_Q, Qt::ControlModifier); });
    GuardAgainstHanging(&context);
    RunMainLoop();
    QVERIFY(Window() != nullptr);
    QCOMPARE(Text(Hex888Field), QStringLiteral("&H7F7F7F"));
    StopWindow();
}

QTEST_MAIN(LifeCycleTest)
#include "tst_life_cycle.moc"
