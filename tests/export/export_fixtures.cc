/*
 * Builds the style data images that export tests run on, each with a short name and a note of what
 * it covers. Small helpers start a paragraph or character record with the fields its group shares,
 * and each fixture function then sets what its records differ in and adds them to a builder. The
 * order of the records is part of the data: parents are given as places in the table counted from
 * 1, and only the first [NORMAL] style is left out. Inserting a record in front of others
 * therefore shifts the parents they refer to.
 */
#include "export/export_fixtures.h"

namespace cssfilter::test {

namespace {

using R = StyleRecord;

// Starts every paragraph style without a list, so that list output appears only where a fixture
// asks for it. A later Set of the same field replaces the value, which is how Numbering chooses
// its types.
StyleRecordBuilder Paragraph(const std::string& name) {
    return StyleRecordBuilder(StyleKind::Paragraph, name).Set<R::NumberingType>(NumberingType::None);
}

// For character styles the mask decides which attributes count. A field set without its mask bit
// has no effect, so both have to be given for an attribute to be written.
StyleRecordBuilder Character(const std::string& name, std::uint32_t mask) {
    return StyleRecordBuilder(StyleKind::Character, name).Set<R::CharMask>(mask);
}

// The paragraph style of the mapping's worked example.
StyleRecordBuilder BodyTextExample(const std::string& name) {
    return Paragraph(name)
        .Set<R::ParaFlags>(ParaFlags::AlignCenter | ParaFlags::KeepWithNext)
        .Set<R::SpaceBefore>(240)
        .Set<R::SpaceAfter>(120)
        .Set<R::FirstLineIndent>(360)
        .Set<R::LineSpacing>(150)
        .FontName("Arial")
        .Set<R::FontSize>(-240)
        .Set<R::FontWeight>(700)
        .Set<R::TextColor>(0x0000FF)
        .Set<R::TextBackColor>(BackColorNotSet);
}

ExportFixture ParagraphStyles() {
    StyleDataBuilder b;
    b.AddRecord(BodyTextExample("Body Text"));
    // Takes the other side of most attributes in the example above: negative and very small
    // lengths, a weight of 400, and two widow flags at once. The font size of -321 is no whole
    // number of points: 321 / 20 = 16.05.
    b.AddRecord(Paragraph("Heading 1")
                    .Set<R::ParaFlags>(ParaFlags::AlignJustify | ParaFlags::PageBreakBefore |
                                       ParaFlags::KeepTogether | ParaFlags::WidowOrphan2 |
                                       ParaFlags::WidowOrphan4)
                    .Set<R::LeftIndent>(-720)
                    .Set<R::RightIndent>(15)
                    .Set<R::FirstLineIndent>(-1)
                    .Set<R::LineSpacing>(0x812C)
                    .FontName("Times New Roman")
                    .Set<R::FontSize>(-321)
                    .Set<R::FontWeight>(400)
                    .Set<R::Italic>(1)
                    .Set<R::Underline>(2)
                    .Set<R::StrikeThrough>(1)
                    .Set<R::TextBackColor>(0x00FFFF)
                    .Set<R::CapsFlags>(CapsFlags::SmallCaps)
                    .Set<R::LetterSpacing>(-30));
    b.AddRecord(Paragraph("Quote").Set<R::ParaFlags>(ParaFlags::AlignRight).Set<R::LineSpacing>(100));
    // The name has a two-byte UTF-8 character as well as a dot and a colon, which would begin a
    // class and a pseudo-class if they reached the selector as they are. The line spacing is the
    // top bit of the 0x812C above with nothing below it.
    b.AddRecord(Paragraph("caf\xC3\xA9.note:first")
                    .Set<R::LineSpacing>(0x8000)
                    .Set<R::TextBackColor>(TextBackColorCleared)
                    .Set<R::CapsFlags>(CapsFlags::AllCaps));
    return {"paragraph_styles", "paragraph attributes, the worked example, a UTF-8 name", b.Build()};
}

ExportFixture CharacterStyles() {
    StyleDataBuilder b;
    b.AddRecord(Character("Emphasis", CharMask::Italic | CharMask::TextColor)
                    .Set<R::Italic>(1)
                    .Set<R::TextColor>(0x123456));
    // The mask claims the underline while no value is set for it: the case of an attribute that is
    // stated but switched off.
    b.AddRecord(Character("No Line", CharMask::Underline));
    // Underline and strike-through share one CSS property, so having both in a style tests that
    // neither replaces the other.
    b.AddRecord(Character("Struck", CharMask::Underline | CharMask::StrikeThrough)
                    .Set<R::Underline>(2)
                    .Set<R::StrikeThrough>(1));
    // The face name is set but the mask is 0, so nothing counts and the style has no rule.
    b.AddRecord(Character("Plain", 0).FontName("Arial"));
    b.AddRecord(Character("Raised", CharMask::BaselineOffset).Set<R::BaselineOffset>(40));
    b.AddRecord(Character("Mixed Caps", CharMask::Caps).Set<R::CapsFlags>(0x30));
    b.AddRecord(Character("Petite", CharMask::Caps | CharMask::LetterSpacing | CharMask::FontName)
                    .Set<R::CapsFlags>(CapsFlags::PetiteCaps)
                    .FontName("Courier New"));
    // A size of -190 gives a fraction, 190 / 20 = 9.5 points.
    b.AddRecord(Character("Marked", CharMask::TextBackColor | CharMask::FontSize | CharMask::FontWeight)
                    .Set<R::TextBackColor>(0x00FF00)
                    .Set<R::FontSize>(-190)
                    .Set<R::FontWeight>(700));
    // Unescaped, the quote would end the string and the braces would close this rule and open
    // others, so the face name would turn into style rules.
    b.AddRecord(Character("Quoted Face", CharMask::FontName).FontName("x';}body{color:red}y{x:'"));
    // A backslash, a line feed and a control character all need escaping inside a CSS string. The
    // literal is split before the d because a hex escape takes every hex digit that follows, and
    // \x7Fd would be one character too large for a byte.
    b.AddRecord(Character("Odd Face", CharMask::FontName)
                    .FontName8("a\\b\nc\x7F"
                               "d"));
    b.AddRecord(Character("Long Face", CharMask::FontName).FontName8(std::string(32, 'F')));
    return {"character_styles", "character attributes by mask, styles without rules, escaped face names",
            b.Build()};
}

ExportFixture Parents() {
    StyleDataBuilder b;
    b.AddRecord(Paragraph("Base")
                    .Set<R::ParaFlags>(ParaFlags::AlignCenter | ParaFlags::KeepWithNext)
                    .Set<R::SpaceBefore>(100)
                    .Set<R::FontSize>(-240)
                    .FontName("Arial")
                    .Set<R::TextColor>(0xFF0000));
    // Two, Three and Four have the same size as Base, each with the one before as parent. Two
    // loses its size to Base, Three is compared with the stripped Two and keeps it, and Four loses
    // it to Three.
    b.AddRecord(Paragraph("Two").Set<R::ParentIndex>(1).Set<R::FontSize>(-240));
    b.AddRecord(Paragraph("Three").Set<R::ParentIndex>(2).Set<R::FontSize>(-240));
    b.AddRecord(Paragraph("Four").Set<R::ParentIndex>(3).Set<R::FontSize>(-240));
    // Repeats every value of its parent Base, so no attribute is left that is its own.
    b.AddRecord(Paragraph("Same As Base")
                    .Set<R::ParentIndex>(1)
                    .Set<R::ParaFlags>(ParaFlags::AlignCenter | ParaFlags::KeepWithNext)
                    .Set<R::SpaceBefore>(100)
                    .Set<R::FontSize>(-240)
                    .FontName("Arial")
                    .Set<R::TextColor>(0xFF0000));
    b.AddRecord(Paragraph("BODY").Set<R::FontSize>(-200));
    // Place 6 is BODY, whose name is in capitals here and in small letters in the next fixture.
    b.AddRecord(Paragraph("Under Body").Set<R::ParentIndex>(6).Set<R::FontSize>(-200));
    b.AddRecord(Character("Char Base", CharMask::FontSize | CharMask::TextColor)
                    .Set<R::FontSize>(-200)
                    .Set<R::TextColor>(0x00FF00));
    // Size and colour match the parent at place 8, and only the italics are its own. All three are
    // in the mask, so the shared ones drop out through the comparison and not for lack of a mask
    // bit.
    b.AddRecord(Character("Char Child", CharMask::FontSize | CharMask::TextColor | CharMask::Italic)
                    .Set<R::ParentIndex>(8)
                    .Set<R::FontSize>(-200)
                    .Set<R::TextColor>(0x00FF00)
                    .Set<R::Italic>(1));
    // The table has 12 records, so place 40 names no style and there is nothing to compare with.
    b.AddRecord(Paragraph("Lost Parent").Set<R::ParentIndex>(40).Set<R::FontSize>(-240));
    // Place 11 and its child at place 12, which shares everything with it but its left indent.
    const auto framedCentred = [](const std::string& name) {
        return Paragraph(name)
            .Set<R::ParaFlags>(ParaFlags::AlignCenter | ParaFlags::KeepWithNext)
            .Set<R::SpaceBefore>(100)
            .Set<R::FirstLineIndent>(200)
            .Set<R::FrameFlags>(0xF | FrameFlags::ColorSet)
            .Set<R::FrameLineWidth>(15)
            .Set<R::ParaBackColor>(0xABCDEF)
            .Set<R::FontSize>(-240)
            .FontName("Arial")
            .Set<R::TextColor>(0xFF0000)
            .Set<R::TextBackColor>(0x00FF00);
    };
    // This parent is stripped against Base before its child is looked at. What it shares with Base
    // is then gone from it, so the child keeps those values although the two records were filled
    // alike.
    b.AddRecord(framedCentred("Framed Parent").Set<R::ParentIndex>(1));
    b.AddRecord(framedCentred("Framed Child").Set<R::ParentIndex>(11).Set<R::LeftIndent>(360));
    return {"parents", "attributes inherited from parents, a parent named body, a parent beyond the table",
            b.Build()};
}

ExportFixture NormalAndBody() {
    StyleDataBuilder b;
    // Has the name but not the kind, so it does not use up the exception; the paragraph style
    // behind it is the one left out.
    b.AddRecord(StyleRecordBuilder(StyleKind::None, "[NORMAL]"));
    b.AddRecord(Paragraph("[Normal]").Set<R::FontSize>(-240));
    b.AddRecord(Paragraph("body")
                    .Set<R::SpaceBefore>(240)
                    .Set<R::FirstLineIndent>(720)
                    .Set<R::ParaBackColor>(0xEEEEEE)
                    .Set<R::FontSize>(-240));
    // Only begins with "body", so it must get a full rule; it repeats two of the values above for
    // comparison.
    b.AddRecord(Paragraph("bodyx").Set<R::SpaceBefore>(240).Set<R::ParaBackColor>(0xEEEEEE));
    b.AddRecord(Paragraph("[NORMAL]").Set<R::FontSize>(-200));
    return {"normal_and_body", "the first [NORMAL] style left out, the body style's reduced rule", b.Build()};
}

// Sets width, distance and colour for every frame and leaves it to the flags which of them matter:
// the colour is given even where ColorSet is missing.
StyleRecordBuilder Framed(const std::string& name, std::uint16_t flags) {
    return Paragraph(name)
        .Set<R::FrameFlags>(flags)
        .Set<R::FrameLineWidth>(30)
        .Set<R::FrameDistance>(40)
        .Set<R::FrameColor>(0x0080FF);
}

ExportFixture Borders() {
    StyleDataBuilder b;
    // The low four bits of the flags choose the sides: 1 is left, 2 right, 4 top and 8 bottom. So
    // 0xF is all of them, 12 = 8 + 4 is top and bottom, 5 = 4 + 1 is left and top, and 11 = 8 + 2
    // + 1 leaves out the top.
    b.AddRecord(Framed("All Sides", 0xF));
    b.AddRecord(Framed("Coloured", 0xF | FrameFlags::ColorSet | FrameFlags::DoubleLine)
                    .Set<R::ParaBackColor>(0xC0C0C0));
    b.AddRecord(Framed("Top Bottom", 12 | FrameFlags::ColorSet));
    b.AddRecord(Framed("Left Right", 3));
    b.AddRecord(Framed("Left Top", 5).Set<R::FrameLineWidth>(7));
    b.AddRecord(Framed("Top Only", 4).Set<R::FrameLineWidth>(8));
    b.AddRecord(Framed("Three Sides", 11).Set<R::FrameDistance>(3));
    // A colour and a line style without any side bit: a frame that has no side to be drawn on.
    b.AddRecord(Framed("No Sides", FrameFlags::ColorSet | FrameFlags::SingleLine));
    return {"borders", "border sides, widths, styles, colours and paddings", b.Build()};
}

ExportFixture Numbering() {
    StyleDataBuilder b;
    // This style and the next have the same type, 2, and differ in the bullet character, so that
    // character must choose the marker. Their indents have opposite signs to cover hanging and
    // ordinary first lines.
    b.AddRecord(
        Paragraph("Circle").Set<R::NumberingType>(2).Set<R::BulletChar>(0x25E6).Set<R::FirstLineIndent>(
            -360));
    b.AddRecord(
        Paragraph("Square").Set<R::NumberingType>(2).Set<R::BulletChar>(0x25AA).Set<R::FirstLineIndent>(360));
    b.AddRecord(Paragraph("Disc").Set<R::NumberingType>(0).Set<R::BulletChar>(0x2022));
    b.AddRecord(Paragraph("Decimal").Set<R::NumberingType>(3).Set<R::FirstLineIndent>(-200));
    b.AddRecord(Paragraph("Lower Alpha").Set<R::NumberingType>(4));
    b.AddRecord(Paragraph("Upper Alpha").Set<R::NumberingType>(5));
    b.AddRecord(Paragraph("Upper Roman").Set<R::NumberingType>(6));
    b.AddRecord(Paragraph("Lower Roman").Set<R::NumberingType>(7));
    // Type 9 lies above the types used before it, and the bullet is the letter A, so neither field
    // leads to one of the markers above.
    b.AddRecord(Paragraph("Unknown Type").Set<R::NumberingType>(9).Set<R::BulletChar>(0x41));
    return {"numbering", "list types and bullets", b.Build()};
}

ExportFixture LongNames() {
    StyleDataBuilder b;
    // Rules of about 3100 bytes: the buffer is handed on after the second, at 6200 bytes.
    b.AddRecord(Character(std::string(3060, 'a'), CharMask::FontWeight).Set<R::FontWeight>(700));
    b.AddRecord(Character(std::string(3060, 'b'), CharMask::FontWeight).Set<R::FontWeight>(700));
    // Longer than the whole buffer: handed on in pieces.
    b.AddRecord(Character(std::string(9000, 'c') + " tail", CharMask::Italic).Set<R::Italic>(1));
    b.AddRecord(Paragraph(std::string(7990, 'd')));
    // Comes after the oversized names, so leftovers of their text in the buffer would show in this
    // short rule.
    b.AddRecord(Character("short", CharMask::Italic));
    return {"long_names", "names that fill and overflow the text buffer", b.Build()};
}

ExportFixture AuxEntries() {
    StyleDataBuilder b;
    // A section with tag 5 is refused when sections are walked, so this fixture exports only if
    // the entries are followed instead.
    b.Sections({SectionSpec{.tag = 5, .name = u"Ignored", .dataSize = 3}});
    b.AddAuxEntry(10).AddAuxEntry(0);
    // The record starts 40 + 6 + 2 = 48 bytes behind the start of the table header.
    b.TableHeaderSize(40).TableBlocks(6, 2);
    b.AddRecord(Character("Behind Aux", CharMask::Underline).Set<R::Underline>(1));
    return {"aux_entries", "the style table behind auxiliary entries, header blocks skipped", b.Build()};
}

}  // namespace

// Builds all images anew on each call, so a caller may change its copies without affecting others.
std::vector<ExportFixture> ExportFixtures() {
    return {ParagraphStyles(), CharacterStyles(), Parents(),   NormalAndBody(),
            Borders(),         Numbering(),       LongNames(), AuxEntries()};
}

}  // namespace cssfilter::test
