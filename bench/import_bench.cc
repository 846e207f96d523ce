// Import throughput, against the floor a byte scanner costs, and how it grows with the sheet.
//
// - Every style sheet of the corpus beside the repository, and a sheet of 10 MB made from renamed copies of
//   one of them, each beside a one-pass byte state machine over the same text in the same run: the counters
//   give both throughputs and the ratio of the times, and for the large sheet its throughput against that
//   of the sheet it was made from.
// - Sheets of 500 to 200,000 rules, each selector a new name. The first-record-wins test searches the work
//   buffer and looks the block's names up, so the cost per name should stay flat (linear growth); the block
//   should be resized once per full work buffer and once at the end, never per record, which the counters
//   show. The "Moving" twin makes every resize move the block, as KERNEL32 may.
// - One name over and over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "format/style_items.h"
#include "frame/guarded_entry.h"
#include "import/import_context.h"
#include "measure.h"
#include "platform/block_lock.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "vocabulary/byte_view.h"

namespace {

namespace cf = cssfilter;
namespace bench = cssfilter::bench;

// The size of the large sheet, and the corpus sheet its copies are made from.
constexpr std::size_t LargeSheetBytes = 10'000'000;
constexpr const char* LargeSheetSource = "bootstrap-4.6.2.css";

// What one import gave and cost.
struct ImportRun {
    std::uint16_t status = 0;
    double seconds = 0;
    std::uint32_t records = 0;
    std::uint32_t blockBytes = 0;
    std::uint64_t allocations = 0;
};

std::uint32_t RecordCount(const cf::GlobalBlock& block) {
    const cf::BlockLock lock(block);
    return lock.Bytes().Get<cf::StyleRecordBlockHeader::StyleCount>();
}

// One import through the library's context, timed without reading or freeing the block it gives.
ImportRun ImportOnce(const std::string& css) {
    ImportRun run;
    HGLOBAL block = nullptr;
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    const bench::Clock::time_point start = bench::Clock::now();
    run.status = cf::RunGuarded<cf::ImportContext>(nullptr, nullptr, css.c_str(), &block, nullptr, nullptr);
    run.seconds = bench::SecondsSince(start);
    run.allocations = bench::AllocationCount() - allocationsBefore;
    if (run.status == 0) {
        const cf::GlobalBlock handed(block);
        run.records = RecordCount(handed);
        run.blockBytes = static_cast<std::uint32_t>(handed.Size());
    }
    return run;
}

// How often each byte that shapes a sheet occurs outside comments.
struct StructureCounts {
    std::uint64_t openBraces = 0;
    std::uint64_t closeBraces = 0;
    std::uint64_t semicolons = 0;
    std::uint64_t colons = 0;
};

// One pass, one byte at a time, counting "{", "}", ";" and ":" and skipping /* */ comments: the least any
// byte scanner of CSS costs, and so the floor the import is measured against.
StructureCounts CountStructure(std::string_view text) {
    enum class State { Text, Slash, Comment, CommentStar };
    StructureCounts counts;
    State state = State::Text;
    for (const char c : text) {
        switch (state) {
            case State::Slash:
                if (c == '*') {
                    state = State::Comment;
                    break;
                }
                state = State::Text;
                [[fallthrough]];
            case State::Text:
                if (c == '/') {
                    state = State::Slash;
                } else if (c == '{') {
                    ++counts.openBraces;
                } else if (c == '}') {
                    ++counts.closeBraces;
                } else if (c == ';') {
                    ++counts.semicolons;
                } else if (c == ':') {
                    ++counts.colons;
                }
                break;
            case State::Comment:
                state = c == '*' ? State::CommentStar : State::Comment;
                break;
            case State::CommentStar:
                state = c == '/' ? State::Text : c == '*' ? State::CommentStar : State::Comment;
                break;
        }
    }
    return counts;
}

double ScanSeconds(const std::string& css) {
    return bench::SecondsPerPass([&] { benchmark::DoNotOptimize(CountStructure(css)); }, 0.02);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool StartsIdentifier(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '\\' || c >= 0x80;
}

bool InIdentifier(unsigned char c) {
    return StartsIdentifier(c) || (c >= '0' && c <= '9');
}

// Whether the block an at-rule prelude opens holds rules (a conditional group or keyframes) rather than
// declarations (@font-face, @page).
bool OpensRuleList(std::string_view prelude) {
    for (const std::string_view name : {"media", "supports", "document", "keyframes", "layer", "container"}) {
        if (prelude.substr(0, prelude.find_first_of(" \t\r\n({")).find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The index just past the comment or string that starts at `i`.
std::size_t SkipCommentOrString(std::string_view css, std::size_t i) {
    if (css[i] == '/') {
        const std::size_t end = css.find("*/", i + 2);
        return end == std::string_view::npos ? css.size() : end + 2;
    }
    const char quote = css[i];
    for (++i; i < css.size() && css[i] != quote; ++i) {
        i += css[i] == '\\' ? 1 : 0;
    }
    return std::min(i + 1, css.size());
}

// `css` with `suffix` behind every class and id name of its selectors, so that a copy's names are new;
// declarations, at-rule preludes, comments and strings are left as they are.
std::string RenamedCopy(std::string_view css, std::string_view suffix) {
    std::string out;
    out.reserve(css.size() + css.size() / 8);
    // Whether each open block holds rules; the sheet itself does.
    std::vector<bool> ruleLists{true};
    // The offset of the current prelude's first byte that is no space or comment.
    std::size_t preludeFirst = std::string_view::npos;
    for (std::size_t i = 0; i < css.size();) {
        const char c = css[i];
        if ((c == '/' && css.substr(i, 2) == "/*") || c == '"' || c == '\'') {
            const std::size_t end = SkipCommentOrString(css, i);
            out.append(css.substr(i, end - i));
            i = end;
            continue;
        }
        const bool inRuleList = ruleLists.back();
        if (inRuleList && preludeFirst == std::string_view::npos && c != ' ' && c != '\n' && c != '\t' &&
            c != '\r') {
            preludeFirst = i;
        }
        const bool inSelector =
            inRuleList && preludeFirst != std::string_view::npos && css[preludeFirst] != '@';
        if (inSelector && (c == '.' || c == '#') && i + 1 < css.size() &&
            StartsIdentifier(static_cast<unsigned char>(css[i + 1]))) {
            std::size_t end = i + 1;
            while (end < css.size() && InIdentifier(static_cast<unsigned char>(css[end]))) {
                end += css[end] == '\\' ? 2 : 1;
            }
            end = std::min(end, css.size());
            out.append(css.substr(i, end - i)).append(suffix);
            i = end;
            continue;
        }
        if (c == '{') {
            const bool atRule = preludeFirst != std::string_view::npos && css[preludeFirst] == '@';
            ruleLists.push_back(inRuleList && atRule &&
                                OpensRuleList(css.substr(preludeFirst + 1, i - preludeFirst)));
        } else if (c == '}' && ruleLists.size() > 1) {
            ruleLists.pop_back();
        }
        if (c == '{' || c == '}' || (c == ';' && inRuleList)) {
            preludeFirst = std::string_view::npos;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

// Renamed copies of `source`, as many as make up at least `bytes` bytes.
std::string LargeSheetFrom(const std::string& source, std::size_t bytes) {
    std::string css;
    css.reserve(bytes + bytes / 4);
    for (int copy = 1; css.size() < bytes; ++copy) {
        css += RenamedCopy(source, "-c" + std::to_string(copy));
    }
    return css;
}

// Imports `css` over the benchmark's iterations, as the manual time, and reports it beside the byte state
// machine over the same text: both throughputs, the ratio of the times, the records and the allocations
// per record. Returns the mean seconds of one import; 0 when the import failed.
double ImportAgainstScan(benchmark::State& state, const std::string& css) {
    double seconds = 0;
    ImportRun run;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        run = ImportOnce(css);
        if (run.status != 0) {
            // A sheet with no rule the import takes (only @import rules, say) is refused with status 9.
            const std::string message = "the import refuses the sheet: status " + std::to_string(run.status);
            state.SkipWithError(message.c_str());
            return 0;
        }
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        allocations += run.allocations;
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double perImport = seconds / iterations;
    const double scanSeconds = ScanSeconds(css);
    const auto bytes = static_cast<double>(css.size());
    state.counters["bytes"] = bytes;
    state.counters["records"] = run.records;
    state.counters["allocs_per_record"] =
        run.records != 0 ? static_cast<double>(allocations) / iterations / run.records : 0;
    state.counters["import_MBps"] = bench::MegabytesPerSecond(bytes, perImport);
    state.counters["scan_MBps"] = bench::MegabytesPerSecond(bytes, scanSeconds);
    state.counters["vs_scan"] = scanSeconds > 0 ? perImport / scanSeconds : 0;
    return perImport;
}

void BM_ImportSheet(benchmark::State& state, const std::filesystem::path& path) {
    ImportAgainstScan(state, ReadFile(path));
}

// The large sheet, and then the sheet it was made from, whose throughput it should keep.
void BM_ImportLargeSheet(benchmark::State& state, const std::filesystem::path& path) {
    const std::string source = ReadFile(path);
    const double seconds = ImportAgainstScan(state, LargeSheetFrom(source, LargeSheetBytes));
    if (seconds == 0) {
        return;
    }
    const double sourceSeconds = bench::SecondsPerPass([&] { ImportOnce(source); }, 0.2);
    const double sourceRate = bench::MegabytesPerSecond(static_cast<double>(source.size()), sourceSeconds);
    state.counters["source_MBps"] = sourceRate;
    state.counters["vs_source"] = sourceRate > 0 ? state.counters["import_MBps"] / sourceRate : 0;
}

std::vector<std::filesystem::path> CorpusSheets() {
    std::vector<std::filesystem::path> sheets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CSSFILTER_CORPUS_DIR, error)) {
        if (entry.path().extension() == ".css") {
            sheets.push_back(entry.path());
        }
    }
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

void SkipWithoutCorpus(benchmark::State& state) {
    state.SkipWithError("no style sheets in " CSSFILTER_CORPUS_DIR);
}

// One benchmark per corpus sheet and the large sheet, registered as the program starts; one that says why
// when the corpus is not there.
bool RegisterSheetBenchmarks() {
    const std::vector<std::filesystem::path> sheets = CorpusSheets();
    if (sheets.empty()) {
        benchmark::RegisterBenchmark("BM_ImportSheet/no_corpus", SkipWithoutCorpus);
        return false;
    }
    for (const std::filesystem::path& sheet : sheets) {
        const std::string name = "BM_ImportSheet/" + sheet.filename().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_ImportSheet, sheet)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    const std::filesystem::path source = std::filesystem::path(CSSFILTER_CORPUS_DIR) / LargeSheetSource;
    if (std::find(sheets.begin(), sheets.end(), source) == sheets.end()) {
        benchmark::RegisterBenchmark("BM_ImportLargeSheet/no_source", SkipWithoutCorpus);
        return false;
    }
    const std::string name = std::string("BM_ImportLargeSheet/") + LargeSheetSource + "_renamed_to_10MB";
    benchmark::RegisterBenchmark(name.c_str(), BM_ImportLargeSheet, source)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}

[[maybe_unused]] const bool SheetBenchmarksRegistered = RegisterSheetBenchmarks();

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

void ImportDistinctNames(benchmark::State& state, bool moving) {
    const std::string css = MakeSheet(static_cast<int>(state.range(0)));
    ImportRun run;
    unsigned long blockChanges = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::ResetPlatform(moving);
        run = ImportOnce(css);
        if (run.status != 0) {
            state.SkipWithError("the import failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        allocations += run.allocations;
        blockChanges = bench::BlockAllocationsAndResizes();
    }
    bench::ResetPlatform(false);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(css.size()));
    state.SetComplexityN(state.range(0));
    state.counters["block_bytes"] = run.blockBytes;
    state.counters["block_allocs_and_resizes"] = static_cast<double>(blockChanges);
    state.counters["buffers_filled"] = static_cast<double>(run.blockBytes / cf::ImportBufferInitialSize);
    state.counters["allocs_per_record"] =
        run.records != 0
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) / run.records
            : 0;
}

void BM_ImportDistinctNames(benchmark::State& state) {
    ImportDistinctNames(state, false);
}
void BM_ImportDistinctNamesMoving(benchmark::State& state) {
    ImportDistinctNames(state, true);
}

// 500 to 8,000 rules, and 50,000 and 200,000 for the linearity goal: the larger in at most 6 times the time
// of the smaller.
void DistinctNameSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(4)
        ->Range(500, 8000)
        ->Arg(50000)
        ->Arg(200000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
}
BENCHMARK(BM_ImportDistinctNames)->Apply(DistinctNameSizes);
BENCHMARK(BM_ImportDistinctNamesMoving)->Apply(DistinctNameSizes);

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
