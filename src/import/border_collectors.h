// The readers of borders and paddings. Unlike every other property, these are gathered declaration by
// declaration from everything that applies to the current name, in order, and folded into four per-side
// values; the collectors only gather, the record builder decides where the results go.
//
// Per-side arrays are in the order left, top, right, bottom.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "format/style_items.h"
#include "format/style_record.h"
#include "vocabulary/colors.h"

namespace cssfilter {

class ImportContext;

// Slot indexes of the per-side arrays.
namespace BorderSide {
inline constexpr std::size_t Left = 0;
inline constexpr std::size_t Top = 1;
inline constexpr std::size_t Right = 2;
inline constexpr std::size_t Bottom = 3;
inline constexpr std::size_t Count = 4;
}  // namespace BorderSide

// The colour bits of the sides: those of a frame record.
namespace BorderColorBit {
inline constexpr std::uint32_t Left = FrameRecordFlags::ColorLeft;
inline constexpr std::uint32_t Top = FrameRecordFlags::ColorTop;
inline constexpr std::uint32_t Right = FrameRecordFlags::ColorRight;
inline constexpr std::uint32_t Bottom = FrameRecordFlags::ColorBottom;
}  // namespace BorderColorBit

// The bits of each side, in slot order, in the three bit sets the collector fills: the record's
// `FrameFlags`, the frame record's border bits and the colour bits.
inline constexpr std::array<std::uint32_t, BorderSide::Count> RecordFrameSideBits = {
    FrameFlags::Left, FrameFlags::Top, FrameFlags::Right, FrameFlags::Bottom};
inline constexpr std::array<std::uint32_t, BorderSide::Count> FrameRecordSideBits = {
    FrameRecordFlags::BorderLeft, FrameRecordFlags::BorderTop, FrameRecordFlags::BorderRight,
    FrameRecordFlags::BorderBottom};
inline constexpr std::array<std::uint32_t, BorderSide::Count> BorderColorBits = {
    BorderColorBit::Left, BorderColorBit::Top, BorderColorBit::Right, BorderColorBit::Bottom};

// Border style codes: whether a side counts, and whether its line is double.
namespace BorderStyle {
inline constexpr int NotCounted = -1;
inline constexpr int None = 2;
inline constexpr int Single = 6;
inline constexpr int Double = 7;
}  // namespace BorderStyle

// Folds the border longhands of the current name. A side counts when it has both a width of 0 or more and a
// style other than `BorderStyle::NotCounted`. Every output is written in full:
//   widths            the width of each counted side in twips, -1 for the others;
//   colors            the last colour that parsed for each side, counted or not; 0 where none did;
//   lineWidth         the counted sides' widths folded (0 standing for "none known yet"), 0 when none counts;
//   recordFrameFlags  `FrameFlags` side bits of the counted sides, plus `FrameFlags::DoubleLine` when every
//                     counted side is double and `FrameFlags::SingleLine` otherwise (nothing when none
//                     counts);
//   frameRecordSides  `FrameRecordFlags` border bits of the counted sides;
//   colorBits         `BorderColorBit` of every side whose colour parsed.
// True when at least one side counts.
bool CollectBorders(ImportContext& context, std::array<std::int32_t, 4>& widths,
                    std::array<RgbColor, 4>& colors, std::uint32_t& lineWidth,
                    std::uint32_t& recordFrameFlags, std::uint32_t& frameRecordSides,
                    std::uint32_t& colorBits);

// Everything CollectBorders writes, kept together for the two readers of borders (the record's frame fields
// and the frame record).
struct CollectedBorders {
    std::array<std::int32_t, BorderSide::Count> widths{};
    std::array<RgbColor, BorderSide::Count> colors{};
    std::uint32_t lineWidth = 0;
    std::uint32_t recordFrameFlags = 0;
    std::uint32_t frameRecordSides = 0;
    std::uint32_t colorBits = 0;
};
// CollectBorders into one CollectedBorders.
bool CollectBorders(ImportContext& context, CollectedBorders& borders);

// The paddings of the current name in twips, -1 for a side without a length; "padding" sets all four, a
// side's longhand its own slot, a later declaration replacing an earlier one. True when any slot is set.
bool CollectPadding(ImportContext& context, std::array<std::int32_t, 4>& padding);

// The style code of a border-style value, matched exactly as written: "none" 2; "dotted", "dashed", "solid",
// "groove", "ridge", "inset" and "outset" 6; "double" 7; anything else, "hidden" included, -1.
int BorderStyleCode(const std::string& value);

// A border width in twips: "thin" 15, "medium" 30, "thick" 60, a length converted (em and percent give 0);
// -1 when the value has no unit.
int BorderWidthTwips(const std::string& value);

// The first of the four that is not 0; 0 when all are.
int FirstNonZero(int a, int b, int c, int d);

}  // namespace cssfilter
