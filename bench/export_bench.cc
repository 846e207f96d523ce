// Export throughput and how it grows with the number of styles: style data of 1,000, 10,000 and 60,000
// styles, exported to memory and to a file. The cost per style should stay flat (linear growth), and memory
// mode should resize its block once per flush of the 8000-byte text buffer, never per rule.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "export/export_context.h"
#include "frame/guarded_entry.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "support/style_data_builder.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include "platform/standin/fault_injection.h"
#endif

namespace {

using cssfilter::test::StyleDataBuilder;
using cssfilter::test::StyleRecordBuilder;
namespace cf = cssfilter;

// A table in the shape of a real document's: paragraph styles with layout and fonts and character styles;
// with `parents`, every fourth style is a child of the one before it, so the strip has work to do.
cf::GlobalBlock MakeStyleData(int styles, bool parents) {
    StyleDataBuilder builder;
    for (int i = 0; i < styles; ++i) {
        const std::string name = "Style " + std::to_string(i);
        const auto parent = static_cast<std::int16_t>(parents && i % 4 == 3 && i < 32767 ? i : 0);
        if (i % 3 == 2) {
            builder.AddRecord(StyleRecordBuilder(cf::StyleKind::Character, name)
                                  .Set<cf::StyleRecord::CharMask>(cf::CharMask::FontWeight |
                                                                  cf::CharMask::Italic |
                                                                  cf::CharMask::TextColor)
                                  .Set<cf::StyleRecord::FontWeight>(700)
                                  .Set<cf::StyleRecord::Italic>(1)
                                  .Set<cf::StyleRecord::TextColor>(static_cast<std::uint32_t>(i))
                                  .Set<cf::StyleRecord::ParentIndex>(parent));
        } else {
            builder.AddRecord(StyleRecordBuilder(cf::StyleKind::Paragraph, name)
                                  .Set<cf::StyleRecord::NumberingType>(cf::NumberingType::None)
                                  .Set<cf::StyleRecord::ParaFlags>(cf::ParaFlags::AlignJustify)
                                  .Set<cf::StyleRecord::SpaceBefore>(240)
                                  .Set<cf::StyleRecord::LineSpacing>(120)
                                  .Set<cf::StyleRecord::FontSize>(-240)
                                  .FontName("Times New Roman")
                                  .Set<cf::StyleRecord::ParentIndex>(parent));
        }
    }
    const auto bytes = builder.Build().bytes;
    return cf::CopyToGlobalBlock(cf::ConstByteView(bytes.data(), bytes.size()));
}

void Report(benchmark::State& state, std::uint32_t bytes) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetComplexityN(state.range(0));
    state.counters["css_bytes"] = bytes;
    // Time per style, so flat growth reads directly.
    state.counters["per_style"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ExportToMemory(benchmark::State& state) {
    const cf::GlobalBlock styleData = MakeStyleData(static_cast<int>(state.range(0)), false);
    std::uint32_t count = 0;
    unsigned long resizes = 0;
    for (auto _ : state) {
#if !defined(_WIN32)
        PlatformResetFaults();
#endif
        HGLOBAL css = nullptr;
        const std::uint16_t status = cf::RunGuarded<cf::ExportContext>(
            styleData.Handle(), INVALID_HANDLE_VALUE, &css, nullptr, &count);
        const cf::GlobalBlock handed(css);
#if !defined(_WIN32)
        resizes = PlatformCallCount(PlatformCallResize);
#endif
        if (status != 0) {
            state.SkipWithError("export failed");
            break;
        }
    }
    Report(state, count);
    // One resize per flush: the text divided by the flush threshold, give or take the last partial buffer.
    state.counters["resizes"] = static_cast<double>(resizes);
    state.counters["bytes_per_resize"] =
        resizes != 0 ? static_cast<double>(count) / static_cast<double>(resizes) : 0;
}

#if !defined(_WIN32)
// range(1) 1: with parents.
void BM_ExportToFile(benchmark::State& state) {
    const cf::GlobalBlock styleData = MakeStyleData(static_cast<int>(state.range(0)), state.range(1) != 0);
    char path[] = "/tmp/cssfilter-export-bench-XXXXXX";
    const int fd = mkstemp(path);
    std::uint32_t count = 0;
    for (auto _ : state) {
        lseek(fd, 0, SEEK_SET);
        const std::uint16_t status = cf::RunGuarded<cf::ExportContext>(
            styleData.Handle(), reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd)), nullptr, nullptr,
            &count);
        if (status != 0) {
            state.SkipWithError("export failed");
            break;
        }
    }
    Report(state, count);
    close(fd);
    unlink(path);
}
// Without parents the cost per style stays flat; with them it grows with the table, since each style's
// parent is found by stepping over the records before it.
BENCHMARK(BM_ExportToFile)
    ->ArgsProduct({{1000, 10000, 60000}, {0, 1}})
    ->ArgNames({"styles", "parents"})
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_ExportToMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
