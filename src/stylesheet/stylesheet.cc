#include "stylesheet/stylesheet.h"

#include <optional>
#include <span>
#include <utility>

namespace cssfilter {

namespace {

// Room for the values of most names' cascades at once, so that few grow their array.
constexpr std::size_t CascadeValuesReserved = 16;

}  // namespace

Stylesheet::Stylesheet() = default;

// Members go in reverse order: the index first (it holds no rule), then the cache, then the rules.
Stylesheet::~Stylesheet() = default;

void Stylesheet::AddRuleset(std::shared_ptr<Ruleset> ruleset) {
    if (!ruleset) {
        return;
    }
    index_.Add(rules.size(), *ruleset);
    rules.push_back(std::move(ruleset));
}

// Merges the rules listing the name as a selector text with those that must be asked, in sheet order. The
// rules visited are those that asking every rule's Ruleset::Matches with a probe named `element` would give,
// at the cost of the rules that apply (contextual selectors, which no parse produces, are asked one by one).
template <typename Visit>
void Stylesheet::ForEachMatchingRule(std::string_view element, Visit&& visit) const {
    const std::span<const std::size_t> listed = index_.WithText(element);
    const std::span<const std::size_t> toAsk = index_.NotTextual();
    std::optional<SimpleSelector> probe;
    if (!toAsk.empty()) {
        probe.emplace(std::string(element));
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < listed.size() || j < toAsk.size()) {
        if (j == toAsk.size() || (i < listed.size() && listed[i] <= toAsk[j])) {
            if (j < toAsk.size() && toAsk[j] == listed[i]) {
                ++j;
            }
            visit(*rules[listed[i++]]);
        } else {
            const Ruleset& rule = *rules[toAsk[j++]];
            if (rule.Matches(&*probe)) {
                visit(rule);
            }
        }
    }
}

// Empty entries in a rule's declarations are passed over here and in CascadeFor, as Ruleset::Matches passes
// over empty selectors: a rule made from a list that holds one must not bring a query down. The rules are
// visited twice, so that the list is allocated once.
DeclarationList Stylesheet::DeclarationsFor(std::string_view element) const {
    std::size_t count = 0;
    ForEachMatchingRule(element, [&count](const Ruleset& rule) { count += rule.declarations.size(); });
    DeclarationList declarations;
    declarations.reserve(count);
    ForEachMatchingRule(element, [&declarations](const Ruleset& rule) {
        for (const std::shared_ptr<Declaration>& declaration : rule.declarations) {
            if (declaration) {
                declarations.push_back(declaration);
            }
        }
    });
    return declarations;
}

void Stylesheet::CollectDeclarationsFor(std::string_view element,
                                        std::vector<const Declaration*>& declarations) const {
    declarations.clear();
    ForEachMatchingRule(element, [&declarations](const Ruleset& rule) {
        for (const std::shared_ptr<Declaration>& declaration : rule.declarations) {
            if (declaration) {
                declarations.push_back(declaration.get());
            }
        }
    });
}

std::shared_ptr<const DeclarationMap> Stylesheet::CascadeFor(std::string_view element) {
    if (const auto cached = cache_.find(element); cached != cache_.end()) {
        return cached->second;
    }
    auto map = std::make_shared<DeclarationMap>(std::string(element));
    map->values.reserve(CascadeValuesReserved);
    ForEachMatchingRule(element, [&map](const Ruleset& rule) {
        for (const std::shared_ptr<Declaration>& declaration : rule.declarations) {
            if (!declaration) {
                continue;
            }
            PropertyValue pair = declaration->ToPair();
            map->values.insert_or_assign(pair.property, std::move(pair.value));
        }
    });
    cache_.emplace(std::string_view(map->element), map);
    return map;
}

}  // namespace cssfilter
