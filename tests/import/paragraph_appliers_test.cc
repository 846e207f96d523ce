#include "import/paragraph_appliers.h"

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

// ---- ApplyParagraph -------------------------------------------------------------------------------------

struct AlignmentCase {
    const char* value;
    std::uint16_t flags;  // alignment bits and the widow bit every record gets
    bool masked;
};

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
    std::uint16_t flags;
};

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
        SCOPED_TRACE(i);
        const auto harness = Applied(cases[i].declarations, ApplyParagraph);
        EXPECT_EQ(harness->Get<R::ParaFlags>(), cases[i].flags);
        const bool breaks = (cases[i].flags & ~ParaFlags::AlignmentMask) != 0;
        EXPECT_EQ((harness->Get<R::ParaMask>() & ParaMask::BreakFlags) != 0, breaks);
    }
}

struct SpacingCase {
    const char* value;
    std::uint16_t spacing;
    bool masked;
};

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
    std::int16_t field;
    const char* items;
};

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
        EXPECT_EQ((harness->Get<R::ParaMask>() & ParaMask::FirstLineIndent) != 0, c.field != 0);
        EXPECT_EQ(harness->Items(), c.items);
    }
}

// A 16-bit field takes the low bits of a large indent; only margins are clamped.
TEST(ApplyParagraph, LargeIndentKeepsItsLow16Bits) {
    const auto harness = Applied({{PropertyId::TextIndent, "100in"}}, ApplyParagraph);
    EXPECT_EQ(harness->Get<R::FirstLineIndent>(), static_cast<std::int16_t>(144000 & 0xFFFF));
}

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
    EXPECT_EQ(harness->Get<R::FrameFlags>(), FrameFlags::ColorSet);
    EXPECT_EQ(harness->Get<R::LeftIndent>(), 0);
    EXPECT_EQ(harness->Get<R::ParaMask>(),
              ParaMask::Alignment | ParaMask::BreakFlags | ParaMask::LineSpacing);
}

struct RecordBorderCase {
    const char* name;
    std::vector<Decl> declarations;
    std::uint16_t lineWidth;
    std::uint16_t frameFlags;
    std::uint32_t frameColor;
    std::uint32_t masks;  // of FrameLineWidth, FrameFlags and FrameColor
};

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
        EXPECT_EQ(harness->Get<R::ParaMask>() & (W | F | C), c.masks);
        EXPECT_EQ(harness->Items(), "");
    }
}

struct CodeCase {
    std::vector<Decl> declarations;
    const char* items;
};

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
        EXPECT_EQ(Applied(cases[i].declarations, ApplyParagraph)->Items(), cases[i].items);
    }
}

}  // namespace
}  // namespace cssfilter
