/*
 * Converts hand-built style records to CSS and compares the result as text, so the order and
 * spelling of declarations count as much as their values. Records come from StyleRecordBuilder and
 * take one of two paths: DeclarationsOf runs StyleDeclarations on a fresh StyleRule, while RulesOf
 * goes through ExportContext::StyleToRuleset, which also decides whether a style gives a rule and
 * supplies its selector. Table-driven tests start from a minimal record and change a few fields
 * for each case. The name check, RequireSelectorName, is called directly and reports by throwing a
 * status.
 */
#include "export/style_to_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/export_context.h"
#include "frame/filter_status.h"
#include "support/style_data_builder.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

using test::Bytes;
using test::StyleRecordBuilder;

// Writes one "name: value" line per declaration in the order the rule hands them out. Nothing is
// sorted or merged, so a property given twice shows up twice.
std::string DeclarationsText(const StyleRule& rule) {
    std::string out;
    rule.ForEachDeclaration([&out](PropertyId property, std::string_view value) {
        out += GetPropertyName(property);
        out += ": ";
        out += value;
        out += "\n";
    });
    return out;
}

// The record's bytes are kept in a named local because the view is made from a pointer into them;
// they have to live until StyleDeclarations returns.
std::string DeclarationsOf(const StyleRecordBuilder& builder) {
    const Bytes bytes = builder.Build();
    StyleRule rule;
    StyleDeclarations(ConstStyleRecordView(ConstByteView(bytes.data(), bytes.size())), rule);
    return DeclarationsText(rule);
}

// The rules an export context makes of the records, as "selector\n" then the declarations; one context
// converts them all, as an export does, so its rule's storage is reused from one to the next.
std::string RulesOf(const std::vector<StyleRecordBuilder>& records) {
    // The conversion needs none of the context's pointers or its handle, so empty ones will do
    // here.
    ExportContext context(nullptr, INVALID_HANDLE_VALUE, nullptr, nullptr, nullptr);
    std::string out;
    for (const StyleRecordBuilder& record : records) {
        const Bytes bytes = record.Build();
        // A style that gives no rule adds nothing to the text, not even its selector; an empty
        // result therefore means that no record gave a rule.
        if (context.StyleToRuleset(ConstByteView(bytes.data(), bytes.size()))) {
            out += context.Rule().Selector() + "\n" + DeclarationsText(context.Rule());
        }
    }
    return out;
}

// A paragraph style that sets nothing of its own and carries no list.
StyleRecordBuilder PlainParagraph(std::string_view name = "p") {
    // NumberingType has to be set explicitly: a field left at zero would be type 0, which reads
    // the bullet character and gives list declarations.
    StyleRecordBuilder record(StyleKind::Paragraph, name);
    record.Set("NumberingType", NumberingType::None);
    return record;
}

// What a paragraph style writes even with Italic and LetterSpacing at zero. Font name, size,
// weight and text colour are missing because their unset values give no declaration.
constexpr const char* PlainParagraphTail =
    "font-style: normal\n"
    "letter-spacing: 0pt\n";

// A paragraph with a value in most of the common fields. Lengths are twips, 20 to the point: 240
// before is 12pt, 120 after is 6pt, an indent of 360 is 18pt, and a FontSize of -240 is 12pt. In
// ParaFlags 0x8000 centres and 0x0008 avoids a break after. The low byte of a colour is red, so
// 0x0000FF comes out as #FF0000.
StyleRecordBuilder BodyText(std::string_view name) {
    StyleRecordBuilder record = PlainParagraph(name);
    record.Set("ParaFlags", 0x8008)
        .Set("SpaceBefore", 240)
        .Set("SpaceAfter", 120)
        .Set("FirstLineIndent", 360)
        .Set("LineSpacing", 150)
        .FontName("Arial")
        .Set("FontSize", -240)
        .Set("FontWeight", 700)
        .Set("TextColor", 0x0000FF);
    return record;
}

// Pins the whole order, paragraph declarations before character ones. The margin shorthand runs
// top, right, bottom, left, filled from SpaceBefore, RightIndent, SpaceAfter and LeftIndent.
TEST(StyleToRuleset, BodyTextGivesItsDeclarationsInOrder) {
    EXPECT_EQ(RulesOf({BodyText("Body Text")}),
              "Body_Text\n"
              "text-align: center\n"
              "page-break-after: avoid\n"
              "margin: 12pt 0pt 6pt 0pt\n"
              "text-indent: 18pt\n"
              "line-height: 150%\n"
              "font-family: Arial\n"
              "font-size: 12pt\n"
              "font-weight: bold\n"
              "font-style: normal\n"
              "color: #FF0000\n"
              "letter-spacing: 0pt\n");
}

// The body style is found by name, in any mix of ASCII case, and loses just these three paragraph
// declarations; alignment, line height and the character declarations stay.
TEST(StyleToRuleset, BodyStyleLosesMarginIndentAndParagraphBackground) {
    const auto withBackground = [](std::string_view name) {
        // Both settings are needed for a paragraph background to appear at all; without ColorSet
        // its absence from the body style would prove nothing.
        return BodyText(name).Set("FrameFlags", FrameFlags::ColorSet).Set("ParaBackColor", 0x00FF00);
    };
    const std::string body =
        "text-align: center\n"
        "page-break-after: avoid\n"
        "line-height: 150%\n"
        "font-family: Arial\n"
        "font-size: 12pt\n"
        "font-weight: bold\n"
        "font-style: normal\n"
        "color: #FF0000\n"
        "letter-spacing: 0pt\n";
    EXPECT_EQ(DeclarationsOf(withBackground("body")), body);
    EXPECT_EQ(DeclarationsOf(withBackground("BODY")), body);
    EXPECT_EQ(DeclarationsOf(withBackground("bOdY")), body);
    // A longer and a shorter name guard against a prefix match: "bodyx" and "bod" both keep their
    // margin.
    const std::string bodyx = DeclarationsOf(withBackground("bodyx"));
    EXPECT_NE(bodyx.find("margin: 12pt 0pt 6pt 0pt\ntext-indent: 18pt\n"), std::string::npos) << bodyx;
    EXPECT_NE(bodyx.find("background-color: #00FF00\n"), std::string::npos) << bodyx;
    EXPECT_NE(DeclarationsOf(withBackground("bod")).find("margin:"), std::string::npos);
    // The body style is known by its NameLength of 10: "body" with a second zero unit is not it.
    const std::string padded = DeclarationsOf(withBackground("p").Name(std::u16string(u"body\0", 5)));
    // "body" and its terminator are five units, 10 bytes. With the extra zero unit the record says
    // 12 bytes, so this name still reads as "body" but is treated as an ordinary style.
    EXPECT_NE(padded.find("margin: 12pt 0pt 6pt 0pt\ntext-indent: 18pt\n"), std::string::npos) << padded;
}

// One row of a declaration table: setup changes a base record that the test has just made, and
// what labels a failure. The character test uses the same type, and there paragraphPart is the
// entire expected text, with no tail added.
struct Case {
    const char* what;
    std::function<void(StyleRecordBuilder&)> setup;
    const char* paragraphPart;  // the declarations before the plain tail
};

// Each case names the paragraph declarations in full, so one that appears unasked fails as surely
// as one that is missing.
TEST(StyleToRuleset, ParagraphDeclarationsAndTheirValueForms) {
    // With 0x8000 set, LineSpacing is an exact height in twips: 0x812C holds 0x12C, or 300, giving
    // 15pt, and a height of 0 is still written. Without that bit it is a percentage, and 100 gives
    // nothing. In the list cases the list declarations take the place of text-indent, and a
    // negative FirstLineIndent only moves the marker outside. BulletChar picks the marker for
    // types 0, 2 and 8, while type 5 is upper-alpha whatever the bullet.
    const Case cases[] = {
        {"nothing set", [](StyleRecordBuilder&) {},
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"},
        {"right", [](auto& r) { r.Set("ParaFlags", 0x4000); },
         "text-align: right\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"},
        {"justify", [](auto& r) { r.Set("ParaFlags", 0xC000); },
         "text-align: justify\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"},
        {"breaks and every widow bit", [](auto& r) { r.Set("ParaFlags", 0x00F9); },
         "text-align: left\npage-break-inside: avoid\npage-break-after: avoid\npage-break-before: always\n"
         "widows: 2\norphans: 2\nwidows: 3\norphans: 3\nwidows: 4\norphans: 4\n"
         "margin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"},
        {"margins in points",
         [](auto& r) {
             // Covers the ends of the signed 16-bit range and fractions of a point: -15 is
             // -0.75pt, 1 is 0.05pt, 32767 is 1638.35pt and -32768 is -1638.4pt. Reading these
             // fields as unsigned would turn the negative ones into large positive lengths.
             r.Set("SpaceBefore", -15).Set("RightIndent", 1).Set("SpaceAfter", 32767).Set("LeftIndent", 250);
             r.Set("FirstLineIndent", -32768);
         },
         "text-align: left\nmargin: -0.75pt 0.05pt 1638.35pt 12.5pt\ntext-indent: -1638.4pt\n"},
        {"exact line height", [](auto& r) { r.Set("LineSpacing", 0x812C); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\nline-height: 15pt\n"},
        {"exact line height 0", [](auto& r) { r.Set("LineSpacing", 0x8000); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\nline-height: 0pt\n"},
        {"single spacing", [](auto& r) { r.Set("LineSpacing", 100); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"},
        {"all four borders without colour",
         [](auto& r) { r.Set("FrameFlags", 15).Set("FrameLineWidth", 30).Set("FrameDistance", 40); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"
         "border-color: black\nborder-style: solid\nborder-width: 2px\npadding: 2pt\n"},
        {"double border with colour",
         [](auto& r) {
             // The low four bits choose the sides, 0x40 makes the line double and 0x200 lets
             // FrameColor replace the default black. 0x00123456 has red 0x56 in its low byte,
             // hence #563412. The same 0x200 also admits a paragraph background, but ParaBackColor
             // still has its unset value, so none is written.
             r.Set("FrameFlags", 0x200 | 0x40 | 15).Set("FrameLineWidth", 8).Set("FrameColor", 0x00123456);
         },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"
         "border-color: #563412\nborder-style: double\nborder-width: 1px\npadding: 0pt\n"},
        {"paragraph background needs ColorSet",
         [](auto& r) { r.Set("FrameFlags", 0x200).Set("ParaBackColor", 0xFFFFFF); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\nbackground-color: #FFFFFF\n"},
        {"no ColorSet, no paragraph background",
         [](auto& r) { r.Set("FrameFlags", 0).Set("ParaBackColor", 0xFF); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\n"},
        {"circle bullets outside",
         [](auto& r) { r.Set("NumberingType", 2).Set("BulletChar", 0x25E6).Set("FirstLineIndent", -360); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\nlist-style-type: circle\nlist-style-position: "
         "outside\n"},
        {"type 0 reads the bullet", [](auto& r) { r.Set("NumberingType", 0).Set("BulletChar", 0x2022); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\nlist-style-type: disc\nlist-style-position: inside\n"},
        {"type 8 square", [](auto& r) { r.Set("NumberingType", 8).Set("BulletChar", 0x25AA); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\nlist-style-type: square\nlist-style-position: inside\n"},
        {"upper-alpha", [](auto& r) { r.Set("NumberingType", 5).Set("BulletChar", 0x25AA); },
         "text-align: left\nmargin: 0pt 0pt 0pt 0pt\nlist-style-type: upper-alpha\nlist-style-position: "
         "inside\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for every case keeps the settings of one from reaching the next.
        StyleRecordBuilder record = PlainParagraph();
        c.setup(record);
        EXPECT_EQ(DeclarationsOf(record), std::string(c.paragraphPart) + PlainParagraphTail);
    }
}

// Looks for the one line only; position and the surrounding declarations are pinned by the
// paragraph table above.
TEST(StyleToRuleset, ListTypesByNumber) {
    // Type 2 is a bullet list, and with BulletChar left at zero it falls back to disc.
    const std::pair<int, const char*> types[] = {{3, "decimal"},     {4, "lower-alpha"}, {5, "upper-alpha"},
                                                 {6, "upper-roman"}, {7, "lower-roman"}, {2, "disc"}};
    for (const auto& [type, text] : types) {
        // The second Set replaces the NumberingType::None that PlainParagraph put there.
        const std::string out = DeclarationsOf(PlainParagraph().Set("NumberingType", type));
        EXPECT_NE(out.find(std::string("list-style-type: ") + text + "\n"), std::string::npos) << out;
    }
}

// Goes through all fifteen non-empty combinations of sides. Width and padding use the shortest CSS
// form that fits: one value if the sides agree, two if top equals bottom and right equals left,
// three if only right equals left, four otherwise.
TEST(StyleToRuleset, BorderSideForms) {
    struct Sides {
        // Bit 4 is top, 2 right, 8 bottom and 1 left. For example 12 is top and bottom, "2px 0px",
        // while 5 is top and left, which needs all four values: "2px 0px 0px 2px".
        int sides;
        const char* width;
        const char* padding;
    };
    // Line width 30 twips is 2 pixels; distance 60 twips is 3 points.
    const Sides cases[] = {
        {15, "2px", "3pt"},
        {12, "2px 0px", "3pt 0pt"},
        {3, "0px 2px", "0pt 3pt"},
        {1, "0px 0px 0px 2px", "0pt 0pt 0pt 3pt"},
        {2, "0px 2px 0px 0px", "0pt 3pt 0pt 0pt"},
        {5, "2px 0px 0px 2px", "3pt 0pt 0pt 3pt"},
        {6, "2px 2px 0px 0px", "3pt 3pt 0pt 0pt"},
        {9, "0px 0px 2px 2px", "0pt 0pt 3pt 3pt"},
        {10, "0px 2px 2px 0px", "0pt 3pt 3pt 0pt"},
        {13, "2px 0px 2px 2px", "3pt 0pt 3pt 3pt"},
        {14, "2px 2px 2px 0px", "3pt 3pt 3pt 0pt"},
        {4, "2px 0px 0px", "3pt 0pt 0pt"},
        {8, "0px 0px 2px", "0pt 0pt 3pt"},
        {7, "2px 2px 0px", "3pt 3pt 0pt"},
        {11, "0px 2px 2px", "0pt 3pt 3pt"},
    };
    for (const Sides& c : cases) {
        SCOPED_TRACE(c.sides);
        const std::string out = DeclarationsOf(
            PlainParagraph().Set("FrameFlags", c.sides).Set("FrameLineWidth", 30).Set("FrameDistance", 60));
        // Both lines are searched for as one string, which also checks that padding directly
        // follows the width. The closing newline keeps a short form such as "2px 0px" from
        // matching the start of a longer one.
        EXPECT_NE(out.find(std::string("border-width: ") + c.width + "\npadding: " + c.padding + "\n"),
                  std::string::npos)
            << out;
    }
    // Pixel widths round half away from zero: 7 twips are 0.47 pixels, 8 twips 0.53.
    EXPECT_NE(DeclarationsOf(PlainParagraph().Set("FrameFlags", 15).Set("FrameLineWidth", 7))
                  .find("border-width: 0px\n"),
              std::string::npos);
    EXPECT_NE(DeclarationsOf(PlainParagraph().Set("FrameFlags", 15).Set("FrameLineWidth", 8))
                  .find("border-width: 1px\n"),
              std::string::npos);
}

// A character style writes a property only if its CharMask bit is set, and even then an unset
// value may give nothing. The exceptions are decorations, where a set bit without a line gives
// "none", and italic, where it gives "normal".
TEST(StyleToRuleset, CharacterDeclarationsFollowTheMask) {
    // The bits used here are 0x1 font name, 0x2 size, 0x4 weight, 0x8 italic, 0x10 underline, 0x20
    // strike, 0x40 baseline offset, 0x80 text colour, 0x100 background, 0x800 caps and 0x1000
    // letter spacing. The top byte of a colour is never printed, yet it matters: 0x80000000 gives
    // no background, while 0x7F010203 still gives #030201. CapsFlags 0x20 alone means small caps,
    // but together with 0x10 it gives nothing.
    const Case cases[] = {
        {"mask 0", [](auto& r) { r.Set("CharMask", 0).Set("FontSize", -240).Set("Italic", 1); }, ""},
        {"baseline offset alone", [](auto& r) { r.Set("CharMask", 0x40).Set("BaselineOffset", 20); }, ""},
        {"underline bit without underline", [](auto& r) { r.Set("CharMask", 0x10); },
         "text-decoration: none\n"},
        {"strike bit without strike", [](auto& r) { r.Set("CharMask", 0x20); }, "text-decoration: none\n"},
        {"all decorations",
         [](auto& r) { r.Set("CharMask", 0x30).Set("Underline", 2).Set("StrikeThrough", 1); },
         "text-decoration: underline double line-through\n"},
        {"single underline", [](auto& r) { r.Set("CharMask", 0x10).Set("Underline", 1); },
         "text-decoration: underline\n"},
        {"double underline", [](auto& r) { r.Set("CharMask", 0x10).Set("Underline", 3); },
         "text-decoration: underline double\n"},
        {"strike, underline not considered",
         [](auto& r) { r.Set("CharMask", 0x20).Set("Underline", 1).Set("StrikeThrough", 1); },
         "text-decoration: line-through\n"},
        {"size only", [](auto& r) { r.Set("CharMask", 0x2).Set("FontSize", -250).Set("FontWeight", 700); },
         "font-size: 12.5pt\n"},
        {"size 0 gives nothing", [](auto& r) { r.Set("CharMask", 0x2); }, ""},
        {"weights", [](auto& r) { r.Set("CharMask", 0x4).Set("FontWeight", 400); }, "font-weight: normal\n"},
        {"italic", [](auto& r) { r.Set("CharMask", 0x8).Set("Italic", 1); }, "font-style: italic\n"},
        {"upright", [](auto& r) { r.Set("CharMask", 0x8); }, "font-style: normal\n"},
        {"text colour", [](auto& r) { r.Set("CharMask", 0x80).Set("TextColor", 0x7F010203); },
         "color: #030201\n"},
        {"text colour not set", [](auto& r) { r.Set("CharMask", 0x80); }, ""},
        {"background", [](auto& r) { r.Set("CharMask", 0x100).Set("TextBackColor", 0x00FFFF); },
         "background-color: #FFFF00\n"},
        {"background cleared", [](auto& r) { r.Set("CharMask", 0x100).Set("TextBackColor", 0x80000000); },
         ""},
        {"all caps", [](auto& r) { r.Set("CharMask", 0x800).Set("CapsFlags", 0x1F); },
         "text-transform: uppercase\n"},
        {"small caps", [](auto& r) { r.Set("CharMask", 0x800).Set("CapsFlags", 0x20); },
         "font-variant-caps: small-caps\n"},
        {"petite caps", [](auto& r) { r.Set("CharMask", 0x800).Set("CapsFlags", 0xC0); },
         "font-variant-caps: petite-caps\n"},
        {"caps combination", [](auto& r) { r.Set("CharMask", 0x800).Set("CapsFlags", 0x30); }, ""},
        {"letter spacing", [](auto& r) { r.Set("CharMask", 0x1000).Set("LetterSpacing", -15); },
         "letter-spacing: -0.75pt\n"},
        {"font name", [](auto& r) { r.Set("CharMask", 0x1).FontName("Times New Roman"); },
         "font-family: Times New Roman\n"},
        {"empty font name", [](auto& r) { r.Set("CharMask", 0x1); }, ""},
        // A value loses one pair of enclosing quotes, of either kind; a lone quote leaves an empty value.
        {"quoted font name", [](auto& r) { r.Set("CharMask", 0x1).FontName("'Quoted'"); },
         "font-family: Quoted\n"},
        {"mixed quotes", [](auto& r) { r.Set("CharMask", 0x1).FontName("\"Sans'"); }, "font-family: Sans\n"},
        {"lone quote", [](auto& r) { r.Set("CharMask", 0x1).FontName("'"); }, "font-family: \n"},
        {"inner quote", [](auto& r) { r.Set("CharMask", 0x1).FontName("O'Neil"); }, "font-family: O'Neil\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyleRecordBuilder record(StyleKind::Character, "c");
        c.setup(record);
        // No tail is added: unlike a paragraph style, a character style has no declarations that
        // come unasked.
        EXPECT_EQ(DeclarationsOf(record), c.paragraphPart);
    }
}

// With a mask of 0 a character style would give nothing; the same fields in a paragraph style are
// written all the same.
TEST(StyleToRuleset, ParagraphStyleIgnoresItsCharacterMask) {
    StyleRecordBuilder record = PlainParagraph();
    record.Set("CharMask", 0)
        .Set("FontSize", -200)
        .Set("Underline", 1)
        .Set("TextBackColor", 0x0000FF)
        .Set("CapsFlags", 0x20)
        .Set("FrameFlags", 0x200)
        .Set("ParaBackColor", 0x00FF00);
    // background-color stands here twice, first from ParaBackColor and then from TextBackColor.
    // The rule keeps both, and in CSS the later one wins, so swapping the paragraph and character
    // parts would change the colour shown.
    EXPECT_EQ(DeclarationsOf(record),
              "text-align: left\nmargin: 0pt 0pt 0pt 0pt\ntext-indent: 0pt\nbackground-color: #00FF00\n"
              "font-size: 10pt\nfont-style: normal\ntext-decoration: underline\nbackground-color: #FF0000\n"
              "font-variant-caps: small-caps\nletter-spacing: 0pt\n");
    // A paragraph style gives no "none" decoration.
    EXPECT_EQ(DeclarationsOf(PlainParagraph().Set("CharMask", 0x30)).find("text-decoration"),
              std::string::npos);
}

// Covers both ways to end up empty: a mask of 0, and a mask whose only bit, the baseline offset,
// has no declaration.
TEST(StyleToRuleset, CharacterStyleWithoutDeclarationsGivesNoRule) {
    EXPECT_EQ(RulesOf({StyleRecordBuilder(StyleKind::Character, "c"),
                       StyleRecordBuilder(StyleKind::Character, "d").Set("CharMask", 0x40)}),
              "");
    // One declaration is enough for a rule, even if its value is just "normal".
    EXPECT_EQ(RulesOf({StyleRecordBuilder(StyleKind::Character, "Emphasis Strong").Set("CharMask", 0x8)}),
              "Emphasis_Strong\nfont-style: normal\n");
}

// The context's rule is reused: each style starts from an empty one, whatever the style before it gave.
TEST(StyleToRuleset, EachStyleStartsFromAnEmptyRule) {
    // "c" gives nothing of its own and follows a full style, so leftover declarations would make a
    // rule for it or show up under "d". The expected text converts the two body styles in separate
    // contexts, where nothing can be left over.
    EXPECT_EQ(
        RulesOf({BodyText("Body Text"), StyleRecordBuilder(StyleKind::Character, "c").Set("CharMask", 0x40),
                 StyleRecordBuilder(StyleKind::Character, "d").Set("CharMask", 0x8), BodyText("e")}),
        RulesOf({BodyText("Body Text")}) + "d\nfont-style: normal\n" + RulesOf({BodyText("e")}));
}

// Each space becomes one underscore, with no trimming and no merging of runs; dots and colons stay
// as they are, and other characters are written as UTF-8, so U+00E9 becomes the bytes C3 A9.
TEST(StyleToRuleset, NamesBecomeSelectors) {
    const std::pair<std::u16string, std::string> names[] = {
        {u"Heading 1", "Heading_1"},
        {u"a.b:c", "a.b:c"},
        {u" two  blanks ", "_two__blanks_"},
        {u"caf\u00e9", "caf\xC3\xA9"},
    };
    for (const auto& [name, selector] : names) {
        // Mask 0x8 is there only to give each style a declaration; without one there would be no
        // rule and no selector to see.
        EXPECT_EQ(RulesOf({StyleRecordBuilder(StyleKind::Character, name).Set("CharMask", 0x8)}),
                  selector + "\nfont-style: normal\n");
    }
}

// The export checks every name before its first rule (the driver's test shows the export stopping): a name
// holding a character that would end or change a selector is refused, wherever it stands in the name and
// whatever the style would give; only the units of the name itself are read.
TEST(RequireSelectorName, RefusesWhatWouldEndOrChangeASelector) {
    struct Case {
        std::u16string name;
        std::int64_t nameLength;  // -1: as the name gives it
        bool refused;
    };
    // "ab#" is three units, so '#' fills bytes 4 and 5 of the name: a NameLength of 4 or 5 stops
    // before it and 6 reaches it. The name with an inner zero unit is built with an explicit
    // length, as a plain literal would end at that zero.
    std::vector<Case> cases = {
        {u"Heading 1", -1, false},
        {u"a.b:c[x]>y", -1, false},
        {u"caf\u00e9 \uff03", -1, false},          // a full-width number sign is no '#'
        {u"\xd800#", -1, true},                    // an unpaired surrogate before it changes nothing
        {std::u16string(u"ab\0#", 4), -1, false},  // behind the zero unit
        {u"ab#", 4, false},                        // beyond NameLength
        {u"ab#", 5, false},                        //   an odd length takes whole units only
        {u"ab#", 6, true},
    };
    // Each of the six characters is tried alone and between two letters, which adds twelve refused
    // names.
    for (const char c : std::string("#{}/@\\")) {
        const auto unit = static_cast<char16_t>(c);
        for (const std::u16string& name : {std::u16string(1, unit), u"A" + std::u16string(1, unit) + u"B"}) {
            cases.push_back({name, -1, true});
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The character record has no mask bits and would give no rule, yet its name is judged
        // like that of the paragraph.
        for (const std::uint16_t kind : {StyleKind::Character, StyleKind::Paragraph}) {
            StyleRecordBuilder builder(kind, c.name);
            // -1 keeps the length the builder worked out from the name, terminator included.
            if (c.nameLength >= 0) {
                builder.Set("NameLength", c.nameLength);
            }
            const Bytes bytes = builder.Build();
            // Stays 0 if nothing is thrown, which is how an accepted name shows.
            std::int32_t status = 0;
            try {
                // A refusal arrives as a thrown std::int32_t. An exception of another type is not
                // caught here and fails the test.
                RequireSelectorName(ConstStyleRecordView(ConstByteView(bytes.data(), bytes.size())));
            } catch (std::int32_t raised) {
                status = raised;
            }
            EXPECT_EQ(status, c.refused ? 11 : 0) << "case " << i << ", kind " << kind;
        }
    }
}

// Null and empty input return false instead of throwing, and the context's rule is left without
// declarations.
TEST(StyleToRuleset, NullRecordDoesNothing) {
    ExportContext context(nullptr, INVALID_HANDLE_VALUE, nullptr, nullptr, nullptr);
    EXPECT_FALSE(context.StyleToRuleset(ConstByteView()));
    const Bytes bytes = PlainParagraph().Build();
    // A valid pointer with size 0 counts as no record too, so the size decides and not just the
    // pointer.
    EXPECT_FALSE(context.StyleToRuleset(ConstByteView(bytes.data(), 0)));
    EXPECT_EQ(context.Rule().DeclarationCount(), 0u);
}

}  // namespace
}  // namespace cssfilter
