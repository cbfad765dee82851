// kivo-colour at scale. First the installed binary as a process, side by side with a minimal C
// program that writes the very same bytes (reference_writer.c, kivo-bench-reference-writer):
// for 1 and 10 million lines, c-define, each single form and json, interleaved runs, medians,
// and the ratio; then the peak memory of every format at both sizes, its output written to a
// regular file and to /dev/null (held, then spilled); then the start-up of one conversion beside
// /bin/true. Last, the time per line in the converter itself, in this process.
// The input mixes the three plain forms in turn, each colour once: "#0F4240",
// "RGB(15, 66, 64)" and "Name2 = 0x0F4240"; a preset's colour is always given a name, so that
// no line takes a preset's name, which the C program would not know.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/converter.h"
#include "model/named_colours.h"

extern char** environ;

namespace {

constexpr std::int64_t kMillion = 1000000;

// Lines `first` to `first + count - 1` of the input.
std::string Lines(std::int64_t count, std::int64_t first = 0) {
    static const kivo::model::PresetIndex presets;
    std::string text;
    char line[64];
    for (std::int64_t i = first; i < first + count; ++i) {
        // Distinct colours spread over the whole cube.
        const auto colour = static_cast<unsigned>(i * 16777213 / kMillion) & 0xFFFFFFu;
        const unsigned red = colour >> 16;
        const unsigned green = (colour >> 8) & 0xFFu;
        const unsigned blue = colour & 0xFFu;
        switch (presets.ByCode888(colour) ? 2 : i % 3) {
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
    double seconds;  // from start to end
    double cpu;      // user and system
    long peak_kib;
    int status;
};

// Runs `argv` with standard input from `input` (or /dev/null) and output to `output`.
Process Spawn(const std::vector<const char*>& argv, const char* input, const char* output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input ? input : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The notes of a palette too large for an index are not the figures.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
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
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return {elapsed.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

Process MustSpawn(const std::vector<const char*>& argv, const char* input, const char* output) {
    const Process run = Spawn(argv, input, output);
    if (run.status != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", argv[0], run.status);
        std::exit(1);
    }
    return run;
}

long OwnPeakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double MiB(long kib) {
    return static_cast<double>(kib) / 1024;
}

// Whether two files hold the same bytes, read a piece at a time.
bool SameBytes(const char* a, const char* b) {
    std::FILE* first = std::fopen(a, "rb");
    std::FILE* second = std::fopen(b, "rb");
    bool same = first != nullptr && second != nullptr;
    std::vector<char> x(1 << 20);
    std::vector<char> y(1 << 20);
    while (same) {
        const std::size_t got = std::fread(x.data(), 1, x.size(), first);
        same = std::fread(y.data(), 1, y.size(), second) == got &&
               std::memcmp(x.data(), y.data(), got) == 0;
        if (got == 0) {
            break;
        }
    }
    for (std::FILE* file : {first, second}) {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    return same;
}

// A file in $TMPDIR (or /tmp) for the run; removed at the end.
struct TemporaryPath {
    std::string path;
    explicit TemporaryPath(const char* what) {
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
               "/kivo-bench-cli-" + what + "-XXXXXX";
        close(mkstemp(path.data()));
    }
    ~TemporaryPath() { std::remove(path.c_str()); }
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;
};

// Written in pieces, so that this process stays small: a child's peak memory starts from its
// parent's.
void WriteInput(const char* path, std::int64_t count) {
    std::FILE* file = std::fopen(path, "wb");
    constexpr std::int64_t kPiece = 10000;
    for (std::int64_t first = 0; first < count; first += kPiece) {
        const std::string lines = Lines(std::min(kPiece, count - first), first);
        std::fwrite(lines.data(), 1, lines.size(), file);
    }
    std::fclose(file);
}

constexpr std::array<const char*, 13> kSideBySide = {
    "c-define", "rgb565", "rgb565-rounded", "rgb565-swapped", "bgr565", "rgb565-decimal",
    "rgb888",   "css",    "tft-espi",       "lvgl",           "rgb666", "rgb332",
    "json"};

constexpr std::array<const char*, 22> kEveryFormat = {"table",
                                                      "c-header",
                                                      "csv",
                                                      "json",
                                                      "rgb565",
                                                      "rgb565-rounded",
                                                      "rgb565-swapped",
                                                      "bgr565",
                                                      "rgb565-decimal",
                                                      "rgb888",
                                                      "css",
                                                      "tft-espi",
                                                      "lvgl",
                                                      "c-define",
                                                      "rgb666",
                                                      "rgb332",
                                                      "gpl",
                                                      "jasc",
                                                      "hex",
                                                      "palette",
                                                      "palette-lvgl",
                                                      "palette-332"};

// kivo-colour and the C program, run by turns (each first every other round) into regular files.
void SideBySide(const char* input, std::int64_t count, int rounds) {
    const TemporaryPath ours("ours");
    const TemporaryPath theirs("theirs");
    std::printf("\n%lld lines, %d interleaved rounds, medians; output to a regular file:\n",
                static_cast<long long>(count), rounds);
    std::printf("%-16s %11s %11s %7s %7s %10s %10s %6s\n", "format", "kivo-colour", "C writer",
                "ratio", "cpu", "peak MiB", "C peak", "same");
    for (const char* format : kSideBySide) {
        std::vector<double> our_seconds;
        std::vector<double> their_seconds;
        std::vector<double> our_cpu;
        std::vector<double> their_cpu;
        long our_peak = 0;
        long their_peak = 0;
        bool same = true;
        for (int round = 0; round < rounds; ++round) {
            const auto ours_run = [&] {
                const Process run =
                    MustSpawn({KIVO_COLOUR, "--format", format}, input, ours.path.c_str());
                our_seconds.push_back(run.seconds);
                our_cpu.push_back(run.cpu);
                our_peak = std::max(our_peak, run.peak_kib);
            };
            const auto theirs_run = [&] {
                const Process run =
                    MustSpawn({KIVO_REFERENCE_WRITER, format}, input, theirs.path.c_str());
                their_seconds.push_back(run.seconds);
                their_cpu.push_back(run.cpu);
                their_peak = std::max(their_peak, run.peak_kib);
            };
            if (round % 2 == 0) {
                ours_run();
                theirs_run();
            } else {
                theirs_run();
                ours_run();
            }
            if (round == 0) {
                same = SameBytes(ours.path.c_str(), theirs.path.c_str());
            }
        }
        std::printf("%-16s %10.3fs %10.3fs %6.2fx %6.2fx %10.1f %10.1f %6s\n", format,
                    Median(our_seconds), Median(their_seconds),
                    Median(our_seconds) / Median(their_seconds),
                    Median(our_cpu) / Median(their_cpu), MiB(our_peak), MiB(their_peak),
                    same ? "yes" : "NO");
    }
}

// Every format's peak memory, written to a regular file (as it goes) and to /dev/null (held).
void PeakMemory(const char* input, std::int64_t count) {
    const TemporaryPath output("output");
    std::printf("\nPeak memory of kivo-colour, %lld lines (MiB):\n", static_cast<long long>(count));
    std::printf("%-16s %10s %10s\n", "format", "to a file", "/dev/null");
    for (const char* format : kEveryFormat) {
        const Process file =
            MustSpawn({KIVO_COLOUR, "--format", format}, input, output.path.c_str());
        const Process held = MustSpawn({KIVO_COLOUR, "--format", format}, input, "/dev/null");
        std::printf("%-16s %10.1f %10.1f\n", format, MiB(file.peak_kib), MiB(held.peak_kib));
    }
}

void StartUp() {
    constexpr int kRuns = 200;
    std::vector<double> converter;
    std::vector<double> true_;
    for (int i = 0; i < kRuns; ++i) {
        converter.push_back(
            MustSpawn({KIVO_COLOUR, "--format", "c-define", "#C86432"}, nullptr, "/dev/null")
                .seconds);
        true_.push_back(MustSpawn({"/bin/true"}, nullptr, "/dev/null").seconds);
    }
    const double converter_ms = Median(converter) * 1000;
    const double true_ms = Median(true_) * 1000;
    std::printf(
        "\nStart-up, medians of %d interleaved runs: kivo-colour --format c-define "
        "'#C86432' %.2f ms, /bin/true %.2f ms, %.2f ms more\n",
        kRuns, converter_ms, true_ms, converter_ms - true_ms);
}

void ProcessFigures() {
    std::printf("kivo-colour (%s) beside the C program that writes the same bytes (%s)\n",
                KIVO_COLOUR, KIVO_REFERENCE_WRITER);
    for (const std::int64_t count : {kMillion, 10 * kMillion}) {
        const TemporaryPath input("input");
        WriteInput(input.path.c_str(), count);
        SideBySide(input.path.c_str(), count, count == kMillion ? 5 : 3);
        PeakMemory(input.path.c_str(), count);
    }
    StartUp();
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
