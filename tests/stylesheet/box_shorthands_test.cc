/*
 * Feeds shorthand declarations in as name and value text and compares a dump of the resulting list
 * with an exact string, so the set of longhands, their values and their order all count. The
 * parameterised tables enter through AppendDeclaration, which covers the removal of quotes, the
 * splitting into words and the choice of shorthand. The plain tests at the end call ExpandBox and
 * ExpandBorderSide directly, with values already split or a side already named. Each case starts
 * from a fresh list, so the cases do not depend on one another.
 */
#include "stylesheet/box_shorthands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "stylesheet/declaration_intake.h"
#include "support/stylesheet_dump.h"

namespace cssfilter {
namespace {

// The dump holds one "name: value" line per longhand, each ended by a newline, so an empty result
// means that nothing was appended at all.
std::string Expand(const std::string& name, const std::string& value) {
    DeclarationList list;
    AppendDeclaration(list, name, value);
    return test::DumpDeclarations(list);
}

struct ShorthandCase {
    std::string name;
    std::string value;
    std::string longhands;  // in the order appended
};

// GoogleTest finds this function through argument-dependent lookup, so it has to stay in the
// namespace of ShorthandCase. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const ShorthandCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.value << '"';
}

// Holds no state; it only ties the parameter type to the one test body that all four tables share.
class BoxShorthandCases : public ::testing::TestWithParam<ShorthandCase> {};

TEST_P(BoxShorthandCases, AppendTheLonghandsInTheirFixedOrder) {
    EXPECT_EQ(Expand(GetParam().name, GetParam().value), GetParam().longhands);
}

// The order depends on how many values there are: one or two give top, bottom, right, left; three
// give top, right, left, bottom; four give top, right, bottom, left. The word "important" counts
// as a value: "1px important" is two values, the second is refused for right and left, and only
// top and bottom remain. Behind four lengths it makes a fifth value, so nothing is appended. In
// the quoted case the empty word is the first of three, which moves 1px to right and left and 2px
// to bottom.
INSTANTIATE_TEST_SUITE_P(
    Margin, BoxShorthandCases,
    ::testing::Values(
        ShorthandCase{"margin", "1px",
                      "margin-top: 1px\nmargin-bottom: 1px\nmargin-right: 1px\nmargin-left: 1px\n"},
        ShorthandCase{"margin", "1px 2px",
                      "margin-top: 1px\nmargin-bottom: 1px\nmargin-right: 2px\nmargin-left: 2px\n"},
        ShorthandCase{"margin", "1px 2px 3px",
                      "margin-top: 1px\nmargin-right: 2px\nmargin-left: 2px\nmargin-bottom: 3px\n"},
        ShorthandCase{"MARGIN", "1px 2px 3px 4px",
                      "margin-top: 1px\nmargin-right: 2px\nmargin-bottom: 3px\nmargin-left: 4px\n"},
        ShorthandCase{"margin", "10px auto", "margin-top: 10px\nmargin-bottom: 10px\n"},
        ShorthandCase{"margin", "0", ""}, ShorthandCase{"margin", "1px 2px 3px 4px important", ""},
        ShorthandCase{"margin", "1px important", "margin-top: 1px\nmargin-bottom: 1px\n"},
        // The quotes go first; the leading blank then gives an empty first word.
        ShorthandCase{"margin", "' 1px 2px'", "margin-right: 1px\nmargin-left: 1px\nmargin-bottom: 2px\n"},
        // Blanks in a row give one separation; the trailing one gives no word.
        ShorthandCase{"margin", "1px  2px ",
                      "margin-top: 1px\nmargin-bottom: 1px\nmargin-right: 2px\nmargin-left: 2px\n"}));

// A colour function is one word even with blanks inside: "rgb(255, 0, 0) blue" is two values, and
// the first is stored without its blanks. Width keywords are stored as written here, so "thin"
// stays "thin" and "THICK" keeps its case, unlike in the tables for a border side and for
// "border", where they become lengths.
INSTANTIATE_TEST_SUITE_P(
    PaddingAndBorderBoxes, BoxShorthandCases,
    ::testing::Values(
        ShorthandCase{"padding", "1px 2px 3px 4px",
                      "padding-top: 1px\npadding-right: 2px\npadding-bottom: 3px\npadding-left: 4px\n"},
        ShorthandCase{"padding", "1px 2px 3px 4px 5px", ""},
        ShorthandCase{"padding", "5%",
                      "padding-top: 5%\npadding-bottom: 5%\npadding-right: 5%\npadding-left: 5%\n"},
        ShorthandCase{"border-color", "rgb(255, 0, 0) blue",
                      "border-top-color: rgb(255,0,0)\nborder-bottom-color: rgb(255,0,0)\n"
                      "border-right-color: blue\nborder-left-color: blue\n"},
        ShorthandCase{"border-color", "RGB(255,0,0)",
                      "border-top-color: RGB(255,0,0)\nborder-bottom-color: RGB(255,0,0)\n"
                      "border-right-color: RGB(255,0,0)\nborder-left-color: RGB(255,0,0)\n"},
        ShorthandCase{"border-width", "thin",
                      "border-top-width: thin\nborder-bottom-width: thin\nborder-right-width: thin\n"
                      "border-left-width: thin\n"},
        ShorthandCase{"border-width", "1px THICK 3px",
                      "border-top-width: 1px\nborder-right-width: THICK\nborder-left-width: THICK\n"
                      "border-bottom-width: 3px\n"},
        ShorthandCase{"border-style", "solid dotted",
                      "border-top-style: solid\nborder-bottom-style: solid\nborder-right-style: dotted\n"
                      "border-left-style: dotted\n"},
        ShorthandCase{"border-style", "solid important",
                      "border-top-style: solid\nborder-bottom-style: solid\n"}));

// Each word is matched to a kind on its own and appended in the order written, so "#f00 dotted
// THICK" gives colour, style, width. Width keywords turn into lengths in any case: thin is 2px,
// medium 4px, thick 6px. A second width does not replace the first; "2px 3px" appends the same
// longhand twice. A word that fits no kind, such as "important" or "inherit", is dropped and the
// others stay.
INSTANTIATE_TEST_SUITE_P(
    BorderSides, BoxShorthandCases,
    ::testing::Values(
        ShorthandCase{"border-top", "thin", "border-top-width: 2px\n"},
        ShorthandCase{"border-right", "Medium", "border-right-width: 4px\n"},
        ShorthandCase{"border-left", "thin dotted #f00",
                      "border-left-width: 2px\nborder-left-style: dotted\nborder-left-color: #f00\n"},
        ShorthandCase{"border-left", "#f00 dotted THICK",
                      "border-left-color: #f00\nborder-left-style: dotted\nborder-left-width: 6px\n"},
        ShorthandCase{"border-top", "2px 3px", "border-top-width: 2px\nborder-top-width: 3px\n"},
        ShorthandCase{"border-bottom", "1PX Solid", "border-bottom-style: Solid\n"},
        ShorthandCase{"border-top", "1px solid RGB(255,0,0)",
                      "border-top-width: 1px\nborder-top-style: solid\n"},
        ShorthandCase{"border-top", "1px solid rgb(255, 0, 0)",
                      "border-top-width: 1px\nborder-top-style: solid\nborder-top-color: rgb(255,0,0)\n"},
        ShorthandCase{"border-bottom", "1px solid red important",
                      "border-bottom-width: 1px\nborder-bottom-style: solid\nborder-bottom-color: red\n"},
        // A word that passes the length test is a width, whatever follows its unit.
        ShorthandCase{"border-top", "12pxfoo", "border-top-width: 12pxfoo\n"},
        ShorthandCase{"border-top", "inherit", ""}));

// Words are sorted by kind before anything is appended: widths go out first, then styles, then
// colours, whatever the order written. The widths are spread like a box value, so in "solid 1px
// red 2px" top and bottom get 1px and right and left get 2px. Five widths are more than a box
// takes, so no width is appended, yet the "dashed" beside them still reaches all four sides.
INSTANTIATE_TEST_SUITE_P(
    Border, BoxShorthandCases,
    ::testing::Values(
        ShorthandCase{"border", "1px solid red",
                      "border-top-width: 1px\nborder-bottom-width: 1px\nborder-right-width: 1px\n"
                      "border-left-width: 1px\n"
                      "border-top-style: solid\nborder-bottom-style: solid\nborder-right-style: solid\n"
                      "border-left-style: solid\n"
                      "border-top-color: red\nborder-bottom-color: red\nborder-right-color: red\n"
                      "border-left-color: red\n"},
        ShorthandCase{"border", "thin",
                      "border-top-width: 2px\nborder-bottom-width: 2px\nborder-right-width: 2px\n"
                      "border-left-width: 2px\n"},
        ShorthandCase{"border", "1px 2px solid",
                      "border-top-width: 1px\nborder-bottom-width: 1px\nborder-right-width: 2px\n"
                      "border-left-width: 2px\n"
                      "border-top-style: solid\nborder-bottom-style: solid\nborder-right-style: solid\n"
                      "border-left-style: solid\n"},
        ShorthandCase{"border", "solid 1px red 2px",
                      "border-top-width: 1px\nborder-bottom-width: 1px\nborder-right-width: 2px\n"
                      "border-left-width: 2px\n"
                      "border-top-style: solid\nborder-bottom-style: solid\nborder-right-style: solid\n"
                      "border-left-style: solid\n"
                      "border-top-color: red\nborder-bottom-color: red\nborder-right-color: red\n"
                      "border-left-color: red\n"},
        ShorthandCase{"border", "1px 2px 3px 4px 5px dashed",
                      "border-top-style: dashed\nborder-bottom-style: dashed\nborder-right-style: dashed\n"
                      "border-left-style: dashed\n"},
        ShorthandCase{"border", "thick double",
                      "border-top-width: 6px\nborder-bottom-width: 6px\nborder-right-width: 6px\n"
                      "border-left-width: 6px\n"
                      "border-top-style: double\nborder-bottom-style: double\nborder-right-style: double\n"
                      "border-left-style: double\n"},
        // A width keyword keeps its place among the widths.
        ShorthandCase{"border", "1px thick 3px",
                      "border-top-width: 1px\nborder-right-width: 6px\nborder-left-width: 6px\n"
                      "border-bottom-width: 3px\n"},
        ShorthandCase{"border", "red important",
                      "border-top-color: red\nborder-bottom-color: red\nborder-right-color: red\n"
                      "border-left-color: red\n"},
        ShorthandCase{"border", "inherit", ""}));

TEST(ExpandBoxTest, NoValueOrMoreThanFourAppendNothing) {
    // The element type is spelled out because nested plain braces would give the loop no type to
    // deduce for its range.
    for (const std::vector<std::string>& values :
         {std::vector<std::string>{}, std::vector<std::string>{"1px", "2px", "3px", "4px", "5px"}}) {
        DeclarationList list;
        ExpandBox(list, values, "margin-top", "margin-right", "margin-bottom", "margin-left");
        // The size, 0 or 5, tells in a failure message which of the two lists was expanded.
        EXPECT_TRUE(list.empty()) << values.size();
    }
}

// Each side is checked on its own: one refused value leaves the others in place.
TEST(ExpandBoxTest, ARefusedValueDropsOnlyItsSides) {
    DeclarationList list;
    // With four values each name takes the value at its own place: "auto" falls on margin-right
    // and "x" on margin-left, both are refused, and 1px and 3px remain.
    ExpandBox(list, {"1px", "auto", "3px", "x"}, "margin-top", "margin-right", "margin-bottom",
              "margin-left");
    EXPECT_EQ(test::DumpDeclarations(list), "margin-top: 1px\nmargin-bottom: 3px\n");
}

// Sides of different kinds each keep their own check, even when they share one value.
TEST(ExpandBoxTest, SidesOfDifferentKindsCheckTheSharedValueEach) {
    struct MixedCase {
        std::vector<std::string> values;
        std::string expected;
    };
    // Two values are shared as top with bottom and right with left. In the last row "1px" is
    // offered to margin-top, which takes it, and to border-bottom-style, which refuses it; "red"
    // is refused as border-right-width and taken as border-left-color.
    for (const MixedCase& c : {
             MixedCase{{"solid"}, "border-bottom-style: solid\n"},
             MixedCase{{"1px"}, "margin-top: 1px\nborder-right-width: 1px\n"},
             MixedCase{{"1px", "red"}, "margin-top: 1px\nborder-left-color: red\n"},
         }) {
        DeclarationList list;
        ExpandBox(list, c.values, "margin-top", "border-right-width", "border-bottom-style",
                  "border-left-color");
        // front() needs at least one value in each row; a row with an empty list would need
        // another message.
        EXPECT_EQ(test::DumpDeclarations(list), c.expected) << c.values.front();
    }
}

TEST(ExpandBorderSideTest, BuildsTheLonghandNamesFromTheSide) {
    // The list holds character pointers, so each side is made into a string here; the joining with
    // "border-" below relies on that.
    for (const std::string side : {"top", "right", "bottom", "left"}) {
        DeclarationList list;
        ExpandBorderSide(list, side, "thin solid red");
        const std::string prefix = "border-" + side;
        EXPECT_EQ(test::DumpDeclarations(list),
                  prefix + "-width: 2px\n" + prefix + "-style: solid\n" + prefix + "-color: red\n");
    }
}

}  // namespace
}  // namespace cssfilter
