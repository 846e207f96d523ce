// Which rules of a stylesheet can apply to an element name, so that a query touches only those rules
// instead of walking the whole sheet.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stylesheet/ruleset.h"
#include "stylesheet/text_hash.h"

namespace cssfilter {

class RuleIndex {
  public:
    // Records the rule at `position` in the sheet's rules; each call must give a greater position than the
    // last. The rule's selectors are read now: a selector added to the rule later is not seen.
    void Add(std::size_t position, const Ruleset& rule);

    // Ascending, each once: the rules with a selector whose text is `text`. Such a selector matches exactly
    // the names equal to its text, so these rules apply without being asked.
    std::span<const std::size_t> WithText(std::string_view text) const;

    // Ascending, each once: the rules with a selector that does not match by its text alone (a contextual
    // one). Whether they apply to a name must be asked with Ruleset::Matches.
    std::span<const std::size_t> NotTextual() const { return notTextual_; }

  private:
    std::unordered_map<std::string, std::vector<std::size_t>, TextHash, std::equal_to<>> byText_;
    std::vector<std::size_t> notTextual_;
};

}  // namespace cssfilter
