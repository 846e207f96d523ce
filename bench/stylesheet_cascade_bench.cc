// Cost of the stylesheet's queries as the sheet grows, with the number of rules that match each name held
// fixed: an import asks CascadeFor once and DeclarationsFor up to four times for every distinct name, so
// each query must cost what its matching rules cost, not what the whole sheet costs.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "stylesheet/declaration.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"
#include "stylesheet/stylesheet.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

constexpr PropertyId Properties[] = {PropertyId::Color, PropertyId::MarginLeft, PropertyId::FontSize,
                                     PropertyId::Display};

std::string Numbered(const char* prefix, std::size_t number) {
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

// `ruleCount` rules over ruleCount / 2 names; every rule lists two names, so each name is listed by
// about four rules whatever the size of the sheet.
struct Sheet {
    explicit Sheet(std::size_t ruleCount) {
        const std::size_t nameCount = ruleCount / 2;
        for (std::size_t i = 0; i < nameCount; ++i) {
            names.push_back(Numbered(".name", i));
        }
        for (std::size_t i = 0; i < ruleCount; ++i) {
            const SelectorList selectors = {CreateSimpleSelector(names[i % nameCount]),
                                            CreateSimpleSelector(names[(i * 7 + 3) % nameCount])};
            DeclarationList declarations;
            for (const PropertyId property : Properties) {
                declarations.push_back(MakeDeclaration(property, Numbered("v", i).c_str()));
            }
            rules.push_back(MakeRuleset(selectors, declarations));
        }
        Rebuild();
    }

    // A sheet with nothing cached yet.
    void Rebuild() {
        sheet = std::make_unique<Stylesheet>();
        for (const std::shared_ptr<Ruleset>& rule : rules) {
            sheet->AddRuleset(rule);
        }
    }

    // The next name in turn; once every name has been asked, the sheet is rebuilt outside the timing so that
    // no cascade is answered from the cache.
    const std::string& NextName(benchmark::State& state) {
        if (next == names.size()) {
            state.PauseTiming();
            Rebuild();
            next = 0;
            state.ResumeTiming();
        }
        return names[next++];
    }

    std::vector<std::string> names;
    std::vector<std::shared_ptr<Ruleset>> rules;
    std::unique_ptr<Stylesheet> sheet;
    std::size_t next = 0;
};

void BM_CascadeFor(benchmark::State& state) {
    Sheet sheet(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::string& name = sheet.NextName(state);  // may rebuild the sheet, so ask it first
        benchmark::DoNotOptimize(sheet.sheet->CascadeFor(name));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DeclarationsFor(benchmark::State& state) {
    Sheet sheet(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::string& name = sheet.NextName(state);  // may rebuild the sheet, so ask it first
        benchmark::DoNotOptimize(sheet.sheet->DeclarationsFor(name));
    }
    state.SetItemsProcessed(state.iterations());
}

// What an import asks for each distinct name.
void BM_ImportQueriesPerName(benchmark::State& state) {
    Sheet sheet(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::string& name = sheet.NextName(state);
        benchmark::DoNotOptimize(sheet.sheet->CascadeFor(name));
        for (int i = 0; i < 4; ++i) {
            benchmark::DoNotOptimize(sheet.sheet->DeclarationsFor(name));
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// For comparison: the declarations of one name found by asking every rule, as an unindexed sheet would.
void BM_WalkEveryRule(benchmark::State& state) {
    Sheet sheet(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const SimpleSelector probe(sheet.NextName(state));
        DeclarationList found;
        for (const std::shared_ptr<Ruleset>& rule : sheet.rules) {
            if (rule->Matches(&probe)) {
                found.insert(found.end(), rule->declarations.begin(), rule->declarations.end());
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CascadeFor)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_DeclarationsFor)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_ImportQueriesPerName)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_WalkEveryRule)->RangeMultiplier(10)->Range(1000, 100000);

}  // namespace
}  // namespace cssfilter
