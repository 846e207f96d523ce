#include "stylesheet/stylesheet.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace cssfilter {

namespace {

// The last declaration of each property in the order they are offered, read out in property order: each
// winning value is copied once, into a string the values already hold where they have one. Numbers outside
// the known properties, which no parse gives, go through the ordinary insertion.
class CascadeGatherer {
  public:
    void Offer(const Declaration& declaration) {
        const auto property = static_cast<std::int16_t>(declaration.Property());
        if (property < 0 || property >= PropertyCount) {
            others_.push_back(&declaration);
            return;
        }
        const auto id = static_cast<std::size_t>(property);
        last_[id] = &declaration;
        std::uint64_t& word = seen_[id / BitsPerWord];
        const std::uint64_t bit = std::uint64_t{1} << (id % BitsPerWord);
        word |= bit;
    }

    // Replaces what `values` holds.
    void WriteTo(PropertyValues& values) const {
        std::array<const Declaration*, PropertyCount> winners;
        std::size_t count = 0;
        for (std::size_t w = 0; w < seen_.size(); ++w) {
            for (std::uint64_t bits = seen_[w]; bits != 0; bits &= bits - 1) {
                const std::size_t id = w * BitsPerWord + static_cast<std::size_t>(std::countr_zero(bits));
                winners[count++] = last_[id];
            }
        }
        values.ReplaceInOrder(std::span<const Declaration* const>(winners.data(), count));
        for (const Declaration* declaration : others_) {
            values.insert_or_assign(static_cast<std::int16_t>(declaration->Property()), declaration->Value());
        }
    }

  private:
    static constexpr std::size_t BitsPerWord = 64;

    // Only the entries whose bit is set are ever read, so the table is not cleared.
    std::array<const Declaration*, PropertyCount> last_;
    std::array<std::uint64_t, (PropertyCount + BitsPerWord - 1) / BitsPerWord> seen_{};
    std::vector<const Declaration*> others_;
};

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
    GatherCascade(element, map->values, nullptr);
    cache_.emplace(std::string_view(map->element), map);
    return map;
}

void Stylesheet::CascadeInto(std::string_view element, DeclarationMap& map,
                             std::vector<const Declaration*>& declarations) const {
    declarations.clear();
    map.element.assign(element);
    map.views.clear();
    GatherCascade(element, map.values, &declarations);
}

void Stylesheet::CascadeViewsInto(std::string_view element, DeclarationMap& map,
                                  std::vector<const Declaration*>& declarations) const {
    declarations.clear();
    map.element.assign(element);
    map.values.clear();
    map.views.clear();
    OfferMatching(element, map.views, &declarations);
}

void Stylesheet::GatherCascade(std::string_view element, PropertyValues& values,
                               std::vector<const Declaration*>* declarations) const {
    CascadeGatherer gatherer;
    OfferMatching(element, gatherer, declarations);
    gatherer.WriteTo(values);
}

template <typename Sink>
void Stylesheet::OfferMatching(std::string_view element, Sink& sink,
                               std::vector<const Declaration*>* declarations) const {
    ForEachMatchingRule(element, [declarations, &sink](const Ruleset& rule) {
        for (const std::shared_ptr<Declaration>& declaration : rule.declarations) {
            if (declaration) {
                if (declarations != nullptr) {
                    declarations->push_back(declaration.get());
                }
                sink.Offer(*declaration);
            }
        }
    });
}

}  // namespace cssfilter
