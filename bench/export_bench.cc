// Export throughput and how it grows with the number of styles: style data of 1,000, 10,000, 15,000 and
// 60,000 styles, exported to memory and to a file, each beside a memcpy of as many bytes as the CSS it gave.
// The cost per style should stay flat (linear growth: 60,000 styles in about 4 times the time of 15,000).
// In memory the block at least doubles whenever it grows and gets its exact size at the end; the "Moving"
// benchmarks make every resize move the block, as KERNEL32 may, so that growth one flush at a time would
// show its quadratic copying on Linux too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "export/export_context.h"
#include "frame/guarded_entry.h"
#include "generated_styles.h"
#include "measure.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "vocabulary/byte_view.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

namespace cf = cssfilter;
namespace bench = cssfilter::bench;

cf::GlobalBlock MakeStyleData(int styles, bool parents) {
    const auto bytes = bench::GeneratedStyleData(styles, parents);
    return cf::CopyToGlobalBlock(cf::ConstByteView(bytes.data(), bytes.size()));
}

// The seconds a memcpy of `bytes` bytes takes: the floor of any conversion that writes them.
double MemcpySeconds(std::uint32_t bytes) {
    const std::vector<unsigned char> from(bytes, 'x');
    std::vector<unsigned char> to(bytes);
    return bench::SecondsPerPass(
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        },
        0.01);
}

// What every export benchmark reports; `seconds` and `allocations` are summed over the iterations.
void Report(benchmark::State& state, std::uint32_t bytes, double seconds, std::uint64_t allocations) {
    const auto styles = static_cast<double>(state.iterations() * state.range(0));
    const double perExport = seconds / static_cast<double>(state.iterations());
    const double memcpySeconds = MemcpySeconds(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    state.counters["css_bytes"] = bytes;
    state.counters["css_MBps"] = bench::MegabytesPerSecond(bytes, perExport);
    state.counters["memcpy_MBps"] = bench::MegabytesPerSecond(bytes, memcpySeconds);
    state.counters["vs_memcpy"] = memcpySeconds > 0 ? perExport / memcpySeconds : 0;
    state.counters["allocs_per_style"] = static_cast<double>(allocations) / styles;
    // Time per style, so flat growth reads directly.
    state.counters["per_style"] =
        benchmark::Counter(styles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What one export gave and cost.
struct ExportRun {
    std::uint16_t status = 0;
    double seconds = 0;
    std::uint32_t bytes = 0;
    std::uint64_t allocations = 0;
};

// One export to `file`, or to a block stored through `css` when `file` is INVALID_HANDLE_VALUE.
ExportRun ExportOnce(HGLOBAL styleData, HANDLE file, HGLOBAL* css) {
    ExportRun run;
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    const bench::Clock::time_point start = bench::Clock::now();
    run.status = cf::RunGuarded<cf::ExportContext>(styleData, file, css, nullptr, &run.bytes);
    run.seconds = bench::SecondsSince(start);
    run.allocations = bench::AllocationCount() - allocationsBefore;
    return run;
}

void ExportToMemory(benchmark::State& state, bool moving) {
    const cf::GlobalBlock styleData = MakeStyleData(static_cast<int>(state.range(0)), false);
    ExportRun run;
    unsigned long resizes = 0;
    double seconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::ResetPlatform(moving);
        HGLOBAL css = nullptr;
        run = ExportOnce(styleData.Handle(), INVALID_HANDLE_VALUE, &css);
        resizes = bench::BlockResizes();
        if (run.status != 0) {
            state.SkipWithError("export failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        allocations += run.allocations;
        cf::GlobalBlock handed(css);
    }
    bench::ResetPlatform(false);
    Report(state, run.bytes, seconds, allocations);
    // One resize per flush: the text divided by the flush threshold, give or take the last partial buffer.
    state.counters["resizes"] = static_cast<double>(resizes);
    state.counters["bytes_per_resize"] =
        resizes != 0 ? static_cast<double>(run.bytes) / static_cast<double>(resizes) : 0;
}

void BM_ExportToMemory(benchmark::State& state) {
    ExportToMemory(state, false);
}
void BM_ExportToMemoryMoving(benchmark::State& state) {
    ExportToMemory(state, true);
}

#if !defined(_WIN32)
// range(1) 1: with parents.
void BM_ExportToFile(benchmark::State& state) {
    const cf::GlobalBlock styleData = MakeStyleData(static_cast<int>(state.range(0)), state.range(1) != 0);
    char path[] = "/tmp/cssfilter-export-bench-XXXXXX";
    const int fd = mkstemp(path);
    const auto file = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
    ExportRun run;
    double seconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        lseek(fd, 0, SEEK_SET);
        run = ExportOnce(styleData.Handle(), file, nullptr);
        if (run.status != 0) {
            state.SkipWithError("export failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        allocations += run.allocations;
    }
    Report(state, run.bytes, seconds, allocations);
    close(fd);
    unlink(path);
}
// With and without parents the cost per style stays flat: a parent is found by its offset, not by stepping
// over the records before it.
BENCHMARK(BM_ExportToFile)
    ->ArgsProduct({{1000, 10000, 15000, 60000}, {0, 1}})
    ->ArgNames({"styles", "parents"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

// 15,000 beside 60,000 for the linearity goal: the larger in at most 6 times the time of the smaller.
void MemorySizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)
        ->Arg(10000)
        ->Arg(15000)
        ->Arg(60000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
}
BENCHMARK(BM_ExportToMemory)->Apply(MemorySizes);
BENCHMARK(BM_ExportToMemoryMoving)->Apply(MemorySizes);

}  // namespace
