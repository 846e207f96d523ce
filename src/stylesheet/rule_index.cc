/*
 * Maps each distinct selector text to the ascending positions of the rules that list it, and keeps
 * a separate list for selectors whose match needs more than a text comparison. Add fills an entry
 * list and an open-addressed hash table that refers to it by number. WithText goes through
 * EntryOf, which tries the entry after the last one found before it probes the table.
 */
#include "stylesheet/rule_index.h"

#include <limits>
#include <stdexcept>

#include "stylesheet/text_hash.h"

namespace cssfilter {

namespace {

// The kinds whose Matches compares texts and nothing else.
bool MatchesByText(const Selector& selector) {
    switch (selector.Kind()) {
        case SelectorKind::Simple:
        case SelectorKind::Wildcard:
        case SelectorKind::Dot:
        case SelectorKind::Hash:
            return true;
        case SelectorKind::Selector:
        case SelectorKind::Contextual:
            return false;
    }
    // Reached only by a value outside the cases above; false sends it to the rules that must be
    // asked.
    return false;
}

// Positions arrive in ascending order, so a rule that lists a selector text twice is recorded once.
void AppendPositionOnce(std::vector<std::size_t>& positions, std::size_t position) {
    if (positions.empty() || positions.back() != position) {
        positions.push_back(position);
    }
}

// The table has at least twice as many places as entries, so a probe ends after a few places.
constexpr std::size_t FirstTableSize = 64;

}  // namespace

// Most entries never need a list: with first 3, a second position 7 creates the list {3, 7}, and
// `more` becomes that list's index plus one.
void RuleIndex::AppendOnce(TextEntry& entry, std::size_t position) {
    if (entry.more == 0) {
        if (position != entry.first) {
            morePositions_.push_back({entry.first, position});
            entry.more = morePositions_.size();
        }
        return;
    }
    AppendPositionOnce(morePositions_[entry.more - 1], position);
}

// The span points into the entry itself or into its list, so a later Add can invalidate it.
std::span<const std::size_t> RuleIndex::PositionsOf(const TextEntry& entry) const {
    return entry.more == 0 ? std::span<const std::size_t>(&entry.first, 1)
                           : std::span<const std::size_t>(morePositions_[entry.more - 1]);
}

std::size_t RuleIndex::PlaceOf(std::string_view text, std::uint32_t hash) const {
    // Sizes start at 64 and only double, so the mask works as a modulo: hash 130 starts at place
    // 2, and place 63 is followed by 0. The table must not be empty here.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = slots_[place];
        if (slot.entry == 0 || (slot.hash == hash && entries_[slot.entry - 1].text == text)) {
            return place;
        }
    }
}

void RuleIndex::GrowTable() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? FirstTableSize : 2 * old.size(), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0) {
            continue;
        }
        // The old entries are distinct, so the stored hash is enough to find a free place and no
        // text is compared.
        std::size_t place = slot.hash & mask;
        while (slots_[place].entry != 0) {
            place = (place + 1) & mask;
        }
        slots_[place] = slot;
    }
}

void RuleIndex::Add(std::size_t position, const Ruleset& rule) {
    for (const std::shared_ptr<Selector>& selector : rule.selectors) {
        if (!selector) {
            continue;
        }
        if (!MatchesByText(*selector)) {
            AppendPositionOnce(notTextual_, position);
            continue;
        }
        // Growing comes before PlaceOf, because it would invalidate the slot reference. With 32
        // entries in 64 places, 2 * 33 exceeds 64 and the table doubles to 128.
        if (2 * (entries_.size() + 1) > slots_.size()) {
            GrowTable();
        }
        const std::string_view text = selector->Text();
        const std::uint32_t hash = ShortHashOfText(text);
        Slot& slot = slots_[PlaceOf(text, hash)];
        if (slot.entry != 0) {
            AppendOnce(entries_[slot.entry - 1], position);
            continue;
        }
        // A place numbers its entry in 32 bits.
        if (entries_.size() >= std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("too many selector texts");
        }
        entries_.push_back(TextEntry{selector, text, position, 0});
        textBytes_ += text.size();
        // The size after the push is the new entry's number plus one, which keeps 0 for free
        // places.
        slot = Slot{hash, static_cast<std::uint32_t>(entries_.size())};
    }
}

std::size_t RuleIndex::EntryOf(std::string_view text) const {
    const std::size_t guess = nextGuess_.load(std::memory_order_relaxed);
    if (guess < entries_.size() && entries_[guess].text == text) {
        nextGuess_.store(guess + 1, std::memory_order_relaxed);
        return guess;
    }
    // PlaceOf needs at least one place, and before the first textual selector there is none.
    if (slots_.empty()) {
        return entries_.size();
    }
    const Slot& slot = slots_[PlaceOf(text, ShortHashOfText(text))];
    if (slot.entry == 0) {
        return entries_.size();
    }
    // The slot's number is already one past the entry found, so it is the next guess as it stands.
    nextGuess_.store(slot.entry, std::memory_order_relaxed);
    return slot.entry - 1;
}

std::span<const std::size_t> RuleIndex::WithText(std::string_view text) const {
    const std::size_t entry = EntryOf(text);
    return entry == entries_.size() ? std::span<const std::size_t>() : PositionsOf(entries_[entry]);
}

}  // namespace cssfilter
