#include "import/layout_appliers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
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
    auto harness = std::make_unique<BuilderHarness>(declarations);
    harness->Open("p", tableLike);
    applier(harness->context);
    return harness;
}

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
        {"-1em", 0, "TextIndentRelative em/100 = -100\n"},
        {"2.5em", 0, "TextIndentRelative em/100 = 250\n"},
        {"-12.7%", 0, "TextIndentRelative percent = -12\n"},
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
    EXPECT_EQ(harness->Items(), "WhiteSpace code 26\n");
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
        {{{PropertyId::WhiteSpace, "normal"}}, "WhiteSpace code 25\n"},
        {{{PropertyId::WhiteSpace, "pre"}}, "WhiteSpace code 26\n"},
        {{{PropertyId::WhiteSpace, "nowrap"}}, "WhiteSpace code 27\n"},
        {{{PropertyId::WhiteSpace, "pre-wrap"}}, ""},
        {{{PropertyId::WhiteSpace, "Pre"}}, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Applied(cases[i].declarations, ApplyParagraph)->Items(), cases[i].items);
    }
}

// ---- ApplyMargins ---------------------------------------------------------------------------------------

struct MarginCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* items;
    std::int16_t left, top, right, bottom;
    std::uint32_t masks;
};

TEST(ApplyMargins, LengthsBecomeClampedItemsAndFields) {
    constexpr std::uint32_t L = ParaMask::LeftIndent;
    constexpr std::uint32_t T = ParaMask::SpaceBefore;
    constexpr std::uint32_t Ri = ParaMask::RightIndent;
    constexpr std::uint32_t B = ParaMask::SpaceAfter;
    const MarginCase cases[] = {
        {"none", {}, "", 0, 0, 0, 0, 0},
        {"100in clamps high",
         {{PropertyId::MarginLeft, "100in"}},
         "MarginLeft twips = 32767\n",
         32767,
         0,
         0,
         0,
         L},
        {"-100in clamps low",
         {{PropertyId::MarginLeft, "-100in"}},
         "MarginLeft twips = -32768\n",
         -32768,
         0,
         0,
         0,
         L},
        {"negative kept", {{PropertyId::MarginLeft, "-2pt"}}, "MarginLeft twips = -40\n", -40, 0, 0, 0, L},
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
         "MarginLeft twips = 20\nMarginTop twips = 40\nMarginRight twips = 60\nMarginBottom twips = 80\n",
         20,
         40,
         60,
         80,
         L | T | Ri | B},
        {"margin then a side",
         {{PropertyId::Margin, "1pt"}, {PropertyId::MarginTop, "2pt"}},
         "MarginLeft twips = 20\nMarginTop twips = 40\nMarginRight twips = 20\nMarginBottom twips = 20\n",
         20,
         40,
         20,
         20,
         L | T | Ri | B},
        {"a side then margin",
         {{PropertyId::MarginTop, "2pt"}, {PropertyId::Margin, "1pt"}},
         "MarginLeft twips = 20\nMarginTop twips = 20\nMarginRight twips = 20\nMarginBottom twips = 20\n",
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
        {"zero is a margin", {{PropertyId::MarginRight, "0pt"}}, "MarginRight twips = 0\n", 0, 0, 0, 0, Ri},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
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
    BuilderHarness harness({Rule{{"p"}, {{PropertyId::MarginLeft, "1pt"}, {PropertyId::MarginTop, "1pt"}}},
                            Rule{{"h1"}, {{PropertyId::MarginLeft, "9pt"}}},
                            Rule{{"p"}, {{PropertyId::MarginLeft, "2pt"}}}});
    harness.Open("p");
    ApplyMargins(harness.context);
    EXPECT_EQ(harness.Items(), "MarginLeft twips = 40\nMarginTop twips = 20\n");
}

// ---- ApplyWidth, ApplyHeight, ApplyOffsets --------------------------------------------------------------

struct BoxCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* items;
};

class BoxItems : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxItems, NonNegativeLengthsEmAndPercentBecomeNumberItems) {
    const BoxCase& c = GetParam();
    const auto harness = Applied(c.declarations, [](ImportContext& context) {
        ApplyWidth(context);
        ApplyHeight(context);
        ApplyOffsets(context);
    });
    EXPECT_EQ(harness->Items(), c.items);
    // Number items touch no field.
    EXPECT_EQ(harness->Get<R::ParaMask>(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxItems,
    testing::Values(
        BoxCase{"width percent", {{PropertyId::Width, "50%"}}, "Width percent = 50\n"},
        BoxCase{"width em", {{PropertyId::Width, "1.5em"}}, "Width em/100 = 150\n"},
        BoxCase{"width twips", {{PropertyId::Width, "2cm"}}, "Width twips = 1133\n"},
        BoxCase{"width zero", {{PropertyId::Width, "0pt"}}, "Width twips = 0\n"},
        BoxCase{"width negative", {{PropertyId::Width, "-5pt"}}, ""},
        BoxCase{"width negative em", {{PropertyId::Width, "-1em"}}, ""},
        BoxCase{"width auto", {{PropertyId::Width, "auto"}}, ""},
        BoxCase{"width plain number", {{PropertyId::Width, "12"}}, ""},
        BoxCase{
            "max and min widths unread",
            {{PropertyId::MaxWidth, "1pt"}, {PropertyId::MinWidth, "1pt"}, {PropertyId::MaxHeight, "1pt"}},
            ""},
        BoxCase{"min-height in place of height", {{PropertyId::MinHeight, "2cm"}}, "Height twips = 1133\n"},
        BoxCase{"height over min-height",
                {{PropertyId::Height, "1in"}, {PropertyId::MinHeight, "2cm"}},
                "Height twips = 1440\n"},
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
                "Top em/100 = 100\nRight percent = 2\nBottom twips = 60\nLeft twips = 80\n"},
        BoxCase{"negative offset dropped alone",
                {{PropertyId::Top, "-1pt"}, {PropertyId::Left, "1pt"}},
                "Left twips = 20\n"},
        BoxCase{"all three appliers in order",
                {{PropertyId::Top, "1pt"}, {PropertyId::Height, "2pt"}, {PropertyId::Width, "3pt"}},
                "Width twips = 60\nHeight twips = 40\nTop twips = 20\n"}),
    [](const testing::TestParamInfo<BoxCase>& info) { return Named(info.param.name); });

// ---- ApplyPosition, ApplyFloat, ApplyPageBreaks ---------------------------------------------------------

struct KeywordItemCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* items;
};

class CodeItems : public testing::TestWithParam<KeywordItemCase> {};

TEST_P(CodeItems, KeywordsOfTheTableBecomeSixteenByteCodeItems) {
    const auto harness = Applied(GetParam().declarations, [](ImportContext& context) {
        ApplyPosition(context);
        ApplyFloat(context);
        ApplyPageBreaks(context);
    });
    EXPECT_EQ(harness->Items(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeItems,
    testing::Values(
        KeywordItemCase{"static", {{PropertyId::Position, "static"}}, "Position code 28\n"},
        KeywordItemCase{"relative", {{PropertyId::Position, "relative"}}, "Position code 29\n"},
        KeywordItemCase{"absolute", {{PropertyId::Position, "absolute"}}, "Position code 30\n"},
        KeywordItemCase{"fixed", {{PropertyId::Position, "fixed"}}, "Position code 31\n"},
        KeywordItemCase{"position inherit", {{PropertyId::Position, "inherit"}}, ""},
        KeywordItemCase{"position in capitals", {{PropertyId::Position, "Static"}}, ""},
        KeywordItemCase{"float left", {{PropertyId::Float, "left"}}, "Float code 34\n"},
        KeywordItemCase{"float right", {{PropertyId::Float, "right"}}, "Float code 33\n"},
        KeywordItemCase{"float none", {{PropertyId::Float, "none"}}, ""},
        KeywordItemCase{"before left", {{PropertyId::PageBreakBefore, "left"}}, "PageBreakBefore code 34\n"},
        KeywordItemCase{
            "before right", {{PropertyId::PageBreakBefore, "right"}}, "PageBreakBefore code 33\n"},
        KeywordItemCase{"before auto", {{PropertyId::PageBreakBefore, "auto"}}, "PageBreakBefore code 37\n"},
        KeywordItemCase{
            "before always", {{PropertyId::PageBreakBefore, "always"}}, "PageBreakBefore code 35\n"},
        KeywordItemCase{"after avoid", {{PropertyId::PageBreakAfter, "avoid"}}, "PageBreakAfter code 36\n"},
        KeywordItemCase{"after inherit", {{PropertyId::PageBreakAfter, "inherit"}}, ""},
        KeywordItemCase{"before then after",
                        {{PropertyId::PageBreakAfter, "always"}, {PropertyId::PageBreakBefore, "avoid"}},
                        "PageBreakBefore code 36\nPageBreakAfter code 35\n"},
        KeywordItemCase{"all three in order",
                        {{PropertyId::PageBreakAfter, "auto"},
                         {PropertyId::Float, "right"},
                         {PropertyId::Position, "fixed"}},
                        "Position code 31\nFloat code 33\nPageBreakAfter code 37\n"}),
    [](const testing::TestParamInfo<KeywordItemCase>& info) { return Named(info.param.name); });

// A code item stays 16 bytes with no payload, whatever number item came before it.
TEST(ApplyFloat, FollowsANumberItemWithAPlainHeader) {
    const auto harness =
        Applied({{PropertyId::Width, "1pt"}, {PropertyId::Float, "left"}}, [](ImportContext& context) {
            ApplyWidth(context);
            ApplyFloat(context);
        });
    EXPECT_EQ(harness->Items(), "Width twips = 20\nFloat code 34\n");
}

// ---- ApplyFrame -----------------------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    std::vector<Decl> declarations;
    const char* frame;  // the dump after "Display code 19 frame "
};

class FrameRecordOf : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameRecordOf, TableCellFrame) {
    std::vector<Decl> declarations = GetParam().declarations;
    declarations.push_back({PropertyId::Display, "table-cell"});
    BuilderHarness harness(declarations);
    harness.Build();
    const std::string items = harness.Items();
    EXPECT_EQ(items.substr(0, items.find('\n') + 1),
              std::string("Display code 19 frame ") + GetParam().frame + "\n");
    // The record's own frame fields keep their defaults in a table-like record.
    EXPECT_EQ(harness.Get<R::FrameFlags>(), FrameFlags::ColorSet);
    EXPECT_EQ(harness.Get<R::FrameLineWidth>(), 0);
    EXPECT_EQ(harness.Get<R::FrameColor>(), 0u);
    EXPECT_EQ(
        harness.Get<R::ParaMask>() & (ParaMask::FrameFlags | ParaMask::FrameLineWidth | ParaMask::FrameColor),
        0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRecordOf,
    testing::Values(
        FrameCase{
            "defaults", {}, "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 0"},
        FrameCase{"padding em keeps the default",
                  {{PropertyId::PaddingLeft, "0.5em"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 0"},
        FrameCase{"padding length replaces it",
                  {{PropertyId::PaddingLeft, "3pt"}},
                  "widths 0 0 0 0 padding 60 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 10"},
        FrameCase{"padding on every side",
                  {{PropertyId::PaddingLeft, "0pt"},
                   {PropertyId::PaddingTop, "1pt"},
                   {PropertyId::PaddingRight, "2pt"},
                   {PropertyId::PaddingBottom, "3pt"}},
                  "widths 0 0 0 0 padding 0 20 40 60 back 50000000 valign 0 colors 0 0 0 0 flags F0"},
        FrameCase{"negative padding keeps the default",
                  {{PropertyId::PaddingRight, "-2pt"}, {PropertyId::PaddingTop, "1pt"}},
                  "widths 0 0 0 0 padding 30 20 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 20"},
        FrameCase{"borders with a colour on a counted side",
                  {{PropertyId::BorderLeftWidth, "2pt"},
                   {PropertyId::BorderLeftStyle, "solid"},
                   {PropertyId::BorderLeftColor, "red"},
                   {PropertyId::BorderTopWidth, "1pt"},
                   {PropertyId::BorderTopStyle, "double"},
                   {PropertyId::BorderRightColor, "blue"}},
                  "widths 40 20 0 0 padding 30 0 30 0 back 50000000 valign 0 colors FF 0 0 0 flags 103"},
        FrameCase{"bottom border with black",
                  {{PropertyId::BorderBottomWidth, "thick"},
                   {PropertyId::BorderBottomStyle, "dotted"},
                   {PropertyId::BorderBottomColor, "black"}},
                  "widths 0 0 0 60 padding 30 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 808"},
        FrameCase{"background",
                  {{PropertyId::BackgroundColor, "#00FF00"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back FF00 valign 0 colors 0 0 0 0 flags 1000"},
        FrameCase{"background that does not parse",
                  {{PropertyId::BackgroundColor, "rgb(1.5, 0, 0)"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 0"},
        FrameCase{"top",
                  {{PropertyId::VerticalAlign, "top"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 2000"},
        FrameCase{"middle",
                  {{PropertyId::VerticalAlign, "middle"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 1 colors 0 0 0 0 flags 2000"},
        FrameCase{"bottom",
                  {{PropertyId::VerticalAlign, "bottom"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 2 colors 0 0 0 0 flags 2000"},
        FrameCase{"baseline",
                  {{PropertyId::VerticalAlign, "baseline"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 0"},
        FrameCase{"length",
                  {{PropertyId::VerticalAlign, "3pt"}},
                  "widths 0 0 0 0 padding 30 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 0"},
        FrameCase{"wide values keep their low 16 bits",
                  {{PropertyId::PaddingLeft, "100in"},
                   {PropertyId::BorderLeftWidth, "100in"},
                   {PropertyId::BorderLeftStyle, "solid"}},
                  "widths 12928 0 0 0 padding 12928 0 30 0 back 50000000 valign 0 colors 0 0 0 0 flags 11"}),
    [](const testing::TestParamInfo<FrameCase>& info) { return Named(info.param.name); });

// ApplyFrame runs the box appliers itself, after appending the frame.
TEST(ApplyFrame, AppendsTheFrameThenTheBoxItems) {
    BuilderHarness harness({{PropertyId::Float, "left"},
                            {PropertyId::MarginBottom, "1pt"},
                            {PropertyId::Position, "absolute"},
                            {PropertyId::Height, "2pt"},
                            {PropertyId::Width, "3pt"},
                            {PropertyId::Right, "4pt"}});
    harness.Open("p", /*tableLike=*/true);
    ApplyFrame(harness.context);
    const std::vector<unsigned char> bytes = harness.RecordBytes();
    // No display header here: the frame follows the name directly, and the box items follow the frame.
    ASSERT_EQ(bytes.size(), R::FixedSize + 4 + FrameRecord::Size + 4 * 20 + 2 * 16);
    const ConstByteView frame =
        ConstByteView(bytes.data(), bytes.size()).Sub(R::FixedSize + 4, FrameRecord::Size);
    EXPECT_EQ(frame.Read<std::uint16_t>(FrameRecord::Padding::OffsetOf(0)), 30);
    EXPECT_EQ(frame.Get<FrameRecord::BackColor>(), BackColorNotSet);
    EXPECT_EQ(harness.Get<R::SpaceAfter>(), 20);
    const ConstByteView items =
        ConstByteView(bytes.data(), bytes.size()).Sub(R::FixedSize + 4 + FrameRecord::Size, 112);
    const std::uint32_t expected[][2] = {{20, 7}, {20, 9}, {20, 18}, {16, 13}, {20, 16}, {16, 19}};
    std::uint64_t offset = 0;
    for (const auto& item : expected) {
        EXPECT_EQ(items.Get<StyleItem::ItemSize>(offset), item[0]);
        EXPECT_EQ(items.Get<StyleItem::Tag>(offset), item[1]);
        offset += items.Get<StyleItem::ItemSize>(offset);
    }
}

}  // namespace
}  // namespace cssfilter
