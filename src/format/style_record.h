// The packed layout of one host style record, shared by both directions: the import writes records of this
// layout, the export reads them from the host's style table.
//
// A record is a 274-byte fixed part, then the UTF-16 style name (`NameLength` bytes, zero unit included),
// then, in imported records, the record's items. `RecordSize` counts all of it, so records follow one another
// back to back. All fields are little-endian and packed: several sit at odd offsets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "vocabulary/byte_view.h"

namespace cssfilter {

// One alias per field and gap of the fixed part, made from the rows of style_record_fields.inc.
struct StyleRecord {
// An alias's name and type cannot be put in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define FIELD(Name, Offset, Type) using Name = Field<Type, Offset>;
#define BYTES(Name, Offset, Width) using Name = ByteRange<Offset, Width>;
// NOLINTEND(bugprone-macro-parentheses)
#include "format/style_record_fields.inc"

    // The name follows the fixed part directly.
    static constexpr std::size_t FixedSize = 274;
    static constexpr std::size_t NameOffset = FixedSize;
    static constexpr std::size_t FontNameBytes = FontName::Width;
    static constexpr std::size_t FontNameWUnits = FontNameW::Width / 2;
};

// Every field and gap of the fixed part in offset order, as (offset, width), so the compiler can check that
// they tile the 274 bytes exactly: a mistyped offset or width leaves a gap or an overlap.
namespace style_record_layout {

struct Span {
    std::size_t offset;
    std::size_t width;
};

// The rows' own offsets and widths, of which the aliases above are made (clang-tidy cannot rename a member
// that a macro names).
inline constexpr Span FixedPart[] = {
#define FIELD(Name, Offset, Type) Span{(Offset), sizeof(Type)},
#define BYTES(Name, Offset, Width) Span{(Offset), (Width)},
#include "format/style_record_fields.inc"
};

constexpr bool TilesExactly(std::size_t size) {
    std::size_t next = 0;
    for (const Span& span : FixedPart) {
        if (span.offset != next) {
            return false;
        }
        next = span.offset + span.width;
    }
    return next == size;
}

static_assert(TilesExactly(StyleRecord::FixedSize), "the fixed part must tile 274 bytes without gaps");

}  // namespace style_record_layout

// The documented offsets of the fields at odd or easily mistaken places.
static_assert(StyleRecord::FontName::Offset == 28 && StyleRecord::FontNameW::Offset == 76);
static_assert(StyleRecord::TextColor::Offset == 142 && StyleRecord::ParaFlags::Offset == 150);
static_assert(StyleRecord::NumberingByte::Offset == 216 && StyleRecord::NumberingWordB::Offset == 217);
static_assert(StyleRecord::NumberingWordE::Offset == 223 && StyleRecord::NumberingWordF::Offset == 226);
static_assert(StyleRecord::NameLength::Offset == 246 && StyleRecord::CapsFlags::Offset == 259);
static_assert(StyleRecord::LetterSpacing::End == StyleRecord::FixedSize);

// The field values are the host's plain integers (a record can carry any kind or type), so the named values
// are constants of the field's width rather than enumerations.
namespace StyleKind {
inline constexpr std::uint16_t None = 0;
inline constexpr std::uint16_t Paragraph = 1;
inline constexpr std::uint16_t Character = 2;
}  // namespace StyleKind

namespace CharMask {
inline constexpr std::uint32_t FontName = 0x1;
inline constexpr std::uint32_t FontSize = 0x2;
inline constexpr std::uint32_t FontWeight = 0x4;
inline constexpr std::uint32_t Italic = 0x8;
inline constexpr std::uint32_t Underline = 0x10;
inline constexpr std::uint32_t StrikeThrough = 0x20;
inline constexpr std::uint32_t BaselineOffset = 0x40;
inline constexpr std::uint32_t TextColor = 0x80;
inline constexpr std::uint32_t TextBackColor = 0x100;
inline constexpr std::uint32_t Caps = 0x800;
inline constexpr std::uint32_t LetterSpacing = 0x1000;
}  // namespace CharMask

namespace ParaMask {
inline constexpr std::uint32_t Alignment = 0x1;
inline constexpr std::uint32_t LeftIndent = 0x2;
inline constexpr std::uint32_t RightIndent = 0x4;
inline constexpr std::uint32_t FirstLineIndent = 0x8;
inline constexpr std::uint32_t SpaceBefore = 0x10;
inline constexpr std::uint32_t SpaceAfter = 0x20;
inline constexpr std::uint32_t LineSpacing = 0x40;
inline constexpr std::uint32_t FrameFlags = 0x80;
inline constexpr std::uint32_t FrameLineWidth = 0x100;
inline constexpr std::uint32_t FrameDistance = 0x200;
inline constexpr std::uint32_t NumberingType = 0x800;
inline constexpr std::uint32_t NumberingWordA = 0x1000;
inline constexpr std::uint32_t NumberingWordB = 0x2000;
inline constexpr std::uint32_t NumberingWordD = 0x4000;
inline constexpr std::uint32_t NumberingWordE = 0x8000;
inline constexpr std::uint32_t BulletChar = 0x10000;
inline constexpr std::uint32_t NumberingWordF = 0x20000;
inline constexpr std::uint32_t NumberingByte = 0x40000;
inline constexpr std::uint32_t NumberingWordC = 0x80000;
inline constexpr std::uint32_t BreakFlags = 0x100000;
inline constexpr std::uint32_t FrameColor = 0x200000;
}  // namespace ParaMask

namespace ParaFlags {
inline constexpr std::uint16_t KeepTogether = 0x1;
inline constexpr std::uint16_t KeepWithNext = 0x8;
inline constexpr std::uint16_t PageBreakBefore = 0x10;
inline constexpr std::uint16_t WidowOrphan2 = 0x20;
inline constexpr std::uint16_t WidowOrphan3 = 0x40;
inline constexpr std::uint16_t WidowOrphan4 = 0x80;
inline constexpr std::uint16_t AlignmentMask = 0xC000;
inline constexpr std::uint16_t AlignLeft = 0;
inline constexpr std::uint16_t AlignRight = 0x4000;
inline constexpr std::uint16_t AlignCenter = 0x8000;
inline constexpr std::uint16_t AlignJustify = 0xC000;
}  // namespace ParaFlags

namespace FrameFlags {
inline constexpr std::uint16_t Left = 0x1;
inline constexpr std::uint16_t Right = 0x2;
inline constexpr std::uint16_t Top = 0x4;
inline constexpr std::uint16_t Bottom = 0x8;
inline constexpr std::uint16_t SidesMask = 0xF;
inline constexpr std::uint16_t SingleLine = 0x20;
inline constexpr std::uint16_t DoubleLine = 0x40;
inline constexpr std::uint16_t ColorSet = 0x200;
}  // namespace FrameFlags

namespace CapsFlags {
inline constexpr std::uint8_t AllCaps = 0x10;
inline constexpr std::uint8_t SmallCaps = 0x20;
inline constexpr std::uint8_t PetiteCaps = 0x40;
inline constexpr std::uint8_t Mask = 0x70;
}  // namespace CapsFlags

namespace NumberingType {
inline constexpr std::uint16_t None = 1;
inline constexpr std::uint16_t Bullet = 2;
inline constexpr std::uint16_t Decimal = 3;
inline constexpr std::uint16_t LowerAlpha = 4;
inline constexpr std::uint16_t UpperAlpha = 5;
inline constexpr std::uint16_t UpperRoman = 6;
inline constexpr std::uint16_t LowerRoman = 7;
}  // namespace NumberingType

// Colour markers: no text colour, no background. The export also reads `TextBackColorCleared` in the text
// background as none; it is what the inherited-attribute strip leaves there.
inline constexpr std::uint32_t TextColorNotSet = 0x40000000;
inline constexpr std::uint32_t BackColorNotSet = 0x50000000;
inline constexpr std::uint32_t TextBackColorCleared = 0x80000000;

// A read-only, bounds-checked view of one record. A default-constructed view is the null record.
class ConstStyleRecordView {
  public:
    ConstStyleRecordView() = default;
    // `bytes` are the record's bytes; throws std::out_of_range when they cannot hold the fixed part.
    explicit ConstStyleRecordView(ConstByteView bytes) : bytes_(bytes) {
        if (bytes.Size() < StyleRecord::FixedSize) {
            throw std::out_of_range("style record shorter than its fixed part");
        }
    }

    // The record that starts at `offset` of `records`, when its fixed part and all its `RecordSize` bytes lie
    // inside and `RecordSize` covers at least the fixed part; none otherwise.
    static std::optional<ConstStyleRecordView> At(ConstByteView records, std::uint64_t offset);

    bool IsNull() const { return bytes_.Data() == nullptr; }
    ConstByteView Bytes() const { return bytes_; }

    template <typename F>
    typename F::Type Get() const {
        return bytes_.Get<F>();
    }

    // The name's UTF-16 units up to the first zero unit within `NameLength` bytes (and within the view).
    std::u16string Name() const;
    // Gives `take` the units of Name() one by one, without making the string, until it returns false.
    template <typename Take>
    void ForEachNameUnit(Take take) const;
    // Whether Name() is `text`, ASCII letters compared in either case.
    bool NameEqualsIgnoringCase(std::u16string_view text) const;
    // The 8-bit face name: the bytes up to the first zero byte, at most all 32. Valid while the record's
    // bytes are.
    std::string_view FontName() const;

  private:
    ConstByteView bytes_;
};

template <typename Take>
void ConstStyleRecordView::ForEachNameUnit(Take take) const {
    if (IsNull()) {
        return;
    }
    const std::uint64_t room = bytes_.Size() - StyleRecord::NameOffset;
    const std::uint64_t units = std::min<std::uint64_t>(Get<StyleRecord::NameLength>(), room) / 2;
    // One check covers every unit read below.
    const unsigned char* name = bytes_.Sub(StyleRecord::NameOffset, 2 * units).Data();
    for (std::uint64_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(name[2 * i] | name[2 * i + 1] << 8);
        if (unit == 0 || !take(unit)) {
            return;
        }
    }
}

// A writable view of one record: the same reads, plus stores.
class StyleRecordView : public ConstStyleRecordView {
  public:
    StyleRecordView() = default;
    // In line, so that an applier writing a record of known size has its field checks folded away.
    explicit StyleRecordView(ByteView bytes) : ConstStyleRecordView(bytes), writable_(bytes) {}

    static std::optional<StyleRecordView> At(ByteView records, std::uint64_t offset);

    ByteView Bytes() const { return writable_; }

    template <typename F>
    void Set(typename F::Type value) const {
        writable_.Set<F>(value);
    }

    // Stores `name` zero-padded into the 32-byte field; a longer name is cut at 32 bytes.
    void SetFontName(std::string_view name) const;
    // Stores `name` zero-padded into the 32-unit field; a longer name is cut at 32 units.
    void SetFontNameW(std::u16string_view name) const;
    // Zero-fills both face-name fields.
    void ClearFontNames() const;

  private:
    ByteView writable_;
};

}  // namespace cssfilter
