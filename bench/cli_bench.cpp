// kivo-colour at scale: a million input lines to c-define (and to c-header), the time per line
// in the converter itself; then the installed binary as a process: its peak memory against the
// size of what it wrote, for 1, 100,000 and 1,000,000 lines, and the start-up of one
// conversion side by side with /bin/true, interleaved, as medians.
// The input mixes the three plain forms in turn, each colour once: "#0F4240",
// "RGB(15, 66, 64)" and "Name2 = 0x0F4240".

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/converter.h"

extern char** environ;

namespace {

constexpr std::int64_t kMillion = 1000000;

// Lines `first` to `first + count - 1` of the input.
std::string Lines(std::int64_t count, std::int64_t first = 0) {
    std::string text;
    char line[64];
    for (std::int64_t i = first; i < first + count; ++i) {
        // Distinct colours spread over the whole cube.
        const auto colour = static_cast<unsigned>(i * 16777213 / kMillion) & 0xFFFFFFu;
        const unsigned red = colour >> 16;
        const unsigned green = (colour >> 8) & 0xFFu;
        const unsigned blue = colour & 0xFFu;
        switch (i % 3) {
            case 0:
                std::snprintf(line, sizeof line, "#%06X\n", colour);
                break;
            case 1:
                std::snprintf(line, sizeof line, "RGB(%u, %u, %u)\n", red, green, blue);
                break;
            default:
                std::snprintf(line, sizeof line, "Name%lld = 0x%06X\n", static_cast<long long>(i),
                              colour);
                break;
        }
        text += line;
    }
    return text;
}

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf {
public:
    std::int64_t count = 0;

protected:
    int_type overflow(int_type c) override {
        ++count;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += n;
        return n;
    }
};

void BM_Convert(benchmark::State& state, const char* format) {
    const std::string input = Lines(state.range(0));
    const char* argv[] = {"kivo-colour", "--format", format};
    std::int64_t written = 0;
    for (auto _ : state) {
        std::istringstream in(input);
        CountingBuffer counter;
        std::ostream out(&counter);
        std::ostringstream err;
        if (kivo::cli::Run(3, argv, in, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
        }
        written = counter.count;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["output_MiB"] = static_cast<double>(written) / (1 << 20);
}

BENCHMARK_CAPTURE(BM_Convert, c_define, "c-define")
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Convert, c_header, "c-header")
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

struct Process {
    double seconds;
    long peak_kib;
};

// Runs `argv` with standard input from `input` (or /dev/null) and output to `output`.
Process Spawn(const std::vector<const char*>& argv, const char* input, const char* output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input ? input : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const char* arg : argv) {
        args.push_back(const_cast<char*>(arg));
    }
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", args[0], status);
        std::exit(1);
    }
    return {elapsed.count(), usage.ru_maxrss};
}

std::int64_t FileSize(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 ? info.st_size : -1;
}

long OwnPeakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ProcessFigures() {
    char input[] = "/tmp/kivo-bench-cli-in-XXXXXX";
    char output[] = "/tmp/kivo-bench-cli-out-XXXXXX";
    close(mkstemp(input));
    close(mkstemp(output));
    std::printf("kivo-colour --format c-define as a process (%s):\n", KIVO_COLOUR);
    std::printf("%10s %10s %12s %12s %14s\n", "lines", "seconds", "peak MiB", "output MiB",
                "peak - output");
    for (const std::int64_t count : {std::int64_t{1}, std::int64_t{100000}, kMillion}) {
        // Written in pieces, so that this process stays small: a child's peak memory starts
        // from its parent's.
        std::FILE* file = std::fopen(input, "wb");
        constexpr std::int64_t kPiece = 10000;
        for (std::int64_t first = 0; first < count; first += kPiece) {
            const std::string lines = Lines(std::min(kPiece, count - first), first);
            std::fwrite(lines.data(), 1, lines.size(), file);
        }
        std::fclose(file);
        const Process run = Spawn({KIVO_COLOUR, "--format", "c-define"}, input, output);
        const double peak = static_cast<double>(run.peak_kib) / 1024;
        const double written = static_cast<double>(FileSize(output)) / (1 << 20);
        std::printf("%10lld %10.3f %12.1f %12.1f %14.1f\n", static_cast<long long>(count),
                    run.seconds, peak, written, peak - written);
    }
    std::remove(input);
    std::remove(output);

    constexpr int kRuns = 200;
    std::vector<double> converter;
    std::vector<double> true_;
    for (int i = 0; i < kRuns; ++i) {
        converter.push_back(
            Spawn({KIVO_COLOUR, "--format", "c-define", "#C86432"}, nullptr, "/dev/null").seconds);
        true_.push_back(Spawn({"/bin/true"}, nullptr, "/dev/null").seconds);
    }
    const auto median = [](std::vector<double> values) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle * 1000;
    };
    const double converter_ms = median(converter);
    const double true_ms = median(true_);
    std::printf(
        "\nStart-up, medians of %d interleaved runs: kivo-colour --format c-define "
        "'#C86432' %.2f ms, /bin/true %.2f ms, %.2f ms more\n",
        kRuns, converter_ms, true_ms, converter_ms - true_ms);
    std::printf("Peak memory of this process: %ld KiB\n\n", OwnPeakKib());
}

}  // namespace

// The processes first, while this one is small.
int main(int argc, char** argv) {
    ProcessFigures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
