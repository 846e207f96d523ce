// The rulesets of one conversion in the order added, and what applies to an element name: its matching
// declarations in order, and its cascade (for each property the last matching declaration wins).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stylesheet/declaration.h"
#include "stylesheet/declaration_map.h"
#include "stylesheet/rule_index.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/text_hash.h"

namespace cssfilter {

// An element name is a selector text: a rule applies to it when one of its selectors has exactly that text
// (byte for byte, case-sensitive).
class Stylesheet {
  public:
    Stylesheet();
    Stylesheet(const Stylesheet&) = delete;
    Stylesheet& operator=(const Stylesheet&) = delete;
    virtual ~Stylesheet();

    // Appends the rule; an empty pointer is ignored. Cached cascades are left as they are. The rule's
    // selectors are indexed now and must not change afterwards.
    void AddRuleset(std::shared_ptr<Ruleset> ruleset);

    // The declarations of every rule that applies to `element`, rule by rule in order (the same objects).
    DeclarationList DeclarationsFor(std::string_view element) const;
    // The same declarations into `declarations` (emptied first) as plain pointers, so that a caller asking
    // for every name reuses one list and copies no shared pointer.
    void CollectDeclarationsFor(std::string_view element,
                                std::vector<const Declaration*>& declarations) const;

    // The cascade of `element`, built on the first call for that name and then given again on every call,
    // even when rules have been added since.
    std::shared_ptr<const DeclarationMap> CascadeFor(std::string_view element);
    // The cascade of `element` as CascadeFor builds it, into `map` (its name set, its values replaced), and
    // the declarations CollectDeclarationsFor gives into `declarations`, from one walk over the rules and
    // without the cache: for a caller that asks once per name and keeps neither.
    void CascadeInto(std::string_view element, DeclarationMap& map,
                     std::vector<const Declaration*>& declarations) const;

    // CascadeInto with the cascade held as its winning declarations (`map.views`, `map.values` emptied): no
    // value is copied, and the map reads right only while this sheet and its rules live unchanged.
    void CascadeViewsInto(std::string_view element, DeclarationMap& map,
                          std::vector<const Declaration*>& declarations) const;

    // The distinct texts of the selectors added, and their bytes together: what a caller making one thing per
    // name can size its storage from.
    std::size_t SelectorTextCount() const { return index_.TextCount(); }
    std::size_t SelectorTextBytes() const { return index_.TextBytes(); }

    // In the order added; never holds an empty pointer. Read it freely, but add only through AddRuleset,
    // which keeps the index of selector texts.
    std::vector<std::shared_ptr<Ruleset>> rules;

  private:
    // Calls `visit` with each rule that applies to `element`, in order.
    template <typename Visit>
    void ForEachMatchingRule(std::string_view element, Visit&& visit) const;
    // The cascade of `element` into `values`, replacing what they hold; its matching declarations are
    // appended to `declarations` in order too, unless it is null.
    void GatherCascade(std::string_view element, PropertyValues& values,
                       std::vector<const Declaration*>* declarations) const;
    // Offers every matching declaration of `element` to `sink`, in order, and appends it to `declarations`
    // unless that is null.
    template <typename Sink>
    void OfferMatching(std::string_view element, Sink& sink,
                       std::vector<const Declaration*>* declarations) const;

    // Each key views the name held by the map it leads to, which no one can change.
    std::unordered_map<std::string_view, std::shared_ptr<const DeclarationMap>, TextHash> cache_;
    RuleIndex index_;
};

}  // namespace cssfilter
