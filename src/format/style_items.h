// The packed layouts that the import hands to the host besides the fixed part of a record: the tagged items
// that follow a record's name, the frame record that the display item of a table-like record carries, and the
// header of the block that holds all records back to back.
//
// All fields are little-endian and packed. An item is a 16-byte header, then its payload; a reader steps to
// the next item by `ItemSize` alone, since the display item with a frame says `ItemPayload::None` and is yet
// 100 bytes long.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "format/style_record.h"
#include "vocabulary/byte_view.h"

namespace cssfilter {

struct StyleItem {
    using ItemSize = Field<std::uint32_t, 0>;
    using Tag = Field<std::uint32_t, 4>;
    using Value = Field<std::uint32_t, 8>;
    using PayloadKind = Field<std::uint32_t, 12>;

    static constexpr std::size_t HeaderSize = 16;

    // The whole sizes of the four shapes of item, header included.
    static constexpr std::uint32_t CodeItemSize = 16;
    static constexpr std::uint32_t NumberItemSize = 20;
    static constexpr std::uint32_t ByteItemSize = 17;
    static constexpr std::uint32_t DisplayWithFrameSize = 100;
};

static_assert(StyleItem::PayloadKind::End == StyleItem::HeaderSize);

// Which attribute an item carries. Tags 3 and 11 are never written.
enum class ItemTag : std::uint32_t {
    Display = 1,
    FontSizeRelative = 2,
    MarginLeft = 4,
    MarginTop = 5,
    MarginRight = 6,
    MarginBottom = 7,
    WhiteSpace = 8,
    Width = 9,
    Contextual = 10,
    TextIndentRelative = 12,
    Position = 13,
    Top = 14,
    Left = 15,
    Right = 16,
    Bottom = 17,
    Height = 18,
    Float = 19,
    PageBreakAfter = 20,
    PageBreakBefore = 21,
    ZIndex = 22,
    Opacity = 23,
    BackgroundAlpha = 24,
    Direction = 25,
    VerticalAlign = 26,
    LetterSpacingRelative = 27,
};

// The `Value` of a code item. 6 to 23 are display values, 25 to 27 white-space values, 28 to 31 positions,
// 33 to 37 float and page breaks, 38 and 39 direction; 0 to 5, 24 and 32 are never written.
enum class ItemCode : std::uint32_t {
    Inline = 6,
    Block = 7,
    RunIn = 8,
    Compact = 9,
    Marker = 10,
    Table = 11,
    InlineTable = 12,
    TableRowGroup = 13,
    TableHeaderGroup = 14,
    TableFooterGroup = 15,
    TableRow = 16,
    TableColumnGroup = 17,
    TableColumn = 18,
    TableCell = 19,
    TableCaption = 20,
    None = 21,
    Hidden = 22,
    ListItem = 23,
    Normal = 25,
    Pre = 26,
    NoWrap = 27,
    Static = 28,
    Relative = 29,
    Absolute = 30,
    Fixed = 31,
    Right = 33,
    Left = 34,
    Always = 35,
    Avoid = 36,
    Auto = 37,
    Rtl = 38,
    Ltr = 39,
};

// The `Value` of a number item; the z-index item carries a plain integer and the value 0.
enum class ItemUnit : std::uint32_t {
    EmHundredths = 1,
    Twips = 4,
    Percent = 5,
};

// What follows an item's header.
enum class ItemPayload : std::uint32_t {
    None = 0,
    Int32 = 3,
    Byte = 17,
};

// The payload of the display item of a table-like record: its borders, paddings, background and vertical
// alignment. Per-side slots are in the order left, top, right, bottom.
struct FrameRecord {
    using BorderWidth = FieldArray<std::uint16_t, 0, 4>;
    using Padding = FieldArray<std::uint16_t, 8, 4>;
    using BackColor = Field<std::uint32_t, 16>;
    using VerticalAlign = Field<std::uint8_t, 20>;
    using Reserved21 = ByteRange<21, 11>;
    using BorderColor = FieldArray<std::uint32_t, 32, 4>;
    using Reserved48 = ByteRange<48, 32>;
    using Flags = Field<std::uint32_t, 80>;

    static constexpr std::size_t Size = 84;

    // The values a frame starts with: paddings in twips, no background.
    static constexpr std::array<std::uint16_t, 4> InitialPadding{30, 0, 30, 0};
    static constexpr std::uint32_t InitialBackColor = BackColorNotSet;
};

static_assert(FrameRecord::BorderWidth::End == FrameRecord::Padding::Offset);
static_assert(FrameRecord::Padding::End == FrameRecord::BackColor::Offset);
static_assert(FrameRecord::BackColor::End == FrameRecord::VerticalAlign::Offset);
static_assert(FrameRecord::VerticalAlign::End == FrameRecord::Reserved21::Offset);
static_assert(FrameRecord::Reserved21::End == FrameRecord::BorderColor::Offset);
static_assert(FrameRecord::BorderColor::End == FrameRecord::Reserved48::Offset);
static_assert(FrameRecord::Reserved48::End == FrameRecord::Flags::Offset);
static_assert(FrameRecord::Flags::End == FrameRecord::Size);
static_assert(StyleItem::HeaderSize + FrameRecord::Size == StyleItem::DisplayWithFrameSize);

// Which values of a frame record were given. The side order is left, top, right, bottom, unlike the record's
// `FrameFlags`.
namespace FrameRecordFlags {
inline constexpr std::uint32_t BorderLeft = 0x1;
inline constexpr std::uint32_t BorderTop = 0x2;
inline constexpr std::uint32_t BorderRight = 0x4;
inline constexpr std::uint32_t BorderBottom = 0x8;
inline constexpr std::uint32_t PaddingLeft = 0x10;
inline constexpr std::uint32_t PaddingTop = 0x20;
inline constexpr std::uint32_t PaddingRight = 0x40;
inline constexpr std::uint32_t PaddingBottom = 0x80;
inline constexpr std::uint32_t ColorLeft = 0x100;
inline constexpr std::uint32_t ColorTop = 0x200;
inline constexpr std::uint32_t ColorRight = 0x400;
inline constexpr std::uint32_t ColorBottom = 0x800;
inline constexpr std::uint32_t BackColor = 0x1000;
inline constexpr std::uint32_t VerticalAlign = 0x2000;
}  // namespace FrameRecordFlags

// The 12 bytes at the start of the block of records handed to the host.
struct StyleRecordBlockHeader {
    using TotalSize = Field<std::uint32_t, 0>;
    using HeaderSize = Field<std::uint32_t, 4>;
    using StyleCount = Field<std::uint32_t, 8>;

    static constexpr std::size_t Size = 12;
};

static_assert(StyleRecordBlockHeader::StyleCount::End == StyleRecordBlockHeader::Size);

// The block: the header, then `StyleCount` records back to back, with no gap and no terminator; it is
// exactly `TotalSize` bytes long.
struct StyleRecordBlock {
    static constexpr std::size_t FirstRecordOffset = StyleRecordBlockHeader::Size;
};

}  // namespace cssfilter
