/*
 * Checks how ApplyCharacter turns character properties into record fields, mask bits and appended
 * items. A table case opens a record with its declarations, applies them once and compares the
 * complete character mask, the listed fields and the whole item text. As a rule an absolute value
 * goes to a field and sets its mask bit, while a relative one in em or percent becomes an item and
 * leaves the mask alone. Font names have their own tests because they fill two fields of different
 * encodings, and background alpha is also tested directly through AddBackgroundAlpha.
 */
#include "import/character_appliers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/style_record.h"
#include "import/import_context.h"
#include "import/record_harness.h"
#include "vocabulary/colors.h"
#include "vocabulary/property_table.h"
#include "vocabulary/unicode.h"

namespace cssfilter {
namespace {

using test::ApplierFixture;
using test::Decls;
using test::FieldValue;

struct CharacterCase {
    const char* label;
    Decls decls;
    // Compared for equality, so a bit set for a property that was not given fails the case.
    std::uint32_t charMask;
    std::vector<FieldValue> fields;
    std::string items;
};

void PrintTo(const CharacterCase& c, std::ostream* out) {
    *out << c.label;
}

class ApplyCharacterTest : public ApplierFixture, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(ApplyCharacterTest, SetsFieldsMasksAndItems) {
    const CharacterCase& c = GetParam();
    OpenWith(c.decls);
    ApplyCharacter(context);
    EXPECT_EQ(Record().Get<StyleRecord::CharMask>(), c.charMask);
    // Each entry carries its own reader, which widens the field to 64 bits with its sign kept, so
    // -240 and 0xFF0000 can be checked by the same loop.
    for (const FieldValue& expected : c.fields) {
        EXPECT_EQ(expected.read(Record()), expected.value) << expected.field;
    }
    EXPECT_EQ(Items(), c.items);
    // Character properties must leave the paragraph mask alone.
    EXPECT_EQ(Record().Get<StyleRecord::ParaMask>(), 0u);
}

// What the two colour fields hold when no usable colour was given; the mask bit then stays clear.
constexpr std::uint32_t NotSet = TextColorNotSet;
constexpr std::uint32_t NoBack = BackColorNotSet;

// A size in twips is stored negated: 12pt and 16px are both 240 and give -240. Zero sizes count as
// not given. Relative sizes lose their fraction toward zero, so -0.555em gives -55. For huge input
// the twips stop at the ends of the int range. The largest, 0x7FFFFFFF, negates to 0x80000001,
// whose low 16 bits are 1; the smallest, 0x80000000, negates to itself in 32-bit wraparound, which
// leaves 0. The mask bit is set in both cases.
const CharacterCase FontSizes[] = {
    {"points", {{PropertyId::FontSize, "12pt"}}, CharMask::FontSize, {FIELD(FontSize, -240)}, ""},
    {"pixels", {{PropertyId::FontSize, "16px"}}, CharMask::FontSize, {FIELD(FontSize, -240)}, ""},
    {"zero length", {{PropertyId::FontSize, "0pt"}}, 0, {FIELD(FontSize, 0)}, ""},
    {"em",
     {{PropertyId::FontSize, "1.5em"}},
     0,
     {FIELD(FontSize, 0)},
     "  item FontSizeRelative 150 EmHundredths\n"},
    {"em truncated",
     {{PropertyId::FontSize, "-0.555em"}},
     0,
     {},
     "  item FontSizeRelative -55 EmHundredths\n"},
    {"zero em", {{PropertyId::FontSize, "0em"}}, 0, {}, ""},
    {"percent", {{PropertyId::FontSize, "120.9%"}}, 0, {}, "  item FontSizeRelative 120 Percent\n"},
    {"no unit", {{PropertyId::FontSize, "12"}}, 0, {FIELD(FontSize, 0)}, ""},
    {"keyword medium", {{PropertyId::FontSize, "medium"}}, CharMask::FontSize, {FIELD(FontSize, -220)}, ""},
    {"keyword xx-large",
     {{PropertyId::FontSize, "xx-large"}},
     CharMask::FontSize,
     {FIELD(FontSize, -380)},
     ""},
    {"keyword x-small", {{PropertyId::FontSize, "x-small"}}, CharMask::FontSize, {FIELD(FontSize, -152)}, ""},
    // 2000pt is 40000 twips: the field keeps the low 16 bits of -40000.
    {"beyond 16 bits", {{PropertyId::FontSize, "2000pt"}}, CharMask::FontSize, {FIELD(FontSize, 25536)}, ""},
    // Sizes beyond the int range saturate in twips; negating the most negative one must not overflow.
    {"most negative twips",
     {{PropertyId::FontSize, "-" + std::string(12, '9') + "pt"}},
     CharMask::FontSize,
     {FIELD(FontSize, 0)},
     ""},
    {"largest twips",
     {{PropertyId::FontSize, std::string(12, '9') + "pt"}},
     CharMask::FontSize,
     {FIELD(FontSize, 1)},
     ""},
};
INSTANTIATE_TEST_SUITE_P(FontSize, ApplyCharacterTest, ::testing::ValuesIn(FontSizes));

// Weights collapse to two values: bold, bolder, 600 and 900 become 700, while normal, lighter,
// light, 100 and 500 become 400. A style of normal sets the mask bit although the field stays 0;
// the bit is what separates a stated upright style from none. Oblique and keywords with capitals
// are ignored.
const CharacterCase WeightsAndStyles[] = {
    {"bold", {{PropertyId::FontWeight, "bold"}}, CharMask::FontWeight, {FIELD(FontWeight, 700)}, ""},
    {"bolder", {{PropertyId::FontWeight, "bolder"}}, CharMask::FontWeight, {FIELD(FontWeight, 700)}, ""},
    {"600", {{PropertyId::FontWeight, "600"}}, CharMask::FontWeight, {FIELD(FontWeight, 700)}, ""},
    {"900", {{PropertyId::FontWeight, "900"}}, CharMask::FontWeight, {FIELD(FontWeight, 700)}, ""},
    {"normal weight",
     {{PropertyId::FontWeight, "normal"}},
     CharMask::FontWeight,
     {FIELD(FontWeight, 400)},
     ""},
    {"lighter", {{PropertyId::FontWeight, "lighter"}}, CharMask::FontWeight, {FIELD(FontWeight, 400)}, ""},
    {"light", {{PropertyId::FontWeight, "light"}}, CharMask::FontWeight, {FIELD(FontWeight, 400)}, ""},
    {"100", {{PropertyId::FontWeight, "100"}}, CharMask::FontWeight, {FIELD(FontWeight, 400)}, ""},
    {"500", {{PropertyId::FontWeight, "500"}}, CharMask::FontWeight, {FIELD(FontWeight, 400)}, ""},
    {"capital Bold", {{PropertyId::FontWeight, "Bold"}}, 0, {FIELD(FontWeight, 0)}, ""},
    {"inherit weight", {{PropertyId::FontWeight, "inherit"}}, 0, {FIELD(FontWeight, 0)}, ""},
    {"italic", {{PropertyId::FontStyle, "italic"}}, CharMask::Italic, {FIELD(Italic, 1)}, ""},
    {"normal style", {{PropertyId::FontStyle, "normal"}}, CharMask::Italic, {FIELD(Italic, 0)}, ""},
    {"oblique", {{PropertyId::FontStyle, "oblique"}}, 0, {FIELD(Italic, 0)}, ""},
    {"capital ITALIC", {{PropertyId::FontStyle, "ITALIC"}}, 0, {FIELD(Italic, 0)}, ""},
};
INSTANTIATE_TEST_SUITE_P(WeightAndStyle, ApplyCharacterTest, ::testing::ValuesIn(WeightsAndStyles));

constexpr std::uint32_t Lines = CharMask::Underline | CharMask::StrikeThrough;

// The words are read from left to right. Underline looks at the word after it: double makes the
// value 2 and is used up, so a following line-through still gets 1. In "double underline" the
// first word has nothing to act on and the result is 1. None clears both lines but sets both mask
// bits, which states that there is no line. Overline and blink are passed over.
const CharacterCase Decorations[] = {
    {"underline",
     {{PropertyId::TextDecoration, "underline"}},
     CharMask::Underline,
     {FIELD(Underline, 1)},
     ""},
    {"underline then line-through",
     {{PropertyId::TextDecoration, "underline line-through"}},
     Lines,
     {FIELD(Underline, 1), FIELD(StrikeThrough, 1)},
     ""},
    {"underline double",
     {{PropertyId::TextDecoration, "underline double"}},
     CharMask::Underline,
     {FIELD(Underline, 2)},
     ""},
    {"runs of blanks",
     {{PropertyId::TextDecoration, "  underline   double "}},
     CharMask::Underline,
     {FIELD(Underline, 2)},
     ""},
    {"double then underline",
     {{PropertyId::TextDecoration, "double underline"}},
     CharMask::Underline,
     {FIELD(Underline, 1)},
     ""},
    {"double used up by underline",
     {{PropertyId::TextDecoration, "underline double line-through"}},
     Lines,
     {FIELD(Underline, 2), FIELD(StrikeThrough, 1)},
     ""},
    {"underline then none",
     {{PropertyId::TextDecoration, "underline line-through none"}},
     Lines,
     {FIELD(Underline, 0), FIELD(StrikeThrough, 0)},
     ""},
    {"none",
     {{PropertyId::TextDecoration, "none"}},
     Lines,
     {FIELD(Underline, 0), FIELD(StrikeThrough, 0)},
     ""},
    {"overline only", {{PropertyId::TextDecoration, "overline blink"}}, 0, {FIELD(Underline, 0)}, ""},
    {"capital UNDERLINE", {{PropertyId::TextDecoration, "UNDERLINE"}}, 0, {FIELD(Underline, 0)}, ""},
};
INSTANTIATE_TEST_SUITE_P(TextDecoration, ApplyCharacterTest, ::testing::ValuesIn(Decorations));

// Alpha is scaled to a byte and rounded: 0.5 times 255 is 127.5, stored as 128, and an alpha of 2
// is held at 255. An alpha of 0 is a real value and makes an item, whereas a colour without alpha
// makes none. Red sits in the low byte, so blue is 0xFF0000.
const CharacterCase Colors[] = {
    {"text colour", {{PropertyId::Color, "red"}}, CharMask::TextColor, {FIELD(TextColor, 255)}, ""},
    {"black text", {{PropertyId::Color, "#000000"}}, CharMask::TextColor, {FIELD(TextColor, 0)}, ""},
    // An rgb component with a fraction does not parse: no colour at all.
    {"unparsable text colour", {{PropertyId::Color, "rgb(1.5,0,0)"}}, 0, {FIELD(TextColor, NotSet)}, ""},
    {"text colour alpha makes no item",
     {{PropertyId::Color, "rgba(0,0,255,0.5)"}},
     CharMask::TextColor,
     {FIELD(TextColor, 0xFF0000)},
     ""},
    {"background",
     {{PropertyId::BackgroundColor, "blue"}},
     CharMask::TextBackColor,
     {FIELD(TextBackColor, 0xFF0000)},
     ""},
    {"background with alpha",
     {{PropertyId::BackgroundColor, "rgba(0,0,255,0.5)"}},
     CharMask::TextBackColor,
     {FIELD(TextBackColor, 0xFF0000)},
     "  item BackgroundAlpha 128\n"},
    {"alpha above one",
     {{PropertyId::BackgroundColor, "rgba(0,0,255,2)"}},
     CharMask::TextBackColor,
     {},
     "  item BackgroundAlpha 255\n"},
    {"alpha zero",
     {{PropertyId::BackgroundColor, "rgba(0,0,255,0)"}},
     CharMask::TextBackColor,
     {},
     "  item BackgroundAlpha 0\n"},
    {"unparsable background", {{PropertyId::BackgroundColor, "rgb("}}, 0, {FIELD(TextBackColor, NoBack)}, ""},
};
INSTANTIATE_TEST_SUITE_P(Colors, ApplyCharacterTest, ::testing::ValuesIn(Colors));

// Relative shifts become percent items, with sub fixed at -25 and super at 35; 0.5em is 50, and
// -33.9% is cut to -33. Absolute lengths go to BaselineOffset in twips instead, so 3pt is 60. A
// shift of zero in either form counts as not given, and keywords such as top and baseline write
// nothing.
const CharacterCase VerticalAligns[] = {
    {"sub", {{PropertyId::VerticalAlign, "sub"}}, 0, {}, "  item VerticalAlign -25 Percent\n"},
    {"super", {{PropertyId::VerticalAlign, "super"}}, 0, {}, "  item VerticalAlign 35 Percent\n"},
    {"em as percent", {{PropertyId::VerticalAlign, "0.5em"}}, 0, {}, "  item VerticalAlign 50 Percent\n"},
    {"percent", {{PropertyId::VerticalAlign, "-33.9%"}}, 0, {}, "  item VerticalAlign -33 Percent\n"},
    {"zero percent", {{PropertyId::VerticalAlign, "0%"}}, 0, {}, ""},
    {"points",
     {{PropertyId::VerticalAlign, "3pt"}},
     CharMask::BaselineOffset,
     {FIELD(BaselineOffset, 60)},
     ""},
    {"negative points",
     {{PropertyId::VerticalAlign, "-2pt"}},
     CharMask::BaselineOffset,
     {FIELD(BaselineOffset, -40)},
     ""},
    {"zero points", {{PropertyId::VerticalAlign, "0pt"}}, 0, {FIELD(BaselineOffset, 0)}, ""},
    {"top", {{PropertyId::VerticalAlign, "top"}}, 0, {}, ""},
    {"middle", {{PropertyId::VerticalAlign, "middle"}}, 0, {}, ""},
    {"bottom", {{PropertyId::VerticalAlign, "bottom"}}, 0, {}, ""},
    {"baseline", {{PropertyId::VerticalAlign, "baseline"}}, 0, {}, ""},
    {"text-top", {{PropertyId::VerticalAlign, "text-top"}}, 0, {}, ""},
    {"capital SUB", {{PropertyId::VerticalAlign, "SUB"}}, 0, {}, ""},
};
INSTANTIATE_TEST_SUITE_P(VerticalAlign, ApplyCharacterTest, ::testing::ValuesIn(VerticalAligns));

// The flags replace each other rather than add up: uppercase is 0x10, and small-caps beside it
// leaves 0x20, not 0x30. font-variant-caps is consulted first, and font-variant is the fallback
// when it holds no known keyword. Case counts, so SMALL-CAPS is not a keyword and falls back.
const CharacterCase Caps[] = {
    {"uppercase", {{PropertyId::TextTransform, "uppercase"}}, CharMask::Caps, {FIELD(CapsFlags, 0x10)}, ""},
    {"capitalize", {{PropertyId::TextTransform, "capitalize"}}, 0, {FIELD(CapsFlags, 0)}, ""},
    {"uppercase replaced by small-caps",
     {{PropertyId::TextTransform, "uppercase"}, {PropertyId::FontVariant, "small-caps"}},
     CharMask::Caps,
     {FIELD(CapsFlags, 0x20)},
     ""},
    {"petite-caps",
     {{PropertyId::FontVariantCaps, "petite-caps"}},
     CharMask::Caps,
     {FIELD(CapsFlags, 0x40)},
     ""},
    {"font-variant-caps before font-variant",
     {{PropertyId::FontVariant, "small-caps"}, {PropertyId::FontVariantCaps, "petite-caps"}},
     CharMask::Caps,
     {FIELD(CapsFlags, 0x40)},
     ""},
    // "normal" is a keyword, so font-variant is not consulted.
    {"font-variant-caps normal hides font-variant",
     {{PropertyId::FontVariant, "small-caps"}, {PropertyId::FontVariantCaps, "normal"}},
     0,
     {FIELD(CapsFlags, 0)},
     ""},
    {"font-variant-caps no keyword falls back",
     {{PropertyId::FontVariant, "small-caps"}, {PropertyId::FontVariantCaps, "SMALL-CAPS"}},
     CharMask::Caps,
     {FIELD(CapsFlags, 0x20)},
     ""},
    {"capital UPPERCASE", {{PropertyId::TextTransform, "UPPERCASE"}}, 0, {FIELD(CapsFlags, 0)}, ""},
};
INSTANTIATE_TEST_SUITE_P(Caps, ApplyCharacterTest, ::testing::ValuesIn(Caps));

// Em becomes a percent item, 0.1em giving 10, and points go to the field in twips. Normal and 0pt
// both leave the field at 0, but normal sets the mask bit and 0pt does not.
const CharacterCase LetterSpacings[] = {
    {"em as percent",
     {{PropertyId::LetterSpacing, "0.1em"}},
     0,
     {},
     "  item LetterSpacingRelative 10 Percent\n"},
    {"negative em",
     {{PropertyId::LetterSpacing, "-0.25em"}},
     0,
     {},
     "  item LetterSpacingRelative -25 Percent\n"},
    {"points", {{PropertyId::LetterSpacing, "2pt"}}, CharMask::LetterSpacing, {FIELD(LetterSpacing, 40)}, ""},
    {"normal",
     {{PropertyId::LetterSpacing, "normal"}},
     CharMask::LetterSpacing,
     {FIELD(LetterSpacing, 0)},
     ""},
    {"percent", {{PropertyId::LetterSpacing, "10%"}}, 0, {FIELD(LetterSpacing, 0)}, ""},
    {"zero points", {{PropertyId::LetterSpacing, "0pt"}}, 0, {FIELD(LetterSpacing, 0)}, ""},
    {"capital NORMAL", {{PropertyId::LetterSpacing, "NORMAL"}}, 0, {}, ""},
};
INSTANTIATE_TEST_SUITE_P(LetterSpacing, ApplyCharacterTest, ::testing::ValuesIn(LetterSpacings));

// The mask holds the background colour alone, since the other three properties went into items. An
// alpha of 0.25 is 63.75 of 255 and rounds to 64.
const CharacterCase ItemOrder[] = {
    {"items in the applier's order, whatever the declaration order",
     {{PropertyId::LetterSpacing, "0.1em"},
      {PropertyId::VerticalAlign, "super"},
      {PropertyId::BackgroundColor, "rgba(255,0,0,0.25)"},
      {PropertyId::FontSize, "50%"}},
     CharMask::TextBackColor,
     {FIELD(TextBackColor, 255)},
     "  item FontSizeRelative 50 Percent\n  item BackgroundAlpha 64\n  item VerticalAlign 35 Percent\n  item "
     "LetterSpacingRelative 10 Percent\n"},
    {"nothing given", {}, 0, {FIELD(TextColor, NotSet), FIELD(TextBackColor, NoBack)}, ""},
};
INSTANTIATE_TEST_SUITE_P(ItemOrder, ApplyCharacterTest, ::testing::ValuesIn(ItemOrder));

// The face name as both fields hold it: the 8-bit bytes up to a zero, and the 32 UTF-16 units up to a zero.
std::u16string FontNameW(ConstStyleRecordView record) {
    std::u16string name;
    // Bounded by the field size because a name that fills the field has no terminating zero.
    for (std::size_t i = 0; i < StyleRecord::FontNameWUnits; ++i) {
        const auto unit =
            static_cast<char16_t>(record.Bytes().Read<std::uint16_t>(StyleRecord::FontNameW::Offset + 2 * i));
        if (unit == 0) {
            break;
        }
        name.push_back(unit);
    }
    return name;
}

struct FamilyCase {
    std::string value;
    std::string face;  // empty: no face name set
};

class FontFamilyTest : public ApplierFixture, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FontFamilyTest, StoresTheFirstFamilyInBothNameFields) {
    const FamilyCase& c = GetParam();
    OpenWith({{PropertyId::FontFamily, c.value}});
    ApplyCharacter(context);
    // A list without a usable name, such as three commas, must leave the mask bit clear.
    EXPECT_EQ(Record().Get<StyleRecord::CharMask>(), c.face.empty() ? 0u : CharMask::FontName);
    EXPECT_EQ(Record().FontName(), c.face);
    EXPECT_EQ(FontNameW(Record()), Utf8ToUtf16(c.face));
}

// The first non-empty entry of the comma-separated list is taken as it stands: blanks around Arial
// are kept, and inherit is treated as a font name. A lower-case serif is mapped to a concrete
// face, while Serif is kept as written.
INSTANTIATE_TEST_SUITE_P(Families, FontFamilyTest,
                         ::testing::Values(FamilyCase{"serif", "Times New Roman"},
                                           FamilyCase{"Serif", "Serif"}, FamilyCase{"Arial,serif", "Arial"},
                                           FamilyCase{",,Verdana,Arial", "Verdana"},
                                           FamilyCase{" Arial , serif", " Arial "},
                                           FamilyCase{"inherit", "inherit"}, FamilyCase{",,,", ""}));

TEST_F(ApplierFixture, LongFaceNameFillsBothFieldsWithoutTerminator) {
    const std::string face = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";  // 40 bytes
    OpenWith({{PropertyId::FontFamily, face}});
    ApplyCharacter(context);
    EXPECT_EQ(Record().FontName(), face.substr(0, 32));
    // The 32nd byte is the digit 5, after 26 letters and the digits 0 to 4, so the field ends in
    // text and not in a terminator.
    EXPECT_EQ(Record().Bytes().Read<std::uint8_t>(StyleRecord::FontName::End - 1), '5');
    EXPECT_EQ(FontNameW(Record()), Utf8ToUtf16(face.substr(0, 32)));
    // The field after the 8-bit name is untouched.
    EXPECT_EQ(Record().Bytes().Read<std::uint8_t>(StyleRecord::Reserved3C::Offset), 0);
}

TEST_F(ApplierFixture, NonAsciiFaceNameIsCutByUnitsInTheWideField) {
    // 20 characters of two UTF-8 bytes each: 40 bytes, 20 units.
    std::string face;
    for (int i = 0; i < 20; ++i) {
        face += "\xC3\xA9";
    }
    OpenWith({{PropertyId::FontFamily, face}});
    ApplyCharacter(context);
    // The 8-bit field is cut at 32 bytes, which is 16 of these characters.
    EXPECT_EQ(Record().FontName(), face.substr(0, 32));
    // All 20 units fit into the 32 of the wide field. Converting the already cut bytes would give
    // 16, so the wide name has to come from the full one.
    EXPECT_EQ(FontNameW(Record()), Utf8ToUtf16(face));
}

struct AlphaCase {
    std::string alpha;
    std::string items;
};

class AddBackgroundAlphaTest : public ApplierFixture, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AddBackgroundAlphaTest, AppendsTheClampedRoundedByte) {
    // No rule is added: the alpha text goes straight to the function, which needs an open record
    // to append to.
    Open();
    AddBackgroundAlpha(context, GetParam().alpha);
    EXPECT_EQ(Items(), GetParam().items);
}

// The number is held between 0 and 1, multiplied by 255 and rounded, so 0.25 gives 64. Empty text
// adds no item, while text without a number adds one with 0. Leading blanks, a plus sign and an
// exponent are read, and letters after the number are ignored. The words nan and inf give 0,
// unlike 1e999, which is a number above 1 and gives 255. A 1 with 400 zeros and e-50 is 10 to the
// power 350, so it gives 255 despite its negative exponent.
INSTANTIATE_TEST_SUITE_P(
    Alphas, AddBackgroundAlphaTest,
    ::testing::Values(
        AlphaCase{"", ""}, AlphaCase{"0.5", "  item BackgroundAlpha 128\n"},
        AlphaCase{"  .5", "  item BackgroundAlpha 128\n"}, AlphaCase{"0.25", "  item BackgroundAlpha 64\n"},
        AlphaCase{"1", "  item BackgroundAlpha 255\n"}, AlphaCase{"7", "  item BackgroundAlpha 255\n"},
        AlphaCase{"-0.5", "  item BackgroundAlpha 0\n"}, AlphaCase{"abc", "  item BackgroundAlpha 0\n"},
        AlphaCase{"0.5xyz", "  item BackgroundAlpha 128\n"},
        AlphaCase{"+0.5", "  item BackgroundAlpha 128\n"}, AlphaCase{"5e-1", "  item BackgroundAlpha 128\n"},
        AlphaCase{"1e999", "  item BackgroundAlpha 255\n"}, AlphaCase{"1e-999", "  item BackgroundAlpha 0\n"},
        AlphaCase{"nan", "  item BackgroundAlpha 0\n"}, AlphaCase{"inf", "  item BackgroundAlpha 0\n"},
        // Out of the range of a double: which side of 1 the number lies on decides, not the
        // sign of its exponent.
        AlphaCase{"0." + std::string(400, '0') + "1", "  item BackgroundAlpha 0\n"},
        AlphaCase{"1" + std::string(400, '0') + "e-50", "  item BackgroundAlpha 255\n"},
        AlphaCase{"0." + std::string(400, '0') + "1e+50", "  item BackgroundAlpha 0\n"},
        AlphaCase{"-1e999", "  item BackgroundAlpha 0\n"}));

}  // namespace
}  // namespace cssfilter
