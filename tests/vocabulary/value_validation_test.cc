/*
 * Checks which values each property accepts, first through ValidatePropertyValue and then through
 * the single predicates behind such decisions. A table of edge cases comes first; after it, sweeps
 * over the property ids and the keyword table compare the verdicts with lists written out here.
 * Those lists are a second record of the rules, so a property or keyword whose treatment changes
 * must be changed here as well. The predicates are stricter about case in places, because
 * ValidatePropertyValue folds the value before it tests.
 */
#include "vocabulary/value_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vocabulary/char_class.h"
#include "vocabulary/colors.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/property_table.h"
#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

using P = PropertyId;

// Only ASCII letters change, whatever the locale, so digits and hyphens in keywords stay as they
// are.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

struct ValueCase {
    PropertyId property;
    std::string value;
    bool accepted;
};

// The same text can suit one property and not another: "auto" passes for Height but not for Width,
// and "invert" for OutlineColor but not for Color. Shorthands such as Margin, Border and Font
// accept none of their usual values here. The last rows use NotFound and ids cast from plain
// numbers, which must be refused like a property without values.
const ValueCase ValueCases[] = {
    // Keywords fold case, but nothing is trimmed.
    {P::FontWeight, "BOLD", true},
    {P::TextAlign, "Center", true},
    {P::FontWeight, "bold ", false},
    {P::FontWeight, " bold", false},
    // Lengths, auto and normal.
    {P::Width, "auto", false},
    {P::Width, "100px", true},
    {P::Width, "50%", true},
    {P::Height, "auto", true},
    {P::Top, "AUTO", true},
    {P::MarginTop, "0", false},
    {P::MarginTop, "0px", true},
    {P::MarginTop, "auto", false},
    {P::MarginTop, "-1.5EM", true},
    {P::LineHeight, "1.5", false},
    {P::LineHeight, "150%", true},
    {P::LineHeight, "1.5em", true},
    {P::LineHeight, "normal", true},
    {P::VerticalAlign, "text-bottom", true},
    {P::VerticalAlign, "-2px", true},
    {P::VerticalAlign, "center", false},
    // font-size: lengths and bare digits, no keyword; the empty text is all digits.
    {P::FontSize, "12", true},
    {P::FontSize, "12.5", false},
    {P::FontSize, "medium", false},
    {P::FontSize, "12.5pt", true},
    {P::FontSize, "", true},
    // opacity, z-index, orphans.
    {P::Opacity, ".5", true},
    {P::Opacity, "0.5", true},
    {P::Opacity, "-1", true},
    {P::Opacity, "- 1", true},
    {P::Opacity, ".", true},
    {P::Opacity, "1e0", false},
    {P::Opacity, "5 ", false},
    {P::Opacity, "..", false},
    {P::Opacity, "", false},
    {P::ZIndex, "-3", true},
    {P::ZIndex, "auto", true},
    {P::ZIndex, "+3", false},
    {P::ZIndex, "1.0", false},
    {P::ZIndex, "-", false},
    {P::Orphans, "3", true},
    {P::Orphans, "-3", false},
    {P::Widows, "", true},
    // Colours, the value lower-cased before the test.
    {P::Color, "RGB(1,2,3)", true},
    {P::Color, "rgb(1.5, 2, 3)", true},
    {P::Color, "#abcd", false},
    {P::Color, "rgbx", false},
    {P::Color, "rgb", false},
    {P::Color, "rgba", true},
    {P::Color, "rgb(", true},
    {P::Color, "RED", true},
    {P::Color, "#ABC", true},
    {P::Color, "invert", false},
    {P::OutlineColor, "invert", true},
    {P::OutlineColor, "#123456", true},
    {P::BackgroundColor, "transparent", false},
    {P::TextDecorationColor, "navy", true},
    {P::BorderLeftColor, "red ", true},
    // Border widths and styles.
    {P::OutlineWidth, "thin", true},
    {P::OutlineWidth, "medium", true},
    {P::OutlineWidth, "thick", true},
    {P::OutlineWidth, "2px", true},
    {P::OutlineWidth, "auto", false},
    {P::OutlineWidth, "hidden", false},
    {P::OutlineWidth, "visible", false},
    {P::OutlineWidth, "scroll", false},
    {P::BorderTopStyle, "Solid", true},
    {P::BorderTopStyle, "solid red", false},
    // Keyword sets that leave out some of the keywords of their kind.
    {P::Display, "run-in", true},
    {P::Display, "compact", false},
    {P::Display, "marker", false},
    {P::Display, "hidden", false},
    {P::Display, "BLOCK", true},
    {P::ListStyleType, "hebrew", false},
    {P::ListStyleType, "lower-greek", true},
    // Any text, any non-empty text, nothing at all.
    {P::Quotes, "'a' 'b'", true},
    {P::Quotes, "", false},
    {P::FontFamily, "", true},
    {P::FontFamily, "Times New Roman", true},
    {P::TextDecoration, "", true},
    {P::TextDecoration, "anything", true},
    {P::BackgroundImage, "url(a.png)", false},
    {P::BackgroundImage, "none", false},
    {P::ListStyleImage, "none", false},
    {P::Cursor, "auto", false},
    {P::Background, "red", false},
    {P::Margin, "1px", false},
    {P::Border, "1px solid red", false},
    {P::Font, "12pt Arial", false},
    {P::Clip, "auto", false},
    {P::NotFound, "red", false},
    {static_cast<PropertyId>(104), "red", false},
    {static_cast<PropertyId>(0x8000), "", false},
};

TEST(ValidatePropertyValueTest, AcceptsTheValuesOfEachProperty) {
    for (const ValueCase& c : ValueCases) {
        // The id is printed as a number, which also works for the rows whose id is a cast number.
        SCOPED_TRACE(std::to_string(static_cast<unsigned>(c.property)) + " \"" + c.value + "\"");
        EXPECT_EQ(ValidatePropertyValue(c.property, c.value), c.accepted);
    }
}

// Every property against values that are no keyword: each shape is accepted exactly by the properties whose
// row names its predicate, and a property missing from its row falls to "nothing".
TEST(ValidatePropertyValueTest, EveryPropertyTakesExactlyItsValueShapes) {
    // Each sample stands for one shape: a length, a colour name, digits, a signed integer, a
    // fraction, the empty text and other text. The empty text passes for Orphans, Widows and
    // FontSize because a test for "all digits" holds when there are none.
    const std::vector<std::string> samples = {"1px", "red", "3", "-3", ".5", "", "x"};
    const struct {
        std::vector<PropertyId> properties;
        std::vector<std::string> accepted;
    } rows[] = {
        {{P::BackgroundColor, P::BorderBottomColor, P::BorderLeftColor, P::BorderRightColor,
          P::BorderTopColor, P::Color, P::TextDecorationColor, P::OutlineColor},
         {"red"}},
        {{P::BorderBottomWidth,
          P::BorderLeftWidth,
          P::BorderRightWidth,
          P::BorderTopWidth,
          P::OutlineWidth,
          P::BorderSpacing,
          P::MarginBottom,
          P::MarginLeft,
          P::MarginRight,
          P::MarginTop,
          P::MaxHeight,
          P::MaxWidth,
          P::MinHeight,
          P::MinWidth,
          P::PaddingBottom,
          P::PaddingLeft,
          P::PaddingRight,
          P::PaddingTop,
          P::TextIndent,
          P::Width,
          P::Bottom,
          P::Height,
          P::Left,
          P::Right,
          P::Top,
          P::LetterSpacing,
          P::LineHeight,
          P::WordSpacing,
          P::VerticalAlign},
         {"1px"}},
        {{P::FontSize}, {"1px", "3", ""}},
        {{P::Opacity}, {"3", "-3", ".5"}},
        {{P::Orphans, P::Widows}, {"3", ""}},
        {{P::ZIndex}, {"3", "-3"}},
        {{P::Quotes}, {"1px", "red", "3", "-3", ".5", "x"}},
        {{P::FontFamily, P::TextDecoration}, samples},
    };
    for (int id = 0; id < PropertyCount; ++id) {
        const auto property = static_cast<PropertyId>(id);
        // Stays empty for a property in no row, which must then refuse all samples. Keyword
        // properties and shorthands are covered that way without being listed.
        std::vector<std::string> accepted;
        for (const auto& row : rows) {
            if (std::find(row.properties.begin(), row.properties.end(), property) != row.properties.end()) {
                // A later row would override an earlier one, so a property belongs in one row
                // only.
                accepted = row.accepted;
            }
        }
        for (const std::string& sample : samples) {
            const bool listed = std::find(accepted.begin(), accepted.end(), sample) != accepted.end();
            EXPECT_EQ(ValidatePropertyValue(property, sample), listed)
                << GetPropertyName(property) << " \"" << sample << '"';
        }
    }
}

// The properties with typed values do not know "inherit" as a keyword. The three exceptions take
// it merely because they take other non-empty text as well.
TEST(ValidatePropertyValueTest, InheritOnlyForTheFreeTextProperties) {
    for (int id = 0; id < PropertyCount; ++id) {
        const auto property = static_cast<PropertyId>(id);
        const bool freeText =
            property == P::FontFamily || property == P::TextDecoration || property == P::Quotes;
        EXPECT_EQ(ValidatePropertyValue(property, "inherit"), freeText) << GetPropertyName(property);
        EXPECT_EQ(ValidatePropertyValue(property, "INHERIT"), freeText) << GetPropertyName(property);
    }
}

// Each keyword property accepts exactly its own keywords out of the whole keyword table, in either case.
struct KeywordSet {
    PropertyId property;
    // Must be spelled just as in the keyword table, since the test compares the two directly and
    // makes the upper-case form itself. An empty list says that the property takes no keyword at
    // all.
    std::vector<std::string> accepted;
};

// Has to stand above KeywordSets, whose five style rows copy it: objects in one file are
// initialised from top to bottom, and a later definition would still be empty at that point.
const std::vector<std::string> BorderStyles = {"none",   "hidden", "dotted", "dashed", "solid",
                                               "double", "groove", "ridge",  "inset",  "outset"};

// Keywords are one part of what a property takes: LineHeight has "normal" here and also accepts
// lengths, which the sample test covers. The weights of FontWeight are keywords, not numbers, so
// "100" passes while "3" is refused there.
const KeywordSet KeywordSets[] = {
    {P::BackgroundAttachment, {"fixed", "scroll"}},
    {P::BorderTopStyle, BorderStyles},
    {P::BorderRightStyle, BorderStyles},
    {P::BorderBottomStyle, BorderStyles},
    {P::BorderLeftStyle, BorderStyles},
    {P::OutlineStyle, BorderStyles},
    {P::BorderTopWidth, {"medium", "thick", "thin"}},
    {P::BorderRightWidth, {"medium", "thick", "thin"}},
    {P::BorderBottomWidth, {"medium", "thick", "thin"}},
    {P::BorderLeftWidth, {"medium", "thick", "thin"}},
    {P::OutlineWidth, {"medium", "thick", "thin"}},
    {P::BorderSpacing, {}},
    {P::MarginBottom, {}},
    {P::MaxHeight, {}},
    {P::MinWidth, {}},
    {P::PaddingLeft, {}},
    {P::TextIndent, {}},
    {P::Width, {}},
    {P::Bottom, {"auto"}},
    {P::Height, {"auto"}},
    {P::Left, {"auto"}},
    {P::Right, {"auto"}},
    {P::Top, {"auto"}},
    {P::LetterSpacing, {"normal"}},
    {P::LineHeight, {"normal"}},
    {P::WordSpacing, {"normal"}},
    {P::VerticalAlign, {"baseline", "sub", "super", "top", "text-top", "middle", "bottom", "text-bottom"}},
    {P::BorderCollapse, {"collapse", "separate"}},
    {P::CaptionSide, {"top", "bottom"}},
    {P::Clear, {"none", "left", "right", "both"}},
    {P::Direction, {"ltr", "rtl"}},
    {P::Display,
     {"none", "inline", "block", "inline-block", "list-item", "run-in", "table", "inline-table",
      "table-row-group", "table-header-group", "table-footer-group", "table-row", "table-column-group",
      "table-column", "table-cell", "table-caption"}},
    {P::EmptyCells, {"show", "hide"}},
    {P::Float, {"none", "left", "right"}},
    {P::FontStyle, {"italic", "oblique", "normal"}},
    {P::FontVariant, {"small-caps", "normal", "petite-caps"}},
    {P::FontVariantCaps, {"small-caps", "normal", "petite-caps"}},
    {P::FontWeight,
     {"normal", "bold", "bolder", "lighter", "light", "100", "200", "300", "400", "500", "600", "700", "800",
      "900"}},
    {P::ListStylePosition, {"outside", "inside"}},
    {P::ListStyleType,
     {"none", "disc", "circle", "square", "decimal", "decimal-leading-zero", "lower-roman", "upper-roman",
      "lower-greek", "lower-alpha", "lower-latin", "upper-alpha", "upper-latin", "armenian", "georgian"}},
    {P::Overflow, {"hidden", "auto", "visible", "scroll"}},
    {P::PageBreakAfter, {"left", "right", "auto", "always", "avoid"}},
    {P::PageBreakBefore, {"left", "right", "auto", "always", "avoid"}},
    {P::PageBreakInside, {"auto", "avoid"}},
    {P::Position, {"absolute", "fixed", "relative", "static"}},
    {P::TableLayout, {"auto", "fixed"}},
    {P::TextAlign, {"left", "right", "center", "justify"}},
    {P::TextTransform, {"none", "capitalize", "uppercase", "lowercase"}},
    {P::UnicodeBidi, {"normal", "bidi-override", "embed"}},
    {P::Visibility, {"hidden", "visible", "collapse"}},
    {P::WhiteSpace, {"normal", "nowrap", "pre"}},
};

TEST(ValidatePropertyValueTest, KeywordPropertiesAcceptExactlyTheirKeywords) {
    for (const KeywordSet& set : KeywordSets) {
        SCOPED_TRACE(GetPropertyName(set.property));
        for (const KeywordEntry& entry : AllKeywordEntries()) {
            const std::string text = entry.Text;
            // Comparing with this flag catches a foreign keyword that is accepted as well as an
            // own one that is refused.
            const bool listed =
                std::find(set.accepted.begin(), set.accepted.end(), text) != set.accepted.end();
            EXPECT_EQ(ValidatePropertyValue(set.property, text), listed) << text;
            // For keywords without letters, such as "100", this repeats the check before it.
            EXPECT_EQ(ValidatePropertyValue(set.property, Upper(text)), listed) << Upper(text);
        }
    }
}

// "BOLD" passes only after folding, so the folding must work on a copy of the caller's text.
TEST(ValidatePropertyValueTest, LeavesTheCallersTextAlone) {
    const std::string value = "BOLD";
    EXPECT_TRUE(ValidatePropertyValue(P::FontWeight, value));
    EXPECT_EQ(value, "BOLD");
}

struct PredicateCase {
    std::string value;
    bool expected;
};

// The test reads an optional minus, then a run of digits and points, then a unit or "%", and
// ignores what follows: "12pxfoo" and "1.2.3pt" pass. The sign alone is enough in front of the
// unit, so "-px" passes while "px" fails. Units must be in lower case here. "12PX" fails, yet
// "-1.5EM" passes for MarginTop, because ValidatePropertyValue folds the value first.
TEST(IsLengthTest, NumberThenUnitOrPercent) {
    const PredicateCase cases[] = {
        {"12px", true},  {"12pxfoo", true}, {"1.2.3pt", true}, {"-px", true},   {".5in", true},
        {"12%x", true},  {"%", false},      {"-%", true},      {"0cm", true},   {"3mm", true},
        {"1pc", true},   {"2em", true},     {"12 px", false},  {"12PX", false}, {"12ex", false},
        {"+1px", false}, {"px", false},     {"", false},       {"12", false},   {"-", false},
        {".", false},    {"12p", false},    {"--1px", false},  {"1-px", false},
    };
    for (const PredicateCase& c : cases) {
        EXPECT_EQ(IsLength(c.value), c.expected) << '"' << c.value << '"';
    }
}

// Blanks may stand before the digits, also between the sign and the digits, but not after them. At
// most one point is allowed and one character is enough, so "." is a number while "-" and "- " are
// not.
TEST(IsNumberTest, OptionalSignBlanksThenOnePoint) {
    const PredicateCase cases[] = {
        {".5", true},   {"0.5", true}, {"-1", true},     {"- 1", true},  {"-  1.", true}, {".", true},
        {"1e0", false}, {"5 ", false}, {"..", false},    {"", false},    {"-", false},    {"- ", false},
        {" 5", true},   {"+5", false}, {"1.2.3", false}, {"--1", false},
    };
    for (const PredicateCase& c : cases) {
        EXPECT_EQ(IsNumber(c.value), c.expected) << '"' << c.value << '"';
    }
}

// Unlike IsAllDigits this wants at least one digit, and unlike IsNumber it allows no blank behind
// the sign. The first difference shows in the empty value, which ZIndex refuses and Orphans
// accepts.
TEST(IsIntegerTest, OptionalMinusThenDigits) {
    const PredicateCase cases[] = {
        {"0", true},   {"-3", true},   {"123", true},  {"", false},   {"-", false},
        {"+3", false}, {"1.0", false}, {"- 3", false}, {"3 ", false}, {"--3", false},
    };
    for (const PredicateCase& c : cases) {
        EXPECT_EQ(IsInteger(c.value), c.expected) << '"' << c.value << '"';
    }
}

// No byte but '0' to '9' is a digit, whatever the signedness of char.
TEST(DigitPredicatesTest, OnlyTheTenDigitsForEveryByte) {
    // The counter is an int because an unsigned char would never reach 256. Where char is signed,
    // the cast makes bytes from 128 up negative, and a digit test must still refuse them.
    for (int b = 0; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        const bool digit = b >= '0' && b <= '9';
        EXPECT_EQ(IsAllDigits(text), digit) << b;
        EXPECT_EQ(IsInteger(text), digit) << b;
        EXPECT_EQ(IsInteger("-" + text), digit) << b;
        EXPECT_EQ(IsNumber(text), digit || b == '.') << b;
        // One byte behind the digit can only complete a length if it is "%", since the letter
        // units take two.
        EXPECT_EQ(IsLength("1" + text), b == '%') << b;
    }
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits("12a"));
}

// "rgb" needs an "a" or "(" right behind it, and the rest may hold only characters fit for number
// arguments. The arguments are not counted and no closing bracket is asked for, so "rgb(" and
// "rgba" pass. A hex colour has exactly three or six digits. A name must match as a whole, so "re"
// and "reddish" fail. White space is allowed at the end but not in front. Names and hex digits may
// be in either case, but the function prefix must be in lower case.
TEST(IsColorTest, FunctionsHexAndNames) {
    const PredicateCase cases[] = {
        {"rgb(1,2,3)", true},
        {"rgb(1.5, 2, 3)", true},
        {"rgba(1,2,3,0.5)", true},
        {"rgb(10%,0%,0%)", true},
        {"rgba", true},
        {"rgb(", true},
        {"rgb(1,2,3)  \t", true},
        {"rgb", false},
        {"rgbx", false},
        {"rgb (1,2,3)", false},
        {"rgb(1;2;3)", false},
        {"rgb(a)", false},
        {"rgbred", false},
        {"RGB(0,0,0)", false},
        {"#abc", true},
        {"#A1B2C3", true},
        {"#abc  ", true},
        {"#abcd", false},
        {"#ab", false},
        {"#abcdeg", false},
        {"#abcdef0", false},
        {"red", true},
        {"Red", true},
        {"ROYALBLUE", true},
        {"red ", true},
        {"buttonface", true},
        {" red", false},
        {"reddish", false},
        {"", false},
        {"re", false},
        {"transparent", false},
    };
    for (const PredicateCase& c : cases) {
        EXPECT_EQ(IsColor(c.value), c.expected) << '"' << c.value << '"';
    }
}

TEST(IsColorTest, EveryColourNameInEitherCase) {
    // Reading the names from the map itself means that a name added there is tested without a
    // change here.
    for (const auto& [name, value] : GetColorNameMap()) {
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), ToUpperAscii);
        EXPECT_TRUE(IsColor(name)) << name;
        EXPECT_TRUE(IsColor(upper)) << upper;
    }
}

// A trailing blank is refused here, whereas IsColor lets it pass.
TEST(IsBorderStyleTest, TheTenStylesInAnyCaseUntrimmed) {
    for (const std::string& style : BorderStyles) {
        EXPECT_TRUE(IsBorderStyle(style)) << style;
        EXPECT_TRUE(IsBorderStyle(Upper(style))) << style;
    }
    EXPECT_TRUE(IsBorderStyle("Solid"));
    EXPECT_FALSE(IsBorderStyle("inherit"));
    EXPECT_FALSE(IsBorderStyle("solid "));
    EXPECT_FALSE(IsBorderStyle("thin"));
    EXPECT_FALSE(IsBorderStyle(""));
}

// The result 0 means "no width keyword", not a width of zero. A length such as "2px" gives 0 too,
// so a caller has to deal with lengths separately.
TEST(BorderWidthKeywordToPxTest, KeywordsInAnyCaseUntrimmed) {
    const struct {
        std::string value;
        int px;
    } cases[] = {
        {"thin", 2}, {"THIN", 2}, {"Medium", 4},  {"thick", 6}, {"thin ", 0},
        {"2px", 0},  {"", 0},     {"thinner", 0}, {"solid", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BorderWidthKeywordToPx(c.value), c.px) << '"' << c.value << '"';
    }
}

}  // namespace
}  // namespace cssfilter
