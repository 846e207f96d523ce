/*
 * Tests the layout appliers by giving a harness a few declarations, opening a record, running one
 * or more appliers on the harness's context, and reading back three things: the record's fixed
 * fields, the ParaMask bits that say which fields were set, and a text dump of the appended items.
 * Most tests are tables of cases that go through Applied, while the table-cell cases build a whole
 * record so that the frame comes about as it does in a real build. Lengths are expected in twips,
 * 20 to the point and 1440 to the inch.
 */
#include "import/layout_appliers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "import/record_builder_harness.h"
#include "vocabulary/char_class.h"

namespace cssfilter {
namespace {

using R = StyleRecord;
using test::BuilderHarness;
using test::Decl;
using test::Rule;

using Applier = std::function<void(ImportContext&)>;

// Runs one applier on a record of "p" opened with `declarations` as its only rule.
std::unique_ptr<BuilderHarness> Applied(const std::vector<Decl>& declarations, const Applier& applier,
                                        bool tableLike = false) {
    // The harness is handed back to the caller because the fields, the mask and the items are read
    // from it after the applier has run.
    auto harness = std::make_unique<BuilderHarness>(declarations);
    // The record has to be open before the applier runs, since the applier writes its fields and
    // items into that record through the context.
    harness->Open("p", tableLike);
    applier(harness->context);
    return harness;
}

// Turns a case name into one that GoogleTest accepts for a parameterized test, where letters,
// digits and underscores are allowed. Spaces and punctuation each become an underscore, so
// "min-height in place of height" gives "min_height_in_place_of_height". Names within a suite must
// stay distinct after this, because two that differ in punctuation alone would come out the same
// and GoogleTest rejects duplicates.
std::string Named(const std::string& name) {
    std::string out;
    for (const char c : name) {
        out += IsAsciiAlnum(c) ? c : '_';
    }
    return out;
}

// ---- ApplyParagraph -------------------------------------------------------------------------------------

struct AlignmentCase {
    const char* value;
    std::uint16_t flags;  // alignment bits and the widow bit every record gets
    // Tells "left" apart from a value that was not recognised: both leave 0x0020 in the flags, and
    // the Alignment mask bit is the one visible difference.
    bool masked;
};

// The two top bits hold 0 for left, 1 for right, 2 for center and 3 for justify, so center is 2 <<
// 14 = 0x8000 and, with the 0x20 bit, 0x8020. Keywords are matched in lower case as written:
// "CENTER" leaves both the bits and the mask bit clear, as the unknown "start" does.
TEST(ApplyParagraph, AlignmentReplacesBits14And15) {
    const AlignmentCase cases[] = {
        {"left", 0x0020, true},    {"right", 0x4020, true},   {"center", 0x8020, true},
        {"justify", 0xC020, true}, {"CENTER", 0x0020, false}, {"start", 0x0020, false},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.value);
        const auto harness = Applied({{PropertyId::TextAlign, c.value}}, ApplyParagraph);
        EXPECT_EQ(harness->Get<R::ParaFlags>(), c.flags);
        EXPECT_EQ((harness->Get<R::ParaMask>() & ParaMask::Alignment) != 0, c.masked);
    }
}

struct BreakCase {
    std::vector<Decl> declarations;
    // The complete expected ParaFlags value, alignment included, so a stray bit left behind by an
    // earlier step makes the case fail.
    std::uint16_t flags;
};

// The widow and orphan cases fit one rule: a missing property counts as 2, the larger of the two
// numbers decides, and anything above 4 is taken as 4. So widows 1 alone gives WidowOrphan2
// through the missing orphans, widows 1 with orphans 1 gives no bit, and widows 0 with orphans 3
// gives WidowOrphan3. The value 99999999999 does not fit 32 bits and still has to end at 4 rather
// than wrap round to a small number.
TEST(ApplyParagraph, BreakFlagsKeepTheAlignmentAndReplaceTheRest) {
    const BreakCase cases[] = {
        {{}, ParaFlags::WidowOrphan2},
        {{{PropertyId::Widows, "1"}, {PropertyId::Orphans, "1"}}, 0},
        {{{PropertyId::Widows, "1"}}, ParaFlags::WidowOrphan2},
        {{{PropertyId::Widows, "5"}}, ParaFlags::WidowOrphan4},
        {{{PropertyId::Orphans, "3"}}, ParaFlags::WidowOrphan3},
        {{{PropertyId::Widows, "0"}, {PropertyId::Orphans, "3"}}, ParaFlags::WidowOrphan3},
        {{{PropertyId::Widows, "4"}, {PropertyId::Orphans, "1"}}, ParaFlags::WidowOrphan4},
        {{{PropertyId::Widows, "99999999999"}}, ParaFlags::WidowOrphan4},
        {{{PropertyId::PageBreakInside, "avoid"}, {PropertyId::Widows, "1"}, {PropertyId::Orphans, "1"}},
         ParaFlags::KeepTogether},
        {{{PropertyId::PageBreakAfter, "avoid"}}, ParaFlags::KeepWithNext | ParaFlags::WidowOrphan2},
        {{{PropertyId::PageBreakBefore, "always"}}, ParaFlags::PageBreakBefore | ParaFlags::WidowOrphan2},
        // Only the values named count, matched as written.
        {{{PropertyId::PageBreakAfter, "always"}, {PropertyId::PageBreakBefore, "avoid"}},
         ParaFlags::WidowOrphan2},
        {{{PropertyId::PageBreakInside, "AVOID"}}, ParaFlags::WidowOrphan2},
        {{{PropertyId::TextAlign, "justify"}, {PropertyId::Widows, "3"}},
         ParaFlags::AlignJustify | ParaFlags::WidowOrphan3},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // These cases have no names, so the index in the table is what identifies a failing one.
        SCOPED_TRACE(i);
        const auto harness = Applied(cases[i].declarations, ApplyParagraph);
        EXPECT_EQ(harness->Get<R::ParaFlags>(), cases[i].flags);
        // The BreakFlags mask bit is expected just when some flag outside the alignment bits is
        // set. With widows 1 and orphans 1 nothing is left, so the mask bit must be clear too;
        // with justify and widows 3 the alignment is stripped first and WidowOrphan3 remains, so
        // it must be set.
        const bool breaks = (cases[i].flags & ~ParaFlags::AlignmentMask) != 0;
        EXPECT_EQ((harness->Get<R::ParaMask>() & ParaMask::BreakFlags) != 0, breaks);
    }
}

struct SpacingCase {
    const char* value;
    // A percentage is stored as the plain number, and an exact height as twips with the top bit
    // 0x8000 added.
    std::uint16_t spacing;
    bool masked;
};

// For example, 12pt is 240 twips, or 0xF0, which becomes 0x80F0, while 1.5em and 150% both become
// 150. Fractions of a twip are dropped: 0.5px is 7.5 twips and gives 0x8007. The keyword "normal"
// is accepted in either case here, unlike the text-align keywords, and stands for 100. A number
// without a unit, such as "2", sets neither the field nor its mask bit.
TEST(ApplyParagraph, LineHeightIsExactTwipsOrAPercentageOfSingleSpacing) {
    const SpacingCase cases[] = {
        {"1.5em", 150, true},  {"150%", 150, true}, {"12pt", 0x80F0, true}, {"NORMAL", 100, true},
        {"normal", 100, true}, {"2", 0, false},     {"", 0, false},         {"0.5px", 0x8007, true},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.value);
        const auto harness = Applied({{PropertyId::LineHeight, c.value}}, ApplyParagraph);
        EXPECT_EQ(harness->Get<R::LineSpacing>(), c.spacing);
        EXPECT_EQ((harness->Get<R::ParaMask>() & ParaMask::LineSpacing) != 0, c.masked);
    }
}

struct IndentCase {
    const char* value;
    // Stays 0 for a relative indent, which is carried by an item instead.
    std::int16_t field;
    const char* items;
};

// Absolute lengths fill FirstLineIndent, so -18pt gives -18 * 20 = -360 and no item. An em value
// is stored in hundredths, 2.5em as 250, and a percentage as a whole number cut towards zero,
// -12.7% as -12. A bare "3" has no unit and produces neither a field nor an item.
TEST(ApplyParagraph, TextIndentGoesToTheFieldOrARelativeItem) {
    const IndentCase cases[] = {
        {"-18pt", -360, ""},
        {"1in", 1440, ""},
        {"-1em", 0, "  item TextIndentRelative -100 EmHundredths\n"},
        {"2.5em", 0, "  item TextIndentRelative 250 EmHundredths\n"},
        {"-12.7%", 0, "  item TextIndentRelative -12 Percent\n"},
        {"3", 0, ""},
    };
    for (const IndentCase& c : cases) {
        SCOPED_TRACE(c.value);
        const auto harness = Applied({{PropertyId::TextIndent, c.value}}, ApplyParagraph);
        EXPECT_EQ(harness->Get<R::FirstLineIndent>(), c.field);
        // A nonzero field can stand in for the expected mask bit because no case here uses an
        // indent of zero length. Such a case would need its expected mask stated separately.
        EXPECT_EQ((harness->Get<R::ParaMask>() & ParaMask::FirstLineIndent) != 0, c.field != 0);
        EXPECT_EQ(harness->Items(), c.items);
    }
}

// A 16-bit field takes the low bits of a large indent; only margins are clamped.
TEST(ApplyParagraph, LargeIndentKeepsItsLow16Bits) {
    // 100in is 144000 twips; taking away 2 * 65536 leaves 12928, which is what the field holds. A
    // clamped value would be 32767 instead.
    const auto harness = Applied({{PropertyId::TextIndent, "100in"}}, ApplyParagraph);
    EXPECT_EQ(harness->Get<R::FirstLineIndent>(), static_cast<std::int16_t>(144000 & 0xFFFF));
}

// One declaration is given for each thing a table-like record must pass over, next to those it
// must take. The indent is relative on purpose: were it read, it would show as a
// TextIndentRelative item in the dump, so the item check covers it.
TEST(ApplyParagraph, TableLikeRecordTakesOnlyAlignmentBreaksLineHeightAndWhiteSpace) {
    const auto harness = Applied({{PropertyId::TextIndent, "-1em"},
                                  {PropertyId::TextAlign, "right"},
                                  {PropertyId::LineHeight, "150%"},
                                  {PropertyId::BorderLeftWidth, "1pt"},
                                  {PropertyId::BorderLeftStyle, "solid"},
                                  {PropertyId::MarginLeft, "1pt"},
                                  {PropertyId::Float, "left"},
                                  {PropertyId::WhiteSpace, "pre"}},
                                 ApplyParagraph, /*tableLike=*/true);
    EXPECT_EQ(harness->Items(), "  item WhiteSpace Pre\n");
    EXPECT_EQ(harness->Get<R::ParaFlags>(), ParaFlags::AlignRight | ParaFlags::WidowOrphan2);
    EXPECT_EQ(harness->Get<R::LineSpacing>(), 150);
    EXPECT_EQ(harness->Get<R::FrameLineWidth>(), 0);
    // ColorSet is what the flags hold when no border has been written to them, so it shows that
    // the solid left border did not reach the record's own frame fields.
    EXPECT_EQ(harness->Get<R::FrameFlags>(), FrameFlags::ColorSet);
    EXPECT_EQ(harness->Get<R::LeftIndent>(), 0);
    // The whole mask is compared, not single bits, so a field that was set by mistake shows up
    // here even if its value happens to equal the default.
    EXPECT_EQ(harness->Get<R::ParaMask>(),
              ParaMask::Alignment | ParaMask::BreakFlags | ParaMask::LineSpacing);
}

struct RecordBorderCase {
    const char* name;
    std::vector<Decl> declarations;
    std::uint16_t lineWidth;
    std::uint16_t frameFlags;
    std::uint32_t frameColor;
    // These bits are listed apart from the values because 0 can be a written width or an untouched
    // one: the 0pt case expects the width bit, and the case without borders expects none.
    std::uint32_t masks;  // of FrameLineWidth, FrameFlags and FrameColor
};

// A side counts when it has both a width and a style; a colour alone counts no side. The record
// has a single width, taken from the later counting side, so a left border of 2pt followed by a
// top border of 0pt ends at 0, and a width of 0 leaves the flags at 0x200. For the colour, black
// is passed over in favour of another colour, and once some side counts, even the colour of a side
// that does not count is used. Colours keep red in the low byte, so #0000FF is stored as 0xFF0000.
TEST(ApplyParagraph, BordersOfARecordThatIsNotTableLikeGoToItsFrameFields) {
    constexpr std::uint32_t W = ParaMask::FrameLineWidth;
    constexpr std::uint32_t F = ParaMask::FrameFlags;
    constexpr std::uint32_t C = ParaMask::FrameColor;
    const RecordBorderCase cases[] = {
        {"none", {}, 0, 0x200, 0, 0},
        {"left 1pt solid red",
         {{PropertyId::BorderLeftWidth, "1pt"},
          {PropertyId::BorderLeftStyle, "solid"},
          {PropertyId::BorderLeftColor, "red"}},
         20,
         0x21,
         0xFF,
         W | F | C},
        {"left 2pt solid, top 0pt solid: width 0 keeps the flags",
         {{PropertyId::BorderLeftWidth, "2pt"},
          {PropertyId::BorderLeftStyle, "solid"},
          {PropertyId::BorderTopWidth, "0pt"},
          {PropertyId::BorderTopStyle, "solid"}},
         0,
         0x200,
         0,
         W},
        {"black passed over for red",
         {{PropertyId::BorderLeftWidth, "1pt"},
          {PropertyId::BorderLeftStyle, "solid"},
          {PropertyId::BorderTopWidth, "1pt"},
          {PropertyId::BorderTopStyle, "solid"},
          {PropertyId::BorderLeftColor, "black"},
          {PropertyId::BorderTopColor, "red"}},
         20,
         0x25,
         0xFF,
         W | F | C},
        {"colour of a side that does not count",
         {{PropertyId::BorderLeftWidth, "1pt"},
          {PropertyId::BorderLeftStyle, "solid"},
          {PropertyId::BorderBottomColor, "#0000FF"}},
         20,
         0x21,
         0xFF0000,
         W | F | C},
        {"colour alone counts no side", {{PropertyId::BorderLeftColor, "red"}}, 0, 0x200, 0, 0},
        {"all four double",
         {{PropertyId::BorderLeftWidth, "1pt"},
          {PropertyId::BorderLeftStyle, "double"},
          {PropertyId::BorderTopWidth, "1pt"},
          {PropertyId::BorderTopStyle, "double"},
          {PropertyId::BorderRightWidth, "1pt"},
          {PropertyId::BorderRightStyle, "double"},
          {PropertyId::BorderBottomWidth, "1pt"},
          {PropertyId::BorderBottomStyle, "double"}},
         20,
         0x4F,
         0,
         W | F},
        {"low 16 bits of a wide border",
         {{PropertyId::BorderLeftWidth, "100in"}, {PropertyId::BorderLeftStyle, "solid"}},
         static_cast<std::uint16_t>(144000 & 0xFFFF),
         0x21,
         0,
         W | F},
    };
    for (const RecordBorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto harness = Applied(c.declarations, ApplyParagraph);
        EXPECT_EQ(harness->Get<R::FrameLineWidth>(), c.lineWidth);
        EXPECT_EQ(harness->Get<R::FrameFlags>(), c.frameFlags);
        EXPECT_EQ(harness->Get<R::FrameColor>(), c.frameColor);
        // The mask is cut down to the three frame bits because ApplyParagraph also sets BreakFlags
        // for the default widow bit, which would otherwise make each of these cases fail.
        EXPECT_EQ(harness->Get<R::ParaMask>() & (W | F | C), c.masks);
        EXPECT_EQ(harness->Items(), "");
    }
}

struct CodeCase {
    std::vector<Decl> declarations;
    const char* items;
};

// The keyword has to match one of the three known values exactly; "pre-wrap" and the capitalised
// "Pre" append no item, rather than falling back to Normal.
TEST(ApplyParagraph, WhiteSpaceItem) {
    const CodeCase cases[] = {
        {{{PropertyId::WhiteSpace, "normal"}}, "  item WhiteSpace Normal\n"},
        {{{PropertyId::WhiteSpace, "pre"}}, "  item WhiteSpace Pre\n"},
        {{{PropertyId::WhiteSpace, "nowrap"}}, "  item WhiteSpace NoWrap\n"},
        {{{PropertyId::WhiteSpace, "pre-wrap"}}, ""},
        {{{PropertyId::WhiteSpace, "Pre"}}, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The temporary harness lives until the end of the whole expression, so it is still there
        // while its items are compared.
        EXPECT_EQ(Applied(cases[i].declarations, ApplyParagraph)->Items(), cases[i].items);
    }
}

// ---- ApplyMargins ---------------------------------------------------------------------------------------

struct MarginCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* items;
    // The order is left, top, right, bottom, the same in which the items are expected. The
    // matching record fields are LeftIndent, SpaceBefore, RightIndent and SpaceAfter.
    std::int16_t left, top, right, bottom;
    std::uint32_t masks;
};

// A margin gives both an item and a field, and both hold the clamped number: 100in is 144000 twips
// and becomes 32767. Later declarations replace earlier ones side by side, so "margin: 1pt"
// followed by "margin-top: 2pt" gives 40 at the top and 20 elsewhere, while the opposite order
// gives 20 on each side. A later value that cannot be used still replaces the earlier one: 1pt
// followed by 1em leaves no margin at all.
TEST(ApplyMargins, LengthsBecomeClampedItemsAndFields) {
    constexpr std::uint32_t L = ParaMask::LeftIndent;
    constexpr std::uint32_t T = ParaMask::SpaceBefore;
    // Two letters because R already names StyleRecord in this file; a local R would hide it and
    // break the R:: field names used in the loop below.
    constexpr std::uint32_t Ri = ParaMask::RightIndent;
    constexpr std::uint32_t B = ParaMask::SpaceAfter;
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
        const auto harness = Applied(c.declarations, ApplyMargins);
        EXPECT_EQ(harness->Items(), c.items);
        EXPECT_EQ(harness->Get<R::LeftIndent>(), c.left);
        EXPECT_EQ(harness->Get<R::SpaceBefore>(), c.top);
        EXPECT_EQ(harness->Get<R::RightIndent>(), c.right);
        EXPECT_EQ(harness->Get<R::SpaceAfter>(), c.bottom);
        // The full mask can be compared here because ApplyMargins runs alone, without
        // ApplyParagraph and its default break flag. For the 0pt case this bit, together with the
        // item, is what shows that a margin was set, as the field is 0 either way.
        EXPECT_EQ(harness->Get<R::ParaMask>(), c.masks);
    }
}

// Margins are read declaration by declaration over every matching rule, not from the cascade.
TEST(ApplyMargins, ReadsTheDeclarationsOfEveryMatchingRuleInOrder) {
    // The second rule for "p" overrides the left margin, 2pt or 40 twips, but leaves the top
    // margin of the first at 20. The h1 rule stands between them with 9pt, which would show as 180
    // if rules that do not match were read.
    BuilderHarness harness({Rule{{"p"}, {{PropertyId::MarginLeft, "1pt"}, {PropertyId::MarginTop, "1pt"}}},
                            Rule{{"h1"}, {{PropertyId::MarginLeft, "9pt"}}},
                            Rule{{"p"}, {{PropertyId::MarginLeft, "2pt"}}}});
    harness.Open("p");
    ApplyMargins(harness.context);
    EXPECT_EQ(harness.Items(), "  item MarginLeft 40 Twips\n  item MarginTop 20 Twips\n");
}

// ---- ApplyWidth, ApplyHeight, ApplyOffsets --------------------------------------------------------------

struct BoxCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* items;
};

// Failures name the case rather than print its bytes.
void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

// Covers the three box appliers with one table, so a case can mix their properties and also check
// that they do not disturb one another.
class BoxItems : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxItems, NonNegativeLengthsEmAndPercentBecomeNumberItems) {
    const BoxCase& c = GetParam();
    // The items come out in the order of these calls, not of the declarations: a case that
    // declares top, height and width expects Width, Height and Top. Swapping two calls would break
    // it.
    const auto harness = Applied(c.declarations, [](ImportContext& context) {
        ApplyWidth(context);
        ApplyHeight(context);
        ApplyOffsets(context);
    });
    EXPECT_EQ(harness->Items(), c.items);
    // Number items touch no field.
    EXPECT_EQ(harness->Get<R::ParaMask>(), 0u);
}

// Number items hold whole numbers cut down from the exact value: 2cm is about 1133.86 twips and
// gives 1133. Negative values, keywords and bare numbers append nothing, but 0pt does give an
// item. The height cases show that min-height is used when height is absent; a height that is
// present hides it even if that height itself yields no item, as with "auto" or -1pt.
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

// Covers position, float and the page breaks together, since each of them turns a keyword into an
// item without a number.
class CodeItems : public testing::TestWithParam<KeywordItemCase> {};

// Three appliers run on one record, so a case that names a single property also checks that the
// other two append nothing of their own.
TEST_P(CodeItems, KeywordsOfTheTableBecomeSixteenByteCodeItems) {
    const auto harness = Applied(GetParam().declarations, [](ImportContext& context) {
        ApplyPosition(context);
        ApplyFloat(context);
        ApplyPageBreaks(context);
    });
    EXPECT_EQ(harness->Items(), GetParam().items);
}

// Keywords outside the table, such as "inherit", and those in another case, such as "Static",
// append nothing. Having no effect is not the same as having no item: "float: none" gives none,
// while "page-break-before: auto" does give one. When several properties are present, the order of
// the appliers decides, and within the page breaks "before" comes ahead of "after", even if
// declared the other way round.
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
            // The width goes first so that a 20-byte item with a payload directly precedes the
            // float item. Anything carried over from it would show in the float item's dump.
            ApplyWidth(context);
            ApplyFloat(context);
        });
    EXPECT_EQ(harness->Items(), "  item Width 20 Twips\n  item Float Left\n");
}

// ---- ApplyFrame -----------------------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    std::vector<Decl> declarations;
    // Four numbers on a line are in the order left, top, right, bottom. The text starts after the
    // Display line, which the test puts in front itself.
    const char* frame;  // the frame record's dump
};

// Failures name the case rather than print its bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameRecordOf : public testing::TestWithParam<FrameCase> {};

// Runs the whole build instead of ApplyFrame alone, so the case also covers the step by which
// "display: table-cell" leads to a frame.
TEST_P(FrameRecordOf, TableCellFrame) {
    std::vector<Decl> declarations = GetParam().declarations;
    // Added after the case's own declarations, so it would win over a display value given there.
    declarations.push_back({PropertyId::Display, "table-cell"});
    BuilderHarness harness(declarations);
    harness.Build();
    const std::string expected = std::string("  item Display TableCell with frame\n") + GetParam().frame;
    // Only the beginning of the dump is compared, so items that the build appends after the frame
    // do not matter here. If the dump is shorter than expected, substr returns what there is and
    // the comparison fails.
    EXPECT_EQ(harness.Items().substr(0, expected.size()), expected);
    // The record's own frame fields keep their defaults in a table-like record.
    EXPECT_EQ(harness.Get<R::FrameFlags>(), FrameFlags::ColorSet);
    EXPECT_EQ(harness.Get<R::FrameLineWidth>(), 0);
    EXPECT_EQ(harness.Get<R::FrameColor>(), 0u);
    EXPECT_EQ(
        harness.Get<R::ParaMask>() & (ParaMask::FrameFlags | ParaMask::FrameLineWidth | ParaMask::FrameColor),
        0u);
}

// A flag tells a set value from a default that looks the same: "top" and "baseline" both show
// VerticalAlign 0, but "top" adds 0x2000. Likewise a left padding of 3pt gives 60 and adds 0x10,
// while an em or negative padding keeps the default and adds nothing. Border colours follow other
// rules than in the record's own fields: a colour on a side without a border is ignored, as with
// the blue right side, and black counts as a colour, giving 0x808 where the bottom border alone
// would give 0x8.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRecordOf,
    testing::Values(FrameCase{"defaults",
                              {},
                              "    frame Flags 0x0\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"padding em keeps the default",
                              {{PropertyId::PaddingLeft, "0.5em"}},
                              "    frame Flags 0x0\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"padding length replaces it",
                              {{PropertyId::PaddingLeft, "3pt"}},
                              "    frame Flags 0x10\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 60 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"padding on every side",
                              {{PropertyId::PaddingLeft, "0pt"},
                               {PropertyId::PaddingTop, "1pt"},
                               {PropertyId::PaddingRight, "2pt"},
                               {PropertyId::PaddingBottom, "3pt"}},
                              "    frame Flags 0xF0\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 0 20 40 60\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"negative padding keeps the default",
                              {{PropertyId::PaddingRight, "-2pt"}, {PropertyId::PaddingTop, "1pt"}},
                              "    frame Flags 0x20\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 20 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"borders with a colour on a counted side",
                              {{PropertyId::BorderLeftWidth, "2pt"},
                               {PropertyId::BorderLeftStyle, "solid"},
                               {PropertyId::BorderLeftColor, "red"},
                               {PropertyId::BorderTopWidth, "1pt"},
                               {PropertyId::BorderTopStyle, "double"},
                               {PropertyId::BorderRightColor, "blue"}},
                              "    frame Flags 0x103\n"
                              "    frame BorderWidth 40 20 0 0\n"
                              "    frame BorderColor 0xFF 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"bottom border with black",
                              {{PropertyId::BorderBottomWidth, "thick"},
                               {PropertyId::BorderBottomStyle, "dotted"},
                               {PropertyId::BorderBottomColor, "black"}},
                              "    frame Flags 0x808\n"
                              "    frame BorderWidth 0 0 0 60\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"background",
                              {{PropertyId::BackgroundColor, "#00FF00"}},
                              "    frame Flags 0x1000\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0xFF00 VerticalAlign 0\n"},
                    FrameCase{"background that does not parse",
                              {{PropertyId::BackgroundColor, "rgb(1.5, 0, 0)"}},
                              "    frame Flags 0x0\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"top",
                              {{PropertyId::VerticalAlign, "top"}},
                              "    frame Flags 0x2000\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"middle",
                              {{PropertyId::VerticalAlign, "middle"}},
                              "    frame Flags 0x2000\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 1\n"},
                    FrameCase{"bottom",
                              {{PropertyId::VerticalAlign, "bottom"}},
                              "    frame Flags 0x2000\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 2\n"},
                    FrameCase{"baseline",
                              {{PropertyId::VerticalAlign, "baseline"}},
                              "    frame Flags 0x0\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"length",
                              {{PropertyId::VerticalAlign, "3pt"}},
                              "    frame Flags 0x0\n"
                              "    frame BorderWidth 0 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 30 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"},
                    FrameCase{"wide values keep their low 16 bits",
                              {{PropertyId::PaddingLeft, "100in"},
                               {PropertyId::BorderLeftWidth, "100in"},
                               {PropertyId::BorderLeftStyle, "solid"}},
                              "    frame Flags 0x11\n"
                              "    frame BorderWidth 12928 0 0 0\n"
                              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
                              "    frame Padding 12928 0 30 0\n"
                              "    frame BackColor 0x50000000 VerticalAlign 0\n"}),
    [](const testing::TestParamInfo<FrameCase>& info) { return Named(info.param.name); });

// ApplyFrame runs the box appliers itself, after appending the frame.
TEST(ApplyFrame, AppendsTheFrameThenTheBoxItems) {
    // The declarations are deliberately out of step with the expected items, so that the order
    // found below can come only from ApplyFrame and the appliers it runs.
    BuilderHarness harness({{PropertyId::Float, "left"},
                            {PropertyId::MarginBottom, "1pt"},
                            {PropertyId::Position, "absolute"},
                            {PropertyId::Height, "2pt"},
                            {PropertyId::Width, "3pt"},
                            {PropertyId::Right, "4pt"}});
    // Opening the record by hand, without a display declaration, leaves nothing between the name
    // and the frame, which keeps the offsets below simple.
    harness.Open("p", /*tableLike=*/true);
    ApplyFrame(harness.context);
    const std::vector<unsigned char> bytes = harness.RecordBytes();
    // No display header here: the frame follows the name directly, and the box items follow the frame.
    ASSERT_EQ(bytes.size(), R::FixedSize + 4 + FrameRecord::Size + 4 * 20 + 2 * 16);
    // The 4 bytes after the fixed part are the name "p" as one UTF-16 unit and its zero unit. The
    // size check above has to pass first, because this view and the one for the items rely on the
    // record being that long.
    const ConstByteView frame =
        ConstByteView(bytes.data(), bytes.size()).Sub(R::FixedSize + 4, FrameRecord::Size);
    EXPECT_EQ(frame.Read<std::uint16_t>(FrameRecord::Padding::OffsetOf(0)), 30);
    EXPECT_EQ(frame.Get<FrameRecord::BackColor>(), BackColorNotSet);
    // The bottom margin of 1pt must reach the record's field as well as its item, which shows that
    // the margins were applied as part of ApplyFrame.
    EXPECT_EQ(harness.Get<R::SpaceAfter>(), 20);
    // The remaining 112 bytes are four number items of 20 bytes and two code items of 16.
    const ConstByteView items =
        ConstByteView(bytes.data(), bytes.size()).Sub(R::FixedSize + 4 + FrameRecord::Size, 112);
    // Each pair is an item's size and its tag, in the order in which the items must lie in the
    // record.
    const std::uint32_t expected[][2] = {{20, 7}, {20, 9}, {20, 18}, {16, 13}, {20, 16}, {16, 19}};
    std::uint64_t offset = 0;
    for (const auto& item : expected) {
        EXPECT_EQ(items.Get<StyleItem::ItemSize>(offset), item[0]);
        EXPECT_EQ(items.Get<StyleItem::Tag>(offset), item[1]);
        // Steps by the size stored in the item itself, as a reader of the record would: the items
        // start at 0, 20, 40, 60, 76 and 96 and end at 112. A wrong size therefore also makes the
        // checks of the items after it fail.
        offset += items.Get<StyleItem::ItemSize>(offset);
    }
}

}  // namespace
}  // namespace cssfilter
