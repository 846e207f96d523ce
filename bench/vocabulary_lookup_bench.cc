// Cost of the property and keyword lookups by text, for names that are in the tables and for near misses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vocabulary/keyword_table.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

std::vector<std::string> PropertyNames() {
    std::vector<std::string> names;
    for (const PropertyEntry& row : AllPropertyEntries()) {
        names.emplace_back(row.Name);
    }
    return names;
}

std::vector<std::string> KeywordTexts() {
    std::vector<std::string> texts;
    for (const KeywordEntry& row : AllKeywordEntries()) {
        texts.emplace_back(row.Text);
    }
    return texts;
}

// Texts that miss in the ways CSS text does: a misspelling of the same length (which reaches the final
// comparison more often than not), a vendor prefix, and upper case where no folding happens.
std::vector<std::string> Misses(const std::vector<std::string>& hits) {
    std::vector<std::string> misses;
    for (const std::string& hit : hits) {
        std::string misspelt = hit;
        misspelt[misspelt.size() / 2] = misspelt[misspelt.size() / 2] == 'q' ? 'z' : 'q';
        misses.push_back(misspelt);
        misses.push_back("-webkit-" + hit);
        std::string upper = hit;
        upper[0] = static_cast<char>(upper[0] == '-' ? '_' : upper[0] - 'a' + 'A');
        misses.push_back(upper);
    }
    return misses;
}

void Lookups(benchmark::State& state, const std::vector<std::string>& texts, auto lookup) {
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(texts[next].c_str()));
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetPropertyIdHit(benchmark::State& state) {
    Lookups(state, PropertyNames(), [](const char* text) { return GetPropertyId(text); });
}
BENCHMARK(BM_GetPropertyIdHit);

void BM_GetPropertyIdMiss(benchmark::State& state) {
    Lookups(state, Misses(PropertyNames()), [](const char* text) { return GetPropertyId(text); });
}
BENCHMARK(BM_GetPropertyIdMiss);

void BM_GetKeywordIdHit(benchmark::State& state) {
    Lookups(state, KeywordTexts(), [](const char* text) { return GetKeywordId(text); });
}
BENCHMARK(BM_GetKeywordIdHit);

void BM_GetKeywordIdMiss(benchmark::State& state) {
    Lookups(state, Misses(KeywordTexts()), [](const char* text) { return GetKeywordId(text); });
}
BENCHMARK(BM_GetKeywordIdMiss);

void BM_GetPropertyName(benchmark::State& state) {
    std::int16_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetPropertyName(id));
        id = static_cast<std::int16_t>(id + 1 == PropertyCount ? 0 : id + 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPropertyName);

}  // namespace
}  // namespace cssfilter
