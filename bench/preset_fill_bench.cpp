// Cost of filling the preset list at start-up, against the whole start-up that includes it: time,
// and the heap that the 1181 entries keep.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>

#include "presets/preset_colours.h"
#include "toolkit/toolkit.h"
#include "ui/colour_chooser.h"
#include "ui/controls.h"
#include "ui/preset_list.h"

namespace {

namespace toolkit = kivo::toolkit;
namespace ui = kivo::ui;

std::int64_t HeapInUse() {
    return static_cast<std::int64_t>(mallinfo2().uordblks);
}

// An empty list in a shown window, as the fill finds it at start-up.
void OpenEmptyList() {
    toolkit::ToolkitStart();
    toolkit::MakeWindow(ui::MainWindow, 0, 0, 400, 260, "bench", toolkit::window_options::kCentred);
    toolkit::MakeDropDownList(ui::PresetList, 10, 220, 380, 30);
}

void BM_FillPresetList(benchmark::State& state) {
    std::int64_t heap_added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OpenEmptyList();
        const std::int64_t before = HeapInUse();
        state.ResumeTiming();

        kivo::ui::FillPresetList();

        state.PauseTiming();
        heap_added += HeapInUse() - before;
        toolkit::ToolkitStop();
        state.ResumeTiming();
    }
    state.counters["heap_bytes"] =
        benchmark::Counter(static_cast<double>(heap_added), benchmark::Counter::kAvgIterations,
                           benchmark::Counter::kIs1024);
    state.counters["entries"] = static_cast<double>(kivo::presets::kPresetCount);
}

// The window with its twenty controls, the first refresh and the fill.
void BM_OpenMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        toolkit::ToolkitStart();
        state.ResumeTiming();

        benchmark::DoNotOptimize(ui::OpenMainWindow());

        state.PauseTiming();
        toolkit::ToolkitStop();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FillPresetList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The window is never seen; a caller's own platform choice still wins.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
