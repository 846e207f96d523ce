/*
 * Pins the byte layout of a style record and the behaviour of the views that read it. Layout tests
 * build a record by field name and read the raw bytes back with ReadLe, going round the views, so
 * an error in the layout cannot cancel itself out. View tests then shorten records or give them
 * false lengths to check where names end, how they compare, and which records At accepts.
 */
#include "format/style_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/style_data_builder.h"

namespace cssfilter {
namespace {

using test::Bytes;
using test::StyleRecordBuilder;

// Assembles the value byte by byte, low byte first, so neither host byte order nor alignment
// matters; some fields start at odd offsets such as 217. The bytes 34 12 read as 0x1234.
std::uint64_t ReadLe(const Bytes& bytes, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The byte is widened before the shift; as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        value |= std::uint64_t{bytes.at(offset + i)} << (8 * i);
    }
    return value;
}

// The documented byte offsets and widths, written out independently of the layout header, so a mistyped
// field definition shows up here.
struct DocumentedField {
    // Also the key passed to the builder's Set and to StyleRecordField, so it has to match the
    // field's name there.
    const char* name;
    std::size_t offset;
    std::size_t width;
    bool isSigned;  // a mistyped sign changes what the export writes and which parent it finds
};

// Add a row here whenever the builder's field table gains a field, as the test below compares the
// two counts. The gaps between rows are bytes that no named field covers; the two font name fields
// are checked separately.
constexpr DocumentedField Documented[] = {
    {"RecordSize", 0, 4, false},       {"Kind", 4, 2, false},
    {"ParentIndex", 8, 2, true},       {"FontSize", 10, 2, true},
    {"FontWeight", 18, 2, false},      {"Italic", 20, 1, false},
    {"Underline", 21, 1, false},       {"StrikeThrough", 22, 1, false},
    {"BaselineOffset", 140, 2, true},  {"TextColor", 142, 4, false},
    {"TextBackColor", 146, 4, false},  {"ParaFlags", 150, 2, false},
    {"LeftIndent", 152, 2, true},      {"RightIndent", 154, 2, true},
    {"FirstLineIndent", 156, 2, true}, {"SpaceBefore", 158, 2, true},
    {"SpaceAfter", 160, 2, true},      {"LineSpacing", 162, 2, false},
    {"FrameFlags", 164, 2, false},     {"FrameLineWidth", 166, 2, false},
    {"FrameDistance", 168, 2, false},  {"NumberingType", 212, 2, false},
    {"NumberingWordA", 214, 2, false}, {"NumberingByte", 216, 1, false},
    {"NumberingWordB", 217, 2, false}, {"NumberingWordC", 219, 2, false},
    {"NumberingWordD", 221, 2, false}, {"NumberingWordE", 223, 2, false},
    {"NumberingWordF", 226, 2, false}, {"BulletChar", 232, 2, false},
    {"FrameColor", 236, 4, false},     {"ParaBackColor", 240, 4, false},
    {"NameLength", 246, 2, false},     {"CharMask", 248, 4, false},
    {"ParaMask", 252, 4, false},       {"CapsFlags", 259, 1, false},
    {"LetterSpacing", 272, 2, true},
};

// Each field is checked twice: by where its bytes land in a built record, and by what the
// builder's own field table says of it.
TEST(StyleRecordLayout, EveryFieldSitsAtItsDocumentedOffset) {
    for (const DocumentedField& field : Documented) {
        SCOPED_TRACE(field.name);
        // A value with a distinct byte in each place of the field, and nothing in the reserved bytes.
        const std::int64_t value = field.width == 1 ? 0x5A : field.width == 2 ? 0x1234 : 0x12345678;
        // A value that was set explicitly has to survive Build, even for RecordSize and
        // NameLength, which are otherwise worked out from the record.
        const Bytes bytes = StyleRecordBuilder(StyleKind::Paragraph, u"x").Set(field.name, value).Build();
        // The test values are positive in signed fields too, so the cast adds no sign bits that
        // ReadLe would not return.
        EXPECT_EQ(ReadLe(bytes, field.offset, field.width), static_cast<std::uint64_t>(value));
        const test::StyleRecordFieldInfo& info = test::StyleRecordField(field.name);
        EXPECT_EQ(info.offset, field.offset);
        EXPECT_EQ(info.width, field.width);
        EXPECT_EQ(info.isSigned, field.isSigned);
    }
    // The loop sees only fields listed above; this count catches one that exists but is missing
    // from the list.
    EXPECT_EQ(std::size(Documented), test::StyleRecordFields().size());
    EXPECT_EQ(StyleRecord::FontName::Offset, 28u);
    EXPECT_EQ(StyleRecord::FontNameW::Offset, 76u);
    // LetterSpacing is the last listed field and ends at 272 + 2 = 274, which is where the name
    // begins.
    EXPECT_EQ(StyleRecord::FixedSize, 274u);
}

TEST(StyleRecordLayout, RecordWithoutDeclarationsHoldsOnlyTheDefaults) {
    const Bytes bytes = StyleRecordBuilder(StyleKind::None, u"p").Build();
    // The fixed 274 bytes, two for "p" and two for its zero unit.
    ASSERT_EQ(bytes.size(), 278u);
    EXPECT_EQ(ReadLe(bytes, 0, 4), 278u);
    EXPECT_EQ(ReadLe(bytes, 142, 4), 0x40000000u);
    EXPECT_EQ(ReadLe(bytes, 146, 4), 0x50000000u);
    // The one flag set by default is the one that lets frame and paragraph colours count;
    // ParaBackColor therefore needs an unset value of its own to give no background.
    EXPECT_EQ(ReadLe(bytes, 164, 2), 0x200u);
    EXPECT_EQ(ReadLe(bytes, 240, 4), 0x50000000u);
    // NameLength is in bytes and includes the terminator: two units, 4 bytes.
    EXPECT_EQ(ReadLe(bytes, 246, 2), 4u);
    EXPECT_EQ(ReadLe(bytes, 274, 2), std::uint64_t{u'p'});
    EXPECT_EQ(ReadLe(bytes, 276, 2), 0u);
    // Pairs of offset and length for the bytes that may differ from zero. Kind is not among them,
    // because StyleKind::None is stored as zero.
    const std::size_t setBytes[][2] = {{0, 4}, {142, 4}, {146, 4}, {164, 2}, {240, 4}, {246, 2}, {274, 4}};
    // Scans the rest of the record, so a default added to the builder without a matching range
    // above fails here with its byte number.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bool inSetField = false;
        for (const auto& range : setBytes) {
            inSetField = inSetField || (i >= range[0] && i < range[0] + range[1]);
        }
        if (!inSetField) {
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
}

// Two limits apply, NameLength and the first zero unit, and the nearer one ends the name. The
// record's end is a third limit for a length that is too large.
TEST(StyleRecordView, NameStopsAtTheFirstZeroUnitWithinNameLength) {
    struct Case {
        std::u16string name;
        std::int64_t nameLength;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"Heading 1", -1, u"Heading 1"},
        {u"ab", 4, u"ab"},      // the terminator is left out of NameLength
        {u"abc", 5, u"ab"},     // an odd length takes whole units only
        {u"abc", 2, u"a"},      //
        {u"", -1, u""},         //
        {u"abc", 400, u"abc"},  // reaches past the record: clipped at its end, still stops at the zero unit
        {u"\u00e9t\u00e9", -1, u"\u00e9t\u00e9"},
    };
    for (const Case& c : cases) {
        StyleRecordBuilder builder(StyleKind::Paragraph, c.name);
        if (c.nameLength >= 0) {
            builder.Set("NameLength", c.nameLength);
        }
        const Bytes bytes = builder.Build();
        const ConstStyleRecordView view(ConstByteView(bytes.data(), bytes.size()));
        EXPECT_EQ(view.Name(), c.expected);
    }
}

TEST(StyleRecordView, NameThatFillsTheRecordHasNoTerminatorInView) {
    // The length of 8 still counts the terminator that the next line removes, so it reaches two
    // bytes past the shortened record.
    Bytes bytes = StyleRecordBuilder(StyleKind::Paragraph, u"abc").Set("NameLength", 8).Build();
    bytes.resize(StyleRecord::FixedSize + 6);  // the zero unit is cut off
    const ConstStyleRecordView view(ConstByteView(bytes.data(), bytes.size()));
    // With no zero unit left, only the clipping at the record's end stops the name.
    EXPECT_EQ(view.Name(), u"abc");
}

// The name is compared as Name() reads it: to its first zero unit within NameLength, ASCII letters in either
// case, every other unit exactly.
TEST(StyleRecordView, NameEqualsIgnoringCaseComparesTheWholeName) {
    struct Case {
        std::u16string name;
        std::int64_t nameLength;  // -1: as the name gives it
        bool equal;
    };
    // "[NORMAL]" is 8 units, so a NameLength of 16 ends before the x, while 15 leaves 7 whole
    // units and loses the closing bracket. '[' and '{' differ by 0x20, just like a capital and its
    // small letter, so folding must be limited to letters.
    const Case cases[] = {
        {u"[NORMAL]", -1, true},
        {u"[normal]", -1, true},
        {u"[NoRmAl]", -1, true},
        {u"[NORMAL] ", -1, false},
        {u"[NORMA", -1, false},
        {u"", -1, false},
        {u"[NORMAL]x", 16, true},   // NameLength ends the name before the x
        {u"[NORMAL]x", 15, false},  // an odd length takes whole units: the last one is cut
        {std::u16string(u"[NORMAL]\0x", 10), -1, true},
        {u"{NORMAL}", -1, false},       // '[' is no capital of '{'
        {u"[NORM\u00c0L]", -1, false},  // no folding beyond ASCII
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        StyleRecordBuilder builder(StyleKind::Paragraph, c.name);
        if (c.nameLength >= 0) {
            builder.Set("NameLength", c.nameLength);
        }
        const Bytes bytes = builder.Build();
        const ConstStyleRecordView view(ConstByteView(bytes.data(), bytes.size()));
        EXPECT_EQ(view.NameEqualsIgnoringCase(u"[NORMAL]"), c.equal) << "case " << i;
    }
    // A null view has an empty name: it equals the empty string and nothing longer.
    EXPECT_TRUE(ConstStyleRecordView().NameEqualsIgnoringCase(u""));
    EXPECT_FALSE(ConstStyleRecordView().NameEqualsIgnoringCase(u"body"));
}

// The name fills its field completely, so the reader must stop at 32 bytes without finding a zero,
// and the builder must drop the surplus "cut".
TEST(StyleRecordView, FontNameOfThirtyTwoBytesHasNoTerminator) {
    const std::string full(32, 'F');
    const Bytes bytes = StyleRecordBuilder(StyleKind::Character, u"c").FontName(full + "cut").Build();
    // FontNameW starts at 76, so this is byte 60, the first one after the 32 bytes that start at
    // 28.
    EXPECT_EQ(bytes[StyleRecord::FontNameW::Offset - 16], 0) << "reserved bytes behind the name stay zero";
    const ConstStyleRecordView view(ConstByteView(bytes.data(), bytes.size()));
    EXPECT_EQ(view.FontName(), full);
    const Bytes shortName = StyleRecordBuilder(StyleKind::Character, u"c").FontName("Arial").Build();
    EXPECT_EQ(ConstStyleRecordView(ConstByteView(shortName.data(), shortName.size())).FontName(), "Arial");
}

TEST(StyleRecordView, ClearFontNamesZeroesBothFields) {
    Bytes bytes = StyleRecordBuilder(StyleKind::Character, u"c").FontName("Times New Roman").Build();
    // The view writes through to bytes, which is why the result can be read there.
    const StyleRecordView view(ByteView(bytes.data(), bytes.size()));
    view.ClearFontNames();
    // The range also takes in the reserved bytes between the two fields, which were zero before.
    for (std::size_t i = StyleRecord::FontName::Offset; i < StyleRecord::FontNameW::End; ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
}

// At answers with an empty result if the record does not fit, whereas the constructor throws.
TEST(StyleRecordView, AtFindsOnlyRecordsThatLieWhollyInside) {
    const Bytes two = test::BuildRecords(
        {StyleRecordBuilder(StyleKind::Paragraph, u"a"), StyleRecordBuilder(StyleKind::Character, u"bb")});
    const ConstByteView all(two.data(), two.size());
    const auto first = ConstStyleRecordView::At(all, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Bytes().Size(), 278u);
    // The first record takes 278 bytes, so the second starts there.
    const auto second = ConstStyleRecordView::At(all, 278);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Name(), u"bb");
    // An offset right at the end is no record, which lets a walk over the records stop there.
    EXPECT_FALSE(ConstStyleRecordView::At(all, two.size()));
    // One byte short is enough to lose the second record.
    EXPECT_FALSE(ConstStyleRecordView::At(ConstByteView(two.data(), two.size() - 1), 278));

    // 0 and 273 are smaller than the fixed part, and the largest 32-bit size reaches far past the
    // data.
    for (const std::int64_t size : {0LL, 273LL, 0xFFFFFFFFLL}) {
        const Bytes bad = StyleRecordBuilder(StyleKind::Paragraph, u"a").Set("RecordSize", size).Build();
        EXPECT_FALSE(ConstStyleRecordView::At(ConstByteView(bad.data(), bad.size()), 0)) << size;
    }
    // Here the record's own size is valid, but the data ends inside the fixed part.
    EXPECT_FALSE(ConstStyleRecordView::At(ConstByteView(two.data(), 100), 0));
    EXPECT_THROW(ConstStyleRecordView(ConstByteView(two.data(), 273)), std::out_of_range);
    EXPECT_TRUE(ConstStyleRecordView().IsNull());
    EXPECT_EQ(ConstStyleRecordView().Name(), u"");
}

}  // namespace
}  // namespace cssfilter
