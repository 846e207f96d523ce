/*
 * Translates the paragraph and box properties of the current selector into its record. Results go
 * two ways: into fixed fields of the record, where a mask bit marks the field as given, and into
 * items appended behind it. ApplyParagraph is the main path; for a table-like record it leaves
 * borders and box items to ApplyFrame, which appends a frame record first and the box items after
 * it. Appending can move the open record, so a record view is taken only where it is used and not
 * kept across an append.
 */
#include "import/layout_appliers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "import/border_collectors.h"
#include "import/import_context.h"
#include "import/record_builder.h"
#include "import/record_writer.h"
#include "vocabulary/char_class.h"
#include "vocabulary/double_to_int.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/lengths.h"
#include "vocabulary/numbers.h"

namespace cssfilter {
namespace {

using R = StyleRecord;

// In percent, so "normal" stores the same value as a line height of 100%.
constexpr std::uint16_t SingleLineSpacing = 100;
// Marks the spacing as twips instead of a percentage: 12pt is 240 twips and is stored as 0x80F0.
constexpr std::uint16_t ExactLineSpacingBit = 0x8000;
// Widows and orphans count as 2 when neither is given, which gives every such record a widow bit.
constexpr std::int32_t DefaultWidowsOrphans = 2;
// The range of the signed 16-bit indent and spacing fields that ApplyMargins writes.
constexpr std::int32_t MarginMin = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t MarginMax = std::numeric_limits<std::int16_t>::max();

// Indexed by side, so the entries have to stay in the order left, top, right, bottom, as do the
// margin tags in ApplyMargins.
constexpr std::array<std::uint32_t, BorderSide::Count> FramePaddingBits = {
    FrameRecordFlags::PaddingLeft, FrameRecordFlags::PaddingTop, FrameRecordFlags::PaddingRight,
    FrameRecordFlags::PaddingBottom};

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

// Serves both page-break-before and page-break-after. The inside variant has no item in this
// table's users; it only sets a flag in ApplyBreakFlags.
constexpr std::array<KeywordCode, 5> PageBreakCodes = {{
    {KeywordId::Left, ItemCode::Left},
    {KeywordId::Right, ItemCode::Right},
    {KeywordId::Auto, ItemCode::Auto},
    {KeywordId::Always, ItemCode::Always},
    {KeywordId::Avoid, ItemCode::Avoid},
}};

constexpr std::array<KeywordCode, 3> WhiteSpaceCodes = {{
    {KeywordId::Normal, ItemCode::Normal},
    {KeywordId::Pre, ItemCode::Pre},
    {KeywordId::Nowrap, ItemCode::NoWrap},
}};

struct KeywordAlignment {
    KeywordId keyword;
    std::uint16_t flags;
};

// Keywords without an entry leave the alignment bits and their mask bit as they were.
constexpr std::array<KeywordAlignment, 4> Alignments = {{
    {KeywordId::Left, ParaFlags::AlignLeft},
    {KeywordId::Right, ParaFlags::AlignRight},
    {KeywordId::Center, ParaFlags::AlignCenter},
    {KeywordId::Justify, ParaFlags::AlignJustify},
}};

// The unit and number of a number item for `text`: twips for a length, hundredths for em, percent; none for
// an empty text or any other unit.
struct NumberItemValue {
    ItemUnit unit;
    // Its scale depends on the unit: 240 with twips is 12pt, 150 with hundredths is 1.5em, 50 with
    // percent is 50%.
    std::int32_t number;
};

// The empty optional means that no item is to be made, which keeps it apart from a real value of
// 0.
std::optional<NumberItemValue> NumberItemOf(const std::string& text) {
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
        // The fraction is dropped, so 12.7% becomes 12.
        return NumberItemValue{ItemUnit::Percent, TruncateToInt32(length.number)};
    }
    return std::nullopt;
}

// Box sizes and offsets cannot be negative: such a value gives no item.
void AddBoxItem(ImportContext& context, const std::string& text, ItemTag tag) {
    const std::optional<NumberItemValue> item = NumberItemOf(text);
    // Zero passes the test, so a size or offset given as 0pt still makes an item and differs from
    // one that was not given.
    if (item && item->number >= 0) {
        AddNumberItem(context, item->number, tag, item->unit);
    }
}

// The default applies to each property on its own: with widows at 1 and no orphans the two counts
// are 1 and 2, and the larger one, 2, decides the flag.
std::int32_t WidowsOrphansOf(const ImportContext& context, PropertyId property) {
    const std::string text = PropertyText(context, property);
    return text.empty() ? DefaultWidowsOrphans : LeadingInteger(text);
}

// Four or more lines share one flag, so 7 is stored like 4. Counts of 1, 0 or below give no flag.
std::uint16_t WidowOrphanFlag(std::int32_t lines) {
    if (lines >= 4) {
        return ParaFlags::WidowOrphan4;
    }
    if (lines == 3) {
        return ParaFlags::WidowOrphan3;
    }
    if (lines == 2) {
        return ParaFlags::WidowOrphan2;
    }
    return 0;
}

void ApplyAlignment(ImportContext& context) {
    const KeywordId keyword = PropertyKeyword(context, PropertyId::TextAlign);
    for (const KeywordAlignment& entry : Alignments) {
        if (entry.keyword == keyword) {
            const StyleRecordView record = context.RecordView();
            // The field is shared with the break flags, so only the alignment bits are cleared and
            // replaced. ApplyBreakFlags keeps the alignment bits in turn.
            const auto others =
                static_cast<std::uint16_t>(record.Get<R::ParaFlags>() & ~ParaFlags::AlignmentMask);
            record.Set<R::ParaFlags>(static_cast<std::uint16_t>(others | entry.flags));
            SetParaMask(record, ParaMask::Alignment);
            return;
        }
    }
}

// Gathers all break flags before touching the record, so the field is written once and its mask
// bit is set only if there is something to store.
void ApplyBreakFlags(ImportContext& context) {
    std::uint16_t flags = 0;
    if (PropertyKeyword(context, PropertyId::PageBreakInside) == KeywordId::Avoid) {
        flags |= ParaFlags::KeepTogether;
    }
    if (PropertyKeyword(context, PropertyId::PageBreakAfter) == KeywordId::Avoid) {
        flags |= ParaFlags::KeepWithNext;
    }
    if (PropertyKeyword(context, PropertyId::PageBreakBefore) == KeywordId::Always) {
        flags |= ParaFlags::PageBreakBefore;
    }
    // The record has one flag for both properties, so the stricter count wins: widows 2 and
    // orphans 3 give the flag for 3.
    flags |= WidowOrphanFlag(std::max(WidowsOrphansOf(context, PropertyId::Widows),
                                      WidowsOrphansOf(context, PropertyId::Orphans)));
    // Reached with no flags only when widows and orphans are both given below 2 and no break
    // keyword applies, because a missing count already brings the flag for 2.
    if (flags == 0) {
        return;
    }
    const StyleRecordView record = context.RecordView();
    // Everything but the alignment is replaced by the new flags. A further flag kept in this field
    // would have to be added to the mask here or set later, or it would be lost.
    const auto alignment = static_cast<std::uint16_t>(record.Get<R::ParaFlags>() & ParaFlags::AlignmentMask);
    record.Set<R::ParaFlags>(static_cast<std::uint16_t>(alignment | flags));
    SetParaMask(record, ParaMask::BreakFlags);
}

// Exact spacing in twips carries the top bit; otherwise the value is a percentage of single spacing.
void ApplyLineHeight(ImportContext& context) {
    const std::string text = PropertyText(context, PropertyId::LineHeight);
    if (text.empty()) {
        return;
    }
    std::int32_t spacing = 0;
    if (CompareNoCase(text, "normal") == 0) {
        spacing = SingleLineSpacing;
    } else {
        const LengthValue length = ParseLength(text);
        if (IsAbsoluteLengthUnit(length.unit)) {
            // Twips and percentages share one field, and without the bit 240 twips would read as
            // 240 percent.
            spacing = ToTwips(length.number, length.unit) | ExactLineSpacingBit;
        } else if (length.unit == LengthUnit::Em) {
            // Hundredths of an em and percent are the same scale for line spacing: 1.5em and 150%
            // both store 150.
            spacing = EmHundredths(length.number);
        } else if (length.unit == LengthUnit::Percent) {
            spacing = TruncateToInt32(length.number);
        } else {
            // A value in any other unit leaves both the field and its mask bit alone, so the
            // record does not claim a spacing it was not given.
            return;
        }
    }
    const StyleRecordView record = context.RecordView();
    record.Set<R::LineSpacing>(static_cast<std::uint16_t>(spacing));
    SetParaMask(record, ParaMask::LineSpacing);
}

// The fixed field holds twips only. An indent in em or percent depends on a size not known here,
// so it travels as an item with its unit and the field stays unmarked.
void ApplyFirstLineIndent(ImportContext& context) {
    const std::string text = PropertyText(context, PropertyId::TextIndent);
    if (text.empty()) {
        return;
    }
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteLengthUnit(length.unit)) {
        const StyleRecordView record = context.RecordView();
        record.Set<R::FirstLineIndent>(static_cast<std::int16_t>(ToTwips(length.number, length.unit)));
        SetParaMask(record, ParaMask::FirstLineIndent);
    } else if (length.unit == LengthUnit::Em) {
        AddNumberItem(context, EmHundredths(length.number), ItemTag::TextIndentRelative,
                      ItemUnit::EmHundredths);
    } else if (length.unit == LengthUnit::Percent) {
        AddNumberItem(context, TruncateToInt32(length.number), ItemTag::TextIndentRelative,
                      ItemUnit::Percent);
    }
}

// The borders of a record that is not table-like go into its frame fields; the default `FrameFlags::ColorSet`
// is replaced only when a line width is known.
void ApplyRecordBorders(ImportContext& context) {
    // CollectBorders fills results for both users: this one takes the common line width, the
    // record's frame flags and the colors, while SetFrameBorders takes the widths and bits of the
    // single sides.
    std::array<std::int32_t, BorderSide::Count> widths{};
    std::array<RgbColor, BorderSide::Count> colors{};
    std::uint32_t lineWidth = 0;
    std::uint32_t recordFrameFlags = 0;
    std::uint32_t frameRecordSides = 0;
    std::uint32_t colorBits = 0;
    if (!CollectBorders(context, widths, colors, lineWidth, recordFrameFlags, frameRecordSides, colorBits)) {
        return;
    }
    const StyleRecordView record = context.RecordView();
    // A width of 0 is stored and marked too; only the frame flags below depend on a width other
    // than 0.
    record.Set<R::FrameLineWidth>(static_cast<std::uint16_t>(lineWidth));
    SetParaMask(record, ParaMask::FrameLineWidth);
    if (lineWidth != 0) {
        record.Set<R::FrameFlags>(static_cast<std::uint16_t>(recordFrameFlags));
        SetParaMask(record, ParaMask::FrameFlags);
    }
    if (colorBits != 0) {
        // The record has room for one frame color, so the colors of the four sides are reduced to
        // a single one. The frame record keeps them apart.
        record.Set<R::FrameColor>(
            static_cast<std::uint32_t>(FirstNonZero(colors[0], colors[1], colors[2], colors[3])));
        SetParaMask(record, ParaMask::FrameColor);
    }
}

// Runs from ApplyParagraph for ordinary records and from the end of ApplyFrame for frames, so a
// new box property added here reaches both kinds. The order of the calls is the order of the
// items.
void ApplyBoxAppliers(ImportContext& context) {
    ApplyMargins(context);
    ApplyWidth(context);
    ApplyHeight(context);
    ApplyPosition(context);
    ApplyOffsets(context);
    ApplyFloat(context);
}

// Like the other SetFrame helpers, it writes into the caller's local frame and adds to the
// caller's flags; the record itself is not touched until ApplyFrame appends the finished bytes.
void SetFrameBorders(ImportContext& context, ByteView frame, std::uint32_t& flags) {
    std::array<std::int32_t, BorderSide::Count> widths{};
    std::array<RgbColor, BorderSide::Count> colors{};
    std::uint32_t lineWidth = 0;
    std::uint32_t recordFrameFlags = 0;
    std::uint32_t frameRecordSides = 0;
    std::uint32_t colorBits = 0;
    if (!CollectBorders(context, widths, colors, lineWidth, recordFrameFlags, frameRecordSides, colorBits)) {
        return;
    }
    flags |= frameRecordSides;
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        // A side without its bit keeps the zero width and color the frame started with, even if a
        // color was collected for it.
        if ((frameRecordSides & FrameRecordSideBits[side]) == 0) {
            continue;
        }
        frame.Write<std::uint16_t>(FrameRecord::BorderWidth::OffsetOf(side),
                                   static_cast<std::uint16_t>(widths[side]));
        if ((colorBits & BorderColorBits[side]) != 0) {
            frame.Write<std::uint32_t>(FrameRecord::BorderColor::OffsetOf(side),
                                       static_cast<std::uint32_t>(colors[side]));
            flags |= BorderColorBits[side];
        }
    }
}

void SetFrameBackground(ImportContext& context, ByteView frame, std::uint32_t& flags) {
    const RgbColor color = context.BackgroundColor();
    // Without a color the initial one stays in the frame and its flag stays clear, which tells it
    // from a color the sheet gave.
    if (color != InvalidColor) {
        frame.Set<FrameRecord::BackColor>(static_cast<std::uint32_t>(color));
        flags |= FrameRecordFlags::BackColor;
    }
}

void SetFrameVerticalAlign(ImportContext& context, ByteView frame, std::uint32_t& flags) {
    std::uint8_t align = 0;
    switch (PropertyKeyword(context, PropertyId::VerticalAlign)) {
        case KeywordId::Top:
            // Top stores the same 0 that an untouched frame holds, so only the flag set below
            // shows that an alignment was given. Other keywords return before it.
            align = 0;
            break;
        case KeywordId::Middle:
            align = 1;
            break;
        case KeywordId::Bottom:
            align = 2;
            break;
        default:
            return;
    }
    frame.Set<FrameRecord::VerticalAlign>(align);
    flags |= FrameRecordFlags::VerticalAlign;
}

// A negative slot (no length given) keeps the side's default padding.
void SetFramePadding(ImportContext& context, ByteView frame, std::uint32_t& flags) {
    std::array<std::int32_t, BorderSide::Count> padding{};
    if (!CollectPadding(context, padding)) {
        return;
    }
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        // Zero counts as given: a padding of 0 replaces the initial value and sets the side's
        // flag.
        if (padding[side] >= 0) {
            frame.Write<std::uint16_t>(FrameRecord::Padding::OffsetOf(side),
                                       static_cast<std::uint16_t>(padding[side]));
            flags |= FramePaddingBits[side];
        }
    }
}

}  // namespace

// The frame is put together in a local array because its flags are complete only after all four
// helpers have run. It is then appended in one piece, ahead of the box items.
void ApplyFrame(ImportContext& context) {
    std::array<unsigned char, FrameRecord::Size> bytes{};
    const ByteView frame(bytes.data(), bytes.size());
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        // The initial padding and background are written without flag bits; the helpers overwrite
        // them and set the bit where the sheet gives a value.
        frame.Write<std::uint16_t>(FrameRecord::Padding::OffsetOf(side), FrameRecord::InitialPadding[side]);
    }
    frame.Set<FrameRecord::BackColor>(FrameRecord::InitialBackColor);

    std::uint32_t flags = 0;
    SetFrameBorders(context, frame, flags);
    SetFrameBackground(context, frame, flags);
    SetFrameVerticalAlign(context, frame, flags);
    SetFramePadding(context, frame, flags);
    frame.Set<FrameRecord::Flags>(flags);
    context.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    ApplyBoxAppliers(context);
}

void ApplyParagraph(ImportContext& context) {
    ApplyAlignment(context);
    ApplyBreakFlags(context);
    ApplyLineHeight(context);
    // A table-like record has its indent ignored, and its borders and box items come from ApplyFrame.
    if (!context.tableLike) {
        ApplyFirstLineIndent(context);
        ApplyRecordBorders(context);
        ApplyBoxAppliers(context);
    }
    // Applies to table-like records as well, hence outside the condition.
    AddKeywordItem(context, PropertyId::WhiteSpace, WhiteSpaceCodes, ItemTag::WhiteSpace);
}

// Collects all four sides first and writes afterwards, so that only the final value of a side
// makes an item. Each margin is stored twice, as an item and as a field of the record.
void ApplyMargins(ImportContext& context) {
    const DeclarationList declarations = context.DeclarationsForCurrent();
    if (declarations.empty()) {
        return;
    }
    // A slot without a declaration holds no unit, like one whose value has none.
    std::array<LengthValue, BorderSide::Count> slots{};
    for (const auto& declaration : declarations) {
        if (!declaration) {
            continue;
        }
        switch (declaration->Property()) {
            case PropertyId::Margin:
                // The shorthand replaces all four sides, including those set by earlier
                // declarations: margin-left 10pt followed by margin 5pt leaves 100 twips on the
                // left, while the reverse order leaves 200 there and 100 elsewhere.
                slots.fill(ParseLength(declaration->Value()));
                break;
            case PropertyId::MarginLeft:
                slots[BorderSide::Left] = ParseLength(declaration->Value());
                break;
            case PropertyId::MarginTop:
                slots[BorderSide::Top] = ParseLength(declaration->Value());
                break;
            case PropertyId::MarginRight:
                slots[BorderSide::Right] = ParseLength(declaration->Value());
                break;
            case PropertyId::MarginBottom:
                slots[BorderSide::Bottom] = ParseLength(declaration->Value());
                break;
            default:
                break;
        }
    }

    constexpr std::array<ItemTag, BorderSide::Count> tags = {ItemTag::MarginLeft, ItemTag::MarginTop,
                                                             ItemTag::MarginRight, ItemTag::MarginBottom};
    // Empty means the side has no usable margin, which a plain 0 could not express, since 0 is a
    // valid margin.
    std::array<std::optional<std::int16_t>, BorderSide::Count> margins{};
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        // Margins in em or percent make neither an item nor a field. As the last declaration has
        // already replaced the slot, an earlier absolute length for that side does not come back.
        if (IsAbsoluteLengthUnit(slots[side].unit)) {
            const std::int32_t twips =
                std::clamp(ToTwips(slots[side].number, slots[side].unit), MarginMin, MarginMax);
            margins[side] = static_cast<std::int16_t>(twips);
            AddNumberItem(context, twips, tags[side], ItemUnit::Twips);
        }
    }

    // Taken after the loop because adding the items may have moved the open record; a view from
    // before it could point at the old place.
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
    AddBoxItem(context, PropertyText(context, PropertyId::Width), ItemTag::Width);
}

// An "auto" height says the height is free, so "min-height" is not consulted in its place.
void ApplyHeight(ImportContext& context) {
    std::string text = PropertyText(context, PropertyId::Height);
    if (text == "auto") {
        return;
    }
    // The minimum stands in only when no height is given at all: min-height 20pt alone makes a
    // height item of 400 twips. A height that is present but unusable, such as a negative one,
    // does not fall back to it.
    if (text.empty()) {
        text = PropertyText(context, PropertyId::MinHeight);
    }
    AddBoxItem(context, text, ItemTag::Height);
}

// The four offsets are independent, and each one that is missing or unusable just leaves out its
// own item.
void ApplyOffsets(ImportContext& context) {
    AddBoxItem(context, PropertyText(context, PropertyId::Top), ItemTag::Top);
    AddBoxItem(context, PropertyText(context, PropertyId::Right), ItemTag::Right);
    AddBoxItem(context, PropertyText(context, PropertyId::Bottom), ItemTag::Bottom);
    AddBoxItem(context, PropertyText(context, PropertyId::Left), ItemTag::Left);
}

void ApplyPosition(ImportContext& context) {
    AddKeywordItem(context, PropertyId::Position, PositionCodes, ItemTag::Position);
}

void ApplyFloat(ImportContext& context) {
    AddKeywordItem(context, PropertyId::Float, FloatCodes, ItemTag::Float);
}

// Separate from the flags of ApplyBreakFlags: "always" before a paragraph sets a flag there and is
// looked up here for an item as well. ApplyParagraph does not call this, so it needs its own call.
void ApplyPageBreaks(ImportContext& context) {
    AddKeywordItem(context, PropertyId::PageBreakBefore, PageBreakCodes, ItemTag::PageBreakBefore);
    AddKeywordItem(context, PropertyId::PageBreakAfter, PageBreakCodes, ItemTag::PageBreakAfter);
}

}  // namespace cssfilter
