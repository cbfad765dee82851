#pragma once

// The real window driven as a person would (window_driver.h), with the two readings the stress
// tests add: the toolkit's event queue and the process's memory.

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/window_driver.h"
#include "toolkit/toolkit.h"

namespace kivo::stress {

using toolkit::ControlNumber;
using ui::testing::ClickAt;
using ui::testing::Field;
using ui::testing::PressKey;
using ui::testing::Slider;
using ui::testing::SliderPart;
using ui::testing::StartWindow;
using ui::testing::SwatchColour;
using ui::testing::Text;
using ui::testing::TypeText;
using ui::testing::Window;

inline std::size_t QueueLength() {
    return toolkit::testing::QueuedEvents().size();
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
