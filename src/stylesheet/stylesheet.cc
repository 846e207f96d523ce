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
// rules visited are those that asking every rule's Ruleset::Matches with a probe named `element` would give,
// at the cost of the rules that apply (contextual selectors, which no parse produces, are asked one by one).
template <typename Visit>
void Stylesheet::ForEachMatchingRule(std::string_view element, Visit&& visit) const {
    const std::span<const std::size_t> listed = index_.WithText(element);
    const std::span<const std::size_t> to_ask = index_.NotTextual();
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
            visit(*rules[listed[i++]]);
        } else {
            const Ruleset& rule = *rules[to_ask[j++]];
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

std::shared_ptr<const DeclarationMap> Stylesheet::CascadeFor(std::string_view element) {
    if (const auto cached = cache_.find(element); cached != cache_.end()) {
        return cached->second;
    }
    auto map = std::make_shared<DeclarationMap>(std::string(element));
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
