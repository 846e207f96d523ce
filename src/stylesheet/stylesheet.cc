#include "stylesheet/stylesheet.h"

#include <optional>
#include <span>
#include <utility>

namespace cssfilter {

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
// result is what asking every rule's Ruleset::Matches with a probe named `element` would give, at the cost
// of the rules that apply (contextual selectors, which no parse produces, are asked one by one).
std::vector<const Ruleset*> Stylesheet::MatchingRules(std::string_view element) const {
    const std::span<const std::size_t> listed = index_.WithText(element);
    const std::span<const std::size_t> to_ask = index_.NotTextual();
    std::vector<const Ruleset*> matching;
    matching.reserve(listed.size());
    std::optional<SimpleSelector> probe;
    if (!to_ask.empty()) {
        probe.emplace(std::string(element));
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < listed.size() || j < to_ask.size()) {
        if (j == to_ask.size() || (i < listed.size() && listed[i] <= to_ask[j])) {
            if (j < to_ask.size() && to_ask[j] == listed[i]) {
                ++j;
            }
            matching.push_back(rules[listed[i++]].get());
        } else {
            const Ruleset* rule = rules[to_ask[j++]].get();
            if (rule->Matches(&*probe)) {
                matching.push_back(rule);
            }
        }
    }
    return matching;
}

// Empty entries in a rule's declarations are passed over here and in CascadeFor, as Ruleset::Matches passes
// over empty selectors: a rule made from a list that holds one must not bring a query down.
DeclarationList Stylesheet::DeclarationsFor(std::string_view element) const {
    DeclarationList declarations;
    for (const Ruleset* rule : MatchingRules(element)) {
        for (const std::shared_ptr<Declaration>& declaration : rule->declarations) {
            if (declaration) {
                declarations.push_back(declaration);
            }
        }
    }
    return declarations;
}

std::shared_ptr<const DeclarationMap> Stylesheet::CascadeFor(std::string_view element) {
    if (const auto cached = cache_.find(element); cached != cache_.end()) {
        return cached->second;
    }
    auto map = std::make_shared<DeclarationMap>(std::string(element));
    for (const Ruleset* rule : MatchingRules(element)) {
        for (const std::shared_ptr<Declaration>& declaration : rule->declarations) {
            if (!declaration) {
                continue;
            }
            PropertyValue pair = declaration->ToPair();
            map->values.insert_or_assign(pair.property, std::move(pair.value));
        }
    }
    cache_.emplace(map->element, map);
    return map;
}

}  // namespace cssfilter
