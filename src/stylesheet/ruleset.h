// One CSS rule: its selectors and its declarations, both in source order.
#pragma once

#include <memory>

#include "stylesheet/declaration.h"
#include "stylesheet/object_arena.h"
#include "stylesheet/selector.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

class Ruleset {
  public:
    // Holds the very objects of the two lists; later changes to the lists do not reach the rule.
    Ruleset(const SelectorList& selectorList, const DeclarationList& declarationList);
    // Takes the two lists over.
    Ruleset(SelectorList&& selectorList, DeclarationList&& declarationList);

    // True when one of the selectors matches `element` (possibly null); empty entries are passed over.
    bool Matches(const Selector* element) const;

    // Nothing when `property` is 0 or `text` is null.
    void AddDeclaration(PropertyId property, const char* text);
    // Nothing when `declaration` is empty.
    void AddDeclaration(std::shared_ptr<Declaration> declaration);
    // Nothing when `selector` is empty. A stylesheet indexes a rule's selectors when the rule is added to it,
    // so a selector added later is not seen there.
    void AddSelector(std::shared_ptr<Selector> selector);

    SelectorList selectors;
    DeclarationList declarations;
};

std::shared_ptr<Ruleset> MakeRuleset(const SelectorList& selectors, const DeclarationList& declarations);
std::shared_ptr<Ruleset> MakeRuleset(SelectorList&& selectors, DeclarationList&& declarations);
// The same, made in `arena`.
std::shared_ptr<Ruleset> MakeRuleset(SelectorList&& selectors, DeclarationList&& declarations,
                                     const ObjectArena& arena);

}  // namespace cssfilter
