/*
 * Checks how border, padding, background and vertical-align declarations end up in the frame part
 * of a table-like style record. A parameterized suite feeds declarations through a full record
 * build and compares the text dump of the result, then makes sure that the record's own frame
 * fields were left alone. A separate test calls ApplyFrame directly on an opened record and reads
 * the raw bytes, which pins down the layout: fixed part, name, frame, then the box items. Both go
 * through RecordHarness, which holds the declarations and the record under construction.
 */
#include "import/frame_appliers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "import/record_harness.h"

namespace cssfilter {
namespace {

using R = StyleRecord;
using test::Decl;
using test::Named;
using test::RecordHarness;

// ---- ApplyFrame -----------------------------------------------------------------------------------------

struct FrameCase {
    // Also becomes part of the test's name through Named. GoogleTest requires parameterized test
    // names to be unique, so two cases must not share this text.
    const char* name;
    // Leaves out Display, because the test body adds it; a case holds just what should influence
    // the frame.
    std::vector<Decl> declarations;
    // Lists four-sided values as left, top, right, bottom, in twips for widths and paddings:
    // paddings of 0pt, 1pt, 2pt and 3pt read "0 20 40 60". Flags tells which values were really
    // declared. Padding sets 0x10, 0x20, 0x40 and 0x80 in that side order, a left border width
    // sets 0x1 and its colour 0x100, a background sets 0x1000 and an accepted vertical alignment
    // 0x2000.
    const char* frame;  // the frame record's dump
};

// Failures name the case rather than print its bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs no state of its own, since each case builds its own harness.
class FrameRecordOf : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameRecordOf, TableCellFrame) {
    // Copied because GetParam returns a const reference and one more declaration has to be added.
    std::vector<Decl> declarations = GetParam().declarations;
    // Makes the record table-like, which is what sends the border and padding values to a frame
    // instead of the record's own fields.
    declarations.push_back({PropertyId::Display, "table-cell"});
    RecordHarness harness(declarations);
    harness.Build();
    // The full build writes the display item first and the frame straight after it, so the
    // expected text starts with that item's line.
    const std::string expected = std::string("  item Display TableCell with frame\n") + GetParam().frame;
    // Compares only the beginning of the dump, so items written after the frame don't matter here.
    // A dump that is too short still fails, as substr then returns fewer characters.
    EXPECT_EQ(harness.Items().substr(0, expected.size()), expected);
    // The record's own frame fields keep their defaults in a table-like record.
    EXPECT_EQ(harness.Get<R::FrameFlags>(), FrameFlags::ColorSet);
    // Stays 0 even in the case with a 2pt left border, whose 40 twips belong to the frame alone.
    EXPECT_EQ(harness.Get<R::FrameLineWidth>(), 0);
    EXPECT_EQ(harness.Get<R::FrameColor>(), 0u);
    // The mask bits must stay clear too, or the record would claim frame values of its own that it
    // does not carry.
    EXPECT_EQ(
        harness.Get<R::ParaMask>() & (ParaMask::FrameFlags | ParaMask::FrameLineWidth | ParaMask::FrameColor),
        0u);
}

// Several cases differ only in Flags, which separates a declared value from an equal default:
// "top" and "baseline" both give VerticalAlign 0, but only "top" sets 0x2000, and a black bottom
// border has colour 0x0 with 0x800 set. Values that are not taken, such as an em or negative
// padding, leave both the default and the flag untouched. A right border colour without a width or
// style is not counted either. In the last case 100in is 144000 twips, and 144000 - 2 * 65536
// leaves 12928.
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
    // Declared in a different order from the one expected below, so the test shows that item order
    // comes from the appliers and not from the declarations.
    RecordHarness harness({{PropertyId::Float, "left"},
                           {PropertyId::MarginBottom, "1pt"},
                           {PropertyId::Position, "absolute"},
                           {PropertyId::Height, "2pt"},
                           {PropertyId::Width, "3pt"},
                           {PropertyId::Right, "4pt"}});
    harness.Open("p", /*tableLike=*/true);
    // Called on its own rather than through Build, so everything after the name was appended by
    // this one call.
    ApplyFrame(harness.context);
    // Must outlive the views below, which point into this vector without owning it.
    const std::vector<unsigned char> bytes = harness.RecordBytes();
    // No display header here: the frame follows the name directly, and the box items follow the frame.
    ASSERT_EQ(bytes.size(), R::FixedSize + 4 + FrameRecord::Size + 4 * 20 + 2 * 16);
    // The 4 bytes skipped after the fixed part are the name "p": one 16-bit unit and its zero
    // unit. The size assertion above ends the test on a mismatch, so this range lies inside the
    // bytes.
    const ConstByteView frame =
        ConstByteView(bytes.data(), bytes.size()).Sub(R::FixedSize + 4, FrameRecord::Size);
    // Index 0 is the left side; no padding is declared, so the default of 30 twips remains.
    EXPECT_EQ(frame.Read<std::uint16_t>(FrameRecord::Padding::OffsetOf(0)), 30);
    EXPECT_EQ(frame.Get<FrameRecord::BackColor>(), BackColorNotSet);
    // The 1pt bottom margin is kept in the record's fixed part as 20 twips.
    EXPECT_EQ(harness.Get<R::SpaceAfter>(), 20);
    // 112 is the 4 * 20 + 2 * 16 bytes of the six items.
    const ConstByteView items =
        ConstByteView(bytes.data(), bytes.size()).Sub(R::FixedSize + 4 + FrameRecord::Size, 112);
    // Pairs of item size and tag, in the order the items must appear.
    const std::uint32_t expected[][2] = {{20, 7}, {20, 9}, {20, 18}, {16, 13}, {20, 16}, {16, 19}};
    std::uint64_t offset = 0;
    for (const auto& item : expected) {
        EXPECT_EQ(items.Get<StyleItem::ItemSize>(offset), item[0]);
        EXPECT_EQ(items.Get<StyleItem::Tag>(offset), item[1]);
        // Steps by the size stored in the item, giving offsets 0, 20, 40, 60, 76 and 96. One wrong
        // size shifts all later reads, so the first reported mismatch is the one to look at.
        offset += items.Get<StyleItem::ItemSize>(offset);
    }
}

}  // namespace
}  // namespace cssfilter
