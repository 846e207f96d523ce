#include "stylesheet/rule_index.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"

namespace cssfilter {
namespace {

using Positions = std::vector<std::size_t>;

Ruleset RuleWith(const std::vector<std::string>& texts) {
    SelectorList selectors;
    for (const std::string& text : texts) {
        selectors.push_back(CreateSimpleSelector(text));
    }
    return Ruleset(std::move(selectors), DeclarationList{});
}

Positions PositionsOf(const RuleIndex& index, std::string_view text) {
    const auto found = index.WithText(text);
    return Positions(found.begin(), found.end());
}

TEST(RuleIndexTest, ListsEachRuleOnceUnderEveryTextItsSelectorsHave) {
    RuleIndex index;
    const std::vector<std::vector<std::string>> rules = {
        {"h1", "p.note"}, {"h1", "h1"}, {"#top"}, {"p.note", "h1", "*"}, {"em"}, {"h1"},
    };
    for (std::size_t position = 0; position < rules.size(); ++position) {
        index.Add(position, RuleWith(rules[position]));
    }
    const struct {
        std::string text;
        Positions positions;
    } cases[] = {
        {"h1", {0, 1, 3, 5}}, {"p.note", {0, 3}}, {"#top", {2}}, {"*", {3}},
        {"em", {4}},          {"p", {}},          {"H1", {}},    {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionsOf(index, c.text), c.positions) << '"' << c.text << '"';
    }
    EXPECT_TRUE(index.NotTextual().empty());
}

// The index keeps what it needs of a selector: the rule and its selectors may be gone.
TEST(RuleIndexTest, AnswersAfterTheRuleIsGone) {
    RuleIndex index;
    {
        Ruleset rule = RuleWith({"div.header-with-a-long-class-name", "h1"});
        index.Add(7, rule);
        rule.selectors.clear();
    }
    EXPECT_EQ(PositionsOf(index, "div.header-with-a-long-class-name"), Positions{7});
    EXPECT_EQ(PositionsOf(index, "h1"), Positions{7});
}

TEST(RuleIndexTest, ContextualSelectorsAreListedApart) {
    RuleIndex index;
    const std::shared_ptr<Selector> subject = CreateSimpleSelector("p");
    SelectorList contextual = {CreateContextualSelector({CreateSimpleSelector("div")}, subject), nullptr};
    index.Add(0, Ruleset(contextual, DeclarationList{}));
    index.Add(1, RuleWith({"p"}));
    index.Add(2, Ruleset(SelectorList{contextual[0], contextual[0]}, DeclarationList{}));
    EXPECT_EQ(Positions(index.NotTextual().begin(), index.NotTextual().end()), (Positions{0, 2}));
    EXPECT_EQ(PositionsOf(index, "p"), Positions{1});
}

// A lookup tries the entry after the last one found before the table: in whatever order the texts are
// asked, with repeats, unknown texts and texts that share the guessed entry's start, each gets its own rules.
TEST(RuleIndexTest, AnswersTheSameInEveryOrderOfLookups) {
    RuleIndex index;
    index.Add(0, RuleWith({"a.x", "b"}));
    index.Add(1, RuleWith({"a.xy", "a.x"}));
    index.Add(2, RuleWith({"b", "#c"}));
    const std::vector<std::pair<std::string, Positions>> expected = {
        {"a.x", {0, 1}}, {"b", {0, 2}}, {"a.xy", {1}}, {"#c", {2}}, {"a.", {}}, {"a.xyz", {}},
    };
    const std::vector<std::vector<std::size_t>> orders = {
        {0, 1, 2, 3}, {3, 2, 1, 0}, {0, 0, 1, 1, 3}, {4, 0, 5, 2, 4, 1, 3}, {2, 0, 3, 1}, {5, 3, 2, 0, 1},
    };
    for (const std::vector<std::size_t>& order : orders) {
        for (const std::size_t which : order) {
            EXPECT_EQ(PositionsOf(index, expected[which].first), expected[which].second)
                << '"' << expected[which].first << "\" in order " << ::testing::PrintToString(order);
        }
    }
    // A text added after the lookups, where the guess may already point.
    index.Add(3, RuleWith({"a.", "b"}));
    EXPECT_EQ(PositionsOf(index, "a."), Positions{3});
    EXPECT_EQ(PositionsOf(index, "b"), (Positions{0, 2, 3}));
}

// Thousands of texts, each a prefix of the next, so that the table grows many times and texts that share
// their start (and, by chance, places) must still be told apart; every text is listed again by a rule added
// after the growth, and a text never added is found in none.
TEST(RuleIndexTest, TellsManyTextsApartAfterTheTableGrows) {
    constexpr std::size_t Count = 5000;
    RuleIndex index;
    std::vector<std::string> texts;
    std::string text = "p";
    for (std::size_t i = 0; i < Count; ++i) {
        text += static_cast<char>('a' + i % 26);
        texts.push_back(text);
        index.Add(i, RuleWith({text}));
    }
    for (std::size_t i = 0; i < Count; i += 7) {
        index.Add(Count + i, RuleWith({texts[i], texts[i]}));
    }
    for (std::size_t i = 0; i < Count; ++i) {
        const Positions expected = i % 7 == 0 ? Positions{i, Count + i} : Positions{i};
        ASSERT_EQ(PositionsOf(index, texts[i]), expected) << "text " << i;
    }
    EXPECT_EQ(PositionsOf(index, "p"), Positions{});
    EXPECT_EQ(PositionsOf(index, texts.back() + "a"), Positions{});
}

}  // namespace
}  // namespace cssfilter
