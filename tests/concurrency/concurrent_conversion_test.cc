// Conversions on several threads at once, through the shared library as a host calls it: imports and exports,
// to memory and to a file, side by side. A host may convert on any thread, so every result must be byte for
// byte the one the same input gives when it runs alone, and the platform's blocks must all be given back.
// Under the clang-tsan preset ThreadSanitizer also reports any unguarded state the conversions share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "cssfilter/cssfilter.h"
#include "dump/record_block_dump.h"
#include "export/export_harness.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "support/test_paths.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace cssfilter::test {
namespace {

using Bytes = std::vector<unsigned char>;

// What a host sees of one conversion.
struct Outcome {
    std::uint16_t status = 0;
    std::string output;          // the bytes of the record block, or the CSS text
    std::uint32_t count = 0;     // export: the byte count it stored
    bool inputUnchanged = true;  // export: the style data was left as it was
    bool operator==(const Outcome&) const = default;
};

struct Conversion {
    std::string name;
    std::function<Outcome()> run;
};

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files of the folder with the extension, sorted, so that a new fixture is picked up without a list.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The file's text with the terminator of its encoding: a zero unit after UTF-16, a zero byte otherwise.
Bytes TerminatedText(const std::filesystem::path& css) {
    Bytes text = ReadBytes(css);
    const bool utf16 =
        text.size() >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
    text.insert(text.end(), utf16 ? 2 : 1, 0);
    return text;
}

Conversion ImportOf(const std::filesystem::path& css) {
    return {"import " + css.filename().string(), [text = TerminatedText(css)] {
                Outcome outcome;
                void* block = nullptr;
                outcome.status = QL_Import(nullptr, nullptr, text.data(), &block, nullptr, nullptr);
                if (block != nullptr) {
                    const GlobalBlock handed(block);
                    const Bytes bytes = dump::CopyGlobalBlock(handed.Handle());
                    outcome.output.assign(bytes.begin(), bytes.end());
                }
                return outcome;
            }};
}

Conversion ExportOf(const std::filesystem::path& styleData, OutputMode mode) {
    const char* const to = mode == OutputMode::File ? " to a file" : " to memory";
    return {"export " + styleData.filename().string() + to, [bytes = ReadBytes(styleData), mode] {
                const ExportResult result = RunExport(bytes, ExportOptions().Mode(mode).ThroughLibrary());
                return Outcome{result.status, result.css, result.count, result.styleDataUnchanged};
            }};
}

std::string Describe(const Outcome& outcome) {
    return "status " + std::to_string(outcome.status) + ", " + std::to_string(outcome.output.size()) +
           " bytes, count " + std::to_string(outcome.count) +
           (outcome.inputUnchanged ? "" : ", input changed");
}

constexpr unsigned Threads = 8;

// Every thread runs every conversion `rounds` times, each thread from its own starting point, so that
// different conversions and copies of the same one overlap; all threads start together. Returns one line
// per result that differs from the single-threaded one.
std::vector<std::string> MismatchesOnThreads(const std::vector<Conversion>& conversions,
                                             const std::vector<Outcome>& expected, unsigned rounds) {
    std::vector<std::vector<std::string>> found(Threads);
    std::latch start(Threads);
    {
        std::vector<std::jthread> threads;
        for (unsigned t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                const std::size_t first = t * conversions.size() / Threads;
                for (unsigned round = 0; round < rounds; ++round) {
                    for (std::size_t k = 0; k < conversions.size(); ++k) {
                        const std::size_t i = (first + round + k) % conversions.size();
                        const Outcome outcome = conversions[i].run();
                        if (!(outcome == expected[i])) {
                            found[t].push_back(conversions[i].name + " on thread " + std::to_string(t) +
                                               ", round " + std::to_string(round) + ": " + Describe(outcome) +
                                               "; alone: " + Describe(expected[i]));
                        }
                    }
                }
            });
        }
    }
    std::vector<std::string> all;
    for (const auto& lines : found) {
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}

void ExpectSameOnThreadsAsAlone(const std::vector<Conversion>& conversions, unsigned rounds) {
#if !defined(_WIN32)
    const std::size_t liveBefore = PlatformLiveBlocks();
#endif
    std::vector<Outcome> expected;
    for (const Conversion& conversion : conversions) {
        expected.push_back(conversion.run());
    }
    const std::vector<std::string> mismatches = MismatchesOnThreads(conversions, expected, rounds);
    EXPECT_TRUE(mismatches.empty()) << mismatches.size()
                                    << " results differ, the first: " << mismatches.front();
#if !defined(_WIN32)
    EXPECT_EQ(PlatformLiveBlocks(), liveBefore) << "blocks leaked";
    EXPECT_EQ(PlatformLockedBlocks(), 0u) << "blocks left locked";
#endif
}

TEST(ConcurrentConversion, FixturesConvertOnEightThreadsAsAlone) {
    const std::filesystem::path imports = DataDir() / "import";
    const std::filesystem::path exports = DataDir() / "export";
    std::vector<Conversion> conversions;
    for (const auto& css : FilesIn(imports, ".css")) {
        conversions.push_back(ImportOf(css));
    }
    const std::size_t importCount = conversions.size();
    for (const auto& bin : FilesIn(exports, ".bin")) {
        conversions.push_back(ExportOf(bin, OutputMode::Memory));
        conversions.push_back(ExportOf(bin, OutputMode::File));
    }
    ASSERT_GT(importCount, 0u) << imports;
    ASSERT_GT(conversions.size(), importCount) << exports;
    // The refused inputs run too: their failures unwind through the same guarded entries side by side.
    conversions.push_back(ImportOf(imports / "refused" / "html_document.css"));
    conversions.push_back(ExportOf(exports / "truncated.dat", OutputMode::Memory));
    conversions.push_back(ExportOf(exports / "truncated.dat", OutputMode::File));
    ExpectSameOnThreadsAsAlone(conversions, 4);
}

// The smaller real-world sheets, so that the run stays short under ThreadSanitizer.
TEST(ConcurrentConversion, CorpusSheetsImportOnEightThreadsAsAlone) {
    const std::filesystem::path corpus = CorpusDir();
    if (corpus.empty()) {
        GTEST_SKIP() << "no corpus of style sheets beside the repository";
    }
    constexpr std::uintmax_t LargestSheet = 40 * 1024;
    std::vector<Conversion> conversions;
    for (const auto& css : FilesIn(corpus, ".css")) {
        if (std::filesystem::file_size(css) <= LargestSheet) {
            conversions.push_back(ImportOf(css));
        }
    }
    ASSERT_FALSE(conversions.empty()) << "no sheet of at most " << LargestSheet << " bytes in " << corpus;
    ExpectSameOnThreadsAsAlone(conversions, 2);
}

}  // namespace
}  // namespace cssfilter::test
