// Import throughput and how it grows with the number of distinct selector names: sheets of 500 to 8,000
// rules, each selector a new name. The first-record-wins test searches the work buffer and looks the block's
// names up, so the cost per name should stay flat (linear growth); the block should be resized once per full
// work buffer and once at the end, never per record, which the counters show.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "frame/guarded_entry.h"
#include "import/import_context.h"
#include "platform/global_block.h"
#include "platform/platform.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace {

namespace cf = cssfilter;

// Rules in the shape of a real sheet's: class selectors in groups of two, a few declarations each.
std::string MakeSheet(int rules) {
    std::string css;
    for (int i = 0; i < rules; ++i) {
        const std::string n = std::to_string(i);
        css += "p.note-" + n + ", span.mark-" + n +
               " { font-weight: bold; margin-left: 12pt; color: #336699; z-index: " + n + " }\n";
    }
    return css;
}

void BM_ImportDistinctNames(benchmark::State& state) {
    const std::string css = MakeSheet(static_cast<int>(state.range(0)));
    std::uint32_t blockBytes = 0;
    unsigned long blockChanges = 0;
    for (auto _ : state) {
#if !defined(_WIN32)
        PlatformResetFaults();
#endif
        HGLOBAL block = nullptr;
        const std::uint16_t status =
            cf::RunGuarded<cf::ImportContext>(nullptr, nullptr, css.c_str(), &block, nullptr, nullptr);
        if (status != 0) {
            state.SkipWithError("the import failed");
            break;
        }
#if !defined(_WIN32)
        blockChanges = PlatformCallCount(PlatformCallAlloc | PlatformCallResize);
#endif
        const cf::GlobalBlock handed(block);
        blockBytes = static_cast<std::uint32_t>(handed.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(css.size()));
    state.SetComplexityN(state.range(0));
    state.counters["block_bytes"] = blockBytes;
    state.counters["block_allocs_and_resizes"] = static_cast<double>(blockChanges);
    state.counters["buffers_filled"] = static_cast<double>(blockBytes / cf::ImportBufferInitialSize);
}
BENCHMARK(BM_ImportDistinctNames)->RangeMultiplier(4)->Range(500, 8000)->Complexity(benchmark::oN);

// One name over and over: every later selector is found at once in the buffer, so the cost per rule stays
// flat and only the parse and the first record cost anything.
void BM_ImportOneNameRepeated(benchmark::State& state) {
    std::string css;
    for (int i = 0; i < state.range(0); ++i) {
        css += "p { z-index: " + std::to_string(i) + " }\n";
    }
    for (auto _ : state) {
        HGLOBAL block = nullptr;
        if (cf::RunGuarded<cf::ImportContext>(nullptr, nullptr, css.c_str(), &block, nullptr, nullptr) != 0) {
            state.SkipWithError("the import failed");
            break;
        }
        const cf::GlobalBlock handed(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportOneNameRepeated)->RangeMultiplier(4)->Range(500, 32000)->Complexity(benchmark::oN);

}  // namespace
