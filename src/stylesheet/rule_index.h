// Which rules of a stylesheet can apply to an element name, so that a query touches only those rules
// instead of walking the whole sheet.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "stylesheet/ruleset.h"

namespace cssfilter {

class RuleIndex {
  public:
    RuleIndex() = default;
    RuleIndex(const RuleIndex&) = delete;
    RuleIndex& operator=(const RuleIndex&) = delete;

    // Records the rule at `position` in the sheet's rules; each call must give a greater position than the
    // last. The rule's selectors are read now: a selector added to the rule later is not seen.
    void Add(std::size_t position, const Ruleset& rule);

    // Ascending, each once: the rules with a selector whose text is `text`. Such a selector matches exactly
    // the names equal to its text, so these rules apply without being asked. Asking for the texts in the
    // order they were first added (as an import walking the sheet does) reads no table.
    std::span<const std::size_t> WithText(std::string_view text) const;

    // Ascending, each once: the rules with a selector that does not match by its text alone (a contextual
    // one). Whether they apply to a name must be asked with Ruleset::Matches.
    std::span<const std::size_t> NotTextual() const { return notTextual_; }

    // The distinct selector texts indexed, and their bytes together.
    std::size_t TextCount() const { return entries_.size(); }
    std::size_t TextBytes() const { return textBytes_; }

  private:
    // The rules listing one selector text. The first position is held in place, since most texts are listed
    // by one rule only; the list numbered `more` in morePositions_ (0 for none) holds them all once there
    // is a second, so that an entry stays small and cheap to move as the entries grow.
    struct TextEntry {
        // The first selector seen with the text, which keeps `text` alive; the view spares a lookup the
        // selector's object.
        std::shared_ptr<const Selector> keeper;
        std::string_view text;
        std::size_t first = 0;
        std::size_t more = 0;
    };

    // A place of the open-addressed table: a text's short hash beside the number of its entry plus one (0
    // for a free place). A probe compares the hashes held here and reads an entry only on a match, so that
    // a large sheet, whose names are mostly new, costs one cache line per name, not a node and a key each.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };

    // The place holding `text`, or the free place where it would go.
    std::size_t PlaceOf(std::string_view text, std::uint32_t hash) const;
    void GrowTable();
    // The number of the entry holding `text`, or entries_.size() for none.
    std::size_t EntryOf(std::string_view text) const;
    void AppendOnce(TextEntry& entry, std::size_t position);
    std::span<const std::size_t> PositionsOf(const TextEntry& entry) const;

    std::vector<TextEntry> entries_;
    std::vector<std::vector<std::size_t>> morePositions_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> notTextual_;
    std::size_t textBytes_ = 0;
    // The entry after the one the last lookup found, tried before the table. Only a guess, checked before
    // use, so that concurrent lookups may overwrite it freely.
    mutable std::atomic<std::size_t> nextGuess_{0};
};

}  // namespace cssfilter
