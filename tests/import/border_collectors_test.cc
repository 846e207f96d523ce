/*
 * Checks how border and padding declarations are folded into per-side arrays, flag words and a
 * single line width. The table tests put their declarations in one rule for "p", open its record
 * and compare the complete output, including sides that were not declared. The arrays run left,
 * top, right, bottom, with -1 for a width or padding that was not given. The later tests call the
 * keyword and length helpers directly and show where the numbers in the tables come from.
 */
#include "import/border_collectors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "import/import_context.h"
#include "import/record_harness.h"
#include "vocabulary/colors.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

using test::ApplierFixture;
using test::Decls;

using P = PropertyId;

// The defaults describe an element without a usable border: no side counted, -1 for each width and
// zero elsewhere. A table row can therefore expect that outcome with empty braces.
struct BorderResult {
    bool counted = false;
    std::array<std::int32_t, 4> widths{-1, -1, -1, -1};
    std::array<RgbColor, 4> colors{0, 0, 0, 0};
    std::uint32_t lineWidth = 0;
    // Side bits here are left 1, right 2, top 4 and bottom 8, plus 0x20 for a single or 0x40 for a
    // double line.
    std::uint32_t recordFrameFlags = 0;
    // Side bits here follow the arrays instead: left 1, top 2, right 4, bottom 8.
    std::uint32_t frameRecordSides = 0;
    // Left is 0x100, top 0x200, right 0x400 and bottom 0x800. A bit is set for a parsed colour
    // even when its side does not count.
    std::uint32_t colorBits = 0;

    bool operator==(const BorderResult&) const = default;
};

// GoogleTest prints a mismatch through this operator. Flags appear in hex, as in the table, and
// the stream goes back to decimal at the end so that later numbers are not affected.
std::ostream& operator<<(std::ostream& out, const BorderResult& r) {
    out << (r.counted ? "counted" : "none") << " widths {";
    for (const std::int32_t w : r.widths) {
        out << ' ' << w;
    }
    out << " } colors {";
    for (const RgbColor c : r.colors) {
        out << ' ' << c;
    }
    return out << " } line " << r.lineWidth << std::hex << " frame 0x" << r.recordFrameFlags << " sides 0x"
               << r.frameRecordSides << " colorBits 0x" << r.colorBits << std::dec;
}

BorderResult Collect(ImportContext& context) {
    // Outputs start as garbage: every call must write all of them.
    BorderResult r{true, {7, 7, 7, 7}, {7, 7, 7, 7}, 7, 7, 7, 7};
    r.counted = CollectBorders(context, r.widths, r.colors, r.lineWidth, r.recordFrameFlags,
                               r.frameRecordSides, r.colorBits);
    return r;
}

struct BorderCase {
    const char* label;
    Decls decls;
    BorderResult expected;
};

void PrintTo(const BorderCase& c, std::ostream* out) {
    *out << c.label;
}

class CollectBordersTest : public ApplierFixture, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(CollectBordersTest, FoldsTheSides) {
    OpenWith(GetParam().decls);
    EXPECT_EQ(Collect(context), GetParam().expected);
}

Decls Side(P width, const char* w, P style, const char* s) {
    return {{width, w}, {style, s}};
}

// Order is kept, since a later declaration of the same property overrides an earlier one.
Decls Join(std::initializer_list<Decls> parts) {
    Decls all;
    for (const Decls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Must stay ahead of the table: both are initialised at run time in order of definition, and the
// table copies this list.
const Decls Left2ptSolid = Side(P::BorderLeftWidth, "2pt", P::BorderLeftStyle, "solid");

// A side counts when it has a recognised style other than hidden and a width that is not negative.
// The line width is folded over the counting sides from left to bottom: a smaller width replaces
// the current one, and a current 0 is replaced by the next width. So 60, 0, 20 ends at 20, while
// 40, 0 ends at 0. The frame word gets 0x40 if every counting side is double, otherwise 0x20: four
// double sides give 0x4F, but a double left with a bottom of none gives 0x29.
const BorderCase BorderCases[] = {
    {"no border declaration", {{P::Margin, "1pt"}, {P::Color, "red"}}, {}},
    {"one side", Left2ptSolid, {true, {40, -1, -1, -1}, {0, 0, 0, 0}, 40, 0x21, 0x1, 0}},
    {"single and double sides",
     Join({Left2ptSolid, Side(P::BorderTopWidth, "1pt", P::BorderTopStyle, "double")}),
     {true, {40, 20, -1, -1}, {0, 0, 0, 0}, 20, 0x25, 0x3, 0}},
    {"all four double",
     Join({Side(P::BorderLeftWidth, "1pt", P::BorderLeftStyle, "double"),
           Side(P::BorderTopWidth, "1pt", P::BorderTopStyle, "double"),
           Side(P::BorderRightWidth, "1pt", P::BorderRightStyle, "double"),
           Side(P::BorderBottomWidth, "1pt", P::BorderBottomStyle, "double")}),
     {true, {20, 20, 20, 20}, {0, 0, 0, 0}, 20, 0x4F, 0xF, 0}},
    // Right and bottom sit at different bits in the two side orders.
    {"right and bottom",
     Join({Side(P::BorderRightWidth, "3pt", P::BorderRightStyle, "dashed"),
           Side(P::BorderBottomWidth, "1pt", P::BorderBottomStyle, "dotted")}),
     {true, {-1, -1, 60, 20}, {0, 0, 0, 0}, 20, 0x2A, 0xC, 0}},
    {"double and none end as single",
     Join({Side(P::BorderLeftWidth, "1pt", P::BorderLeftStyle, "double"),
           Side(P::BorderBottomWidth, "thin", P::BorderBottomStyle, "none")}),
     {true, {20, -1, -1, 15}, {0, 0, 0, 0}, 15, 0x29, 0x9, 0}},
    {"zero width first",
     Join({Side(P::BorderLeftWidth, "0pt", P::BorderLeftStyle, "solid"),
           Side(P::BorderTopWidth, "2pt", P::BorderTopStyle, "solid")}),
     {true, {0, 40, -1, -1}, {0, 0, 0, 0}, 40, 0x25, 0x3, 0}},
    {"zero width last",
     Join({Left2ptSolid, Side(P::BorderTopWidth, "0pt", P::BorderTopStyle, "solid")}),
     {true, {40, 0, -1, -1}, {0, 0, 0, 0}, 0, 0x25, 0x3, 0}},
    {"zero width in the middle restarts the fold",
     Join({Side(P::BorderLeftWidth, "3pt", P::BorderLeftStyle, "solid"),
           Side(P::BorderTopWidth, "0pt", P::BorderTopStyle, "solid"),
           Side(P::BorderRightWidth, "1pt", P::BorderRightStyle, "solid")}),
     {true, {60, 0, 20, -1}, {0, 0, 0, 0}, 20, 0x27, 0x7, 0}},
    {"width without style", {{P::BorderLeftWidth, "2pt"}}, {}},
    {"style without width", {{P::BorderLeftStyle, "solid"}}, {}},
    {"colour alone",
     {{P::BorderLeftColor, "red"}},
     {false, {-1, -1, -1, -1}, {255, 0, 0, 0}, 0, 0, 0, 0x100}},
    {"colours on every side, counted or not",
     Join({Left2ptSolid,
           {{P::BorderLeftColor, "red"},
            {P::BorderTopColor, "#00ff00"},
            {P::BorderRightColor, "blue"},
            {P::BorderBottomColor, "black"}}}),
     {true, {40, -1, -1, -1}, {255, 0xFF00, 0xFF0000, 0}, 40, 0x21, 0x1, 0xF00}},
    {"rgba colour without its alpha",
     {{P::BorderTopColor, "rgba(0,0,255,0.5)"}},
     {false, {-1, -1, -1, -1}, {0, 0xFF0000, 0, 0}, 0, 0, 0, 0x200}},
    {"unparsable colour keeps the earlier one",
     {{P::BorderTopColor, "red"}, {P::BorderTopColor, "rgb("}},
     {false, {-1, -1, -1, -1}, {0, 255, 0, 0}, 0, 0, 0, 0x200}},
    // Every other slot is known once the walk from the end has passed the second set: the top colour must
    // still be looked for behind it.
    {"unparsable colour after a full set keeps the earlier one",
     Join({{{P::BorderTopColor, "red"}},
           Side(P::BorderLeftWidth, "9pt", P::BorderLeftStyle, "double"),
           Side(P::BorderTopWidth, "9pt", P::BorderTopStyle, "double"),
           Side(P::BorderRightWidth, "9pt", P::BorderRightStyle, "double"),
           Side(P::BorderBottomWidth, "9pt", P::BorderBottomStyle, "double"),
           Side(P::BorderLeftWidth, "1pt", P::BorderLeftStyle, "solid"),
           Side(P::BorderTopWidth, "1pt", P::BorderTopStyle, "solid"),
           Side(P::BorderRightWidth, "1pt", P::BorderRightStyle, "solid"),
           Side(P::BorderBottomWidth, "1pt", P::BorderBottomStyle, "solid"),
           {{P::BorderLeftColor, "blue"},
            {P::BorderRightColor, "blue"},
            {P::BorderBottomColor, "blue"},
            {P::BorderTopColor, "rgb("}}}),
     {true, {20, 20, 20, 20}, {0xFF0000, 255, 0xFF0000, 0xFF0000}, 20, 0x2F, 0xF, 0xF00}},
    {"unparsable colour alone sets no bit", {{P::BorderTopColor, "rgb(1.5,0,0)"}}, {}},
    {"none with thin counts",
     Side(P::BorderLeftWidth, "thin", P::BorderLeftStyle, "none"),
     {true, {15, -1, -1, -1}, {0, 0, 0, 0}, 15, 0x21, 0x1, 0}},
    {"hidden never counts", Side(P::BorderLeftWidth, "thick", P::BorderLeftStyle, "hidden"), {}},
    {"capital SOLID is no style", Side(P::BorderLeftWidth, "medium", P::BorderLeftStyle, "SOLID"), {}},
    {"em width is zero and counts",
     Side(P::BorderLeftWidth, "2em", P::BorderLeftStyle, "groove"),
     {true, {0, -1, -1, -1}, {0, 0, 0, 0}, 0, 0x21, 0x1, 0}},
    {"negative width never counts", Side(P::BorderLeftWidth, "-1pt", P::BorderLeftStyle, "solid"), {}},
    {"width without unit never counts", Side(P::BorderLeftWidth, "2", P::BorderLeftStyle, "solid"), {}},
    {"later width replaces the earlier",
     Join({Left2ptSolid, {{P::BorderLeftWidth, "medium"}}}),
     {true, {30, -1, -1, -1}, {0, 0, 0, 0}, 30, 0x21, 0x1, 0}},
    {"later style that does not count removes the side",
     Join({Left2ptSolid, {{P::BorderLeftStyle, "hidden"}}}),
     {}},
    {"shorthands are passed over", {{P::Border, "2pt solid red"}, {P::BorderLeft, "2pt solid red"}}, {}},
};
// The last colour that parses wins, so red followed by an unfinished rgb( leaves 255. A later
// style is taken even when it does not count, so solid followed by hidden removes the side.
INSTANTIATE_TEST_SUITE_P(Borders, CollectBordersTest, ::testing::ValuesIn(BorderCases));

// Style comes from the first rule and width from the third, and together they make one double
// side: 0x40 plus left 1 gives 0x41. The rule for q must not take part, or its hidden style would
// remove the side. Blue replaces red because its rule comes later.
TEST_F(ApplierFixture, CollectBordersReadsEveryMatchingRuleInOrder) {
    AddRule("p", {{P::BorderLeftStyle, "double"}, {P::BorderLeftColor, "red"}});
    AddRule("q", {{P::BorderLeftWidth, "9pt"}, {P::BorderLeftStyle, "hidden"}});
    AddRule("p", {{P::BorderLeftWidth, "1pt"}, {P::BorderLeftColor, "blue"}});
    Open("p");
    EXPECT_EQ(Collect(context),
              (BorderResult{true, {20, -1, -1, -1}, {0xFF0000, 0, 0, 0}, 20, 0x41, 0x1, 0x100}));
}

struct PaddingCase {
    const char* label;
    Decls decls;
    // Expected return value: true once at least one side ends with a length, even a zero or
    // negative one.
    bool given;
    std::array<std::int32_t, 4> padding;
};

void PrintTo(const PaddingCase& c, std::ostream* out) {
    *out << c.label;
}

class CollectPaddingTest : public ApplierFixture, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(CollectPaddingTest, GivesEachSideInTwips) {
    OpenWith(GetParam().decls);
    // Filled with 7 so that a slot the call fails to write shows up instead of passing as -1.
    std::array<std::int32_t, 4> padding{7, 7, 7, 7};
    EXPECT_EQ(CollectPadding(context, padding), GetParam().given);
    EXPECT_EQ(padding, GetParam().padding);
}

// Lengths become twips: 3pt is 60, 1pc and 16px are 240, and 1in is 1440. Declarations apply in
// order, and the shorthand writes all four slots. An em value sets its slot back to -1, so padding
// 1pt followed by a 1em top gives 20, -1, 20, 20. An empty value, by contrast, leaves the earlier
// 60 in place.
INSTANTIATE_TEST_SUITE_P(
    Paddings, CollectPaddingTest,
    ::testing::Values(
        PaddingCase{"none", {{P::Margin, "3pt"}}, false, {-1, -1, -1, -1}},
        PaddingCase{"left", {{P::PaddingLeft, "3pt"}}, true, {60, -1, -1, -1}},
        PaddingCase{"each side its own slot",
                    {{P::PaddingBottom, "1in"}, {P::PaddingRight, "1pc"}, {P::PaddingTop, "16px"}},
                    true,
                    {-1, 240, 240, 1440}},
        PaddingCase{
            "padding then an em top", {{P::Padding, "1pt"}, {P::PaddingTop, "1em"}}, true, {20, -1, 20, 20}},
        PaddingCase{
            "side then padding", {{P::PaddingTop, "5pt"}, {P::Padding, "1pt"}}, true, {20, 20, 20, 20}},
        PaddingCase{"em only", {{P::PaddingLeft, "1em"}}, false, {-1, -1, -1, -1}},
        PaddingCase{"percent only", {{P::PaddingLeft, "10%"}}, false, {-1, -1, -1, -1}},
        PaddingCase{"zero counts", {{P::PaddingLeft, "0pt"}}, true, {0, -1, -1, -1}},
        PaddingCase{"negative stored as is", {{P::PaddingRight, "-2pt"}}, true, {-1, -1, -40, -1}},
        PaddingCase{"empty value changes nothing",
                    {{P::PaddingLeft, "3pt"}, {P::PaddingLeft, ""}},
                    true,
                    {60, -1, -1, -1}},
        PaddingCase{"no unit", {{P::PaddingLeft, "3"}}, false, {-1, -1, -1, -1}}));

// Matching is exact, so another case or a trailing blank gives -1. In the collector, codes 2 and 6
// both make a single line and 7 a double one, while -1 keeps the side from counting.
TEST(BorderStyleCode, MapsTheStyleKeywordsAsWritten) {
    const std::pair<const char*, int> cases[] = {
        {"none", 2},    {"dotted", 6}, {"dashed", 6},  {"solid", 6},   {"groove", 6}, {"ridge", 6},
        {"inset", 6},   {"outset", 6}, {"double", 7},  {"hidden", -1}, {"", -1},      {"SOLID", -1},
        {"Double", -1}, {"thin", -1},  {"solid ", -1}, {"bogus", -1},
    };
    for (const auto& [value, code] : cases) {
        EXPECT_EQ(BorderStyleCode(value), code) << '"' << value << '"';
    }
    // A value is read up to its first zero byte, as every keyword is.
    EXPECT_EQ(BorderStyleCode(std::string("double\0x", 8)), 7);
}

// One inch is 1440 twips, so 1px is 15 and 1cm is 566.9, cut to 566. Units ignore case but
// keywords do not: 2PT is 40 and Thin is -1. An em or percent gives 0, which the collector still
// counts as a width, whereas -1pt gives -20, which it does not.
TEST(BorderWidthTwips, ConvertsKeywordsAndLengths) {
    const std::pair<const char*, int> cases[] = {
        {"thin", 15},  {"medium", 30}, {"thick", 60}, {"2pt", 40}, {"1px", 15},
        {"1in", 1440}, {"1cm", 566},   {"2em", 0},    {"50%", 0},  {"-1pt", -20},
        {"2", -1},     {"", -1},       {"Thin", -1},  {"2PT", 40}, {"2xx", -1},
    };
    for (const auto& [value, twips] : cases) {
        EXPECT_EQ(BorderWidthTwips(value), twips) << '"' << value << '"';
    }
    EXPECT_EQ(BorderWidthTwips(std::string("thick\0x", 7)), 60);
}

// The arguments are tried from left to right, and a negative number is taken like a positive one.
TEST(FirstNonZero, TakesTheFirstValueThatIsNotZero) {
    EXPECT_EQ(FirstNonZero(0, 255, 16711680, 0), 255);
    EXPECT_EQ(FirstNonZero(0, 0, 0, 0), 0);
    EXPECT_EQ(FirstNonZero(5, 6, 7, 8), 5);
    EXPECT_EQ(FirstNonZero(0, 0, 0, 9), 9);
    EXPECT_EQ(FirstNonZero(0, 0, -1, 9), -1);
}

}  // namespace
}  // namespace cssfilter
