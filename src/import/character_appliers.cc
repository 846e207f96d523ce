/*
 * Carries the character formatting of the current name into the open record. ApplyCharacter tests
 * once whether a character property is set, then hands one record view to a chain of helpers. A
 * value that fits a fixed field is stored there and its mask bit set; relative sizes, shifts and
 * spacings become items instead, because their unit has to travel with them. A value that does not
 * convert leaves field and mask alone. The order of the helpers matters for the caps bits, which
 * both ApplyTextTransform and ApplyFontVariant write, so the latter wins.
 */
#include "import/character_appliers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/style_items.h"
#include "format/style_record.h"
#include "import/import_context.h"
#include "import/record_writer.h"
#include "vocabulary/char_class.h"
#include "vocabulary/colors.h"
#include "vocabulary/double_to_int.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/lengths.h"
#include "vocabulary/numbers.h"
#include "vocabulary/property_table.h"
#include "vocabulary/unicode.h"

namespace cssfilter {
namespace {

// The 16-bit fields take the low 16 bits of their 32-bit value, without clamping.
std::int16_t Low16(std::int32_t value) {
    // 70000 becomes 4464 and 40000 becomes -25536; values within the 16-bit range, negative ones
    // included, come through unchanged.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

// The low 16 bits of -value, computed without the overflow of negating the most negative int.
std::int16_t NegatedLow16(std::int32_t value) {
    // Unsigned subtraction wraps instead of overflowing: 240 becomes 0xFFFFFF10, whose low half
    // 0xFF10 reads as -240.
    return Low16(
        static_cast<std::int32_t>(static_cast<std::uint16_t>(0u - static_cast<std::uint32_t>(value))));
}

// The blank-separated words of a text, one at a time, without copies.
class WordReader {
  public:
    // Keeps only a view, so the text must outlive the reader.
    explicit WordReader(std::string_view text) : text_(text) {}

    // The next word into `word`; false when none is left.
    bool Next(std::string_view& word) {
        // Skipping leading blanks here means that a run of blanks yields no empty word. Only the
        // space character separates; a tab would stay inside its word.
        const std::size_t start = text_.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            text_ = {};
            return false;
        }
        // For the last word find returns npos; the minimum turns that into the text's end, which
        // remove_prefix below also needs, since it may not go past the size.
        const std::size_t end = std::min(text_.find(' ', start), text_.size());
        word = text_.substr(start, end - start);
        text_.remove_prefix(end);
        return true;
    }

    // Whether the next word is `expected`, which is then used up; any other word stays for Next.
    bool NextIs(std::string_view expected) {
        // The look-ahead runs on a copy, which replaces this reader only on a match, so a failed
        // test consumes nothing.
        WordReader ahead = *this;
        std::string_view word;
        if (!ahead.Next(word) || word != expected) {
            return false;
        }
        *this = ahead;
        return true;
    }

  private:
    std::string_view text_;
};

void SetCaps(const StyleRecordView& record, std::uint8_t caps) {
    // The old caps bits are cleared first, so a second call replaces the first choice rather than
    // combining with it; bits outside the mask survive.
    const auto others = static_cast<std::uint8_t>(record.Get<StyleRecord::CapsFlags>() & ~CapsFlags::Mask);
    record.Set<StyleRecord::CapsFlags>(static_cast<std::uint8_t>(others | caps));
    SetCharMask(record, CharMask::Caps);
}

// The wide name field from a UTF-8 name. Nearly every face name is ASCII, whose units are its bytes: those
// that fit the field are widened in place, with no string made for the conversion.
void SetWideFontName(const StyleRecordView& record, std::string_view name) {
    // One byte above 0x7F sends the whole name through the real conversion, because widening byte
    // by byte would split a multi-byte character into several wrong units.
    if (std::any_of(name.begin(), name.end(), [](char c) { return (ByteOf(c) & 0x80U) != 0; })) {
        record.SetFontNameW(Utf8ToUtf16(std::string(name)));
        return;
    }
    std::array<char16_t, StyleRecord::FontNameWUnits> units{};
    // A name longer than the field is cut to its size here, which also keeps the transform inside
    // `units`.
    const std::size_t count = std::min(name.size(), units.size());
    std::transform(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(count), units.begin(),
                   [](char c) { return static_cast<char16_t>(ByteOf(c)); });
    record.SetFontNameW(std::u16string_view(units.data(), count));
}

void ApplyFontFamily(ImportContext& context, const StyleRecordView& record) {
    const std::string_view text = PropertyView(context, PropertyId::FontFamily);
    if (text.empty()) {
        return;
    }
    // The first of the names the commas separate.
    const std::size_t start = text.find_first_not_of(',');
    if (start == std::string_view::npos) {
        return;
    }
    // "Arial,serif" gives "Arial", and leading commas have been skipped above. Without a comma the
    // count is npos minus start, still beyond the end, so substr takes the rest.
    std::string_view family = text.substr(start, text.find(',', start) - start);
    const GenericFontMap& generic = GetGenericFontMap();
    // The swap comes before either name field is written, so the narrow and the wide field are
    // given the same face.
    if (const auto mapped = generic.find(family); mapped != generic.end()) {
        family = mapped->second;
    }
    record.SetFontName(family);
    SetWideFontName(record, family);
    SetCharMask(record, CharMask::FontName);
}

void ApplyFontSize(ImportContext& context, const StyleRecordView& record) {
    const std::string_view text = PropertyView(context, PropertyId::FontSize);
    if (text.empty()) {
        return;
    }
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteLengthUnit(length.unit)) {
        const std::int32_t twips = ToTwips(length.number, length.unit);
        if (twips != 0) {
            // An absolute size is stored negated: 12pt is 240 twips and is written as -240. A size
            // that converts to 0 sets nothing.
            record.Set<StyleRecord::FontSize>(NegatedLow16(twips));
            SetCharMask(record, CharMask::FontSize);
        }
    } else if (length.unit == LengthUnit::Em) {
        // The font size field holds no unit, so a relative size goes out as an item: "1.5em" as
        // 150 hundredths, "120%" as 120 percent.
        if (length.number != 0.0) {
            AddNumberItem(context, EmHundredths(length.number), ItemTag::FontSizeRelative,
                          ItemUnit::EmHundredths);
        }
    } else if (length.unit == LengthUnit::Percent) {
        if (length.number != 0.0) {
            AddNumberItem(context, TruncateToInt32(length.number), ItemTag::FontSizeRelative,
                          ItemUnit::Percent);
        }
    } else if (length.unit == LengthUnit::FontSizeKeyword) {
        // For this unit ToTwips takes the keyword's index as its number, not a length.
        const std::int16_t index = FontSizeKeywordIndex(length.text.c_str());
        record.Set<StyleRecord::FontSize>(Low16(ToTwips(index, LengthUnit::FontSizeKeyword)));
        SetCharMask(record, CharMask::FontSize);
    }
}

void ApplyFontWeight(ImportContext& context, const StyleRecordView& record) {
    // Weights fold into two values: 600 and up give 700, 500 and below give 400. "bolder" and
    // "lighter" are not computed from another weight but take the same fixed values. With no known
    // keyword the default case returns before the mask is set.
    std::uint16_t weight = 0;
    switch (PropertyKeyword(context, PropertyId::FontWeight)) {
        case KeywordId::Bold:
        case KeywordId::Bolder:
        case KeywordId::Weight600:
        case KeywordId::Weight700:
        case KeywordId::Weight800:
        case KeywordId::Weight900:
            weight = 700;
            break;
        case KeywordId::Normal:
        case KeywordId::Lighter:
        case KeywordId::Light:
        case KeywordId::Weight100:
        case KeywordId::Weight200:
        case KeywordId::Weight300:
        case KeywordId::Weight400:
        case KeywordId::Weight500:
            weight = 400;
            break;
        default:
            return;
    }
    record.Set<StyleRecord::FontWeight>(weight);
    SetCharMask(record, CharMask::FontWeight);
}

void ApplyFontStyle(ImportContext& context, const StyleRecordView& record) {
    switch (PropertyKeyword(context, PropertyId::FontStyle)) {
        case KeywordId::Italic:
            record.Set<StyleRecord::Italic>(1);
            break;
        // "normal" writes an explicit 0 and still reaches the mask, which sets it apart from an
        // absent or unrecognised value.
        case KeywordId::Normal:
            record.Set<StyleRecord::Italic>(0);
            break;
        default:
            return;
    }
    SetCharMask(record, CharMask::Italic);
}

void ApplyTextDecoration(ImportContext& context, const StyleRecordView& record) {
    const std::string_view text = PropertyView(context, PropertyId::TextDecoration);
    if (text.empty()) {
        return;
    }
    WordReader words(text);
    // Words act from left to right, each on top of the last: "underline none" ends with both lines
    // off, "none underline" with the underline on. Unknown words are passed over, so in "double
    // underline" the first word is ignored and a single underline results.
    for (std::string_view word; words.Next(word);) {
        if (word == "none") {
            record.Set<StyleRecord::Underline>(0);
            record.Set<StyleRecord::StrikeThrough>(0);
            SetCharMask(record, CharMask::Underline | CharMask::StrikeThrough);
        } else if (word == "line-through") {
            record.Set<StyleRecord::StrikeThrough>(1);
            SetCharMask(record, CharMask::StrikeThrough);
        } else if (word == "underline") {
            // "double" right after "underline" makes it a double underline and is used up with it.
            if (words.NextIs("double")) {
                record.Set<StyleRecord::Underline>(2);
            } else {
                record.Set<StyleRecord::Underline>(1);
            }
            SetCharMask(record, CharMask::Underline);
        }
    }
}

void ApplyTextColor(ImportContext& context, const StyleRecordView& record) {
    const RgbColor color = context.TextColor();
    if (color != InvalidColor) {
        record.Set<StyleRecord::TextColor>(static_cast<std::uint32_t>(color));
        SetCharMask(record, CharMask::TextColor);
    }
}

void ApplyTextBackground(ImportContext& context, const StyleRecordView& record) {
    std::string alpha;
    const RgbColor color = context.BackgroundColorWithAlpha(alpha);
    if (color != InvalidColor) {
        record.Set<StyleRecord::TextBackColor>(static_cast<std::uint32_t>(color));
        SetCharMask(record, CharMask::TextBackColor);
    }
    // Called whether or not the colour was valid: the alpha text alone decides, and an empty one
    // adds nothing.
    AddBackgroundAlpha(context, alpha);
}

void ApplyVerticalAlign(ImportContext& context, const StyleRecordView& record) {
    switch (PropertyKeyword(context, PropertyId::VerticalAlign)) {
        case KeywordId::Sub:
            // Sub and super have no length of their own, so they become fixed shifts, negative for
            // sub and positive for super.
            AddNumberItem(context, -25, ItemTag::VerticalAlign, ItemUnit::Percent);
            return;
        case KeywordId::Super:
            AddNumberItem(context, 35, ItemTag::VerticalAlign, ItemUnit::Percent);
            return;
        case KeywordId::Top:
        case KeywordId::Middle:
        case KeywordId::Bottom:
            // These place a table cell's content; the frame record takes them.
            return;
        default:
            break;
    }
    // Reached by lengths and by keywords not handled above; a word that parses to none of the
    // three units below sets nothing.
    const std::string_view text = PropertyView(context, PropertyId::VerticalAlign);
    if (text.empty()) {
        return;
    }
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteLengthUnit(length.unit)) {
        const std::int32_t twips = ToTwips(length.number, length.unit);
        if (twips != 0) {
            // The sign is kept here, unlike the negated font size: "-3pt" is stored as -60.
            record.Set<StyleRecord::BaselineOffset>(Low16(twips));
            SetCharMask(record, CharMask::BaselineOffset);
        }
    } else if (length.unit == LengthUnit::Em) {
        // The host takes a relative shift in percent only, so em becomes hundredths in a percent item.
        if (length.number != 0.0) {
            AddNumberItem(context, EmHundredths(length.number), ItemTag::VerticalAlign, ItemUnit::Percent);
        }
    } else if (length.unit == LengthUnit::Percent) {
        if (length.number != 0.0) {
            AddNumberItem(context, TruncateToInt32(length.number), ItemTag::VerticalAlign, ItemUnit::Percent);
        }
    }
}

void ApplyTextTransform(ImportContext& context, const StyleRecordView& record) {
    // Other values, "none" among them, leave the caps bits and their mask as they were.
    if (PropertyKeyword(context, PropertyId::TextTransform) == KeywordId::Uppercase) {
        SetCaps(record, CapsFlags::AllCaps);
    }
}

void ApplyFontVariant(ImportContext& context, const StyleRecordView& record) {
    KeywordId variant = PropertyKeyword(context, PropertyId::FontVariantCaps);
    // The shorthand is read only when the longhand gives no keyword, so "font-variant-caps:
    // normal" keeps "font-variant: small-caps" from taking effect.
    if (variant == KeywordId::NotFound) {
        variant = PropertyKeyword(context, PropertyId::FontVariant);
    }
    if (variant == KeywordId::SmallCaps) {
        SetCaps(record, CapsFlags::SmallCaps);
    } else if (variant == KeywordId::PetiteCaps) {
        SetCaps(record, CapsFlags::PetiteCaps);
    }
}

void ApplyLetterSpacing(ImportContext& context, const StyleRecordView& record) {
    // "normal" is the one value that records a spacing of 0; a length that converts to 0 twips
    // writes neither field nor mask.
    if (PropertyKeyword(context, PropertyId::LetterSpacing) == KeywordId::Normal) {
        record.Set<StyleRecord::LetterSpacing>(0);
        SetCharMask(record, CharMask::LetterSpacing);
        return;
    }
    const std::string_view text = PropertyView(context, PropertyId::LetterSpacing);
    if (text.empty()) {
        return;
    }
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteLengthUnit(length.unit)) {
        const std::int32_t twips = ToTwips(length.number, length.unit);
        if (twips != 0) {
            record.Set<StyleRecord::LetterSpacing>(Low16(twips));
            SetCharMask(record, CharMask::LetterSpacing);
        }
    } else if (length.unit == LengthUnit::Em) {
        // As for the baseline shift, a relative spacing travels in percent.
        if (length.number != 0.0) {
            AddNumberItem(context, EmHundredths(length.number), ItemTag::LetterSpacingRelative,
                          ItemUnit::Percent);
        }
    }
}

}  // namespace

void ApplyCharacter(ImportContext& context) {
    // The set must cover the properties the helpers below read; one left out would be lost on a
    // name that sets no other character property.
    constexpr PropertySet CharacterProperties = {
        PropertyId::FontFamily,      PropertyId::FontSize,       PropertyId::FontWeight,
        PropertyId::FontStyle,       PropertyId::TextDecoration, PropertyId::Color,
        PropertyId::BackgroundColor, PropertyId::VerticalAlign,  PropertyId::TextTransform,
        PropertyId::FontVariantCaps, PropertyId::FontVariant,    PropertyId::LetterSpacing};
    if (!CascadeHoldsAnyOf(context, CharacterProperties)) {
        return;
    }
    const StyleRecordView record = context.RecordView();
    ApplyFontFamily(context, record);
    ApplyFontSize(context, record);
    ApplyFontWeight(context, record);
    ApplyFontStyle(context, record);
    ApplyTextDecoration(context, record);
    ApplyTextColor(context, record);
    ApplyTextBackground(context, record);
    ApplyVerticalAlign(context, record);
    ApplyTextTransform(context, record);
    // Has to follow ApplyTextTransform: with both "uppercase" and "small-caps" set, the record
    // ends up with small caps.
    ApplyFontVariant(context, record);
    ApplyLetterSpacing(context, record);
}

void AddBackgroundAlpha(ImportContext& context, const std::string& alpha) {
    // Alpha stays text up to this point so that empty can mean "none given", distinct from "0",
    // which does produce an item.
    if (alpha.empty()) {
        return;
    }
    AppendByteItem(context, ItemTag::BackgroundAlpha, UnitIntervalByte(alpha));
}

}  // namespace cssfilter
