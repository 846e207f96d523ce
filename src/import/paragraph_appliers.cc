/*
 * Translates the paragraph-level values of the current name into the open record. Values with a
 * place in the fixed part are written there together with their ParaMask bit, and the rest, such
 * as relative indents and white-space, become items appended behind it. Alignment and break flags
 * share the ParaFlags word, so each of the two steps keeps the other's bits. BuildRecord calls
 * ApplyParagraph after it has settled `tableLike` and, for table-like records, after ApplyFrame.
 */
#include "import/paragraph_appliers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "format/style_items.h"
#include "format/style_record.h"
#include "import/border_collectors.h"
#include "import/box_appliers.h"
#include "import/import_context.h"
#include "import/record_writer.h"
#include "vocabulary/char_class.h"
#include "vocabulary/double_to_int.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/lengths.h"
#include "vocabulary/numbers.h"

namespace cssfilter {
namespace {

using R = StyleRecord;

// Single spacing as a percentage, so "normal" stores the same value as "1em" or "100%".
constexpr std::uint16_t SingleLineSpacing = 100;
constexpr std::uint16_t ExactLineSpacingBit = 0x8000;
// Widows and orphans count as 2 when neither is given, which gives every such record a widow bit.
constexpr std::int32_t DefaultWidowsOrphans = 2;

constexpr std::array<KeywordCode, 3> WhiteSpaceCodes = {{
    {KeywordId::Normal, ItemCode::Normal},
    {KeywordId::Pre, ItemCode::Pre},
    {KeywordId::Nowrap, ItemCode::NoWrap},
}};

struct KeywordAlignment {
    KeywordId keyword;
    std::uint16_t flags;
};

constexpr std::array<KeywordAlignment, 4> Alignments = {{
    {KeywordId::Left, ParaFlags::AlignLeft},
    {KeywordId::Right, ParaFlags::AlignRight},
    {KeywordId::Center, ParaFlags::AlignCenter},
    {KeywordId::Justify, ParaFlags::AlignJustify},
}};

// The default stands in only for an absent or empty value. A given "0" or "1" is passed on as it
// is, and text without leading digits counts as 0.
std::int32_t WidowsOrphansOf(const ImportContext& context, PropertyId property) {
    const std::string_view text = PropertyView(context, property);
    return text.empty() ? DefaultWidowsOrphans : LeadingInteger(text);
}

// Counts above 4 share the flag for 4, and counts below 2, negative ones included, give no flag.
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
            // The old alignment bits are cleared first; merely adding the new flag to a record
            // that already holds another alignment would leave two set at once. A keyword outside
            // the table never gets here, so the record keeps its alignment and mask.
            const auto others =
                static_cast<std::uint16_t>(record.Get<R::ParaFlags>() & ~ParaFlags::AlignmentMask);
            record.Set<R::ParaFlags>(static_cast<std::uint16_t>(others | entry.flags));
            SetParaMask(record, ParaMask::Alignment);
            return;
        }
    }
}

// Gathers the keep, page-break and widow flags and writes them as one group. Only "avoid" counts
// for page-break-inside and page-break-after, and only "always" for page-break-before; the code
// items of the page breaks are added separately by ApplyPageBreaks.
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
    // One flag serves both properties, so the larger count wins. With "widows: 3" and no orphans
    // it is max(3, 2) = 3; with "widows: 1" alone the default still gives 2, and it takes both
    // below 2 to give no flag.
    flags |= WidowOrphanFlag(std::max(WidowsOrphansOf(context, PropertyId::Widows),
                                      WidowsOrphansOf(context, PropertyId::Orphans)));
    if (flags == 0) {
        return;
    }
    const StyleRecordView record = context.RecordView();
    // Everything except the alignment is replaced, so break flags the record held before do not
    // survive next to the new ones.
    const auto alignment = static_cast<std::uint16_t>(record.Get<R::ParaFlags>() & ParaFlags::AlignmentMask);
    record.Set<R::ParaFlags>(static_cast<std::uint16_t>(alignment | flags));
    SetParaMask(record, ParaMask::BreakFlags);
}

// Exact spacing in twips carries the top bit; otherwise the value is a percentage of single spacing.
void ApplyLineHeight(ImportContext& context) {
    const std::string_view text = PropertyView(context, PropertyId::LineHeight);
    if (text.empty()) {
        return;
    }
    std::int32_t spacing = 0;
    if (CompareNoCase(text, "normal") == 0) {
        spacing = SingleLineSpacing;
    } else {
        const LengthValue length = ParseLength(text);
        if (IsAbsoluteLengthUnit(length.unit)) {
            // The top bit is what tells twips from a percentage in the shared field: "12pt" is 240
            // twips, 0x00F0, and is stored as 0x80F0, while "1.5em" is stored as 150 and "120%" as
            // 120.
            spacing = ToTwips(length.number, length.unit) | ExactLineSpacingBit;
        } else if (length.unit == LengthUnit::Em) {
            spacing = EmHundredths(length.number);
        } else if (length.unit == LengthUnit::Percent) {
            spacing = TruncateToInt32(length.number);
        } else {
            // Any other unit leaves before the mask is touched, so the record does not claim a
            // line spacing it was not given.
            return;
        }
    }
    const StyleRecordView record = context.RecordView();
    record.Set<R::LineSpacing>(static_cast<std::uint16_t>(spacing));
    SetParaMask(record, ParaMask::LineSpacing);
}

// An absolute indent goes into the signed record field, so "-0.5in" keeps its sign as -720 twips.
// Relative indents leave that field and its mask bit alone and become a number item whose unit
// tells the reader how to scale it: "1.5em" gives 150 with EmHundredths, "5%" gives 5 with
// Percent.
void ApplyFirstLineIndent(ImportContext& context) {
    const std::string_view text = PropertyView(context, PropertyId::TextIndent);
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
    CollectedBorders borders;
    if (!CollectBorders(context, borders)) {
        return;
    }
    const StyleRecordView record = context.RecordView();
    // The width is written and masked even when it is 0, unlike the flags below.
    record.Set<R::FrameLineWidth>(static_cast<std::uint16_t>(borders.lineWidth));
    SetParaMask(record, ParaMask::FrameLineWidth);
    if (borders.lineWidth != 0) {
        record.Set<R::FrameFlags>(static_cast<std::uint16_t>(borders.recordFrameFlags));
        SetParaMask(record, ParaMask::FrameFlags);
    }
    // `colorBits` decides whether a colour is written, not the colour's own value. The record has
    // a single colour field for four sides, so one entry is picked from the array.
    if (borders.colorBits != 0) {
        record.Set<R::FrameColor>(static_cast<std::uint32_t>(
            FirstNonZero(borders.colors[0], borders.colors[1], borders.colors[2], borders.colors[3])));
        SetParaMask(record, ParaMask::FrameColor);
    }
}

}  // namespace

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
    // White-space applies to table-like records too, so it stays outside the branch above. Its
    // item follows those of the indent and the box appliers.
    AddKeywordItem(context, PropertyId::WhiteSpace, WhiteSpaceCodes, ItemTag::WhiteSpace);
}

}  // namespace cssfilter
