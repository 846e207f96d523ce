/*
 * Turns one style record into a rule, a selector and its CSS declarations. StyleToRuleset empties
 * the shared rule, lets StyleDeclarations append paragraph and then character attributes, and
 * makes the selector only when at least one declaration came out. The values lie back to back in
 * one string, so each must be complete before the next declaration starts. RequireSelectorName has
 * to accept a name beforehand, since StyleSelectorText neither checks nor escapes it; the export
 * does this for its styles before the first conversion.
 */
#include "export/style_to_rule.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "export/css_writer.h"
#include "export/export_context.h"
#include "frame/filter_status.h"
#include "vocabulary/lengths.h"
#include "vocabulary/text_helpers.h"
#include "vocabulary/unicode.h"

namespace cssfilter {
namespace {

using R = StyleRecord;

// Characters that would end or change a selector in the written style sheet.
bool IsForbiddenInSelector(char16_t unit) {
    // A blank is not refused, because StyleSelectorText turns it into an underscore.
    switch (unit) {
        case u'#':
        case u'{':
        case u'}':
        case u'/':
        case u'@':
        case u'\\':
            return true;
        default:
            return false;
    }
}

// Screen pixels per inch, for border widths.
constexpr double PixelsPerInch = 96.0;
// The line spacing word has two forms: with this bit set the low 15 bits are a length in twips,
// without it the word is a percentage.
constexpr std::uint16_t ExactLineSpacingBit = 0x8000;
constexpr std::uint16_t LineSpacingValueMask = 0x7FFF;
constexpr std::uint16_t SingleLineSpacing = 100;
constexpr std::uint16_t BoldWeight = 700;
constexpr std::uint8_t DoubleUnderlineBit = 2;
constexpr char16_t SquareBullet = 0x25AA;
constexpr char16_t CircleBullet = 0x25E6;

// A length in twips as points: "12pt", "-0.75pt".
void AppendPoints(std::string& out, std::int32_t twips) {
    // A twip is a twentieth of a point, so 240 gives 12 and -15 gives -0.75. The text is appended,
    // which lets the margin chain four lengths in one value.
    TwipsToPointsText(twips, out);
    out += "pt";
}

void AppendHexColor(std::string& out, std::uint32_t color) {
    out += '#';
    ColorToHex(static_cast<RgbColor>(color), out);
}

// The border-width or padding value for the sides that have a line: `value` on those, 0 on the others, each
// followed by `unit` and the values joined by blanks. `value` must not lie in `out`.
void AppendSideForm(std::string& out, std::uint16_t sides, std::string_view value, std::string_view unit) {
    const bool left = (sides & FrameFlags::Left) != 0;
    const bool right = (sides & FrameFlags::Right) != 0;
    const bool top = (sides & FrameFlags::Top) != 0;
    const bool bottom = (sides & FrameFlags::Bottom) != 0;
    const auto side = [value](bool set) { return set ? value : std::string_view("0"); };
    // Appending can move the storage of `out`, and a `value` inside it would then dangle;
    // AddBorders therefore keeps its texts in strings of their own. The unit follows zeros too, so
    // an open side reads "0px".
    const auto join = [&out, unit](std::initializer_list<std::string_view> values) {
        const char* separator = "";
        for (const std::string_view each : values) {
            out += separator;
            out += each;
            out += unit;
            separator = " ";
        }
    };
    // The shortest CSS form is chosen: one value for all sides, two for top and bottom or left and
    // right. With "2" and "px", top and bottom give "2px 0px", left and right "0px 2px".
    if (sides == (FrameFlags::Left | FrameFlags::Right | FrameFlags::Top | FrameFlags::Bottom)) {
        join({value});
    } else if (sides == (FrameFlags::Top | FrameFlags::Bottom)) {
        join({value, "0"});
    } else if (sides == (FrameFlags::Left | FrameFlags::Right)) {
        join({"0", value});
    } else if (left != right) {
        // Unequal left and right need all four values, in the CSS order top, right, bottom, left:
        // a line of 3 on the left only gives "0px 0px 0px 3px".
        join({side(top), side(right), side(bottom), side(left)});
    } else {
        // Left and right are equal here, so one middle value serves both: left, right and top with
        // 2 give "2px 2px 0px", top alone "2px 0px 0px".
        join({side(top), side(left && right), side(bottom)});
    }
}

// Alignment bits that match none of the three cases give "left", so there is a text for any flags.
const char* AlignmentText(std::uint16_t paraFlags) {
    switch (paraFlags & ParaFlags::AlignmentMask) {
        case ParaFlags::AlignRight:
            return "right";
        case ParaFlags::AlignCenter:
            return "center";
        case ParaFlags::AlignJustify:
            return "justify";
        default:
            return "left";
    }
}

// A listed numbering type decides alone, and the bullet is looked at only for the remaining types.
// A bullet other than the two named characters, 0 included, gives "disc".
const char* ListStyleTypeText(std::uint16_t type, std::uint16_t bullet) {
    switch (type) {
        case NumberingType::Decimal:
            return "decimal";
        case NumberingType::LowerAlpha:
            return "lower-alpha";
        case NumberingType::UpperAlpha:
            return "upper-alpha";
        case NumberingType::UpperRoman:
            return "upper-roman";
        case NumberingType::LowerRoman:
            return "lower-roman";
        default:
            break;
    }
    if (bullet == SquareBullet) {
        return "square";
    }
    return bullet == CircleBullet ? "circle" : "disc";
}

void AddPageBreaks(StyleRule& rule, std::uint16_t flags) {
    if ((flags & ParaFlags::KeepTogether) != 0) {
        rule.Add(PropertyId::PageBreakInside, "avoid");
    }
    if ((flags & ParaFlags::KeepWithNext) != 0) {
        rule.Add(PropertyId::PageBreakAfter, "avoid");
    }
    if ((flags & ParaFlags::PageBreakBefore) != 0) {
        rule.Add(PropertyId::PageBreakBefore, "always");
    }
    struct WidowOrphanLines {
        std::uint16_t bit;
        const char* lines;
    };
    // The bits are tested independently. With the bits for 2 and 4 both set, widows and orphans
    // are declared twice, and in CSS the later value, 4, counts.
    for (const WidowOrphanLines& each :
         {WidowOrphanLines{ParaFlags::WidowOrphan2, "2"}, WidowOrphanLines{ParaFlags::WidowOrphan3, "3"},
          WidowOrphanLines{ParaFlags::WidowOrphan4, "4"}}) {
        if ((flags & each.bit) != 0) {
            rule.Add(PropertyId::Widows, each.lines);
            rule.Add(PropertyId::Orphans, each.lines);
        }
    }
}

void AddLineHeight(StyleRule& rule, std::uint16_t spacing) {
    // The bit is tested before the percentage, or an exact length would be read as a huge one.
    // 0x80F0 holds 240 twips and gives "12pt", 150 gives "150%", and 0 or 100 declares nothing.
    if ((spacing & ExactLineSpacingBit) != 0) {
        AppendPoints(rule.Declare(PropertyId::LineHeight), spacing & LineSpacingValueMask);
    } else if (spacing != 0 && spacing != SingleLineSpacing) {
        // Declare records the declaration at once, even if no text follows, so it is called only
        // after the value is known to be wanted.
        std::string& percent = rule.Declare(PropertyId::LineHeight);
        IntToText(spacing, percent);
        percent += '%';
    }
}

void AddBorders(StyleRule& rule, ConstStyleRecordView record) {
    const auto frame = record.Get<R::FrameFlags>();
    const auto sides = static_cast<std::uint16_t>(frame & FrameFlags::SidesMask);
    if (sides == 0) {
        return;
    }
    // Both texts are short enough to stay inside their strings.
    std::string width;
    // An inch has 1440 twips, so at 96 pixels per inch 15 twips make 1px and 30 make 2px; 20 twips
    // are 1.33 and round to 1.
    IntToText(RoundToInt(TwipsToUnits(record.Get<R::FrameLineWidth>(), PixelsPerInch)), width);
    std::string distance;
    TwipsToPointsText(record.Get<R::FrameDistance>(), distance);
    // Without ColorSet the stored frame color is not used and the border is black.
    if ((frame & FrameFlags::ColorSet) != 0) {
        AppendHexColor(rule.Declare(PropertyId::BorderColor), record.Get<R::FrameColor>());
    } else {
        rule.Add(PropertyId::BorderColor, "black");
    }
    rule.Add(PropertyId::BorderStyle, (frame & FrameFlags::DoubleLine) != 0 ? "double" : "solid");
    AppendSideForm(rule.Declare(PropertyId::BorderWidth), sides, width, "px");
    AppendSideForm(rule.Declare(PropertyId::Padding), sides, distance, "pt");
}

void AddParagraphAttributes(StyleRule& rule, ConstStyleRecordView record) {
    // The body style gets no margin, no text-indent and no paragraph background; alignment, page
    // breaks, line height, borders and list properties are handled as for other paragraphs.
    const bool body = IsBodyStyle(record);
    const auto flags = record.Get<R::ParaFlags>();
    const auto numbering = record.Get<R::NumberingType>();
    rule.Add(PropertyId::TextAlign, AlignmentText(flags));
    AddPageBreaks(rule, flags);
    if (!body) {
        // CSS reads the four lengths as top, right, bottom, left. Space before 240, right indent
        // 20, space after 120 and left indent 720 give "12pt 1pt 6pt 36pt". No other declaration
        // may start until the last length is in, or the rest would belong to that one.
        std::string& margin = rule.Declare(PropertyId::Margin);
        AppendPoints(margin, record.Get<R::SpaceBefore>());
        margin += ' ';
        AppendPoints(margin, record.Get<R::RightIndent>());
        margin += ' ';
        AppendPoints(margin, record.Get<R::SpaceAfter>());
        margin += ' ';
        AppendPoints(margin, record.Get<R::LeftIndent>());
    }
    // A numbered style gives its first-line indent as the list-style position instead.
    if (!body && numbering == NumberingType::None) {
        AppendPoints(rule.Declare(PropertyId::TextIndent), record.Get<R::FirstLineIndent>());
    }
    AddLineHeight(rule, record.Get<R::LineSpacing>());
    AddBorders(rule, record);
    const auto frame = record.Get<R::FrameFlags>();
    const auto back = record.Get<R::ParaBackColor>();
    // Both conditions are needed: the frame flags must carry ColorSet and the color itself must
    // not be the unset marker.
    if (!body && (frame & FrameFlags::ColorSet) != 0 && back != BackColorNotSet) {
        AppendHexColor(rule.Declare(PropertyId::BackgroundColor), back);
    }
    if (numbering != NumberingType::None) {
        rule.Add(PropertyId::ListStyleType, ListStyleTypeText(numbering, record.Get<R::BulletChar>()));
        // A negative first-line indent, such as -360, hangs the marker outside the text; zero and
        // positive indents put it inside.
        rule.Add(PropertyId::ListStylePosition, record.Get<R::FirstLineIndent>() < 0 ? "outside" : "inside");
    }
}

// The text-decoration words for the considered underline and strike-through; empty when neither is set.
std::string_view TextDecoration(ConstStyleRecordView record, bool underline, bool strikeThrough) {
    // By underline (none, single, double), then strike-through (off, on).
    static constexpr std::string_view Words[3][2] = {
        {"", "line-through"},
        {"underline", "underline line-through"},
        {"underline double", "underline double line-through"},
    };
    // Kind 1 gives a single line, 2 and 3 a double one because both carry the double bit. An
    // underline that is not considered counts as none, whatever the record holds.
    const auto underlineKind = record.Get<R::Underline>();
    const int lines = !underline || underlineKind == 0            ? 0
                      : (underlineKind & DoubleUnderlineBit) != 0 ? 2
                                                                  : 1;
    const bool struck = strikeThrough && record.Get<R::StrikeThrough>() != 0;
    return Words[lines][struck ? 1 : 0];
}

void AddCaps(StyleRule& rule, std::uint8_t caps) {
    // Bits outside the mask are dropped first, so they cannot hide a match. At most one
    // declaration results, and a value that matches no case writes nothing.
    switch (caps & CapsFlags::Mask) {
        case CapsFlags::AllCaps:
            rule.Add(PropertyId::TextTransform, "uppercase");
            break;
        case CapsFlags::SmallCaps:
            rule.Add(PropertyId::FontVariantCaps, "small-caps");
            break;
        case CapsFlags::PetiteCaps:
            rule.Add(PropertyId::FontVariantCaps, "petite-caps");
            break;
        default:
            break;
    }
}

// A paragraph style gives every character attribute, a character style those its mask marks.
void AddCharacterAttributes(StyleRule& rule, ConstStyleRecordView record, bool paragraph) {
    const auto mask = record.Get<R::CharMask>();
    // A character style whose marked attributes were all cleared by the strip ends here. If it
    // marked only italic and its parent has the same value, the mask is now 0, nothing is declared
    // and StyleToRuleset gives no rule.
    if (mask == 0 && !paragraph) {
        return;
    }
    const auto considered = [mask, paragraph](std::uint32_t bit) { return paragraph || (mask & bit) != 0; };
    if (considered(CharMask::FontName)) {
        const std::string_view name = record.FontName();
        if (!name.empty()) {
            // A declaration's value never kept the quotes around it; the writer puts its own.
            rule.Add(PropertyId::FontFamily, WithoutQuotes(name));
        }
    }
    // A size of 0 writes nothing, which is what StripCharacterAttributes leaves for a size equal
    // to the parent's. A stored -240 is negated to 240 twips and gives "12pt".
    if (considered(CharMask::FontSize) && record.Get<R::FontSize>() != 0) {
        // Sizes are stored as negative twips.
        AppendPoints(rule.Declare(PropertyId::FontSize), -record.Get<R::FontSize>());
    }
    if (considered(CharMask::FontWeight) && record.Get<R::FontWeight>() != 0) {
        // Only a weight of exactly 700 gives "bold"; other non-zero weights, such as 400 or 600,
        // give "normal".
        rule.Add(PropertyId::FontWeight, record.Get<R::FontWeight>() == BoldWeight ? "bold" : "normal");
    }
    if (considered(CharMask::Italic)) {
        rule.Add(PropertyId::FontStyle, record.Get<R::Italic>() != 0 ? "italic" : "normal");
    }
    std::string_view decoration =
        TextDecoration(record, considered(CharMask::Underline), considered(CharMask::StrikeThrough));
    // A character style that marks underline or strike-through but has them off must say "none" to
    // switch off a line. The mask is tested because the text is also empty when neither was
    // marked, and then nothing is written.
    if (decoration.empty() && !paragraph && (mask & (CharMask::Underline | CharMask::StrikeThrough)) != 0) {
        decoration = "none";
    }
    if (!decoration.empty()) {
        rule.Add(PropertyId::TextDecoration, decoration);
    }
    const auto color = record.Get<R::TextColor>();
    if (considered(CharMask::TextColor) && color != TextColorNotSet) {
        AppendHexColor(rule.Declare(PropertyId::Color), color);
    }
    // A paragraph style may already have declared its paragraph background under the same
    // property; this one comes later and so takes precedence in CSS.
    const auto back = record.Get<R::TextBackColor>();
    if (considered(CharMask::TextBackColor) && back != TextBackColorCleared && back != BackColorNotSet) {
        AppendHexColor(rule.Declare(PropertyId::BackgroundColor), back);
    }
    if (considered(CharMask::Caps)) {
        AddCaps(rule, record.Get<R::CapsFlags>());
    }
    // There is no test for 0 here, unlike the font size, so a considered spacing is written
    // whatever its value.
    if (considered(CharMask::LetterSpacing)) {
        AppendPoints(rule.Declare(PropertyId::LetterSpacing), record.Get<R::LetterSpacing>());
    }
}

}  // namespace

void RequireSelectorName(ConstStyleRecordView record) {
    // Only an ASCII unit gives an ASCII byte in the UTF-8 form, so the units can be tested themselves.
    bool refused = false;
    // Each unit overwrites `refused`, so the walk has to stop at the first forbidden one. In "a{b"
    // it stops at the brace; going on to "b" would set the flag back to false.
    record.ForEachNameUnit([&refused](char16_t unit) {
        refused = IsForbiddenInSelector(unit);
        return !refused;
    });
    if (refused) {
        ThrowStatus(FilterStatus::InvalidStyleName);
    }
}

// Appends the name to `selector` as UTF-8 with blanks as underscores, by a direct copy for ASCII
// names and a full conversion otherwise. `units` is scratch space from the caller, cleared before
// use, so its storage can serve the next style.
void StyleSelectorText(ConstStyleRecordView record, std::u16string& units, std::string& selector) {
    const auto underscored = [](char c) { return c == ' ' ? '_' : c; };
    // An ASCII name is its own UTF-8 form, unit for byte.
    const std::size_t start = selector.size();
    bool ascii = true;
    record.ForEachNameUnit([&](char16_t unit) {
        ascii = unit < 0x80;
        if (ascii) {
            selector.push_back(underscored(static_cast<char>(unit)));
        }
        return ascii;
    });
    if (ascii) {
        return;
    }
    // The ASCII units before the first other one are already in the selector. They are taken back,
    // while text from before the call stays, and the whole name is converted anew.
    selector.resize(start);
    units.clear();
    record.ForEachNameUnit([&units](char16_t unit) {
        units.push_back(unit);
        return true;
    });
    // The units are converted together, so the two halves of a surrogate pair are not split
    // between calls.
    AppendUtf8(&selector, units.data(), static_cast<std::int32_t>(units.size()));
    // Replacing after the conversion works on bytes because every byte of a multi-byte UTF-8
    // sequence is at least 0x80 and never equals a blank. The name "a", U+00E9, blank, "b" becomes
    // the bytes 61 C3 A9 5F 62.
    std::transform(selector.begin() + static_cast<std::ptrdiff_t>(start), selector.end(),
                   selector.begin() + static_cast<std::ptrdiff_t>(start), underscored);
}

bool IsBodyStyle(ConstStyleRecordView record) {
    constexpr std::uint16_t BodyNameLength = 10;  // four units and the zero unit
    // The cheap length test comes first, so the name string is built only for records that can
    // match.
    if (record.Get<R::NameLength>() != BodyNameLength) {
        return false;
    }
    const std::u16string name = record.Name();
    // The length field alone does not vouch for four units in the string, and the loop below reads
    // name[0] to name[3].
    if (name.size() < 4) {
        return false;
    }
    constexpr std::u16string_view Upper = u"BODY";
    constexpr std::u16string_view Lower = u"body";
    // Each unit may match either case by itself, so "Body" and "bOdY" count as well.
    for (std::size_t i = 0; i < 4; ++i) {
        if (name[i] != Upper[i] && name[i] != Lower[i]) {
            return false;
        }
    }
    return true;
}

// Appends to `rule` without clearing it. A kind other than Paragraph is handled as a character
// style, so the caller must have sorted out the remaining kinds, as IsConvertible does.
void StyleDeclarations(ConstStyleRecordView record, StyleRule& rule) {
    const bool paragraph = record.Get<R::Kind>() == StyleKind::Paragraph;
    if (paragraph) {
        AddParagraphAttributes(rule, record);
    }
    AddCharacterAttributes(rule, record, paragraph);
}

// Fills the shared `rule_` from one record and tells whether there is a rule to write;
// ConvertStyles writes it at once, before the next call replaces it.
bool ExportContext::StyleToRuleset(ConstByteView bytes) {
    // Clearing comes before the early returns, so a false result does not leave the previous
    // style's rule behind. The selector text is appended, so it needs the empty start too.
    rule_.Clear();
    if (bytes.Size() == 0) {
        return false;
    }
    const ConstStyleRecordView record(bytes);
    StyleDeclarations(record, rule_);
    // Only a character style can end here, since a paragraph style has at least its text-align.
    // The name is converted after this test, so a style without a rule costs no conversion.
    if (rule_.DeclarationCount() == 0) {
        return false;
    }
    StyleSelectorText(record, nameUnits_, rule_.Selector());
    return true;
}

}  // namespace cssfilter
