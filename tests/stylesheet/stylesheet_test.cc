/*
 * Checks a Stylesheet's two queries, the list of declarations for an element name and the cascade
 * that keeps the last value of each property, along with the DeclarationMap and PropertySet types.
 * Small hand-written sheets fix single rules of behaviour. Random sequences of changes then run
 * beside a plain model, a std::map for the values and a walk over the rules for the queries, and
 * the two must agree. The order of calls matters: a cascade is cached at the first CascadeFor for
 * a name, so rules added later reach DeclarationsFor but not that map.
 */
#include "stylesheet/stylesheet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/stylesheet_dump.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

using Pairs = std::vector<std::pair<PropertyId, const char*>>;

// Builds a rule from tokens and property/text pairs, keeping the order of both; the order of the
// pairs decides which value wins when a property repeats.
std::shared_ptr<Ruleset> Rule(std::initializer_list<const char*> tokens, const Pairs& pairs) {
    SelectorList selectors;
    for (const char* token : tokens) {
        selectors.push_back(CreateSimpleSelector(token));
    }
    DeclarationList declarations;
    for (const auto& [property, value] : pairs) {
        declarations.push_back(MakeDeclaration(property, value));
    }
    return MakeRuleset(selectors, declarations);
}

// Every number in and around the known properties reads through the map as through `expected`.
void ExpectReadsAs(const DeclarationMap& map, const std::map<std::int16_t, std::string>& expected) {
    // Checked apart from the reads, since an entry holding an empty text reads the same as no
    // entry.
    EXPECT_EQ(map.HoldsAnyEntry(), !expected.empty());
    // Starts two below zero and runs one past the last known property, so numbers on both sides of
    // the known range are read as well.
    for (int id = -2; id <= PropertyCount; ++id) {
        const auto key = static_cast<std::int16_t>(id);
        const auto found = expected.find(key);
        const std::string want = found == expected.end() ? "" : found->second;
        ASSERT_EQ(map.ValueView(static_cast<PropertyId>(id)), want) << "property " << id;
        ASSERT_EQ(map.GetDeclaration(static_cast<PropertyId>(id))->Value(), want) << "property " << id;
        // The set is built from known properties only, so the numbers outside are left out. This
        // check also tells a stored empty value from a missing one, which the reads above cannot.
        if (id >= 0 && id < PropertyCount) {
            ASSERT_EQ(map.HoldsAnyOf({static_cast<PropertyId>(id)}), found != expected.end())
                << "property " << id;
        }
    }
}

class StylesheetTest : public ::testing::Test {
  protected:
    std::string Declarations(const char* element) const {
        return test::DumpDeclarations(sheet_.DeclarationsFor(element));
    }
    // Asking fixes the cascade of this name inside sheet_, so a test that adds rules afterwards
    // sees the earlier answer here.
    std::string Cascade(const char* element) { return test::DumpCascade(*sheet_.CascadeFor(element)); }

    Stylesheet sheet_;
};

TEST_F(StylesheetTest, NameNoRuleListsHasNothing) {
    sheet_.AddRuleset(Rule({"h1"}, {{PropertyId::Color, "red"}}));
    // Another tag, another case, a longer token, the empty name and the wildcard: none equals
    // "h1", so each gets a map that carries its own name and no values.
    for (const char* name : {"h2", "H1", "h1.note", "", "*"}) {
        SCOPED_TRACE(name);
        const auto map = sheet_.CascadeFor(name);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->element, name);
        EXPECT_TRUE(map->values.empty());
        for (int id = 0; id < PropertyCount; ++id) {
            EXPECT_EQ(map->Value(static_cast<PropertyId>(id)), "");
        }
        EXPECT_EQ(map->Value(PropertyId::NotFound), "");
        EXPECT_TRUE(sheet_.DeclarationsFor(name).empty());
    }
}

TEST_F(StylesheetTest, EmptySheetAnswersEmpty) {
    EXPECT_TRUE(sheet_.DeclarationsFor("h1").empty());
    EXPECT_TRUE(sheet_.CascadeFor("h1")->values.empty());
}

// The third rule's blue replaces the first rule's red in the cascade, while the list keeps both in
// the order the rules were added. The "p" rule between them adds nothing to "h1".
TEST_F(StylesheetTest, LastDeclarationWinsAndAllAreListedInOrder) {
    sheet_.AddRuleset(Rule({"h1"}, {{PropertyId::Color, "red"}, {PropertyId::Display, "block"}}));
    sheet_.AddRuleset(Rule({"p"}, {{PropertyId::Color, "green"}}));
    sheet_.AddRuleset(Rule({"h1"}, {{PropertyId::Color, "blue"}}));
    EXPECT_EQ(Cascade("h1"), "h1 {\n  color: blue\n  display: block\n}\n");
    EXPECT_EQ(Declarations("h1"), "color: red\ndisplay: block\ncolor: blue\n");
    EXPECT_EQ(sheet_.CascadeFor("h1")->Value(PropertyId::Color), "blue");
}

TEST_F(StylesheetTest, DeclarationsAreTheRulesOwnObjects) {
    const auto first = Rule({"h1"}, {{PropertyId::Color, "red"}});
    const auto second = Rule({"h1", "h2"}, {{PropertyId::Width, "1px"}});
    sheet_.AddRuleset(first);
    sheet_.AddRuleset(second);
    const DeclarationList found = sheet_.DeclarationsFor("h1");
    ASSERT_EQ(found.size(), 2u);
    // shared_ptr equality compares addresses, so a copy with the same property and text would
    // fail.
    EXPECT_EQ(found[0], first->declarations[0]);
    EXPECT_EQ(found[1], second->declarations[0]);
}

TEST_F(StylesheetTest, GroupedSelectorsShareARuleAndLaterRulesOverride) {
    sheet_.AddRuleset(Rule({"h1", "h2"}, {{PropertyId::Color, "red"}}));
    sheet_.AddRuleset(Rule({"h2"}, {{PropertyId::Color, "blue"}}));
    EXPECT_EQ(sheet_.CascadeFor("h1")->Value(PropertyId::Color), "red");
    EXPECT_EQ(sheet_.CascadeFor("h2")->Value(PropertyId::Color), "blue");
}

// "p.note" takes nothing from the "*" or "p" rules, since a rule applies by equal text and not by
// CSS matching.
TEST_F(StylesheetTest, NoInheritanceBetweenNames) {
    sheet_.AddRuleset(Rule({"*"}, {{PropertyId::Color, "red"}}));
    sheet_.AddRuleset(Rule({"p"}, {{PropertyId::Width, "1px"}}));
    sheet_.AddRuleset(Rule({"p.note"}, {{PropertyId::Display, "block"}}));
    EXPECT_EQ(Cascade("p.note"), "p.note {\n  display: block\n}\n");
    EXPECT_EQ(Cascade("*"), "* {\n  color: red\n}\n");
}

TEST_F(StylesheetTest, RuleListingANameTwiceCountsOnce) {
    const auto h1 = CreateSimpleSelector("h1");
    // "h1" is listed three times, twice as the same object and once as another object with equal
    // text, so skipping repeats by address alone would still list red twice.
    sheet_.AddRuleset(MakeRuleset({h1, CreateSimpleSelector("h2"), h1, CreateSimpleSelector("h1")},
                                  {MakeDeclaration(PropertyId::Color, "red")}));
    EXPECT_EQ(Declarations("h1"), "color: red\n");
    EXPECT_EQ(Declarations("h2"), "color: red\n");
}

TEST_F(StylesheetTest, CascadeIsCachedPerExactName) {
    sheet_.AddRuleset(Rule({"h1"}, {{PropertyId::Color, "red"}}));
    sheet_.AddRuleset(Rule({"H1"}, {{PropertyId::Color, "blue"}}));
    const auto lower = sheet_.CascadeFor("h1");
    EXPECT_EQ(sheet_.CascadeFor("h1"), lower);
    const auto upper = sheet_.CascadeFor("H1");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper->element, "H1");
    EXPECT_EQ(upper->Value(PropertyId::Color), "blue");
    EXPECT_EQ(lower->Value(PropertyId::Color), "red");
}

// "h1" was asked before the second rule came, so its map stays at red; the declaration list is not
// frozen and shows blue and width as well. "h2" is first asked afterwards and gets both values.
TEST_F(StylesheetTest, RulesAddedAfterACascadeReachOnlyNewQueries) {
    sheet_.AddRuleset(Rule({"h1"}, {{PropertyId::Color, "red"}}));
    const auto before = sheet_.CascadeFor("h1");
    sheet_.AddRuleset(Rule({"h1", "h2"}, {{PropertyId::Color, "blue"}, {PropertyId::Width, "1px"}}));
    const auto after = sheet_.CascadeFor("h1");
    EXPECT_EQ(after, before);
    EXPECT_EQ(test::DumpCascade(*after), "h1 {\n  color: red\n}\n");
    EXPECT_EQ(Declarations("h1"), "color: red\ncolor: blue\nwidth: 1px\n");
    EXPECT_EQ(Cascade("h2"), "h2 {\n  color: blue\n  width: 1px\n}\n");
}

TEST_F(StylesheetTest, EmptyRulesetIsIgnored) {
    sheet_.AddRuleset(Rule({"h1"}, {{PropertyId::Color, "red"}}));
    sheet_.AddRuleset(nullptr);
    // The null must leave no entry behind, because WalkDeclarations further down dereferences the
    // entries of rules without a check.
    ASSERT_EQ(sheet_.rules.size(), 1u);
    EXPECT_NE(sheet_.rules[0], nullptr);
    sheet_.AddRuleset(Rule({"h1"}, {{PropertyId::Width, "1px"}}));
    EXPECT_EQ(Declarations("h1"), "color: red\nwidth: 1px\n");
}

// Null entries stand before and after the real declaration, so neither end of the list may be
// taken for an object.
TEST_F(StylesheetTest, EmptyDeclarationEntriesArePassedOver) {
    sheet_.AddRuleset(MakeRuleset({CreateSimpleSelector("h1")},
                                  {nullptr, MakeDeclaration(PropertyId::Color, "red"), nullptr}));
    EXPECT_EQ(Declarations("h1"), "color: red\n");
    EXPECT_EQ(Cascade("h1"), "h1 {\n  color: red\n}\n");
}

// The contextual selector applies to its subject "p" and not to its ancestor "div". The third rule
// fits "p" through both of its selectors yet gives its width once, and the declarations come in
// the order of their rules in the sheet.
TEST_F(StylesheetTest, ContextualSelectorsAreAskedInSheetOrder) {
    const auto contextual =
        CreateContextualSelector({CreateSimpleSelector("div")}, CreateSimpleSelector("p"));
    sheet_.AddRuleset(Rule({"p"}, {{PropertyId::Color, "red"}}));
    sheet_.AddRuleset(MakeRuleset({contextual}, {MakeDeclaration(PropertyId::Color, "green")}));
    sheet_.AddRuleset(
        MakeRuleset({contextual, CreateSimpleSelector("p")}, {MakeDeclaration(PropertyId::Width, "1px")}));
    sheet_.AddRuleset(Rule({"p", "div"}, {{PropertyId::Color, "blue"}}));
    EXPECT_EQ(Declarations("p"), "color: red\ncolor: green\nwidth: 1px\ncolor: blue\n");
    EXPECT_EQ(Declarations("div"), "color: blue\n");
    // A contextual selector's own text is empty, so it applies to the empty name too.
    EXPECT_EQ(Declarations(""), "color: green\nwidth: 1px\n");
}

// An empty text is written as "" and a null selector as (null), so the two stay apart in a dump;
// the quotes given around Arial do not appear.
TEST_F(StylesheetTest, DumpShowsRulesInOrder) {
    sheet_.AddRuleset(Rule({"h1", ""}, {{PropertyId::Color, "red"}, {PropertyId::FontFamily, "'Arial'"}}));
    sheet_.AddRuleset(MakeRuleset(
        {nullptr, CreateContextualSelector({CreateSimpleSelector("div")}, CreateSimpleSelector("p"))}, {}));
    EXPECT_EQ(test::DumpStylesheet(sheet_),
              "h1, \"\" {\n  color: red\n  font-family: Arial\n}\n"
              "(null), (contextual div p) {\n}\n");
}

TEST(DeclarationMapTest, GetDeclarationGivesAFreshPlainDeclaration) {
    DeclarationMap map("h1");
    map.values[static_cast<std::int16_t>(PropertyId::Color)] = "red";
    // NotFound reads this entry further down, so its number is -1 and a value stored under it is
    // found like that of a known property.
    map.values[-1] = "odd";

    const auto color = map.GetDeclaration(PropertyId::Color);
    const Declaration& made = *color;
    EXPECT_EQ(typeid(made), typeid(Declaration));
    EXPECT_EQ(color->Property(), PropertyId::Color);
    EXPECT_EQ(color->Value(), "red");
    // Two calls give two objects, so the address of a returned declaration cannot stand for the
    // property.
    EXPECT_NE(map.GetDeclaration(PropertyId::Color), color);

    const auto missing = map.GetDeclaration(PropertyId::Width);
    // A missing property comes back as number 0 with an empty text, not as null. Since 0 also lies
    // in the known range, the number alone does not tell a caller that nothing was found.
    EXPECT_EQ(missing->Property(), static_cast<PropertyId>(0));
    EXPECT_EQ(missing->Value(), "");

    EXPECT_EQ(map.Value(PropertyId::NotFound), "odd");
    EXPECT_EQ(map.Value(PropertyId::Width), "");

    // An empty value is still a value: the declaration carries its property.
    map.values[static_cast<std::int16_t>(PropertyId::Display)] = "";
    const auto display = map.GetDeclaration(PropertyId::Display);
    EXPECT_EQ(display->Property(), PropertyId::Display);
    EXPECT_EQ(display->Value(), "");
}

// The view reads the stored text in place and ends, as a declaration's value does, at a zero byte.
TEST(DeclarationMapTest, ValueViewGivesTheTextOfValueInPlace) {
    DeclarationMap map("h1");
    map.values[static_cast<std::int16_t>(PropertyId::Color)] = "red";
    map.values[static_cast<std::int16_t>(PropertyId::Display)] = "";
    // The explicit length keeps the zero byte and bytes after it inside the stored string; built
    // from the literal alone, it would end at "1px".
    map.values[static_cast<std::int16_t>(PropertyId::Width)] = std::string("1px\0 2px", 7);
    for (const PropertyId property :
         {PropertyId::Color, PropertyId::Display, PropertyId::Width, PropertyId::Height}) {
        SCOPED_TRACE(static_cast<int>(property));
        EXPECT_EQ(map.ValueView(property), map.Value(property));
        EXPECT_EQ(map.ValueView(property), map.GetDeclaration(property)->Value());
    }
    EXPECT_EQ(map.ValueView(PropertyId::Width), "1px");
    // Equal addresses show that no copy is made, so a view must not be used after its entry is
    // changed or erased.
    EXPECT_EQ(map.ValueView(PropertyId::Color).data(),
              map.values[static_cast<std::int16_t>(PropertyId::Color)].data());
}

// The table beside the map follows every change: a value changed in place, an erased or cleared entry, a
// copy (which must point into its own map), and numbers outside the known properties.
TEST(DeclarationMapTest, ValuesAnswerAsTheMapAfterEveryChange) {
    const auto color = static_cast<std::int16_t>(PropertyId::Color);
    const auto zIndex = static_cast<std::int16_t>(PropertyId::ZIndex);
    DeclarationMap map("h1");
    map.values[color] = "red";
    map.values.insert_or_assign(zIndex, "3");
    map.values[-1] = "odd";
    map.values[static_cast<std::int16_t>(PropertyCount)] = "beyond";
    // The text is changed through the returned reference, after the map's own call has ended, so
    // the lookup has to reach the stored string itself; a copy taken at insertion would still read
    // "red".
    map.values[color] += "dish";
    EXPECT_EQ(map.ValueView(PropertyId::Color), "reddish");
    EXPECT_EQ(map.ValueView(PropertyId::ZIndex), "3");
    EXPECT_EQ(map.ValueView(PropertyId::NotFound), "odd");
    EXPECT_EQ(map.ValueView(static_cast<PropertyId>(PropertyCount)), "beyond");

    DeclarationMap copy("h2");
    copy.values = map.values;
    // Erasing from the source right after the copy shows whose strings the copy reads: its
    // "reddish" must survive.
    EXPECT_EQ(map.values.erase(color), 1u);
    EXPECT_EQ(map.ValueView(PropertyId::Color), "");
    EXPECT_EQ(copy.ValueView(PropertyId::Color), "reddish");
    // The same number is set again after its erasure, so the lookup must pick up the new entry and
    // the copy must not.
    map.values[color] = "blue";
    EXPECT_EQ(map.ValueView(PropertyId::Color), "blue");
    EXPECT_EQ(copy.ValueView(PropertyId::Color), "reddish");
    EXPECT_EQ(copy.values, (std::map<std::int16_t, std::string>{
                               {-1, "odd"}, {color, "reddish"}, {zIndex, "3"}, {PropertyCount, "beyond"}}));

    map.values.clear();
    EXPECT_TRUE(map.values.empty());
    EXPECT_EQ(map.ValueView(PropertyId::ZIndex), "");
    EXPECT_EQ(map.ValueView(PropertyId::NotFound), "");
}

// Replacing needs known properties in order; values given otherwise are refused whole.
TEST(DeclarationMapTest, ReplaceInOrderRefusesUnknownOrUnorderedProperties) {
    const auto color = MakeDeclaration(PropertyId::Color, "red");
    const auto width = MakeDeclaration(PropertyId::Width, "1pt");
    const auto odd = MakeDeclaration(static_cast<PropertyId>(-1), "odd");
    // The lists below are in or out of order as intended only if Color has the lower number.
    ASSERT_LT(static_cast<int>(PropertyId::Color), static_cast<int>(PropertyId::Width));
    DeclarationMap map("h1");
    map.values[static_cast<std::int16_t>(PropertyId::Margin)] = "2pt";
    // Descending numbers, the same number twice, an unknown number alone, and an unknown number
    // after a valid one.
    const std::vector<std::vector<const Declaration*>> refused = {
        {width.get(), color.get()}, {color.get(), color.get()}, {odd.get()}, {color.get(), odd.get()}};
    for (const auto& winners : refused) {
        EXPECT_THROW(map.values.ReplaceInOrder(winners), std::invalid_argument);
        // The old Margin entry must still be the whole content. In the last case color is valid
        // and comes first, so the list has to be checked to its end before anything is changed.
        EXPECT_EQ(
            map.values,
            (std::map<std::int16_t, std::string>{{static_cast<std::int16_t>(PropertyId::Margin), "2pt"}}));
    }
    const std::vector<const Declaration*> ordered = {color.get(), width.get()};
    map.values.ReplaceInOrder(ordered);
    // Margin is not among the winners, so an accepted replacement drops it.
    EXPECT_EQ(map.ValueView(PropertyId::Margin), "");
    EXPECT_EQ(map.ValueView(PropertyId::Color), "red");
    EXPECT_EQ(map.ValueView(PropertyId::Width), "1pt");
}

// Of each number, known or not, the declaration offered last gives the value, whatever the order of
// numbers; clearing forgets every one.
TEST(DeclarationMapTest, ViewsReadTheLastDeclarationOfferedOfEachProperty) {
    const auto key = [](PropertyId property) { return static_cast<std::int16_t>(property); };
    const auto red = MakeDeclaration(PropertyId::Color, "red");
    const auto blue = MakeDeclaration(PropertyId::Color, "blue");
    const auto width = MakeDeclaration(PropertyId::Width, "1pt");
    const auto empty = MakeDeclaration(PropertyId::Width, "");
    const auto odd = MakeDeclaration(static_cast<PropertyId>(-1), "odd");
    const auto odder = MakeDeclaration(static_cast<PropertyId>(-1), "odder");
    const auto beyond = MakeDeclaration(static_cast<PropertyId>(PropertyCount), "beyond");
    const struct {
        std::vector<const Declaration*> offered;
        std::map<std::int16_t, std::string> reads;
    } cases[] = {
        {{}, {}},
        {{width.get(), red.get()}, {{key(PropertyId::Color), "red"}, {key(PropertyId::Width), "1pt"}}},
        {{red.get(), width.get(), blue.get()},
         {{key(PropertyId::Color), "blue"}, {key(PropertyId::Width), "1pt"}}},
        {{width.get(), empty.get()}, {{key(PropertyId::Width), ""}}},
        {{odd.get(), beyond.get(), odder.get(), red.get()},
         {{-1, "odder"},
          {key(PropertyId::Color), "red"},
          {static_cast<std::int16_t>(PropertyCount), "beyond"}}},
    };
    DeclarationMap map("h1");
    // One map serves the cases in turn, so an entry that clear leaves behind would show up in the
    // next case. In the third case red, width and blue are offered, and Color reads "blue"; in the
    // fourth the later empty text replaces "1pt" and still counts as an entry.
    for (const auto& c : cases) {
        map.views.clear();
        for (const Declaration* declaration : c.offered) {
            map.views.Offer(*declaration);
        }
        ExpectReadsAs(map, c.reads);
        EXPECT_EQ(map.views.empty(), c.reads.empty());
    }
}

// Replacing every entry, between the other changes, leaves each number answering as the standard map that
// took the same changes, and the set of known properties held answering as the map's keys.
TEST(DeclarationMapTest, ReplaceInOrderAnswersAsTheStandardMapBetweenOtherChanges) {
    // Ascending, which the replace step below depends on. The numbers lie at both ends of the
    // known range, just outside it, and on either side of 32 and 64, where a bit set kept in
    // machine words would move to its next word.
    const std::int16_t numbers[] = {-2, -1, 0, 1, 31, 32, 63, 64, 102, PropertyCount - 1, PropertyCount};
    std::mt19937 engine(11u);
    DeclarationMap map("h1");
    std::map<std::int16_t, std::string> model;
    // Owns the declarations, because ReplaceInOrder takes raw pointers.
    std::vector<std::shared_ptr<Declaration>> made;
    for (int step = 0; step < 2000; ++step) {
        const std::int16_t number = numbers[engine() % std::size(numbers)];
        // Adds 0 to 39 extra characters, so texts short enough to sit inside a std::string and
        // longer ones on the heap can both occur.
        const std::string value = "v" + std::to_string(step) + std::string(engine() % 40, 'x');
        switch (engine() % 4) {
            case 0: {
                std::vector<const Declaration*> winners;
                model.clear();
                // Each known number joins with an even chance. Walking the ascending array gives
                // winners the order ReplaceInOrder demands, and numbers outside the known range
                // are left out because it would throw on them. The list may come out empty, and
                // then the map must be emptied too.
                for (const std::int16_t known : numbers) {
                    if (known >= 0 && known < PropertyCount && engine() % 2 == 0) {
                        made.push_back(
                            MakeDeclaration(static_cast<PropertyId>(known), value + std::to_string(known)));
                        winners.push_back(made.back().get());
                        // Read back from the declaration, so the model holds the text as the
                        // declaration gives it.
                        model[known] = made.back()->Value();
                    }
                }
                map.values.ReplaceInOrder(winners);
                break;
            }
            case 1:
                map.values[number] = value;
                model[number] = value;
                break;
            case 2:
                // Both return how many entries went, 0 or 1, so erasing an absent number is
                // compared as well.
                EXPECT_EQ(map.values.erase(number), model.erase(number));
                break;
            default:
                // The numbers come at random, so despite its name this call must also cope with
                // one below those already held.
                map.values.AssignInOrder(number, value);
                model[number] = value;
                break;
        }
        ASSERT_EQ(map.values, model) << "step " << step;
        for (const std::int16_t probe : numbers) {
            const bool held = model.count(probe) != 0;
            ASSERT_EQ(map.values.Find(probe) != nullptr, held) << "step " << step << ", number " << probe;
            if (probe >= 0 && probe < PropertyCount) {
                const PropertySet alone = {static_cast<PropertyId>(probe)};
                ASSERT_EQ(map.values.HoldsAnyOf(alone), held) << "step " << step << ", number " << probe;
            }
        }
    }
}

// Only the properties both sets hold are asked, across the words of the set and in id order, and the
// first yes ends the walk.
TEST(PropertySetTest, AnyCommonWithAsksTheCommonPropertiesInOrderUpToTheFirstYes) {
    const auto id = [](int number) { return static_cast<PropertyId>(number); };
    // Common to both sets are 1, 63, 64 and the last property; 0 is only in this one, 2 and 65
    // only in the other.
    const PropertySet some = {id(0), id(1), id(63), id(64), id(PropertyCount - 1)};
    const PropertySet others = {id(1), id(2), id(63), id(64), id(65), id(PropertyCount - 1)};
    struct Case {
        int yesAt;  // the property the predicate says yes to; -1 for none
        bool expected;
        std::vector<int> asked;
    };
    // The last case would say yes at 0, but 0 is not common, so it is not asked and the answer
    // stays false.
    const Case cases[] = {
        {-1, false, {1, 63, 64, PropertyCount - 1}},
        {63, true, {1, 63}},
        {PropertyCount - 1, true, {1, 63, 64, PropertyCount - 1}},
        {0, false, {1, 63, 64, PropertyCount - 1}},
    };
    for (const Case& c : cases) {
        std::vector<int> asked;
        const bool answer = some.AnyCommonWith(others, [&](PropertyId property) {
            // Recorded before answering, so the property that gets the yes is in the list too.
            asked.push_back(static_cast<int>(property));
            return static_cast<int>(property) == c.yesAt;
        });
        EXPECT_EQ(answer, c.expected) << "yes at " << c.yesAt;
        EXPECT_EQ(asked, c.asked) << "yes at " << c.yesAt;
    }
    // The predicate would accept anything, so false shows that it was not called: the sets share
    // nothing.
    EXPECT_FALSE(some.AnyCommonWith(PropertySet{id(2), id(65)}, [](PropertyId) { return true; }));
}

// Every way of changing the values, on numbers below, among and above the known properties in any order,
// leaves each number answering as the standard map that took the same changes.
TEST(DeclarationMapTest, ValuesAnswerAsTheStandardMapThroughMixedChanges) {
    const std::int16_t numbers[] = {-300,          -2, -1, 0, 1, 31, 32, 63, 64, 102, PropertyCount - 1,
                                    PropertyCount, 500};
    std::mt19937 engine(7u);
    const auto pick = [&] { return numbers[engine() % std::size(numbers)]; };
    DeclarationMap map("h1");
    std::map<std::int16_t, std::string> model;
    for (int step = 0; step < 4000; ++step) {
        const std::int16_t number = pick();
        const std::string value = "v" + std::to_string(step);
        // Of eight equally likely draws, five assign in one of three ways, two erase, and one
        // clears or copies, so entries are set more often than removed.
        switch (engine() % 8) {
            case 0:
            case 1:
                map.values[number] = value;
                model[number] = value;
                break;
            case 2:
            case 3:
                map.values.AssignInOrder(number, value);
                model[number] = value;
                break;
            case 4:
                map.values.insert_or_assign(number, value);
                model[number] = value;
                break;
            case 5:
            case 6:
                EXPECT_EQ(map.values.erase(number), model.erase(number));
                break;
            default:
                // A clear comes about once in 160 steps, some 25 times in the run, which leaves
                // the map time to fill up again.
                if (engine() % 20 == 0) {
                    map.values.clear();
                    model.clear();
                } else {
                    // The values go out to a copy and back, which would expose a lookup still
                    // pointing at the strings of its source.
                    const PropertyValues copy = map.values;
                    map.values = copy;
                }
                break;
        }
        ASSERT_EQ(map.values, model) << "step " << step;
        for (const std::int16_t probe : numbers) {
            const auto found = model.find(probe);
            const std::string* held = map.values.Find(probe);
            // Presence is compared first; once both sides agree, a held text means that found is a
            // real entry and may be dereferenced.
            ASSERT_EQ(held == nullptr, found == model.end()) << "step " << step << ", number " << probe;
            if (held != nullptr) {
                ASSERT_EQ(*held, found->second) << "step " << step << ", number " << probe;
            }
        }
    }
}

// The queries answered the plain way: every rule asked with a probe named after the element.
DeclarationList WalkDeclarations(const std::vector<std::shared_ptr<Ruleset>>& rules,
                                 const std::string& element) {
    // The class is fixed here, whatever the name contains; CreateSimpleSelector would give a
    // DotSelector for "p.note".
    const SimpleSelector probe(element);
    DeclarationList found;
    for (const std::shared_ptr<Ruleset>& rule : rules) {
        // The rule is asked as a whole, so it adds its declarations once however many of its
        // selectors match.
        if (!rule->Matches(&probe)) {
            continue;
        }
        for (const std::shared_ptr<Declaration>& declaration : rule->declarations) {
            if (declaration) {
                found.push_back(declaration);
            }
        }
    }
    return found;
}

std::map<std::int16_t, std::string> WalkCascade(const std::vector<std::shared_ptr<Ruleset>>& rules,
                                                const std::string& element) {
    std::map<std::int16_t, std::string> values;
    for (const std::shared_ptr<Declaration>& declaration : WalkDeclarations(rules, element)) {
        PropertyValue pair = declaration->ToPair();
        // Later declarations overwrite earlier ones, which is all the cascade does here; NotFound
        // is kept as a key too.
        values[pair.property] = pair.value;
    }
    return values;
}

// Fixed-seed generator of sheets with shared and repeated selector texts, case variants, empty entries,
// contextual selectors and declaration lists shared between consecutive rules, as the parser leaves them.
class SheetGenerator {
  public:
    SheetGenerator() {
        // Fourteen names that vary case and separators and include the wildcard and the empty
        // text. Name() counts on exactly this number standing in front of the 150 generated ones.
        names_ = {"h1",     "H1", "h2",   "p",     "P",   "p.note", "P.note",
                  "p.NOTE", "*",  "#top", "div p", "a#b", "",       "."};
        for (int i = 0; i < 150; ++i) {
            names_.push_back("n" + std::to_string(i));
        }
    }

    // Gives 0 to bound - 1; a bound of 0 would divide by zero.
    std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(engine_() % bound); }
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }

    const std::string& Name() {
        // Half the picks come from the few names at the front, so those are listed by many rules.
        return OneIn(2) ? names_[Below(14)] : names_[Below(static_cast<std::uint32_t>(names_.size()))];
    }
    // "absent" is in no generated selector, so about one query in twenty asks for an unlisted
    // name.
    std::string QueryName() { return OneIn(20) ? "absent" : Name(); }

    std::shared_ptr<Ruleset> NextRule() {
        SelectorList selectors;
        // Zero to four selectors, so rules that list nothing occur too.
        const std::uint32_t count = Below(5);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (OneIn(20)) {
                selectors.push_back(nullptr);
            } else if (OneIn(30)) {
                selectors.push_back(
                    CreateContextualSelector({CreateSimpleSelector(Name())}, CreateSimpleSelector(Name())));
            } else if (!selectors.empty() && selectors.back() && OneIn(8)) {
                // The same object again, which gives a rule that lists one name twice in a row.
                selectors.push_back(selectors.back());
            } else {
                selectors.push_back(CreateSimpleSelector(Name()));
            }
        }
        // About one time in five the previous list is kept, so consecutive rules are given the
        // same declaration objects; otherwise a fresh list of zero to four entries is drawn.
        if (!OneIn(5)) {
            declarations_.clear();
            const std::uint32_t declarationCount = Below(5);
            for (std::uint32_t i = 0; i < declarationCount; ++i) {
                if (OneIn(40)) {
                    declarations_.push_back(nullptr);
                    continue;
                }
                const PropertyId property = Properties[Below(std::size(Properties))];
                const std::string value = "v" + std::to_string(Below(1000));
                declarations_.push_back(MakeDeclaration(property, value.c_str()));
            }
        }
        return MakeRuleset(selectors, declarations_);
    }

  private:
    // Few properties for many declarations, so the same one is often set again; NotFound adds an
    // entry outside the known range.
    static constexpr PropertyId Properties[] = {PropertyId::Color,    PropertyId::BackgroundColor,
                                                PropertyId::Display,  PropertyId::MarginLeft,
                                                PropertyId::FontSize, PropertyId::NotFound};

    std::mt19937 engine_{20240611u};
    std::vector<std::string> names_;
    // Kept between calls of NextRule, which is what lets a rule reuse the list of the one before.
    DeclarationList declarations_;
};

// What the first query for a name gave. The pointer shows that later queries return the same map,
// and keeps it alive so that its address cannot be reused; the copied values show that its content
// has not changed.
struct FrozenCascade {
    std::shared_ptr<const DeclarationMap> map;
    std::map<std::int16_t, std::string> values;
};

void ExpectSameDeclarations(const DeclarationList& indexed, const DeclarationList& walked) {
    // Ends the helper on unequal sizes, before the loop could index past the shorter list. The
    // caller goes on.
    ASSERT_EQ(indexed.size(), walked.size());
    for (std::size_t i = 0; i < indexed.size(); ++i) {
        ASSERT_EQ(indexed[i], walked[i]) << "declaration " << i;
    }
}

// The plain-pointer form lists the same objects; the list it is given is emptied first.
void ExpectSameCollected(const Stylesheet& sheet, const std::string& name, const DeclarationList& walked) {
    // Starts with a stale null entry, so a list that was appended to and not emptied would be one
    // too long.
    std::vector<const Declaration*> collected = {nullptr};
    sheet.CollectDeclarationsFor(name, collected);
    ASSERT_EQ(collected.size(), walked.size());
    for (std::size_t i = 0; i < collected.size(); ++i) {
        ASSERT_EQ(collected[i], walked[i].get()) << "declaration " << i;
    }
}

TEST(StylesheetIndexTest, AnswersAsAWalkOverEveryRuleWithQueriesBetweenAdditions) {
    SheetGenerator generator;
    Stylesheet sheet;
    std::map<std::string, FrozenCascade> cascades;
    DeclarationMap reused("");
    std::vector<const Declaration*> reusedDeclarations;
    // Filled in turn with copies and with views, so that neither form may leave the other's entries behind.
    DeclarationMap alternated("");
    bool alternateViews = false;

    // Compares the query forms for one name with the walk over the rules as they stand now. It
    // returns nothing because the ASSERT macros inside leave by a plain return, which ends this
    // check but not the test.
    auto check = [&](const std::string& name) {
        SCOPED_TRACE("name \"" + name + "\" after " + std::to_string(sheet.rules.size()) + " rules");
        ExpectSameDeclarations(sheet.DeclarationsFor(name), WalkDeclarations(sheet.rules, name));
        ExpectSameCollected(sheet, name, WalkDeclarations(sheet.rules, name));
        // The uncached form, built into a map and a list that still hold the previous query's answer.
        sheet.CascadeInto(name, reused, reusedDeclarations);
        EXPECT_EQ(reused.element, name);
        EXPECT_EQ(reused.values, WalkCascade(sheet.rules, name));
        const DeclarationList walked = WalkDeclarations(sheet.rules, name);
        ASSERT_EQ(reusedDeclarations.size(), walked.size());
        for (std::size_t i = 0; i < walked.size(); ++i) {
            ASSERT_EQ(reusedDeclarations[i], walked[i].get()) << "declaration " << i;
        }
        std::vector<const Declaration*> viewedDeclarations = {nullptr};
        if (alternateViews) {
            sheet.CascadeViewsInto(name, alternated, viewedDeclarations);
            ASSERT_EQ(viewedDeclarations, reusedDeclarations);
        } else {
            sheet.CascadeInto(name, alternated, viewedDeclarations);
        }
        alternateViews = !alternateViews;
        EXPECT_EQ(alternated.element, name);
        // The reads go through the lookup functions, which answer for copies and views alike, so
        // one comparison serves whichever form filled the map.
        ExpectReadsAs(alternated, WalkCascade(sheet.rules, name));
        const auto map = sheet.CascadeFor(name);
        const auto frozen = cascades.find(name);
        // For CascadeFor the walk is a valid reference only at a name's first query; from then on
        // the cached map may lag behind the rules.
        if (frozen == cascades.end()) {
            EXPECT_EQ(map->element, name);
            EXPECT_EQ(map->values, WalkCascade(sheet.rules, name));
            cascades.emplace(name, FrozenCascade{map, map->values});
        } else {
            // A cached cascade stays the very map it was, whatever was added since.
            EXPECT_EQ(map, frozen->second.map);
            EXPECT_EQ(map->values, frozen->second.values);
        }
    };

    for (int step = 0; step < 3000; ++step) {
        sheet.AddRuleset(generator.OneIn(100) ? nullptr : generator.NextRule());
        if (generator.OneIn(3)) {
            check(generator.QueryName());
            // A failed ASSERT in check ends just that check, so without this stop one fault could
            // repeat through the remaining steps.
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
    // Asked with the full sheet: names with a frozen cascade must still give it, while their
    // declaration lists take in the last rules.
    for (const char* name :
         {"h1", "H1", "h2", "p", "P", "p.note", "P.note", "*", "#top", "div p", "", ".", "n7"}) {
        check(name);
    }
    // Guards the random run itself: about a thousand queries over some 165 names should reach well
    // over 100 of them, and far fewer would mean that little was compared.
    EXPECT_GT(cascades.size(), 100u);
}

}  // namespace
}  // namespace cssfilter
