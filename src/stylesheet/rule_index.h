// Which rules of a stylesheet can apply to an element name, so that a query touches only those rules
// instead of walking the whole sheet.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <span>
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
    // The rules listing one selector text. The first position is held in place, since most texts are listed
    // by one rule only; `more` holds them all once there is a second.
    struct TextEntry {
        // The first selector seen with the text: the key views its text, which lives as long as it does.
        std::shared_ptr<const Selector> keeper;
        std::size_t first = 0;
        std::vector<std::size_t> more;

        void AppendOnce(std::size_t position);
        std::span<const std::size_t> Positions() const;
    };

    // The entries live as long as the index and none is ever removed, so they are carved out of blocks that
    // go all at once with it.
    std::pmr::monotonic_buffer_resource entryStorage_;
    std::pmr::unordered_map<std::string_view, TextEntry, TextHash> byText_{&entryStorage_};
    std::vector<std::size_t> notTextual_;
};

}  // namespace cssfilter
