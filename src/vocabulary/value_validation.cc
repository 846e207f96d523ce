/*
 * Decides whether a declaration value suits a property. ValidatePropertyValue folds the value to
 * lower case once, and a switch on the property then applies a keyword set, a syntax predicate or
 * both. The predicates can also be called directly and then see the text as given: the colour-name
 * and border-style tests fold case themselves, while the length test and the "rgb" prefix test
 * expect lower case. They look at the form of the text and keep no state.
 */
#include "vocabulary/value_validation.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "vocabulary/char_class.h"
#include "vocabulary/colors.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

using K = KeywordId;

bool OneOf(KeywordId keyword, std::initializer_list<KeywordId> accepted) {
    return std::find(accepted.begin(), accepted.end(), keyword) != accepted.end();
}

// Shared by ValidatePropertyValue and IsBorderStyle, so both accept the same set.
bool IsBorderStyleKeyword(KeywordId keyword) {
    return OneOf(keyword, {K::None, K::Hidden, K::Dotted, K::Dashed, K::Solid, K::Double, K::Groove, K::Ridge,
                           K::Inset, K::Outset});
}

// '(' is missing on purpose of the scan: the opening one is consumed before it starts, so a second
// one, as in "rgb(1(2", is refused, and so are letters and '-'.
bool IsColorFunctionChar(char c) {
    return IsAsciiDigit(c) || c == ',' || c == ' ' || c == '%' || c == ')' || c == '.';
}

// The text after "rgb", "rgba", "rgb(" or "rgba(" may hold only the characters of numbers and separators;
// "rgb" alone is no colour, while "rgba" and "rgb(" are.
bool IsColorFunction(std::string_view text) {
    // The caller has already matched the three letters "rgb", so index 3 is at most the size. For
    // "rgba(1,2,3,.5)" the index moves to 4 past the 'a' and to 5 past the '(', and the scan
    // covers "1,2,3,.5)".
    std::size_t at = 3;
    if (at == text.size()) {
        return false;
    }
    if (text[at] == 'a') {
        ++at;
    }
    // After the 'a' the text may be used up. The scan below then has an empty range, for which
    // all_of is true, and so "rgba" passes.
    if (at < text.size()) {
        if (text[at] != '(') {
            return false;
        }
        ++at;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsColorFunctionChar);
}

// The sizes 4 and 7 include the '#', which the caller has checked and the scan skips. "#abcd" has
// size 5 and fails.
bool IsHexColor(std::string_view text) {
    return (text.size() == 4 || text.size() == 7) &&
           std::all_of(text.begin() + 1, text.end(), IsAsciiHexDigit);
}

bool IsDigitOrPoint(char c) {
    return IsAsciiDigit(c) || c == '.';
}

bool IsLengthUnit(std::string_view unit) {
    for (const std::string_view known : {"cm", "em", "mm", "in", "pt", "px", "pc"}) {
        if (unit == known) {
            return true;
        }
    }
    return false;
}

// The caller's `k()` is evaluated before this call, so the keyword lookup happens even when the
// value turns out to be a length.
bool IsLengthOrKeyword(std::string_view value, KeywordId keyword, std::initializer_list<KeywordId> accepted) {
    return OneOf(keyword, accepted) || IsLength(value);
}

}  // namespace

// Every test below reads the lower-cased value.
bool ValidatePropertyValue(PropertyId id, std::string_view text) {
    // The copy is a named local because `value` is only a view and needs its characters to last
    // through the whole switch.
    const LowerCaseCopy lowered(text);
    const std::string_view value = lowered.View();
    // Looked up only for the properties that take a keyword.
    const auto k = [value] { return GetKeywordId(value); };
    switch (id) {
        case PropertyId::BackgroundAttachment:
            return OneOf(k(), {K::Fixed, K::Scroll});
        case PropertyId::BackgroundColor:
        case PropertyId::BorderBottomColor:
        case PropertyId::BorderLeftColor:
        case PropertyId::BorderRightColor:
        case PropertyId::BorderTopColor:
        case PropertyId::Color:
        case PropertyId::TextDecorationColor:
            return IsColor(value);
        case PropertyId::OutlineColor:
            return k() == K::Invert || IsColor(value);
        case PropertyId::BorderBottomStyle:
        case PropertyId::BorderLeftStyle:
        case PropertyId::BorderRightStyle:
        case PropertyId::BorderTopStyle:
        case PropertyId::OutlineStyle:
            return IsBorderStyleKeyword(k());
        case PropertyId::BorderBottomWidth:
        case PropertyId::BorderLeftWidth:
        case PropertyId::BorderRightWidth:
        case PropertyId::BorderTopWidth:
        case PropertyId::OutlineWidth:
            return IsLengthOrKeyword(value, k(), {K::Medium, K::Thick, K::Thin});
        case PropertyId::BorderSpacing:
        case PropertyId::MarginBottom:
        case PropertyId::MarginLeft:
        case PropertyId::MarginRight:
        case PropertyId::MarginTop:
        case PropertyId::MaxHeight:
        case PropertyId::MaxWidth:
        case PropertyId::MinHeight:
        case PropertyId::MinWidth:
        case PropertyId::PaddingBottom:
        case PropertyId::PaddingLeft:
        case PropertyId::PaddingRight:
        case PropertyId::PaddingTop:
        case PropertyId::TextIndent:
        case PropertyId::Width:
            // No keyword is accepted for this group, so "auto" fails here while the next group
            // takes it.
            return IsLength(value);
        case PropertyId::Bottom:
        case PropertyId::Height:
        case PropertyId::Left:
        case PropertyId::Right:
        case PropertyId::Top:
            return IsLengthOrKeyword(value, k(), {K::Auto});
        case PropertyId::LetterSpacing:
        case PropertyId::LineHeight:
        case PropertyId::WordSpacing:
            return IsLengthOrKeyword(value, k(), {K::Normal});
        case PropertyId::VerticalAlign:
            return IsLengthOrKeyword(
                value, k(),
                {K::Baseline, K::Sub, K::Super, K::Top, K::TextTop, K::Middle, K::Bottom, K::TextBottom});
        case PropertyId::FontSize:
            // A bare "12" fails IsLength for want of a unit and passes as digits. The empty value
            // passes too, because IsAllDigits holds for it; "1.5" fails both tests.
            return IsLength(value) || IsAllDigits(value);
        case PropertyId::Opacity:
            // Only the form is tested, not the range: "7" passes as well as "0.5".
            return IsNumber(value);
        case PropertyId::Orphans:
        case PropertyId::Widows:
            return IsAllDigits(value);
        case PropertyId::ZIndex:
            return k() == K::Auto || IsInteger(value);
        case PropertyId::BorderCollapse:
            return OneOf(k(), {K::Collapse, K::Separate});
        case PropertyId::CaptionSide:
            return OneOf(k(), {K::Top, K::Bottom});
        case PropertyId::Clear:
            return OneOf(k(), {K::None, K::Left, K::Right, K::Both});
        case PropertyId::Direction:
            return OneOf(k(), {K::Ltr, K::Rtl});
        case PropertyId::Display:
            return OneOf(
                k(), {K::None, K::Inline, K::Block, K::InlineBlock, K::ListItem, K::RunIn, K::Table,
                      K::InlineTable, K::TableRowGroup, K::TableHeaderGroup, K::TableFooterGroup, K::TableRow,
                      K::TableColumnGroup, K::TableColumn, K::TableCell, K::TableCaption});
        case PropertyId::EmptyCells:
            return OneOf(k(), {K::Show, K::Hide});
        case PropertyId::Float:
            return OneOf(k(), {K::None, K::Left, K::Right});
        case PropertyId::FontStyle:
            return OneOf(k(), {K::Italic, K::Oblique, K::Normal});
        case PropertyId::FontVariant:
        case PropertyId::FontVariantCaps:
            return OneOf(k(), {K::SmallCaps, K::Normal, K::PetiteCaps});
        case PropertyId::FontWeight:
            // Numeric weights go through the keyword lookup like the words, so no number outside
            // this list is accepted.
            return OneOf(k(), {K::Normal, K::Bold, K::Bolder, K::Lighter, K::Light, K::Weight100,
                               K::Weight200, K::Weight300, K::Weight400, K::Weight500, K::Weight600,
                               K::Weight700, K::Weight800, K::Weight900});
        case PropertyId::ListStylePosition:
            return OneOf(k(), {K::Outside, K::Inside});
        case PropertyId::ListStyleType:
            return OneOf(k(), {K::None, K::Disc, K::Circle, K::Square, K::Decimal, K::DecimalLeadingZero,
                               K::LowerRoman, K::UpperRoman, K::LowerGreek, K::LowerAlpha, K::LowerLatin,
                               K::UpperAlpha, K::UpperLatin, K::Armenian, K::Georgian});
        case PropertyId::Overflow:
            return OneOf(k(), {K::Hidden, K::Auto, K::Visible, K::Scroll});
        case PropertyId::PageBreakAfter:
        case PropertyId::PageBreakBefore:
            return OneOf(k(), {K::Left, K::Right, K::Auto, K::Always, K::Avoid});
        case PropertyId::PageBreakInside:
            return OneOf(k(), {K::Auto, K::Avoid});
        case PropertyId::Position:
            return OneOf(k(), {K::Absolute, K::Fixed, K::Relative, K::Static});
        case PropertyId::TableLayout:
            return OneOf(k(), {K::Auto, K::Fixed});
        case PropertyId::TextAlign:
            return OneOf(k(), {K::Left, K::Right, K::Center, K::Justify});
        case PropertyId::TextTransform:
            return OneOf(k(), {K::None, K::Capitalize, K::Uppercase, K::Lowercase});
        case PropertyId::UnicodeBidi:
            return OneOf(k(), {K::Normal, K::BidiOverride, K::Embed});
        case PropertyId::Visibility:
            return OneOf(k(), {K::Hidden, K::Visible, K::Collapse});
        case PropertyId::WhiteSpace:
            return OneOf(k(), {K::Normal, K::Nowrap, K::Pre});
        case PropertyId::Quotes:
            // Any text that is not empty passes; its content is not examined.
            return !value.empty();
        case PropertyId::FontFamily:
        case PropertyId::TextDecoration:
            // No test is made for these two, so true says nothing about the value, which may even
            // be empty.
            return true;
        // A property id added without a case of its own lands here, and all its values are
        // refused.
        default:
            // The shorthands that the intake did not expand, the properties whose values the import never
            // reads, and every unknown id.
            return false;
    }
}

bool IsColor(std::string_view value) {
    // Trimming comes first because the later tests depend on the exact size: "#fff " has to become
    // four characters to count as a short hex colour.
    const std::string_view text = WithoutTrailingSpace(value);
    // Guards the `front()` call below and the fixed start index 3 in IsColorFunction.
    if (text.size() < 3) {
        return false;
    }
    // The prefix decides alone: a text that begins with "rgb" never reaches the name lookup.
    // "RGB(1,2,3)" passed in directly misses this branch and fails at its '(', but
    // ValidatePropertyValue has folded it before calling.
    if (text.substr(0, 3) == "rgb") {
        return IsColorFunction(text);
    }
    if (text.front() == '#') {
        return IsHexColor(text);
    }
    // Every colour name is letters alone, so a word with any other character is looked up in no table.
    if (!std::all_of(text.begin(), text.end(), IsAsciiAlpha)) {
        return false;
    }
    // The temporary copy lives until the end of the full expression, so its view holds during the
    // lookup. Storing the view in a variable first would leave it dangling.
    return !ColorNameValue(LowerCaseCopy(text).View()).empty();
}

bool IsBorderStyle(std::string_view value) {
    return IsBorderStyleKeyword(GetKeywordId(LowerCaseCopy(value).View()));
}

bool IsLength(std::string_view value) {
    if (value.empty()) {
        return false;
    }
    const char first = value.front();
    if (!IsAsciiDigit(first) && first != '-' && first != '.') {
        return false;
    }
    // The sign is skipped here and accepted nowhere else. For "-1.5em" the scan runs from 1 to 4
    // and leaves "em" as the unit.
    std::size_t at = first == '-' ? 1 : 0;
    while (at < value.size() && IsDigitOrPoint(value[at])) {
        ++at;
    }
    const std::string_view unit = value.substr(at);
    if (unit.empty()) {
        return false;
    }
    // '%' is a single character, so it has to be accepted before the test for two-letter units.
    if (unit.front() == '%') {
        return true;
    }
    // Units are compared exactly, so "10PX" fails in a direct call but passes through
    // ValidatePropertyValue, which lowers it first.
    return unit.size() >= 2 && IsLengthUnit(unit.substr(0, 2));
}

bool IsNumber(std::string_view value) {
    if (value.empty()) {
        return false;
    }
    std::size_t at = value.front() == '-' ? 1 : 0;
    while (at < value.size() && value[at] == ' ') {
        ++at;
    }
    // Refuses "-" and a text of blanks alone, for which the loop below would run zero times and
    // the result would be true.
    if (at == value.size()) {
        return false;
    }
    int points = 0;
    for (; at < value.size(); ++at) {
        if (value[at] == '.') {
            ++points;
        } else if (!IsAsciiDigit(value[at])) {
            // Blanks are allowed only before the number, so "- 5" passes and "5 " fails.
            return false;
        }
    }
    // "1.5" has one point and passes; "1.2.3" has two and fails.
    return points <= 1;
}

bool IsInteger(std::string_view value) {
    if (value.empty()) {
        return false;
    }
    const std::string_view digits = value.substr(value.front() == '-' ? 1 : 0);
    // all_of is true for an empty range, so the separate test is what refuses a lone "-". Unlike
    // IsNumber, no blank may follow the sign.
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), IsAsciiDigit);
}

bool IsAllDigits(std::string_view value) {
    // The empty text passes, so a caller that needs at least one digit must test for that itself.
    return std::all_of(value.begin(), value.end(), IsAsciiDigit);
}

int BorderWidthKeywordToPx(std::string_view value) {
    // The position in BorderWidthKeywords sets the width, so reordering that array changes the
    // results: "medium" at index 1 gives 2 * 1 + 2 = 4. The smallest width is 2, which leaves 0
    // free to mean no match.
    for (std::size_t i = 0; i < BorderWidthKeywords.size(); ++i) {
        if (EqualsIgnoringCase(value, BorderWidthKeywords[i])) {
            return static_cast<int>(2 * i + 2);
        }
    }
    return 0;
}

}  // namespace cssfilter
