/*
 * Builds a CSS rule from its selector and declaration lists, lets both grow, and tells whether the
 * rule matches an element. The lists hold shared pointers, so a rule can share its selectors and
 * declarations with other owners.
 */
#include "stylesheet/ruleset.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace cssfilter {

Ruleset::Ruleset(const SelectorList& selectorList, const DeclarationList& declarationList)
    : selectors(selectorList), declarations(declarationList) {}

Ruleset::Ruleset(SelectorList&& selectorList, DeclarationList&& declarationList)
    : selectors(std::move(selectorList)), declarations(std::move(declarationList)) {}

bool Ruleset::Matches(const Selector* element) const {
    if (element == nullptr) {
        return false;
    }
    for (const std::shared_ptr<Selector>& selector : selectors) {
        // The constructors take lists unchecked and the member is public, so an empty pointer can
        // be here although AddSelector refuses one.
        if (selector && selector->Matches(element)) {
            return true;
        }
    }
    return false;
}

// Id 0 is the background shorthand, which a rule never holds.
void Ruleset::AddDeclaration(PropertyId property, const char* text) {
    if (static_cast<std::uint16_t>(property) == 0 || text == nullptr) {
        return;
    }
    declarations.push_back(MakeDeclaration(property, text));
}

void Ruleset::AddDeclaration(std::shared_ptr<Declaration> declaration) {
    if (declaration) {
        declarations.push_back(std::move(declaration));
    }
}

void Ruleset::AddSelector(std::shared_ptr<Selector> selector) {
    if (selector) {
        selectors.push_back(std::move(selector));
    }
}

std::shared_ptr<Ruleset> MakeRuleset(const SelectorList& selectors, const DeclarationList& declarations) {
    return std::make_shared<Ruleset>(selectors, declarations);
}

std::shared_ptr<Ruleset> MakeRuleset(SelectorList&& selectors, DeclarationList&& declarations) {
    // The named parameters are lvalues, so without std::move the copying constructor would be
    // chosen.
    return std::make_shared<Ruleset>(std::move(selectors), std::move(declarations));
}

std::shared_ptr<Ruleset> MakeRuleset(SelectorList&& selectors, DeclarationList&& declarations,
                                     const ObjectArena& arena) {
    // allocate_shared places the rule and its reference counts together in memory from the arena's
    // allocator.
    return std::allocate_shared<Ruleset>(arena.Allocator<Ruleset>(), std::move(selectors),
                                         std::move(declarations));
}

}  // namespace cssfilter
