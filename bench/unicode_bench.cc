// Throughput of the UTF-8 <-> UTF-16 conversions on real style sheets: the import converts a UTF-16 sheet
// to UTF-8 whole, and every selector and face name to UTF-16.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vocabulary/unicode.h"

namespace cssfilter {
namespace {

// The corpus style sheets, each as one UTF-8 text; empty when the corpus is absent.
const std::vector<std::string>& CorpusTexts() {
    static const std::vector<std::string> Texts = [] {
        std::vector<std::string> loaded;
        std::error_code error;
        const std::filesystem::path dir = CSSFILTER_CORPUS_DIR;
        if (!std::filesystem::is_directory(dir, error)) {
            return loaded;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            if (entry.path().extension() == ".css") {
                std::ifstream in(entry.path(), std::ios::binary);
                loaded.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        return loaded;
    }();
    return Texts;
}

// Bytes processed count the input: UTF-8 bytes, or two bytes per UTF-16 unit.
void BM_Utf8ToUtf16(benchmark::State& state) {
    const std::vector<std::string>& texts = CorpusTexts();
    if (texts.empty()) {
        state.SkipWithError("the corpus " CSSFILTER_CORPUS_DIR " is absent");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(Utf8ToUtf16(text));
            bytes += static_cast<std::int64_t>(text.size());
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Utf8ToUtf16);

void BM_Utf16ToUtf8(benchmark::State& state) {
    const std::vector<std::string>& texts = CorpusTexts();
    if (texts.empty()) {
        state.SkipWithError("the corpus " CSSFILTER_CORPUS_DIR " is absent");
        return;
    }
    std::vector<std::u16string> wide;
    for (const std::string& text : texts) {
        wide.push_back(Utf8ToUtf16(text));
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::u16string& text : wide) {
            benchmark::DoNotOptimize(Utf16ToUtf8(text.c_str()));
            bytes += static_cast<std::int64_t>(text.size() * sizeof(char16_t));
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Utf16ToUtf8);

}  // namespace
}  // namespace cssfilter
