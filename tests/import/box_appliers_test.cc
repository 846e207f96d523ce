/*
 * Checks what the box appliers write to an open record for margins, sizes, offsets, position,
 * float and page breaks. Each table case supplies declarations, runs one or more appliers on a
 * harness and compares the full text of the record's items, so an extra or misplaced item fails as
 * well. Margins write an item and also a paragraph field with its mask bit, while the other box
 * lengths write items alone. Items come in the appliers' own order, whatever the order of the
 * declarations.
 */
#include "import/box_appliers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "import/record_harness.h"

namespace cssfilter {
namespace {

using R = StyleRecord;
using test::Applied;
using test::Decl;
using test::Named;
using test::RecordHarness;
using test::Rule;

// ---- ApplyMargins ---------------------------------------------------------------------------------------

struct MarginCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* items;
    // Sixteen-bit values in twips, which is why larger margins are clamped.
    std::int16_t left, top, right, bottom;
    // Compared as a whole. Among the fields, the mask bit is what tells a margin of 0 from no
    // margin, as both leave 0 in the field itself.
    std::uint32_t masks;
};

TEST(ApplyMargins, LengthsBecomeClampedItemsAndFields) {
    constexpr std::uint32_t L = ParaMask::LeftIndent;
    constexpr std::uint32_t T = ParaMask::SpaceBefore;
    constexpr std::uint32_t Ri = ParaMask::RightIndent;
    constexpr std::uint32_t B = ParaMask::SpaceAfter;
    // An inch is 1440 twips, so 100in is 144000 and is held at 32767, in the item as well as the
    // field; -100in stops at -32768. Declarations apply in order and the shorthand sets four
    // sides, so a margin after margin-top brings the top back to 20. A length in em clears its
    // side instead of being skipped: 1pt followed by 1em leaves no item, field value or mask bit.
    // A bare 0 has no unit and gives nothing, unlike 0pt.
    const MarginCase cases[] = {
        {"none", {}, "", 0, 0, 0, 0, 0},
        {"100in clamps high",
         {{PropertyId::MarginLeft, "100in"}},
         "  item MarginLeft 32767 Twips\n",
         32767,
         0,
         0,
         0,
         L},
        {"-100in clamps low",
         {{PropertyId::MarginLeft, "-100in"}},
         "  item MarginLeft -32768 Twips\n",
         -32768,
         0,
         0,
         0,
         L},
        {"negative kept",
         {{PropertyId::MarginLeft, "-2pt"}},
         "  item MarginLeft -40 Twips\n",
         -40,
         0,
         0,
         0,
         L},
        {"em gives nothing", {{PropertyId::MarginLeft, "2em"}}, "", 0, 0, 0, 0, 0},
        {"percent and plain numbers give nothing",
         {{PropertyId::MarginTop, "10%"}, {PropertyId::MarginBottom, "0"}},
         "",
         0,
         0,
         0,
         0,
         0},
        {"each side to its own field",
         {{PropertyId::MarginBottom, "4pt"},
          {PropertyId::MarginRight, "3pt"},
          {PropertyId::MarginTop, "2pt"},
          {PropertyId::MarginLeft, "1pt"}},
         "  item MarginLeft 20 Twips\n  item MarginTop 40 Twips\n  item MarginRight 60 Twips\n  item "
         "MarginBottom 80 Twips\n",
         20,
         40,
         60,
         80,
         L | T | Ri | B},
        {"margin then a side",
         {{PropertyId::Margin, "1pt"}, {PropertyId::MarginTop, "2pt"}},
         "  item MarginLeft 20 Twips\n  item MarginTop 40 Twips\n  item MarginRight 20 Twips\n  item "
         "MarginBottom 20 Twips\n",
         20,
         40,
         20,
         20,
         L | T | Ri | B},
        {"a side then margin",
         {{PropertyId::MarginTop, "2pt"}, {PropertyId::Margin, "1pt"}},
         "  item MarginLeft 20 Twips\n  item MarginTop 20 Twips\n  item MarginRight 20 Twips\n  item "
         "MarginBottom 20 Twips\n",
         20,
         20,
         20,
         20,
         L | T | Ri | B},
        {"a later em replaces a length",
         {{PropertyId::MarginLeft, "1pt"}, {PropertyId::MarginLeft, "1em"}},
         "",
         0,
         0,
         0,
         0,
         0},
        {"zero is a margin",
         {{PropertyId::MarginRight, "0pt"}},
         "  item MarginRight 0 Twips\n",
         0,
         0,
         0,
         0,
         Ri},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, so no item or mask bit carries over from the one before.
        const auto harness = Applied(c.declarations, ApplyMargins);
        EXPECT_EQ(harness->Items(), c.items);
        EXPECT_EQ(harness->Get<R::LeftIndent>(), c.left);
        EXPECT_EQ(harness->Get<R::SpaceBefore>(), c.top);
        EXPECT_EQ(harness->Get<R::RightIndent>(), c.right);
        EXPECT_EQ(harness->Get<R::SpaceAfter>(), c.bottom);
        EXPECT_EQ(harness->Get<R::ParaMask>(), c.masks);
    }
}

// Margins are read declaration by declaration over every matching rule, not from the cascade.
TEST(ApplyMargins, ReadsTheDeclarationsOfEveryMatchingRuleInOrder) {
    // The left margin of 20 from the first rule gives way to the 40 of the last, but the top
    // margin survives because the last rule does not mention it.
    RecordHarness harness({Rule{{"p"}, {{PropertyId::MarginLeft, "1pt"}, {PropertyId::MarginTop, "1pt"}}},
                           Rule{{"h1"}, {{PropertyId::MarginLeft, "9pt"}}},
                           Rule{{"p"}, {{PropertyId::MarginLeft, "2pt"}}}});
    // The record has to be open before an applier writes to it, and the name given here decides
    // which rules match.
    harness.Open("p");
    ApplyMargins(harness.context);
    EXPECT_EQ(harness.Items(), "  item MarginLeft 40 Twips\n  item MarginTop 20 Twips\n");
}

// ---- ApplyWidth, ApplyHeight, ApplyOffsets --------------------------------------------------------------

struct BoxCase {
    const char* name;
    std::vector<Decl> declarations;
    // Empty text means that no item may be written at all.
    const char* items;
};

// Failures name the case rather than print its bytes.
void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

class BoxItems : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxItems, NonNegativeLengthsEmAndPercentBecomeNumberItems) {
    const BoxCase& c = GetParam();
    // All three run on each case, so a case for width also shows that the height and offset
    // appliers stay silent, and the last case can check their relative order.
    const auto harness = Applied(c.declarations, [](ImportContext& context) {
        ApplyWidth(context);
        ApplyHeight(context);
        ApplyOffsets(context);
    });
    EXPECT_EQ(harness->Items(), c.items);
    // Number items touch no field.
    EXPECT_EQ(harness->Get<R::ParaMask>(), 0u);
}

// Percent is kept as a whole number and em as hundredths, so 1.5em is 150; 2cm is 1133.9 twips,
// cut to 1133. Negative values are dropped here, where margins keep them, but 0pt still makes an
// item. min-height is read only when height is not declared: a height of auto, AUTO or -1pt makes
// no item and still blocks it. Offsets come out top, right, bottom, left, which differs from the
// left, top, right, bottom order of the margins.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxItems,
    testing::Values(
        BoxCase{"width percent", {{PropertyId::Width, "50%"}}, "  item Width 50 Percent\n"},
        BoxCase{"width em", {{PropertyId::Width, "1.5em"}}, "  item Width 150 EmHundredths\n"},
        BoxCase{"width twips", {{PropertyId::Width, "2cm"}}, "  item Width 1133 Twips\n"},
        BoxCase{"width zero", {{PropertyId::Width, "0pt"}}, "  item Width 0 Twips\n"},
        BoxCase{"width negative", {{PropertyId::Width, "-5pt"}}, ""},
        BoxCase{"width negative em", {{PropertyId::Width, "-1em"}}, ""},
        BoxCase{"width auto", {{PropertyId::Width, "auto"}}, ""},
        BoxCase{"width plain number", {{PropertyId::Width, "12"}}, ""},
        BoxCase{
            "max and min widths unread",
            {{PropertyId::MaxWidth, "1pt"}, {PropertyId::MinWidth, "1pt"}, {PropertyId::MaxHeight, "1pt"}},
            ""},
        BoxCase{
            "min-height in place of height", {{PropertyId::MinHeight, "2cm"}}, "  item Height 1133 Twips\n"},
        BoxCase{"height over min-height",
                {{PropertyId::Height, "1in"}, {PropertyId::MinHeight, "2cm"}},
                "  item Height 1440 Twips\n"},
        BoxCase{"height auto hides min-height",
                {{PropertyId::Height, "auto"}, {PropertyId::MinHeight, "2cm"}},
                ""},
        BoxCase{"any other height hides min-height",
                {{PropertyId::Height, "AUTO"}, {PropertyId::MinHeight, "2cm"}},
                ""},
        BoxCase{"negative height hides min-height",
                {{PropertyId::Height, "-1pt"}, {PropertyId::MinHeight, "1pt"}},
                ""},
        BoxCase{"offsets in the order top, right, bottom, left",
                {{PropertyId::Left, "4pt"},
                 {PropertyId::Bottom, "3pt"},
                 {PropertyId::Right, "2%"},
                 {PropertyId::Top, "1em"}},
                "  item Top 100 EmHundredths\n  item Right 2 Percent\n  item Bottom 60 Twips\n  item Left 80 "
                "Twips\n"},
        BoxCase{"negative offset dropped alone",
                {{PropertyId::Top, "-1pt"}, {PropertyId::Left, "1pt"}},
                "  item Left 20 Twips\n"},
        BoxCase{"all three appliers in order",
                {{PropertyId::Top, "1pt"}, {PropertyId::Height, "2pt"}, {PropertyId::Width, "3pt"}},
                "  item Width 60 Twips\n  item Height 40 Twips\n  item Top 20 Twips\n"}),
    [](const testing::TestParamInfo<BoxCase>& info) { return Named(info.param.name); });

// ---- ApplyPosition, ApplyFloat, ApplyPageBreaks ---------------------------------------------------------

struct KeywordItemCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* items;
};

// Failures name the case rather than print its bytes.
void PrintTo(const KeywordItemCase& c, std::ostream* out) {
    *out << c.name;
}

class CodeItems : public testing::TestWithParam<KeywordItemCase> {};

TEST_P(CodeItems, KeywordsOfTheTableBecomeSixteenByteCodeItems) {
    // The order of these calls is the order of items that the last case expects: position, float,
    // page break.
    const auto harness = Applied(GetParam().declarations, [](ImportContext& context) {
        ApplyPosition(context);
        ApplyFloat(context);
        ApplyPageBreaks(context);
    });
    EXPECT_EQ(harness->Items(), GetParam().items);
}

// Keywords are matched exactly, so Static with a capital gives no item. Inherit, and none for
// float, also give nothing, while auto and avoid for page breaks are written like the others. The
// break before is written ahead of the break after even if it was declared second. The function at
// the end supplies test names to GoogleTest, which takes only letters, digits and underscores and
// rejects duplicates, so the case names must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeItems,
    testing::Values(
        KeywordItemCase{"static", {{PropertyId::Position, "static"}}, "  item Position Static\n"},
        KeywordItemCase{"relative", {{PropertyId::Position, "relative"}}, "  item Position Relative\n"},
        KeywordItemCase{"absolute", {{PropertyId::Position, "absolute"}}, "  item Position Absolute\n"},
        KeywordItemCase{"fixed", {{PropertyId::Position, "fixed"}}, "  item Position Fixed\n"},
        KeywordItemCase{"position inherit", {{PropertyId::Position, "inherit"}}, ""},
        KeywordItemCase{"position in capitals", {{PropertyId::Position, "Static"}}, ""},
        KeywordItemCase{"float left", {{PropertyId::Float, "left"}}, "  item Float Left\n"},
        KeywordItemCase{"float right", {{PropertyId::Float, "right"}}, "  item Float Right\n"},
        KeywordItemCase{"float none", {{PropertyId::Float, "none"}}, ""},
        KeywordItemCase{
            "before left", {{PropertyId::PageBreakBefore, "left"}}, "  item PageBreakBefore Left\n"},
        KeywordItemCase{
            "before right", {{PropertyId::PageBreakBefore, "right"}}, "  item PageBreakBefore Right\n"},
        KeywordItemCase{
            "before auto", {{PropertyId::PageBreakBefore, "auto"}}, "  item PageBreakBefore Auto\n"},
        KeywordItemCase{
            "before always", {{PropertyId::PageBreakBefore, "always"}}, "  item PageBreakBefore Always\n"},
        KeywordItemCase{
            "after avoid", {{PropertyId::PageBreakAfter, "avoid"}}, "  item PageBreakAfter Avoid\n"},
        KeywordItemCase{"after inherit", {{PropertyId::PageBreakAfter, "inherit"}}, ""},
        KeywordItemCase{"before then after",
                        {{PropertyId::PageBreakAfter, "always"}, {PropertyId::PageBreakBefore, "avoid"}},
                        "  item PageBreakBefore Avoid\n  item PageBreakAfter Always\n"},
        KeywordItemCase{"all three in order",
                        {{PropertyId::PageBreakAfter, "auto"},
                         {PropertyId::Float, "right"},
                         {PropertyId::Position, "fixed"}},
                        "  item Position Fixed\n  item Float Right\n  item PageBreakAfter Auto\n"}),
    [](const testing::TestParamInfo<KeywordItemCase>& info) { return Named(info.param.name); });

// A code item stays 16 bytes with no payload, whatever number item came before it.
TEST(ApplyFloat, FollowsANumberItemWithAPlainHeader) {
    const auto harness =
        Applied({{PropertyId::Width, "1pt"}, {PropertyId::Float, "left"}}, [](ImportContext& context) {
            // Width goes first to put a number item of 20 twips ahead of the code item; a payload
            // carried over from it would change the dumped text.
            ApplyWidth(context);
            ApplyFloat(context);
        });
    EXPECT_EQ(harness->Items(), "  item Width 20 Twips\n  item Float Left\n");
}

}  // namespace
}  // namespace cssfilter
