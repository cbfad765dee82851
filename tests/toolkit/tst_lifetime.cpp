#include <QApplication>
#include <QIcon>
#include <QTest>

#include "toolkit/testing.h"
#include "toolkit/toolkit.h"

using namespace kivo::toolkit;
using namespace kivo::toolkit::testing;

namespace {

constexpr ControlNumber kWindow = 1;
constexpr ControlNumber kField = 5;

int g_runs = 0;
void Count() {
    ++g_runs;
}

bool OpenWindowWithField() {
    return MakeWindow(kWindow, 0, 0, 300, 100, "Lifetime", window_options::kCentred) != 0 &&
           MakeTextField(kField, 10, 10, 100, 24, "", 0) != 0 &&
           QTest::qWaitForWindowActive(WidgetOf(kWindow));
}

}  // namespace

// No QApplication exists when a test starts: each one goes through the toolkit's own.
class LifetimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ToolkitStop(); }

    void beforeStart_nothingIsMade() {
        QVERIFY(QCoreApplication::instance() == nullptr);
        QCOMPARE(MakeWindow(kWindow, 0, 0, 100, 100, "Early", 0), 0);
        QCOMPARE(GetControlText(kWindow), std::string());
        QCOMPARE(WaitEvent().kind, EventKind::None);
    }

    void withoutAWindow_controlsAreNotMadeAndWaitingEnds() {
        ToolkitStart();
        QCOMPARE(MakeTextField(kField, 0, 0, 50, 20, "", 0), 0);
        QCOMPARE(MakeCanvas(17, 0, 0, 50, 20, 0), 0);
        QCOMPARE(WaitEvent().kind, EventKind::None);
    }

    void start_makesAnApplicationNamedForItsDesktopEntry() {
        ToolkitStart();
        QVERIFY(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("kivo-colour-chooser"));
        QCOMPARE(QGuiApplication::desktopFileName(),
                 QStringLiteral("io.github.kivo.colour_chooser"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QVERIFY(OpenWindowWithField());
        // The icon follows the window's first frame.
        QTRY_VERIFY(!WidgetOf(kWindow)->windowIcon().isNull());
        QCOMPARE(QApplication::windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
        QCOMPARE(WidgetOf(kWindow)->windowTitle(), QStringLiteral("Lifetime"));
    }

    void stop_dropsWindowsEventsAndBindings() {
        ToolkitStart();
        QVERIFY(OpenWindowWithField());
        BindHandler(kField, Count, kAnyEvent);
        WidgetOf(kWindow)->close();
        QVERIFY(!QueuedEvents().empty());
        ToolkitStop();
        QVERIFY(QCoreApplication::instance() == nullptr);
        QVERIFY(WidgetOf(kWindow) == nullptr);
        QVERIFY(QueuedEvents().empty());

        g_runs = 0;
        ToolkitStart();
        QVERIFY(OpenWindowWithField());
        QVERIFY(QueuedEvents().empty());
        QTest::keyClicks(WidgetOf(kField), QStringLiteral("a"));
        QCOMPARE(g_runs, 0);
        QCOMPARE(GetControlText(kField), std::string("a"));
    }
};

int main(int argc, char** argv) {
    LifetimeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lifetime.moc"
