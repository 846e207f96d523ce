/*
 * Checks how a rule matches selectors, how it holds the lists it is built from, and what its
 * adders accept. The matching tests build a rule and probe it with freshly created simple
 * selectors or a null pointer. The ownership tests compare list elements by pointer, so an equal
 * but newly made object would fail them. Where order and content matter together, the whole rule
 * is compared as dumped text.
 */
#include "stylesheet/ruleset.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/stylesheet_dump.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

SelectorList Selectors(std::initializer_list<const char*> tokens) {
    SelectorList list;
    for (const char* token : tokens) {
        list.push_back(CreateSimpleSelector(token));
    }
    return list;
}

TEST(RulesetMatchesTest, AppliesExactlyToTheTextsOfItsSelectors) {
    const auto rule = MakeRuleset(Selectors({"h1", "h2"}), {});
    // The whole text has to be equal, case included: "h1.note" begins with a listed selector and
    // "H1" differs only in case, yet neither matches.
    struct {
        const char* name;
        bool matches;
    } const cases[] = {{"h1", true},  {"h2", true},  {"h1.note", false},
                       {"H1", false}, {"h3", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(rule->Matches(CreateSimpleSelector(c.name).get()), c.matches) << c.name;
    }
    EXPECT_FALSE(rule->Matches(nullptr));
}

TEST(RulesetMatchesTest, WithoutSelectorsMatchesNothing) {
    const auto rule = MakeRuleset({}, {MakeDeclaration(PropertyId::Color, "red")});
    EXPECT_FALSE(rule->Matches(CreateSimpleSelector("").get()));
    EXPECT_FALSE(rule->Matches(CreateSimpleSelector("h1").get()));
}

TEST(RulesetMatchesTest, EmptySelectorEntriesArePassedOver) {
    const auto rule = MakeRuleset({nullptr, CreateSimpleSelector("h1"), nullptr}, {});
    EXPECT_TRUE(rule->Matches(CreateSimpleSelector("h1").get()));
    // A null entry must not pass for a selector with empty text.
    EXPECT_FALSE(rule->Matches(CreateSimpleSelector("").get()));
}

TEST(RulesetTest, SharesTheObjectsOfItsListsButNotTheLists) {
    SelectorList selectors = Selectors({"h1", "p.note"});
    DeclarationList declarations = {MakeDeclaration(PropertyId::Color, "red"),
                                    MakeDeclaration(PropertyId::Display, "block")};
    // Both lists are passed as lvalues, so the rule gets its own copies; the changes to the local
    // lists further down must not show in the dump.
    const auto rule = MakeRuleset(selectors, declarations);
    ASSERT_EQ(rule->selectors.size(), 2u);
    ASSERT_EQ(rule->declarations.size(), 2u);
    EXPECT_EQ(rule->selectors[0], selectors[0]);
    EXPECT_EQ(rule->selectors[1], selectors[1]);
    EXPECT_EQ(rule->declarations[0], declarations[0]);
    EXPECT_EQ(rule->declarations[1], declarations[1]);

    selectors.push_back(CreateSimpleSelector("h3"));
    declarations.clear();
    EXPECT_EQ(test::DumpRuleset(*rule), "h1, p.note {\n  color: red\n  display: block\n}\n");
}

TEST(RulesetTest, ListsTakenOverKeepTheirObjects) {
    SelectorList selectors = Selectors({"h1", "p.note"});
    DeclarationList declarations = {MakeDeclaration(PropertyId::Color, "red")};
    // Copied before the move, because the moved-from lists can no longer be relied on for
    // comparison.
    const SelectorList selectorsBefore = selectors;
    const DeclarationList declarationsBefore = declarations;
    const auto rule = MakeRuleset(std::move(selectors), std::move(declarations));
    EXPECT_EQ(rule->selectors, selectorsBefore);
    EXPECT_EQ(rule->declarations, declarationsBefore);
}

TEST(RulesetTest, AddersAppendAndIgnoreWhatIsMissing) {
    Ruleset rule({}, {});
    // Background is the id with value 0, so this is refused although its text is usable; the next
    // three calls each pass a null.
    rule.AddDeclaration(PropertyId::Background, "red");
    rule.AddDeclaration(PropertyId::Color, nullptr);
    rule.AddDeclaration(std::shared_ptr<Declaration>());
    rule.AddSelector(nullptr);
    EXPECT_TRUE(rule.declarations.empty());
    EXPECT_TRUE(rule.selectors.empty());

    rule.AddDeclaration(PropertyId::FontFamily, "'Arial'");
    const auto display = MakeDeclaration(PropertyId::Display, "block");
    rule.AddDeclaration(display);
    rule.AddSelector(CreateSimpleSelector("h1"));
    // Only id 0 is refused: ids with the top bit set are not below it.
    rule.AddDeclaration(PropertyId::NotFound, "x");
    rule.AddDeclaration(static_cast<PropertyId>(0x8000), "y");
    // Ids without a name are dumped as numbers: 0x8000 gives 32768.
    EXPECT_EQ(test::DumpRuleset(rule),
              "h1 {\n  font-family: Arial\n  display: block\n  65535: x\n  32768: y\n}\n");
    // Index 1, directly behind font-family: the refused calls left no gaps.
    EXPECT_EQ(rule.declarations[1], display);
}

}  // namespace
}  // namespace cssfilter
