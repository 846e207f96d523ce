/*
 * Checks how a token becomes a selector and when two selectors match. Tables of tokens and of text
 * pairs are run through CreateSimpleSelector, and the results are compared by kind, class, text
 * and name. Contextual selectors are built from such simple ones, both through
 * CreateContextualSelector and straight from the constructor, because the two treat an empty
 * subject differently. Matches takes raw pointers, so the shared pointers made here keep
 * ownership.
 */
#include "stylesheet/selector.h"

#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

namespace cssfilter {
namespace {

struct TokenCase {
    const char* token;
    SelectorKind kind;
    const char* name;  // the element part held in SimpleSelector::name
};

// A dot anywhere decides before a hash, and the name is the part before the first deciding
// separator: "p#a.b" is a Dot named "p#a", while "a#b#c" is a Hash named "a". Wildcard needs the
// token to be exactly "*". Spaces, ">" and ":" do not split.
const TokenCase TokenCases[] = {
    {"*", SelectorKind::Wildcard, "*"},
    {"**", SelectorKind::Simple, "**"},
    {"h1", SelectorKind::Simple, "h1"},
    {"h1.note", SelectorKind::Dot, "h1"},
    {"h1#top", SelectorKind::Hash, "h1"},
    {".", SelectorKind::Dot, ""},
    {"p.", SelectorKind::Dot, "p"},
    {".note", SelectorKind::Dot, ""},
    {"#", SelectorKind::Hash, ""},
    {"#top", SelectorKind::Hash, ""},
    {"a.b.c", SelectorKind::Dot, "a"},
    {"p#a.b", SelectorKind::Dot, "p#a"},
    {"p.a#b", SelectorKind::Dot, "p"},
    {"a#b#c", SelectorKind::Hash, "a"},
    {"*.x", SelectorKind::Dot, "*"},
    {"*#x", SelectorKind::Hash, "*"},
    {"div p", SelectorKind::Simple, "div p"},
    {"ul>li", SelectorKind::Simple, "ul>li"},
    {"a:hover", SelectorKind::Simple, "a:hover"},
    {" h1 ", SelectorKind::Simple, " h1 "},
    {"H1", SelectorKind::Simple, "H1"},
    {"\xC3\xA9t\xC3\xA9", SelectorKind::Simple, "\xC3\xA9t\xC3\xA9"},
    {"", SelectorKind::Simple, ""},
};

// Kinds with no case of their own, Simple among them, fall to SimpleSelector. The returned
// reference stays valid because type_info objects live until the program ends.
const std::type_info& ClassOf(SelectorKind kind) {
    switch (kind) {
        case SelectorKind::Wildcard:
            return typeid(WildcardSelector);
        case SelectorKind::Dot:
            return typeid(DotSelector);
        case SelectorKind::Hash:
            return typeid(HashSelector);
        default:
            return typeid(SimpleSelector);
    }
}

TEST(CreateSimpleSelectorTest, ClassNameAndTextFollowTheToken) {
    for (const TokenCase& c : TokenCases) {
        SCOPED_TRACE(std::string("token \"") + c.token + "\"");
        const std::shared_ptr<SimpleSelector> selector = CreateSimpleSelector(c.token);
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->Kind(), c.kind);
        // typeid gives the class of the object itself through this base reference, so the right
        // kind on the wrong class would still fail.
        const Selector& made = *selector;
        EXPECT_EQ(typeid(made), ClassOf(c.kind));
        EXPECT_EQ(selector->Text(), c.token);
        EXPECT_EQ(selector->name, c.name);
    }
}

// Pins the numbers, so inserting or reordering an enumerator shows up here; the size is checked at
// compile time.
TEST(SelectorKindTest, ValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(SelectorKind::Selector), 0);
    EXPECT_EQ(static_cast<int>(SelectorKind::Simple), 1);
    EXPECT_EQ(static_cast<int>(SelectorKind::Wildcard), 2);
    EXPECT_EQ(static_cast<int>(SelectorKind::Dot), 3);
    EXPECT_EQ(static_cast<int>(SelectorKind::Hash), 4);
    EXPECT_EQ(static_cast<int>(SelectorKind::Contextual), 5);
    static_assert(sizeof(SelectorKind) == 4);
}

// The constructors take the parts without the separator and add it themselves, even when the
// element part is empty.
TEST(SelectorConstructorTest, PartsAreJoinedWithTheirSeparator) {
    const DotSelector dot("p", "note");
    EXPECT_EQ(dot.name, "p");
    EXPECT_EQ(dot.Text(), "p.note");
    const HashSelector hash("", "top");
    EXPECT_EQ(hash.name, "");
    EXPECT_EQ(hash.Text(), "#top");
    const WildcardSelector wildcard;
    EXPECT_EQ(wildcard.Text(), "*");
}

struct MatchCase {
    const char* a;
    const char* b;
    bool matches;
};

// "*" is compared as text like the rest, so it does not match "h1"; case and a trailing space
// count too.
const MatchCase MatchCases[] = {
    {"h1", "h1", true},           {"h1", "h1.note", false},   {"h1", "h1#top", false},
    {"h1.note", "h1.note", true}, {"h1#top", "h1#top", true}, {"*", "*", true},
    {"*", "h1", false},           {"*", "*.x", false},        {"P", "p", false},
    {"p.x", "p", false},          {"p.x", "p#x", false},      {"", "", true},
    {"h1", "h1 ", false},         {"div p", "div p", true},   {"", "h1", false},
};

TEST(SelectorMatchesTest, TextsMustBeEqualByteForByte) {
    for (const MatchCase& c : MatchCases) {
        SCOPED_TRACE(std::string("\"") + c.a + "\" against \"" + c.b + "\"");
        const std::shared_ptr<Selector> a = CreateSimpleSelector(c.a);
        const std::shared_ptr<Selector> b = CreateSimpleSelector(c.b);
        EXPECT_EQ(a->Matches(b.get()), c.matches);
        // Both directions are asked, so a pair needs listing in one order only.
        EXPECT_EQ(b->Matches(a.get()), c.matches);
    }
}

// The empty token is included because it matches another empty text but still not a null pointer.
TEST(SelectorMatchesTest, NullMatchesNothing) {
    for (const char* token : {"h1", "*", "p.note", "p#top", ""}) {
        EXPECT_FALSE(CreateSimpleSelector(token)->Matches(nullptr)) << token;
    }
}

TEST(SelectorMatchesTest, TextMayHoldBytesBeyondAscii) {
    const std::shared_ptr<Selector> accented = CreateSimpleSelector("\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(accented->Matches(CreateSimpleSelector("\xC3\xA9t\xC3\xA9").get()));
    // The first letter is the capital of the one above in UTF-8; one byte differs, and no case
    // folding brings them together.
    EXPECT_FALSE(accented->Matches(CreateSimpleSelector("\xC3\x89t\xC3\xA9").get()));
}

class ContextualSelectorTest : public ::testing::Test {
  protected:
    std::shared_ptr<Selector> div_ = CreateSimpleSelector("div");
    std::shared_ptr<Selector> ul_ = CreateSimpleSelector("ul");
    std::shared_ptr<Selector> p_ = CreateSimpleSelector("p.note");
};

// The factory returns null here although an ancestor is given; the constructor accepts the same
// input.
TEST_F(ContextualSelectorTest, EmptySubjectGivesNoSelector) {
    EXPECT_EQ(CreateContextualSelector({div_}, nullptr), nullptr);
}

TEST_F(ContextualSelectorTest, ChainHoldsTheSameObjectsAncestorsFirst) {
    const auto selector = CreateContextualSelector({div_, ul_}, p_);
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->chain.size(), 3u);
    EXPECT_EQ(selector->chain[0], div_);
    EXPECT_EQ(selector->chain[1], ul_);
    EXPECT_EQ(selector->chain[2], p_);
    EXPECT_EQ(selector->Kind(), SelectorKind::Contextual);
    EXPECT_EQ(selector->Text(), "");
}

// Ancestors take no part in the answer: "div" and "ul" fail although both are in the chain, and
// "p" fails since the subject's text is "p.note".
TEST_F(ContextualSelectorTest, MatchesAnEmptyTextOrTheSubjectOnly) {
    const auto selector = CreateContextualSelector({div_, ul_}, p_);
    EXPECT_FALSE(selector->Matches(nullptr));
    EXPECT_TRUE(selector->Matches(CreateSimpleSelector("").get()));
    EXPECT_TRUE(selector->Matches(CreateSimpleSelector("p.note").get()));
    EXPECT_FALSE(selector->Matches(CreateSimpleSelector("p").get()));
    EXPECT_FALSE(selector->Matches(CreateSimpleSelector("div").get()));
    EXPECT_FALSE(selector->Matches(CreateSimpleSelector("ul").get()));
}

TEST_F(ContextualSelectorTest, WithoutChainMatchesOnlyAnEmptyText) {
    const ContextualSelector selector({}, nullptr);
    EXPECT_TRUE(selector.chain.empty());
    EXPECT_TRUE(selector.Matches(CreateSimpleSelector("").get()));
    EXPECT_FALSE(selector.Matches(CreateSimpleSelector("p").get()));
}

TEST_F(ContextualSelectorTest, ConstructorWithEmptySubjectKeepsAncestorsOnly) {
    const ContextualSelector selector({div_, ul_}, nullptr);
    // The null subject is not appended, so the chain holds two entries and not three.
    ASSERT_EQ(selector.chain.size(), 2u);
    // The last ancestor stands in the subject's place.
    EXPECT_TRUE(selector.Matches(CreateSimpleSelector("ul").get()));
    EXPECT_FALSE(selector.Matches(CreateSimpleSelector("div").get()));
}

}  // namespace
}  // namespace cssfilter
