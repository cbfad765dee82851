#pragma once

// The real window on the offscreen platform, driven through the window system as a person would,
// with the two readings the stress tests add: the toolkit's event queue and the process's memory.

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>

#include "colour_chooser.h"
#include "controls.h"
#include "qt_toolkit.h"
#include "toolkit.h"

namespace kivo::stress {

using toolkit::ControlNumber;

inline QWidget* Widget(ControlNumber number) {
    return toolkit::WidgetOf(number);
}
inline QWidget* Window() {
    return Widget(ui::MainWindow);
}
inline QLineEdit* Field(ControlNumber number) {
    return qobject_cast<QLineEdit*>(Widget(number));
}
inline QScrollBar* Slider(ControlNumber number) {
    return qobject_cast<QScrollBar*>(Widget(number));
}

// Starts the toolkit and opens the window as the program does, then waits until it is active.
inline bool StartWindow() {
    toolkit::ToolkitStart();
    return ui::OpenMainWindow() && QTest::qWaitForWindowActive(Window());
}

inline void ClickAt(QWidget* widget, QPoint local) {
    QTest::mouseClick(Window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(Window(), local));
}

// A key as the window system delivers it: to whatever control has the focus.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Window()->windowHandle(), key, modifiers);
}

// Types `text` one key at a time into whatever control has the focus.
inline void TypeText(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(Window()->windowHandle(), c.toLatin1());
    }
}

// The colour a person sees in the middle of the swatch.
inline QColor SwatchColour() {
    QWidget* swatch = Widget(ui::Swatch);
    return swatch->grab().toImage().pixelColor(swatch->rect().center());
}

inline std::size_t QueueLength() {
    return toolkit::QueuedEvents().size();
}

// Takes every queued event, as the main loop would; WaitEvent does not block while one waits.
inline void DrainQueue() {
    while (QueueLength() > 0) {
        toolkit::WaitEvent();
    }
}

// A "Vm...:" figure of /proc/self/status in KiB: VmRSS now, VmHWM the peak so far; 0 if unknown.
inline long MemoryKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stol(line.substr(key.size() + 1));
        }
    }
    return 0;
}

// Growth of the peak that still counts as flat. AddressSanitizer keeps 256 MiB of freed memory
// in quarantine before it reuses any, and with its redzones and shadow that takes about twice as
// much, so its builds get that on top.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long kFlatGrowthKiB = (64 + 2 * 256) * 1024;
#else
inline constexpr long kFlatGrowthKiB = 64 * 1024;
#endif

// Peak memory around a burst of input; Growth() prints it.
class PeakMemory {
public:
    explicit PeakMemory(const char* what) : m_what(what), m_before(MemoryKiB("VmHWM")) {}

    long Growth() const {
        const long after = MemoryKiB("VmHWM");
        std::printf("%s: peak RSS %ld KiB before, %ld KiB after (+%ld KiB)\n", m_what, m_before,
                    after, after - m_before);
        return after - m_before;
    }

private:
    const char* m_what;
    long m_before;
};

// Nothing but a few of the window's own events should ever wait in the queue during a burst of
// equal events: a focus change, a click, and the latest of the run.
inline constexpr std::size_t kFewEvents = 4;

// How often a handler wrapped by Counted ran.
inline int g_runs = 0;

template <toolkit::Handler kHandler>
void Counted() {
    ++g_runs;
    kHandler();
}

}  // namespace kivo::stress
