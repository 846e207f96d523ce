/*
 * Checks how a style record loses the attributes it shares with its parent, by building small
 * tables of records, stripping one and comparing the outcome with a dump, raw bytes, single fields
 * or the style rule made from the record. The table helper owns one byte buffer, and the record
 * views handed out point into it, so a strip changes the buffer and later reads see the change.
 * Places and parent indexes count from 1. Because a parent is read as it currently stands in the
 * buffer, the order in which records are stripped affects the result.
 */
#include "export/inherited_strip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "export/style_to_rule.h"
#include "support/style_data_builder.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

using test::Bytes;
using test::StyleRecordBuilder;

// A table copy and views of its records, as the export strips them.
class Table {
  public:
    // The offsets are found by walking the buffer: each record starts where the one before it
    // ends. This reads bytes_ through View(), so the buffer has to be filled before the loop runs.
    explicit Table(const std::vector<StyleRecordBuilder>& records)
        : bytes_(test::BuildRecords(records)), count_(static_cast<std::uint32_t>(records.size())) {
        std::uint64_t offset = 0;
        for (std::uint32_t i = 0; i < count_; ++i) {
            offsets_.push_back(offset);
            offset += ConstStyleRecordView::At(View(), offset)->Bytes().Size();
        }
    }

    // Places start at 1, so place 3 reads offsets_[2]. Place 0 wraps to a huge index and, like a
    // place beyond the table, makes at() throw. The returned view is writable and refers to the
    // table's own buffer, so it must not outlive the table.
    StyleRecordView Record(std::uint32_t place) const {
        return *StyleRecordView::At(ByteView(bytes_.data(), bytes_.size()), offsets_.at(place - 1));
    }
    // Strips the record at `place` against the whole table.
    void Strip(std::uint32_t place) { StripInherited(Record(place), View(), offsets_); }
    const std::vector<std::uint64_t>& Offsets() const { return offsets_; }
    // Goes upward through the places, so a record whose parent stands earlier is compared with a
    // parent that has already been stripped.
    void StripAllInOrder() {
        for (std::uint32_t place = 1; place <= count_; ++place) {
            Strip(place);
        }
    }
    std::string Dump(std::uint32_t place) const { return test::DumpStyleRecord(Record(place)); }
    ConstByteView View() const { return ConstByteView(bytes_.data(), bytes_.size()); }
    // Returns the live buffer by reference. A test that needs the state before a strip has to copy
    // it into its own Bytes first, or it would compare the buffer with itself.
    Bytes& Contents() { return bytes_; }

  private:
    // Mutable because Record() is const yet hands out a view through which the bytes can be
    // written.
    mutable Bytes bytes_;
    std::uint32_t count_;
    std::vector<std::uint64_t> offsets_;
};

// Dumps a record built on its own in the same text form as Table::Dump, so an expected record can
// be compared with a stripped one without regard to where it sits in a table.
std::string DumpOf(const StyleRecordBuilder& record) {
    const Bytes bytes = record.Build();
    return test::DumpStyleRecord(ConstStyleRecordView(ConstByteView(bytes.data(), bytes.size())));
}

// A record left with the defaults, stripped against a parent with the same defaults: the equal text
// background and numbering type take their reset values.
StyleRecordBuilder StrippedDefaults(std::uint16_t kind, std::u16string name) {
    // The parent index is fixed at 2, so this fits only tests whose stripped record names the
    // second place as its parent.
    StyleRecordBuilder record(kind, std::move(name));
    record.Set("ParentIndex", 2).Set("TextBackColor", 0x80000000).Set("NumberingType", 1);
    return record;
}

// Every attribute the strip compares, set to a value other than its reset value.
StyleRecordBuilder FullyStyled(std::uint16_t kind, std::u16string name) {
    // Returned by value, so callers can chain further Set calls that replace single values, such
    // as the parent index or the one field a case is about.
    StyleRecordBuilder record(kind, std::move(name));
    record.FontName("Arial")
        .Set("FontSize", -240)
        .Set("FontWeight", 700)
        .Set("Italic", 1)
        .Set("Underline", 2)
        .Set("StrikeThrough", 1)
        .Set("TextColor", 0x0000FF)
        .Set("TextBackColor", 0x00FFFF)
        .Set("ParaFlags", 0x8008)
        .Set("LeftIndent", 10)
        .Set("RightIndent", 20)
        .Set("FirstLineIndent", -30)
        .Set("SpaceBefore", 40)
        .Set("SpaceAfter", 50)
        .Set("LineSpacing", 150)
        .Set("FrameFlags", 0x20F)
        .Set("FrameLineWidth", 30)
        .Set("FrameDistance", 40)
        .Set("NumberingType", 3)
        .Set("NumberingWordA", 1)
        .Set("NumberingWordB", 2)
        .Set("NumberingWordD", 3)
        .Set("NumberingWordE", 32)
        .Set("BulletChar", 0x2022)
        .Set("NumberingWordF", 0xFFFF)
        .Set("CharMask", 0x1FFF)
        .Set("ParaMask", 0x3FFFFF)
        // Never compared: these stay as they are.
        .Set("NumberingByte", 32)
        .Set("NumberingWordC", 1)
        .Set("BaselineOffset", 5)
        .Set("CapsFlags", 0x10)
        .Set("LetterSpacing", 20)
        .Set("FrameColor", 0x123456)
        .Set("ParaBackColor", 0x654321);
    return record;
}

TEST(StripInherited, EqualAttributesAreResetAndOnlyCharacterBitsCleared) {
    // An unrelated record takes place 1 because index 1 does not count as a parent. The first
    // usable parent is therefore at place 2, and the child follows at place 3.
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"),
                 FullyStyled(StyleKind::Paragraph, u"parent"),
                 FullyStyled(StyleKind::Paragraph, u"child").Set("ParentIndex", 2)});
    table.Strip(3);

    StyleRecordBuilder expected(StyleKind::Paragraph, u"child");
    // Starts from the builder's defaults, so an attribute not named here must have gone back to
    // its default, for instance LeftIndent from 10. The character mask becomes 0x1FFF & ~0x1BF =
    // 0x1E40, while the paragraph mask stays whole even though paragraph attributes were reset.
    expected.Set("ParentIndex", 2)
        .Set("TextBackColor", 0x80000000)
        .Set("NumberingType", 1)
        .Set("CharMask", 0x1FFF & ~0x1BFLL)  // FontName, FontSize and the later six bits cleared
        .Set("ParaMask", 0x3FFFFF)
        .Set("NumberingByte", 32)
        .Set("NumberingWordC", 1)
        .Set("BaselineOffset", 5)
        .Set("CapsFlags", 0x10)
        .Set("LetterSpacing", 20)
        .Set("FrameColor", 0x123456)
        .Set("ParaBackColor", 0x654321);
    EXPECT_EQ(table.Dump(3), DumpOf(expected));
}

TEST(StripInherited, DifferentAttributesStay) {
    StyleRecordBuilder parent(StyleKind::Paragraph, u"parent");
    parent.FontName("Arial Black").Set("FontSize", -200).Set("TextColor", 0xFF00).Set("LeftIndent", 1);
    // The child's line spacing is 150 rather than 100, since 100 would become 0 after the
    // comparison even when the parent's value differs.
    StyleRecordBuilder child = FullyStyled(StyleKind::Paragraph, u"child").Set("ParentIndex", 2);
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"), parent, child});
    table.Strip(3);
    // Elsewhere the parent carries the defaults, which differ from every styled value.
    EXPECT_EQ(table.Dump(3), DumpOf(child));
}

// Both masks are 0, which marks none of the attributes as set, yet the equal size and weight are
// still reset. The comparison goes by the field values alone.
TEST(StripInherited, ComparesWithoutLookingAtTheRecordsMasks) {
    StyleRecordBuilder parent(StyleKind::Character, u"parent");
    parent.Set("FontSize", -240).Set("FontWeight", 400).Set("CharMask", 0);
    StyleRecordBuilder child(StyleKind::Character, u"child");
    child.Set("ParentIndex", 2).Set("FontSize", -240).Set("FontWeight", 400).Set("CharMask", 0);
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"), parent, child});
    table.Strip(3);
    EXPECT_EQ(table.Dump(3), DumpOf(StrippedDefaults(StyleKind::Character, u"child")));
}

TEST(StripInherited, RecordsWithoutAComparableParentStayUnchanged) {
    struct Case {
        const char* what;
        std::u16string parentName;
        // Signed, since the index can be negative: the 16-bit pattern 0x8000 is written here as
        // -32768.
        std::int64_t parentIndex;
    };
    // The index cases fail to name a usable parent; index 4, for example, is one past this
    // three-record table. The name cases have a valid index 2 but a parent called body in some mix
    // of case. The last one passes a length of 5 so that the zero unit inside the literal is kept
    // in the string.
    const Case cases[] = {
        {"index 0", u"parent", 0},
        {"index 1", u"parent", 1},
        {"index -1", u"parent", -1},
        {"index 0x8000 (negative)", u"parent", -32768},
        {"index beyond the table", u"parent", 4},
        {"index far beyond", u"parent", 32767},
        {"parent Body", u"Body", 2},
        {"parent BODY", u"BODY", 2},
        {"parent body", u"body", 2},
        // The parent's name ends at its first zero unit, whatever its NameLength.
        {"parent body with a second zero unit", std::u16string(u"body\0", 5), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"),
                     FullyStyled(StyleKind::Paragraph, c.parentName),
                     FullyStyled(StyleKind::Paragraph, u"child").Set("ParentIndex", c.parentIndex)});
        const Bytes before = table.Contents();
        table.Strip(3);
        // Compares the whole buffer, so a change to the parent, the first record or a mask would
        // fail as well as one to the child.
        EXPECT_EQ(table.Contents(), before);
    }
}

TEST(StripInherited, FieldsAreComparedAtTheirFullWidth) {
    struct Case {
        const char* field;
        std::int64_t parent;
        std::int64_t child;
    };
    // Each pair agrees in part of the field and differs in the rest, so comparing only that part
    // would wrongly find them equal. As 16-bit values, -240 is 0xFF10 and 16 is 0x0010: the low
    // bytes match and the high bytes do not.
    const Case cases[] = {
        {"ParaFlags", 0x8008, 0x8000},  // same alignment, other break bits
        {"ParaFlags", 0x8008, 0x4008},  // same break bits, other alignment
        {"LineSpacing", 0x0096, 0x8096},
        {"TextColor", 0x000000FF, 0x010000FF},
        {"TextBackColor", 0x0000FF00, 0x8000FF00},
        {"FontSize", -240, 16},  // the same low byte
        {"FrameFlags", 0x020F, 0x024F},
        {"NumberingWordF", 0xFFFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Table table(
            {StyleRecordBuilder(StyleKind::Paragraph, u"first"),
             FullyStyled(StyleKind::Paragraph, u"parent").Set(c.field, c.parent),
             FullyStyled(StyleKind::Paragraph, u"child").Set("ParentIndex", 2).Set(c.field, c.child)});
        const Bytes before = table.Contents();
        table.Strip(3);
        // Offsets() counts from 0, so entry 2 is the record at place 3. Adding the field's offset
        // within a record gives its position in the buffer, and the bytes over its width must be
        // the same before and after.
        const std::uint64_t at = table.Offsets()[2] + test::StyleRecordField(c.field).offset;
        const std::size_t width = test::StyleRecordField(c.field).width;
        EXPECT_TRUE(
            std::equal(before.begin() + at, before.begin() + at + width, table.Contents().begin() + at));
        // Shows that the strip really ran. Without this check, a strip that returned early would
        // leave the field under test unchanged and pass.
        EXPECT_EQ(table.Record(3).Get<StyleRecord::LeftIndent>(), 0) << "the equal fields are still reset";
    }
}

TEST(StripInherited, ParentNamedLikeBodyButLongerIsComparedWith) {
    // One name is longer, one shorter and one has a trailing space. None equals body as a whole,
    // so each parent is compared with as usual and the child's font size falls from -240 to 0.
    for (const std::u16string name : {u"bodies", u"bod", u"body "}) {
        Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"),
                     FullyStyled(StyleKind::Paragraph, name),
                     FullyStyled(StyleKind::Paragraph, u"child").Set("ParentIndex", 2)});
        table.Strip(3);
        EXPECT_EQ(table.Record(3).Get<StyleRecord::FontSize>(), 0);
    }
}

TEST(StripInherited, ParentOutsideTheTableOrTheCopyIsNoParent) {
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"),
                 FullyStyled(StyleKind::Paragraph, u"parent"),
                 FullyStyled(StyleKind::Paragraph, u"child").Set("ParentIndex", 2)});
    // This view stays usable through the steps below because the table's buffer is changed in
    // place and never resized.
    const StyleRecordView child = table.Record(3);
    const Bytes before = table.Contents();
    // The parent's offset lies beyond the copy: nothing is read there.
    std::vector<std::uint64_t> offsets = table.Offsets();
    // Only ten bytes remain from this offset, too few to hold a record. StripInherited is then
    // called directly, because Table::Strip would pass the table's own correct offsets.
    offsets[1] = table.Contents().size() - 10;
    StripInherited(child, table.View(), offsets);
    EXPECT_EQ(table.Contents(), before);
    // The parent's record claims more bytes than the copy holds.
    table.Record(2).Set<StyleRecord::RecordSize>(0x7FFFFFFF);
    // A new snapshot is needed here, since writing the false record size has itself changed the
    // buffer.
    const Bytes claimed = table.Contents();
    StripInherited(child, table.View(), table.Offsets());
    EXPECT_EQ(table.Contents(), claimed);
    // A parent index beyond the table.
    Table cut({StyleRecordBuilder(StyleKind::Paragraph, u"first"),
               FullyStyled(StyleKind::Paragraph, u"child").Set("ParentIndex", 3)});
    // This table has two records, so the child sits at place 2 and its parent index 3 is one past
    // the end.
    const Bytes cutBefore = cut.Contents();
    cut.Strip(2);
    EXPECT_EQ(cut.Contents(), cutBefore);
    StripInherited(StyleRecordView(), cut.View(), cut.Offsets());  // a null record does nothing
}

// Parent and child are the same bytes here. Resetting one field changes both sides at once, so the
// fields still to be compared remain equal to themselves and are reset in turn.
TEST(StripInherited, StyleThatIsItsOwnParentLosesEverythingComparable) {
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"),
                 FullyStyled(StyleKind::Paragraph, u"self").Set("ParentIndex", 2)});
    table.Strip(2);
    EXPECT_EQ(table.Record(2).Get<StyleRecord::FontSize>(), 0);
    EXPECT_EQ(table.Record(2).FontName(), "");
    EXPECT_EQ(table.Record(2).Get<StyleRecord::NumberingType>(), NumberingType::None);
}

TEST(StripInherited, FontNamesAreComparedAsTexts) {
    struct Case {
        std::string parent;
        std::string child;
        bool stripped;
    };
    // Equality needs the same length and the same case: a name that merely begins with the other
    // one differs, in either direction. Two empty names are equal, so the mask bit goes even
    // though there is no name to remove.
    const Case cases[] = {
        {"Arial", "Arial", true}, {"Arial Black", "Arial", false}, {"Arial", "Arial Black", false},
        {"", "", true},           {"arial", "Arial", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent + " / " + c.child);
        StyleRecordBuilder parent(StyleKind::Character, u"parent");
        parent.FontName(c.parent);
        StyleRecordBuilder child(StyleKind::Character, u"child");
        child.FontName(c.child).Set("ParentIndex", 2).Set("CharMask", 0x1);
        Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"), parent, child});
        table.Strip(3);
        // The remaining attributes are equal defaults in every case, so the text background and
        // numbering type are reset whether or not the font names match. Only the name and its mask
        // bit 0x1 depend on the case.
        StyleRecordBuilder expected = StrippedDefaults(StyleKind::Character, u"child");
        if (!c.stripped) {
            expected.FontName(c.child).Set("CharMask", 0x1);
        }
        EXPECT_EQ(table.Dump(3), DumpOf(expected));
    }
}

TEST(StripInherited, FontNamesDifferingOnlyBehindTheTerminatorAreEqual) {
    StyleRecordBuilder parent(StyleKind::Character, u"parent");
    // The explicit length of 9 covers Arial, the zero byte and xyz. Without it the string would
    // end at the zero and the differing tail would be lost.
    parent.FontName8(std::string("Arial\0xyz", 9));
    StyleRecordBuilder child(StyleKind::Character, u"child");
    child.FontName("Arial").Set("ParentIndex", 2);
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"), parent, child});
    table.Strip(3);
    EXPECT_EQ(table.Record(3).FontName(), "");
}

TEST(StripInherited, SingleLineSpacingLeftAfterTheStripBecomesNotSet) {
    // The parent's line spacing differs, so it is not stripped, but 100 percent is single spacing anyway.
    StyleRecordBuilder parent(StyleKind::Paragraph, u"parent");
    parent.Set("LineSpacing", 120);
    Table table(
        {StyleRecordBuilder(StyleKind::Paragraph, u"first"), parent,
         StyleRecordBuilder(StyleKind::Paragraph, u"child").Set("ParentIndex", 2).Set("LineSpacing", 100)});
    table.Strip(3);
    // The change from 100 to 0 can't come from equality, as the parent holds 120. It is a separate
    // step that follows the comparison with a usable parent.
    EXPECT_EQ(table.Record(3).Get<StyleRecord::LineSpacing>(), 0);
    // Without a parent to compare with, nothing changes, 100 included.
    Table alone({StyleRecordBuilder(StyleKind::Paragraph, u"child").Set("LineSpacing", 100)});
    alone.Strip(1);
    EXPECT_EQ(alone.Record(1).Get<StyleRecord::LineSpacing>(), 100);
}

TEST(StripInherited, ComparesWithTheParentAsItStandsInTableOrder) {
    // The records share one font size, so which of them lose it depends only on their parent
    // indexes and on the order of stripping.
    const auto styled = [](std::u16string name, std::int64_t parentIndex) {
        return StyleRecordBuilder(StyleKind::Paragraph, std::move(name))
            .Set("FontSize", -240)
            .Set("ParentIndex", parentIndex);
    };
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first").Set("FontSize", -240), styled(u"two", 1),
                 styled(u"three", 2), styled(u"four", 3)});
    // Going upward, place 3 drops to 0 before place 4 is compared with it, so place 4 finds -240
    // against 0 and keeps its size. Going downward, both would have been reset.
    table.StripAllInOrder();
    EXPECT_EQ(table.Record(2).Get<StyleRecord::FontSize>(), -240);  // index 1: no parent
    EXPECT_EQ(table.Record(3).Get<StyleRecord::FontSize>(), 0);     // equal to place 2
    EXPECT_EQ(table.Record(4).Get<StyleRecord::FontSize>(), -240);  // place 3 was stripped first
}

// What the rule of a stripped record says.
std::string RuleTextOf(ConstStyleRecordView record) {
    // Writes one line per declaration in the order the rule yields them, so the expected texts
    // below fix the order as well as the values.
    StyleRule rule;
    StyleDeclarations(record, rule);
    std::string out;
    rule.ForEachDeclaration([&out](PropertyId property, std::string_view value) {
        out += std::string(GetPropertyName(property)) + ": " + std::string(value) + "\n";
    });
    return out;
}

TEST(StripInherited, StrippedAttributesLeaveTheRule) {
    const auto paragraph = [](std::u16string name) {
        StyleRecordBuilder record(StyleKind::Paragraph, std::move(name));
        record.Set("NumberingType", 1)
            .Set("ParaFlags", 0x8008)
            .Set("SpaceBefore", 240)
            .Set("LeftIndent", 100)
            .Set("FirstLineIndent", 60)
            .Set("TextColor", 0x0000FF)
            .Set("TextBackColor", 0x00FF00)
            .Set("FrameFlags", 0x20F)
            .Set("FrameLineWidth", 30)
            .Set("ParaBackColor", 0x123456);
        return record;
    };
    Table table({StyleRecordBuilder(StyleKind::Paragraph, u"first"), paragraph(u"parent"),
                 paragraph(u"child").Set("ParentIndex", 2)});
    // Reset paragraph attributes still appear in the rule, but as zeros: the space of 240, the
    // left indent of 100 and the first-line indent of 60 become 0pt. The text colour disappears
    // altogether. The background shows the byte order of colours: 0x123456 has red in its low byte
    // and is written as #563412.
    table.Strip(3);
    // The paragraph background is never stripped, and the reset frame flags keep ColorSet.
    EXPECT_EQ(RuleTextOf(table.Record(3)),
              "text-align: left\n"
              "margin: 0pt 0pt 0pt 0pt\n"
              "text-indent: 0pt\n"
              "background-color: #563412\n"
              "font-style: normal\n"
              "letter-spacing: 0pt\n");

    // The child's mask 0x8A is the parent's 0x82 plus 0x08, the bit that goes with italic. Size
    // and colour are equal and lose their bits, which leaves italic as the only declaration.
    StyleRecordBuilder parent(StyleKind::Character, u"parent");
    parent.Set("FontSize", -240).Set("TextColor", 0xFF).Set("CharMask", 0x82);
    StyleRecordBuilder child(StyleKind::Character, u"child");
    child.Set("ParentIndex", 2)
        .Set("FontSize", -240)
        .Set("TextColor", 0xFF)
        .Set("Italic", 1)
        .Set("CharMask", 0x8A);
    Table characters({StyleRecordBuilder(StyleKind::Paragraph, u"first"), parent, child});
    characters.Strip(3);
    EXPECT_EQ(RuleTextOf(characters.Record(3)), "font-style: italic\n");
}

TEST(StripCharacterAttributes, ConsidersOnlyTheBitsAskedAbout) {
    StyleRecordBuilder parent = FullyStyled(StyleKind::Character, u"parent");
    // The function is given both records directly and looks up no parent index, so the parent can
    // stand at place 1 here. The second argument is the record that gets changed.
    Table table({parent, FullyStyled(StyleKind::Character, u"child")});
    StripCharacterAttributes(table.Record(1), table.Record(2), CharMask::TextColor | CharMask::FontName);
    // FontName is not a bit this function handles; only the text colour goes.
    EXPECT_EQ(table.Record(2).Get<StyleRecord::TextColor>(), TextColorNotSet);
    EXPECT_EQ(table.Record(2).Get<StyleRecord::CharMask>(), 0x1FFFu & ~CharMask::TextColor);
    // The size equals the parent's too, but its bit was not asked about, so it has to stay.
    EXPECT_EQ(table.Record(2).Get<StyleRecord::FontSize>(), -240);
    EXPECT_EQ(table.Record(2).FontName(), "Arial");
}

TEST(StripParagraphAttributes, ConsidersOnlyTheBitsAskedAbout) {
    Table table({FullyStyled(StyleKind::Paragraph, u"parent"), FullyStyled(StyleKind::Paragraph, u"child")});
    StripParagraphAttributes(table.Record(1), table.Record(2),
                             ParaMask::FrameFlags | ParaMask::NumberingType);
    // The reset value of the frame flags is not zero: 0x20F becomes ColorSet alone.
    EXPECT_EQ(table.Record(2).Get<StyleRecord::FrameFlags>(), FrameFlags::ColorSet);
    EXPECT_EQ(table.Record(2).Get<StyleRecord::NumberingType>(), NumberingType::None);
    EXPECT_EQ(table.Record(2).Get<StyleRecord::LeftIndent>(), 10);
    // Unlike the character function, this one leaves the masks as they were, even for the two
    // attributes it has just reset.
    EXPECT_EQ(table.Record(2).Get<StyleRecord::ParaMask>(), 0x3FFFFFu);
    EXPECT_EQ(table.Record(2).Get<StyleRecord::CharMask>(), 0x1FFFu);
}

}  // namespace
}  // namespace cssfilter
