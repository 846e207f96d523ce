// Export throughput and how it grows with the number of styles: style data of 1,000, 10,000, 15,000 and
// 60,000 styles, exported to memory and to a file, each beside a memcpy of as many bytes as the CSS it gave.
// The cost per style should stay flat (linear growth: 60,000 styles in about 4 times the time of 15,000).
// In memory the block grows once per flush of the 8000-byte text buffer, never per rule; the "Moving"
// benchmarks make every such resize move the block, as KERNEL32 may, so that growth one flush at a time
// shows its quadratic copying on Linux too.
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
#include "platform/platform.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

namespace cf = cssfilter;
namespace bench = cssfilter::bench;

HGLOBAL MakeStyleData(int styles, bool parents) {
    const auto bytes = bench::GeneratedStyleData(styles, parents);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return block;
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

void ExportToMemory(benchmark::State& state, bool moving) {
    HGLOBAL styleData = MakeStyleData(static_cast<int>(state.range(0)), false);
    std::uint32_t count = 0;
    unsigned long resizes = 0;
    double seconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::ResetPlatform(moving);
        HGLOBAL css = nullptr;
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        const bench::Clock::time_point start = bench::Clock::now();
        const std::uint16_t status =
            cf::RunGuarded<cf::ExportContext>(styleData, INVALID_HANDLE_VALUE, &css, nullptr, &count);
        const double elapsed = bench::SecondsSince(start);
        allocations += bench::AllocationCount() - allocationsBefore;
        resizes = bench::BlockResizes();
        if (status != 0) {
            state.SkipWithError("export failed");
            break;
        }
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        GlobalFree(css);
    }
    bench::ResetPlatform(false);
    Report(state, count, seconds, allocations);
    // One resize per flush: the text divided by the flush threshold, give or take the last partial buffer.
    state.counters["resizes"] = static_cast<double>(resizes);
    state.counters["bytes_per_resize"] =
        resizes != 0 ? static_cast<double>(count) / static_cast<double>(resizes) : 0;
    GlobalFree(styleData);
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
    HGLOBAL styleData = MakeStyleData(static_cast<int>(state.range(0)), state.range(1) != 0);
    char path[] = "/tmp/cssfilter-export-bench-XXXXXX";
    const int fd = mkstemp(path);
    std::uint32_t count = 0;
    double seconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        lseek(fd, 0, SEEK_SET);
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        const bench::Clock::time_point start = bench::Clock::now();
        const std::uint16_t status = cf::RunGuarded<cf::ExportContext>(
            styleData, reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd)), nullptr, nullptr, &count);
        const double elapsed = bench::SecondsSince(start);
        allocations += bench::AllocationCount() - allocationsBefore;
        if (status != 0) {
            state.SkipWithError("export failed");
            break;
        }
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    Report(state, count, seconds, allocations);
    close(fd);
    unlink(path);
    GlobalFree(styleData);
}
// Without parents the cost per style stays flat; with them it grows with the table, since each style's
// parent is found by stepping over the records before it.
BENCHMARK(BM_ExportToFile)
    ->ArgsProduct({{1000, 10000, 15000, 60000}, {0, 1}})
    ->ArgNames({"styles", "parents"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_ExportToMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(15000)
    ->Arg(60000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_ExportToMemoryMoving)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(15000)
    ->Arg(60000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
