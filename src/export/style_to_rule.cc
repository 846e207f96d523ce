#include "export/style_to_rule.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "export/css_writer.h"
#include "export/export_context.h"
#include "frame/filter_status.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"
#include "vocabulary/lengths.h"
#include "vocabulary/unicode.h"

namespace cssfilter {
namespace {

using R = StyleRecord;

// Characters that would end or change a selector in the written style sheet.
constexpr std::string_view ForbiddenNameCharacters = "#{}/@\\";

// Screen pixels per inch, for border widths.
constexpr double PixelsPerInch = 96.0;
constexpr std::uint16_t ExactLineSpacingBit = 0x8000;
constexpr std::uint16_t LineSpacingValueMask = 0x7FFF;
constexpr std::uint16_t SingleLineSpacing = 100;
constexpr std::uint16_t BoldWeight = 700;
constexpr std::uint8_t DoubleUnderlineBit = 2;
constexpr char16_t SquareBullet = 0x25AA;
constexpr char16_t CircleBullet = 0x25E6;

std::string Points(std::int32_t twips) {
    std::string text;
    TwipsToPointsText(twips, text);
    return text + "pt";
}

std::string HexColor(std::uint32_t color) {
    std::string text = "#";
    ColorToHex(static_cast<RgbColor>(color), text);
    return text;
}

std::string Int(int n) {
    std::string text;
    IntToText(n, text);
    return text;
}

// Values joined by `unit` and a blank, the last one followed by `unit` alone.
std::string JoinWithUnit(std::initializer_list<std::string_view> values, std::string_view unit) {
    std::string out;
    for (const std::string_view value : values) {
        if (!out.empty()) {
            out += ' ';
        }
        out += value;
        out += unit;
    }
    return out;
}

// The border-width or padding value for the sides that have a line.
std::string SideForm(std::uint16_t sides, const std::string& value, std::string_view unit) {
    const bool left = (sides & FrameFlags::Left) != 0;
    const bool right = (sides & FrameFlags::Right) != 0;
    const bool top = (sides & FrameFlags::Top) != 0;
    const bool bottom = (sides & FrameFlags::Bottom) != 0;
    const auto side = [&value](bool set) { return set ? std::string_view(value) : std::string_view("0"); };
    if (sides == (FrameFlags::Left | FrameFlags::Right | FrameFlags::Top | FrameFlags::Bottom)) {
        return JoinWithUnit({value}, unit);
    }
    if (sides == (FrameFlags::Top | FrameFlags::Bottom)) {
        return JoinWithUnit({value, "0"}, unit);
    }
    if (sides == (FrameFlags::Left | FrameFlags::Right)) {
        return JoinWithUnit({"0", value}, unit);
    }
    if (left != right) {
        return JoinWithUnit({side(top), side(right), side(bottom), side(left)}, unit);
    }
    return JoinWithUnit({side(top), side(left && right), side(bottom)}, unit);
}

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

void AddPageBreaks(DeclarationList& list, std::uint16_t flags) {
    if ((flags & ParaFlags::KeepTogether) != 0) {
        AddDeclarationText(list, PropertyId::PageBreakInside, "avoid");
    }
    if ((flags & ParaFlags::KeepWithNext) != 0) {
        AddDeclarationText(list, PropertyId::PageBreakAfter, "avoid");
    }
    if ((flags & ParaFlags::PageBreakBefore) != 0) {
        AddDeclarationText(list, PropertyId::PageBreakBefore, "always");
    }
    struct WidowOrphanLines {
        std::uint16_t bit;
        const char* lines;
    };
    for (const WidowOrphanLines& each :
         {WidowOrphanLines{ParaFlags::WidowOrphan2, "2"}, WidowOrphanLines{ParaFlags::WidowOrphan3, "3"},
          WidowOrphanLines{ParaFlags::WidowOrphan4, "4"}}) {
        if ((flags & each.bit) != 0) {
            AddDeclarationText(list, PropertyId::Widows, each.lines);
            AddDeclarationText(list, PropertyId::Orphans, each.lines);
        }
    }
}

void AddLineHeight(DeclarationList& list, std::uint16_t spacing) {
    if ((spacing & ExactLineSpacingBit) != 0) {
        AddDeclarationText(list, PropertyId::LineHeight, Points(spacing & LineSpacingValueMask));
    } else if (spacing != 0 && spacing != SingleLineSpacing) {
        AddDeclarationText(list, PropertyId::LineHeight, Int(spacing) + "%");
    }
}

void AddBorders(DeclarationList& list, ConstStyleRecordView record) {
    const auto frame = record.Get<R::FrameFlags>();
    const auto sides = static_cast<std::uint16_t>(frame & FrameFlags::SidesMask);
    if (sides == 0) {
        return;
    }
    const std::string width = Int(RoundToInt(TwipsToUnits(record.Get<R::FrameLineWidth>(), PixelsPerInch)));
    std::string distance;
    TwipsToPointsText(record.Get<R::FrameDistance>(), distance);
    const bool colorSet = (frame & FrameFlags::ColorSet) != 0;
    AddDeclarationText(list, PropertyId::BorderColor,
                       colorSet ? HexColor(record.Get<R::FrameColor>()) : "black");
    AddDeclarationText(list, PropertyId::BorderStyle,
                       (frame & FrameFlags::DoubleLine) != 0 ? "double" : "solid");
    AddDeclarationText(list, PropertyId::BorderWidth, SideForm(sides, width, "px"));
    AddDeclarationText(list, PropertyId::Padding, SideForm(sides, distance, "pt"));
}

void AddParagraphAttributes(DeclarationList& list, ConstStyleRecordView record) {
    const bool body = IsBodyStyle(record);
    const auto flags = record.Get<R::ParaFlags>();
    const auto numbering = record.Get<R::NumberingType>();
    AddDeclarationText(list, PropertyId::TextAlign, AlignmentText(flags));
    AddPageBreaks(list, flags);
    if (!body) {
        AddDeclarationText(list, PropertyId::Margin,
                           Points(record.Get<R::SpaceBefore>()) + " " + Points(record.Get<R::RightIndent>()) +
                               " " + Points(record.Get<R::SpaceAfter>()) + " " +
                               Points(record.Get<R::LeftIndent>()));
    }
    // A numbered style gives its first-line indent as the list-style position instead.
    if (!body && numbering == NumberingType::None) {
        AddDeclarationText(list, PropertyId::TextIndent, Points(record.Get<R::FirstLineIndent>()));
    }
    AddLineHeight(list, record.Get<R::LineSpacing>());
    AddBorders(list, record);
    const auto frame = record.Get<R::FrameFlags>();
    const auto back = record.Get<R::ParaBackColor>();
    if (!body && (frame & FrameFlags::ColorSet) != 0 && back != BackColorNotSet) {
        AddDeclarationText(list, PropertyId::BackgroundColor, HexColor(back));
    }
    if (numbering != NumberingType::None) {
        AddDeclarationText(list, PropertyId::ListStyleType,
                           ListStyleTypeText(numbering, record.Get<R::BulletChar>()));
        AddDeclarationText(list, PropertyId::ListStylePosition,
                           record.Get<R::FirstLineIndent>() < 0 ? "outside" : "inside");
    }
}

std::string TextDecoration(ConstStyleRecordView record, bool underline, bool strikeThrough) {
    std::string words;
    const auto underlineKind = record.Get<R::Underline>();
    if (underline && underlineKind != 0) {
        words = "underline";
        if ((underlineKind & DoubleUnderlineBit) != 0) {
            words += " double";
        }
    }
    if (strikeThrough && record.Get<R::StrikeThrough>() != 0) {
        words += words.empty() ? "line-through" : " line-through";
    }
    return words;
}

void AddCaps(DeclarationList& list, std::uint8_t caps) {
    switch (caps & CapsFlags::Mask) {
        case CapsFlags::AllCaps:
            AddDeclarationText(list, PropertyId::TextTransform, "uppercase");
            break;
        case CapsFlags::SmallCaps:
            AddDeclarationText(list, PropertyId::FontVariantCaps, "small-caps");
            break;
        case CapsFlags::PetiteCaps:
            AddDeclarationText(list, PropertyId::FontVariantCaps, "petite-caps");
            break;
        default:
            break;
    }
}

// A paragraph style gives every character attribute, a character style those its mask marks.
void AddCharacterAttributes(DeclarationList& list, ConstStyleRecordView record, bool paragraph) {
    const auto mask = record.Get<R::CharMask>();
    if (mask == 0 && !paragraph) {
        return;
    }
    const auto considered = [mask, paragraph](std::uint32_t bit) { return paragraph || (mask & bit) != 0; };
    if (considered(CharMask::FontName)) {
        std::string name(record.FontName());
        if (!name.empty()) {
            AddDeclarationText(list, PropertyId::FontFamily, std::move(name));
        }
    }
    if (considered(CharMask::FontSize) && record.Get<R::FontSize>() != 0) {
        // Sizes are stored as negative twips.
        AddDeclarationText(list, PropertyId::FontSize, Points(-record.Get<R::FontSize>()));
    }
    if (considered(CharMask::FontWeight) && record.Get<R::FontWeight>() != 0) {
        AddDeclarationText(list, PropertyId::FontWeight,
                           record.Get<R::FontWeight>() == BoldWeight ? "bold" : "normal");
    }
    if (considered(CharMask::Italic)) {
        AddDeclarationText(list, PropertyId::FontStyle, record.Get<R::Italic>() != 0 ? "italic" : "normal");
    }
    std::string decoration =
        TextDecoration(record, considered(CharMask::Underline), considered(CharMask::StrikeThrough));
    if (decoration.empty() && !paragraph && (mask & (CharMask::Underline | CharMask::StrikeThrough)) != 0) {
        decoration = "none";
    }
    if (!decoration.empty()) {
        AddDeclarationText(list, PropertyId::TextDecoration, std::move(decoration));
    }
    const auto color = record.Get<R::TextColor>();
    if (considered(CharMask::TextColor) && color != TextColorNotSet) {
        AddDeclarationText(list, PropertyId::Color, HexColor(color));
    }
    const auto back = record.Get<R::TextBackColor>();
    if (considered(CharMask::TextBackColor) && back != TextBackColorCleared && back != BackColorNotSet) {
        AddDeclarationText(list, PropertyId::BackgroundColor, HexColor(back));
    }
    if (considered(CharMask::Caps)) {
        AddCaps(list, record.Get<R::CapsFlags>());
    }
    if (considered(CharMask::LetterSpacing)) {
        AddDeclarationText(list, PropertyId::LetterSpacing, Points(record.Get<R::LetterSpacing>()));
    }
}

}  // namespace

void AddDeclarationText(DeclarationList& list, PropertyId property, std::string text) {
    list.push_back(MakeDeclaration(property, text.c_str()));
}

std::string StyleSelectorText(const std::u16string& name) {
    std::string text = Utf16ToUtf8(name);
    if (text.find_first_of(ForbiddenNameCharacters) != std::string::npos) {
        ThrowStatus(FilterStatus::InvalidStyleName);
    }
    for (char& c : text) {
        if (c == ' ') {
            c = '_';
        }
    }
    return text;
}

bool IsBodyStyle(ConstStyleRecordView record) {
    constexpr std::uint16_t BodyNameLength = 10;  // four units and the zero unit
    if (record.Get<R::NameLength>() != BodyNameLength) {
        return false;
    }
    const std::u16string name = record.Name();
    if (name.size() < 4) {
        return false;
    }
    constexpr std::u16string_view Upper = u"BODY";
    constexpr std::u16string_view Lower = u"body";
    for (std::size_t i = 0; i < 4; ++i) {
        if (name[i] != Upper[i] && name[i] != Lower[i]) {
            return false;
        }
    }
    return true;
}

DeclarationList StyleDeclarations(ConstStyleRecordView record) {
    DeclarationList list;
    const bool paragraph = record.Get<R::Kind>() == StyleKind::Paragraph;
    if (paragraph) {
        AddParagraphAttributes(list, record);
    }
    AddCharacterAttributes(list, record, paragraph);
    return list;
}

void ExportContext::StyleToRuleset(ConstByteView bytes) {
    if (bytes.size() == 0) {
        return;
    }
    const ConstStyleRecordView record(bytes);
    // The name is tested first, so a refused name fails the export even for a style that gives no rule.
    std::string selector = StyleSelectorText(record.Name());
    const DeclarationList declarations = StyleDeclarations(record);
    if (declarations.empty()) {
        return;
    }
    const SelectorList selectors{std::make_shared<SimpleSelector>(std::move(selector))};
    sheet.AddRuleset(MakeRuleset(selectors, declarations));
}

}  // namespace cssfilter
