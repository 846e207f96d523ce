#include "stylesheet/rule_index.h"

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
    return false;
}

// Positions arrive in ascending order, so a rule that lists a selector text twice is recorded once.
void AppendPositionOnce(std::vector<std::size_t>& positions, std::size_t position) {
    if (positions.empty() || positions.back() != position) {
        positions.push_back(position);
    }
}

}  // namespace

void RuleIndex::TextEntry::AppendOnce(std::size_t position) {
    if (more.empty()) {
        if (position != first) {
            more = {first, position};
        }
        return;
    }
    AppendPositionOnce(more, position);
}

std::span<const std::size_t> RuleIndex::TextEntry::Positions() const {
    return more.empty() ? std::span<const std::size_t>(&first, 1) : std::span<const std::size_t>(more);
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
        const std::string_view text = selector->Text();
        if (const auto entry = byText_.find(text); entry != byText_.end()) {
            entry->second.AppendOnce(position);
        } else {
            byText_.emplace(text, TextEntry{selector, position, {}});
        }
    }
}

std::span<const std::size_t> RuleIndex::WithText(std::string_view text) const {
    const auto entry = byText_.find(text);
    if (entry == byText_.end()) {
        return {};
    }
    return entry->second.Positions();
}

}  // namespace cssfilter
