/*
 * Turns the cascaded box properties into items behind the open record. Sizes and offsets share one
 * path: PropertyView gives the text, NumberItemOf makes a unit and a number of it, and AddBoxItem
 * drops negative results. Position, float and page breaks go through small keyword tables instead.
 * ApplyMargins walks the declarations itself, so that the later of a shorthand and a longhand
 * wins, and writes record fields as well as items. ApplyBoxAppliers runs these in a fixed order,
 * while ApplyPageBreaks is a separate entry with its own test.
 */
#include "import/box_appliers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "format/style_items.h"
#include "format/style_record.h"
#include "import/border_collectors.h"
#include "import/import_context.h"
#include "import/record_writer.h"
#include "vocabulary/double_to_int.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/lengths.h"

namespace cssfilter {
namespace {

using R = StyleRecord;

// Clamping to these bounds before the narrowing cast makes a margin of 40000 twips 32767; the cast
// alone would wrap it to -25536.
constexpr std::int32_t MarginMin = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t MarginMax = std::numeric_limits<std::int16_t>::max();

constexpr std::array<KeywordCode, 4> PositionCodes = {{
    {KeywordId::Static, ItemCode::Static},
    {KeywordId::Relative, ItemCode::Relative},
    {KeywordId::Absolute, ItemCode::Absolute},
    {KeywordId::Fixed, ItemCode::Fixed},
}};

constexpr std::array<KeywordCode, 2> FloatCodes = {{
    {KeywordId::Left, ItemCode::Left},
    {KeywordId::Right, ItemCode::Right},
}};

constexpr std::array<KeywordCode, 5> PageBreakCodes = {{
    {KeywordId::Left, ItemCode::Left},
    {KeywordId::Right, ItemCode::Right},
    {KeywordId::Auto, ItemCode::Auto},
    {KeywordId::Always, ItemCode::Always},
    {KeywordId::Avoid, ItemCode::Avoid},
}};

// The unit and number of a number item for `text`: twips for a length, hundredths for em, percent; none for
// an empty text or any other unit.
struct NumberItemValue {
    // The number means nothing without its unit: 150 can be 150 twips, 1.5 em or 150 percent.
    ItemUnit unit;
    std::int32_t number;
};

// "1.5em" gives EmHundredths 150, and "33.3%" gives Percent 33, the fraction being cut off.
std::optional<NumberItemValue> NumberItemOf(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteLengthUnit(length.unit)) {
        return NumberItemValue{ItemUnit::Twips, ToTwips(length.number, length.unit)};
    }
    if (length.unit == LengthUnit::Em) {
        return NumberItemValue{ItemUnit::EmHundredths, EmHundredths(length.number)};
    }
    if (length.unit == LengthUnit::Percent) {
        return NumberItemValue{ItemUnit::Percent, TruncateToInt32(length.number)};
    }
    return std::nullopt;
}

// Box sizes and offsets cannot be negative: such a value gives no item.
void AddBoxItem(ImportContext& context, std::string_view text, ItemTag tag) {
    const std::optional<NumberItemValue> item = NumberItemOf(text);
    // The sign is tested after conversion, so 0 still gives an item, and so does "-0.5%", which
    // has already been truncated to 0.
    if (item && item->number >= 0) {
        AddNumberItem(context, item->number, tag, item->unit);
    }
}

}  // namespace

void ApplyBoxAppliers(ImportContext& context) {
    ApplyMargins(context);
    // This set has to name what the five appliers below read, MinHeight included because
    // ApplyHeight falls back on it. A property missing here would be skipped whenever it is the
    // only one set. Margins stay out, since ApplyMargins makes its own test.
    constexpr PropertySet OtherBoxProperties = {
        PropertyId::Width, PropertyId::Height, PropertyId::MinHeight, PropertyId::Position, PropertyId::Top,
        PropertyId::Right, PropertyId::Bottom, PropertyId::Left,      PropertyId::Float};
    if (!CascadeHoldsAnyOf(context, OtherBoxProperties)) {
        return;
    }
    ApplyWidth(context);
    ApplyHeight(context);
    ApplyPosition(context);
    ApplyOffsets(context);
    ApplyFloat(context);
}

void ApplyMargins(ImportContext& context) {
    constexpr PropertySet MarginProperties = {PropertyId::Margin, PropertyId::MarginLeft,
                                              PropertyId::MarginTop, PropertyId::MarginRight,
                                              PropertyId::MarginBottom};
    if (!context.CurrentDeclarationsHoldAnyOf(MarginProperties)) {
        return;
    }
    const std::span<const Declaration* const> declarations = context.CurrentDeclarations();
    // The last value given for each side; a side without one has no margin, like one whose value has no
    // unit. Only the values left at the end are read as lengths.
    std::array<std::optional<std::string_view>, BorderSide::Count> values{};
    // Later declarations overwrite earlier ones: "margin: 10pt" followed by "margin-left: 5pt"
    // leaves 5pt on the left and 10pt elsewhere, while the reverse order leaves 10pt on four
    // sides. A later value that is no length still replaces an earlier good one, and that side
    // ends up without a margin.
    for (const Declaration* declaration : declarations) {
        switch (declaration->Property()) {
            case PropertyId::Margin:
                values.fill(declaration->Value());
                break;
            case PropertyId::MarginLeft:
                values[BorderSide::Left] = declaration->Value();
                break;
            case PropertyId::MarginTop:
                values[BorderSide::Top] = declaration->Value();
                break;
            case PropertyId::MarginRight:
                values[BorderSide::Right] = declaration->Value();
                break;
            case PropertyId::MarginBottom:
                values[BorderSide::Bottom] = declaration->Value();
                break;
            default:
                break;
        }
    }

    constexpr std::array<ItemTag, BorderSide::Count> Tags = {ItemTag::MarginLeft, ItemTag::MarginTop,
                                                             ItemTag::MarginRight, ItemTag::MarginBottom};
    // The optional keeps a margin of 0 apart from no margin: 0 is written and gets its mask bit, a
    // missing side leaves both untouched.
    std::array<std::optional<std::int16_t>, BorderSide::Count> margins{};
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        if (!values[side]) {
            continue;
        }
        const LengthValue length = ParseLength(*values[side]);
        // Stricter than NumberItemOf: a margin in em or percent gives neither an item nor a field.
        // Negative margins are kept, unlike negative sizes.
        if (IsAbsoluteLengthUnit(length.unit)) {
            const std::int32_t twips = std::clamp(ToTwips(length.number, length.unit), MarginMin, MarginMax);
            margins[side] = static_cast<std::int16_t>(twips);
            AddNumberItem(context, twips, Tags[side], ItemUnit::Twips);
        }
    }

    const StyleRecordView record = context.RecordView();
    if (margins[BorderSide::Left]) {
        record.Set<R::LeftIndent>(*margins[BorderSide::Left]);
        SetParaMask(record, ParaMask::LeftIndent);
    }
    if (margins[BorderSide::Top]) {
        record.Set<R::SpaceBefore>(*margins[BorderSide::Top]);
        SetParaMask(record, ParaMask::SpaceBefore);
    }
    if (margins[BorderSide::Right]) {
        record.Set<R::RightIndent>(*margins[BorderSide::Right]);
        SetParaMask(record, ParaMask::RightIndent);
    }
    if (margins[BorderSide::Bottom]) {
        record.Set<R::SpaceAfter>(*margins[BorderSide::Bottom]);
        SetParaMask(record, ParaMask::SpaceAfter);
    }
}

void ApplyWidth(ImportContext& context) {
    AddBoxItem(context, PropertyView(context, PropertyId::Width), ItemTag::Width);
}

// An "auto" height says the height is free, so "min-height" is not consulted in its place.
void ApplyHeight(ImportContext& context) {
    std::string_view text = PropertyView(context, PropertyId::Height);
    if (text == "auto") {
        return;
    }
    // The fallback depends on "height" being empty, not on its failing to convert: with "height:
    // -5pt" no item is added and "min-height" is still ignored.
    if (text.empty()) {
        text = PropertyView(context, PropertyId::MinHeight);
    }
    AddBoxItem(context, text, ItemTag::Height);
}

// Most records set no offset, and those pass with four lookups.
void ApplyOffsets(ImportContext& context) {
    const std::array<std::string_view, BorderSide::Count> offsets = {
        PropertyView(context, PropertyId::Top), PropertyView(context, PropertyId::Right),
        PropertyView(context, PropertyId::Bottom), PropertyView(context, PropertyId::Left)};
    if (std::all_of(offsets.begin(), offsets.end(), [](std::string_view text) { return text.empty(); })) {
        return;
    }
    // Must match the order of `offsets`: top, right, bottom, left. That is not the slot order of
    // BorderSide, of which only Count is used here, so indexing either array with BorderSide::Left
    // would pick the top.
    constexpr std::array<ItemTag, BorderSide::Count> Tags = {ItemTag::Top, ItemTag::Right, ItemTag::Bottom,
                                                             ItemTag::Left};
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        AddBoxItem(context, offsets[k], Tags[k]);
    }
}

void ApplyPosition(ImportContext& context) {
    AddKeywordItem(context, PropertyId::Position, PositionCodes, ItemTag::Position);
}

void ApplyFloat(ImportContext& context) {
    AddKeywordItem(context, PropertyId::Float, FloatCodes, ItemTag::Float);
}

void ApplyPageBreaks(ImportContext& context) {
    if (!CascadeHoldsAnyOf(context, {PropertyId::PageBreakBefore, PropertyId::PageBreakAfter})) {
        return;
    }
    AddKeywordItem(context, PropertyId::PageBreakBefore, PageBreakCodes, ItemTag::PageBreakBefore);
    AddKeywordItem(context, PropertyId::PageBreakAfter, PageBreakCodes, ItemTag::PageBreakAfter);
}

}  // namespace cssfilter
