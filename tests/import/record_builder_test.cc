#include "import/record_builder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "import/record_harness.h"

namespace cssfilter {
namespace {

using R = StyleRecord;
using test::Decl;
using test::RecordHarness;
using test::Rule;

// The bytes of a record that BeginRecord made for "p" and nothing touched since.
std::vector<unsigned char> DefaultRecordOfP() {
    RecordHarness harness({});
    harness.Open("p");
    return harness.RecordBytes();
}

TEST(BuildRecord, NameWithoutDeclarationsKeepsTheDefaultsAndGetsNoItem) {
    RecordHarness harness({Rule{{"h1"}, {{PropertyId::Color, "red"}}}});
    harness.Build("p");
    EXPECT_EQ(harness.RecordBytes(), DefaultRecordOfP());
    EXPECT_EQ(harness.Get<R::RecordSize>(), R::FixedSize + 4);
    EXPECT_EQ(harness.Get<R::NumberingWordA>(), 0);
    EXPECT_FALSE(harness.context.tableLike);
}

// A value that is empty once its quotes are gone still is a value: the rule applies, so the record is a
// paragraph with the defaults of the appliers, though no applier reads the text itself.
TEST(BuildRecord, CascadeOfEmptyValuesStillBuildsTheRecord) {
    RecordHarness byHand({{PropertyId::Color, ""}, {PropertyId::PaddingLeft, ""}});
    RecordHarness parsed(RecordHarness::Css{"p { quotes: '' }"});
    for (RecordHarness* harness : {&byHand, &parsed}) {
        harness->Build();
        EXPECT_EQ(harness->Get<R::Kind>(), StyleKind::Paragraph);
        EXPECT_EQ(harness->Get<R::ParaFlags>(), ParaFlags::WidowOrphan2);
        EXPECT_EQ(harness->Get<R::ParaMask>(), ParaMask::BreakFlags | ParaMask::NumberingWordA);
        EXPECT_EQ(harness->Get<R::NumberingWordA>(), 1);
        EXPECT_FALSE(harness->context.tableLike);
        EXPECT_EQ(harness->Items(), "");
    }
}

// One display value with the kind, the item dump and the early stop it must lead to. The
// appliersRan flag is checked through three signs: the value of NumberingWordA, its mask bit, and
// the alignment bit that text-align brings.
struct DisplayCase {
    const char* display;  // null: no display declaration
    std::uint16_t kind;
    const char* items;
    bool appliersRan;  // NumberingWordA set to 1 at the end
};

// Failures name the case rather than print its bytes.
void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << (c.display != nullptr ? c.display : "(no display)");
}

class DisplayDecision : public testing::TestWithParam<DisplayCase> {};

// Each record also sets "text-align: center", so that a record that goes on shows the paragraph applier.
TEST_P(DisplayDecision, GivesTheKindTheDisplayItemAndWhetherTheAppliersRun) {
    const DisplayCase& c = GetParam();
    std::vector<Decl> declarations = {{PropertyId::TextAlign, "center"}};
    if (c.display != nullptr) {
        declarations.push_back({PropertyId::Display, c.display});
    }
    RecordHarness harness(declarations);
    harness.Build();
    EXPECT_EQ(harness.Get<R::Kind>(), c.kind);
    EXPECT_EQ(harness.Items(), c.items);
    EXPECT_EQ(harness.Get<R::NumberingWordA>(), c.appliersRan ? 1 : 0);
    EXPECT_EQ((harness.Get<R::ParaMask>() & ParaMask::NumberingWordA) != 0, c.appliersRan);
    EXPECT_EQ((harness.Get<R::ParaMask>() & ParaMask::Alignment) != 0, c.appliersRan);
    EXPECT_FALSE(harness.context.tableLike);
}

// The frame record of a table-like record that sets none of its values.
constexpr const char* Frame =
    "    frame Flags 0x0\n"
    "    frame BorderWidth 0 0 0 0\n"
    "    frame BorderColor 0x0 0x0 0x0 0x0\n"
    "    frame Padding 30 0 30 0\n"
    "    frame BackColor 0x50000000 VerticalAlign 0\n";

// Three outcomes: inline and block values give their kind and go on, recognised values such as
// "none" or "table-column" write their item and stop with kind None, and unsupported lower-case
// keywords stop without an item. A missing or capitalised value counts as no keyword and gives a
// paragraph that goes on.
INSTANTIATE_TEST_SUITE_P(
    Values, DisplayDecision,
    testing::Values(
        DisplayCase{nullptr, StyleKind::Paragraph, "", true},
        DisplayCase{"inline", StyleKind::Character, "  item Display Inline\n", true},
        DisplayCase{"inline-block", StyleKind::Character, "  item Display Inline\n", true},
        DisplayCase{"block", StyleKind::Paragraph, "  item Display Block\n", true},
        DisplayCase{"list-item", StyleKind::Paragraph, "  item Display ListItem\n", true},
        // Keywords are matched as written: capitals are no display value.
        DisplayCase{"BLOCK", StyleKind::Paragraph, "", true},
        DisplayCase{"none", StyleKind::None, "  item Display None\n", false},
        DisplayCase{"hidden", StyleKind::None, "  item Display Hidden\n", false},
        DisplayCase{"run-in", StyleKind::None, "  item Display RunIn\n", false},
        DisplayCase{"compact", StyleKind::None, "  item Display Compact\n", false},
        DisplayCase{"marker", StyleKind::None, "  item Display Marker\n", false},
        DisplayCase{"table-row-group", StyleKind::None, "  item Display TableRowGroup\n", false},
        DisplayCase{"table-header-group", StyleKind::None, "  item Display TableHeaderGroup\n", false},
        DisplayCase{"table-footer-group", StyleKind::None, "  item Display TableFooterGroup\n", false},
        DisplayCase{"table-column-group", StyleKind::None, "  item Display TableColumnGroup\n", false},
        DisplayCase{"table-column", StyleKind::None, "  item Display TableColumn\n", false},
        DisplayCase{"table-caption", StyleKind::None, "  item Display TableCaption\n", false},
        // Another keyword stops without an item.
        DisplayCase{"inherit", StyleKind::None, "", false}, DisplayCase{"auto", StyleKind::None, "", false}));

// A display value that turns the record table-like, with the name the dump prints for it.
struct TableLikeCase {
    const char* display;
    const char* code;
};

// Failures name the case rather than print its bytes.
void PrintTo(const TableLikeCase& c, std::ostream* out) {
    *out << c.display;
}

class TableLikeDisplay : public testing::TestWithParam<TableLikeCase> {};

TEST_P(TableLikeDisplay, CarriesAFrameRecordDirectlyAfterTheDisplayHeader) {
    RecordHarness harness({{PropertyId::Display, GetParam().display}});
    harness.Build();
    EXPECT_TRUE(harness.context.tableLike);
    EXPECT_EQ(harness.Get<R::Kind>(), StyleKind::Paragraph);
    EXPECT_EQ(harness.Items(), std::string("  item Display ") + GetParam().code + " with frame\n" + Frame);
    EXPECT_EQ(harness.Get<R::NumberingWordA>(), 1);
}

INSTANTIATE_TEST_SUITE_P(Values, TableLikeDisplay,
                         testing::Values(TableLikeCase{"table", "Table"},
                                         TableLikeCase{"inline-table", "InlineTable"},
                                         TableLikeCase{"table-row", "TableRow"},
                                         TableLikeCase{"table-cell", "TableCell"}));

// Every property of the list makes a record without display table-like; the shorthands among them are
// included, though only hand-made sheets hold them.
TEST(HasFrameProperties, EachFramePropertyMakesARecordWithoutDisplayATableCell) {
    for (const PropertyId property : FrameProperties) {
        SCOPED_TRACE(GetPropertyName(property));
        RecordHarness harness({{property, "x"}});
        harness.Build();
        EXPECT_TRUE(HasFrameProperties(harness.context));
        EXPECT_TRUE(harness.context.tableLike);
        EXPECT_TRUE(harness.Items().starts_with("  item Display TableCell with frame\n"));
    }
}

TEST(HasFrameProperties, OtherPropertiesAndEmptyValuesDoNotCount) {
    RecordHarness harness({{PropertyId::BorderWidth, "1pt"},
                           {PropertyId::BorderColor, "red"},
                           {PropertyId::BorderCollapse, "collapse"},
                           {PropertyId::Margin, "1pt"},
                           {PropertyId::PaddingLeft, ""}});
    harness.Build();
    EXPECT_FALSE(HasFrameProperties(harness.context));
    EXPECT_FALSE(harness.context.tableLike);
    EXPECT_EQ(harness.Items().find("Display"), std::string::npos);
}

TEST(HasFrameProperties, FalseWithoutACascade) {
    RecordHarness harness({});
    EXPECT_FALSE(HasFrameProperties(harness.context));
}

// Frame properties matter only when there is no display keyword: "display: block" stays a plain block.
TEST(BuildRecord, DisplayKeywordOverridesFrameProperties) {
    RecordHarness block({{PropertyId::Display, "block"}, {PropertyId::VerticalAlign, "middle"}});
    block.Build();
    EXPECT_FALSE(block.context.tableLike);
    EXPECT_EQ(block.Items(), "  item Display Block\n");

    RecordHarness none({{PropertyId::Display, "none"}, {PropertyId::PaddingLeft, "3pt"}});
    none.Build();
    EXPECT_EQ(none.Items(), "  item Display None\n");
    EXPECT_EQ(none.Get<R::Kind>(), StyleKind::None);
}

TEST(BuildRecord, CapitalisedDisplayWithAFramePropertyIsATableCell) {
    RecordHarness harness({{PropertyId::Display, "BLOCK"}, {PropertyId::PaddingLeft, "3pt"}});
    harness.Build();
    EXPECT_TRUE(harness.context.tableLike);
    EXPECT_EQ(harness.Get<R::Kind>(), StyleKind::Paragraph);
    EXPECT_EQ(harness.Items(),
              "  item Display TableCell with frame\n"
              "    frame Flags 0x10\n"
              "    frame BorderWidth 0 0 0 0\n"
              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
              "    frame Padding 60 0 30 0\n"
              "    frame BackColor 0x50000000 VerticalAlign 0\n");
}

TEST(BuildRecord, VerticalAlignMiddleAloneMakesATableCellWithAFrame) {
    RecordHarness harness({{PropertyId::VerticalAlign, "middle"}});
    harness.Build();
    EXPECT_EQ(harness.Get<R::Kind>(), StyleKind::Paragraph);
    EXPECT_EQ(harness.Items(),
              "  item Display TableCell with frame\n"
              "    frame Flags 0x2000\n"
              "    frame BorderWidth 0 0 0 0\n"
              "    frame BorderColor 0x0 0x0 0x0 0x0\n"
              "    frame Padding 30 0 30 0\n"
              "    frame BackColor 0x50000000 VerticalAlign 1\n");
    // The vertical alignment serves the frame only; the record's fields keep their defaults.
    EXPECT_EQ(harness.Get<R::BaselineOffset>(), 0);
    EXPECT_EQ(harness.Get<R::FrameFlags>(), FrameFlags::ColorSet);
}

// The whole output order of one record: display and frame, the box items of the frame, white-space, the
// character items, page breaks, then z-index, opacity and direction.
TEST(BuildRecord, TableLikeRecordAppendsItsItemsInTheirFixedOrder) {
    RecordHarness harness({{PropertyId::Display, "table-cell"},
                           {PropertyId::ZIndex, "3"},
                           {PropertyId::PageBreakAfter, "avoid"},
                           {PropertyId::Float, "left"},
                           {PropertyId::Left, "1pt"},
                           {PropertyId::Top, "2pt"},
                           {PropertyId::Position, "relative"},
                           {PropertyId::MinHeight, "1in"},
                           {PropertyId::Width, "50%"},
                           {PropertyId::MarginTop, "1pt"},
                           {PropertyId::WhiteSpace, "pre"},
                           {PropertyId::FontSize, "150%"},
                           {PropertyId::PageBreakBefore, "always"},
                           {PropertyId::Opacity, "0.5"},
                           {PropertyId::Direction, "rtl"},
                           {PropertyId::TextIndent, "2em"}});
    harness.Build();
    EXPECT_EQ(harness.Items(), std::string("  item Display TableCell with frame\n") + Frame +
                                   "  item MarginTop 20 Twips\n"
                                   "  item Width 50 Percent\n"
                                   "  item Height 1440 Twips\n"
                                   "  item Position Relative\n"
                                   "  item Top 40 Twips\n"
                                   "  item Left 20 Twips\n"
                                   "  item Float Left\n"
                                   "  item WhiteSpace Pre\n"
                                   "  item FontSizeRelative 150 Percent\n"
                                   "  item PageBreakBefore Always\n"
                                   "  item PageBreakAfter Avoid\n"
                                   "  item ZIndex 3\n"
                                   "  item Opacity 128\n"
                                   "  item Direction Rtl\n");
    EXPECT_EQ(harness.Get<R::SpaceBefore>(), 20);
}

TEST(BuildRecord, ParagraphRecordAppendsItsBoxItemsAfterTheIndent) {
    RecordHarness harness({{PropertyId::Display, "block"},
                           {PropertyId::Float, "right"},
                           {PropertyId::TextIndent, "-1em"},
                           {PropertyId::WhiteSpace, "nowrap"},
                           {PropertyId::MarginLeft, "1pt"},
                           {PropertyId::Direction, "ltr"}});
    harness.Build();
    EXPECT_EQ(harness.Items(),
              "  item Display Block\n"
              "  item TextIndentRelative -100 EmHundredths\n"
              "  item MarginLeft 20 Twips\n"
              "  item Float Right\n"
              "  item WhiteSpace NoWrap\n"
              "  item Direction Ltr\n");
}

// The list applier sets NumberingWordA itself for numbers; the builder's default then leaves it alone.
TEST(BuildRecord, NumberingWordADefaultsToOneUnlessTheListSetIt) {
    RecordHarness bullets({{PropertyId::ListStyleType, "disc"}});
    bullets.Build();
    EXPECT_EQ(bullets.Get<R::NumberingWordA>(), 1);
    EXPECT_NE(bullets.Get<R::ParaMask>() & ParaMask::NumberingWordA, 0u);

    RecordHarness numbers({{PropertyId::ListStyleType, "decimal"}});
    numbers.Build();
    EXPECT_EQ(numbers.Get<R::NumberingWordA>(), 1);
    EXPECT_NE(numbers.Get<R::ParaMask>() & ParaMask::NumberingWordA, 0u);
}

TEST(BuildRecord, CascadeComesFromEveryMatchingRuleAndReplacesThePreviousOne) {
    RecordHarness harness({Rule{{"p", "h1"}, {{PropertyId::Display, "none"}}},
                           Rule{{"h1"}, {{PropertyId::Display, "inline"}}}});
    harness.Build("h1");
    EXPECT_EQ(harness.Get<R::Kind>(), StyleKind::Character);
    const auto first = harness.context.declarations;

    harness.context.tableLike = true;
    harness.Build("p");
    EXPECT_NE(harness.context.declarations, first);
    EXPECT_EQ(harness.context.declarations->element, "p");
    EXPECT_FALSE(harness.context.tableLike);
    EXPECT_EQ(harness.Get<R::Kind>(), StyleKind::None);
}

// The declarations gathered while building follow a name changed afterwards.
TEST(BuildRecord, TheDeclarationsGatheredFollowANameChangedAfterwards) {
    RecordHarness harness({Rule{{"p", "h1"}, {{PropertyId::Display, "none"}}},
                           Rule{{"h1"}, {{PropertyId::Display, "inline"}, {PropertyId::Margin, "1pt"}}}});
    harness.Build("h1");
    EXPECT_TRUE(harness.context.CurrentDeclarationsHoldAnyOf({PropertyId::Margin}));
    harness.Open("p");
    ASSERT_EQ(harness.context.CurrentDeclarations().size(), 1u);
    EXPECT_EQ(harness.context.CurrentDeclarations()[0]->Value(), "none");
    EXPECT_FALSE(harness.context.CurrentDeclarationsHoldAnyOf({PropertyId::Margin}));
}

// Through the parser, shorthands reach the builder as their longhands, in the expanders' order.
TEST(BuildRecordThroughTheParser, BorderShorthandOfABlockGoesToTheRecordsFrameFields) {
    RecordHarness harness(RecordHarness::Css{"p { display: block; border-left: 1pt solid red }"});
    harness.Build();
    EXPECT_EQ(harness.Get<R::FrameLineWidth>(), 20);
    EXPECT_EQ(harness.Get<R::FrameFlags>(), 0x21);
    EXPECT_EQ(harness.Get<R::FrameColor>(), 0xFFu);
    const std::uint32_t frameMasks = ParaMask::FrameLineWidth | ParaMask::FrameFlags | ParaMask::FrameColor;
    EXPECT_EQ(harness.Get<R::ParaMask>() & frameMasks, frameMasks);
    EXPECT_EQ(harness.Items(), "  item Display Block\n");
}

TEST(BuildRecordThroughTheParser, MarginShorthandGivesFourItems) {
    RecordHarness harness(RecordHarness::Css{"p { margin: 1pt 2pt }"});
    harness.Build();
    EXPECT_EQ(harness.Items(),
              "  item MarginLeft 40 Twips\n"
              "  item MarginTop 20 Twips\n"
              "  item MarginRight 40 Twips\n"
              "  item MarginBottom 20 Twips\n");
    EXPECT_EQ(harness.Get<R::LeftIndent>(), 40);
    EXPECT_EQ(harness.Get<R::SpaceAfter>(), 20);
}

TEST(BuildRecordThroughTheParser, ZIndexAloneGivesOneNumberItem) {
    RecordHarness harness(RecordHarness::Css{"h1 { z-index: 5 }"});
    harness.Build("h1");
    EXPECT_EQ(harness.Items(), "  item ZIndex 5\n");
    EXPECT_EQ(harness.Get<R::RecordSize>(), R::FixedSize + 6 + 20);
    EXPECT_EQ(harness.Get<R::Kind>(), StyleKind::Paragraph);
}

TEST(BuildRecordThroughTheParser, BorderAndPaddingShorthandsMakeATableCell) {
    RecordHarness harness(RecordHarness::Css{"td { border: 1pt solid red; padding: 2pt }"});
    harness.Build("td");
    EXPECT_EQ(harness.Items(),
              "  item Display TableCell with frame\n"
              "    frame Flags 0xFFF\n"
              "    frame BorderWidth 20 20 20 20\n"
              "    frame BorderColor 0xFF 0xFF 0xFF 0xFF\n"
              "    frame Padding 40 40 40 40\n"
              "    frame BackColor 0x50000000 VerticalAlign 0\n");
    EXPECT_EQ(harness.Get<R::FrameFlags>(), FrameFlags::ColorSet);
    EXPECT_EQ(harness.Get<R::FrameLineWidth>(), 0);
}

TEST(BuildRecordThroughTheParser, CapitalisedDisplayPassesTheCheckButCountsAsNone) {
    RecordHarness harness(RecordHarness::Css{"p { display: BLOCK }"});
    harness.Build();
    EXPECT_EQ(harness.Get<R::Kind>(), StyleKind::Paragraph);
    EXPECT_EQ(harness.Items(), "");
    EXPECT_EQ(harness.Get<R::NumberingWordA>(), 1);
}

}  // namespace
}  // namespace cssfilter
