/*
 * Builds the frame record in a zeroed stack buffer: defaults go in first, then four setters
 * overwrite single fields and add presence bits to one shared `flags` word. A setter that finds no
 * usable value leaves both its field and its bits alone. The word is stored after the last setter,
 * and the finished bytes reach the open record in one append.
 */
#include "import/frame_appliers.h"

#include <array>
#include <cstdint>

#include "format/style_items.h"
#include "import/border_collectors.h"
#include "import/box_appliers.h"
#include "import/import_context.h"
#include "vocabulary/byte_view.h"
#include "vocabulary/colors.h"
#include "vocabulary/keyword_table.h"

namespace cssfilter {
namespace {

// Indexed by the same side number as the padding offsets, so the order left, top, right, bottom
// must match the numbering of BorderSide.
constexpr std::array<std::uint32_t, BorderSide::Count> FramePaddingBits = {
    FrameRecordFlags::PaddingLeft, FrameRecordFlags::PaddingTop, FrameRecordFlags::PaddingRight,
    FrameRecordFlags::PaddingBottom};

void SetFrameBorders(ImportContext& context, ByteView frame, std::uint32_t& flags) {
    CollectedBorders borders;
    if (!CollectBorders(context, borders)) {
        return;
    }
    flags |= borders.frameRecordSides;
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        if ((borders.frameRecordSides & FrameRecordSideBits[side]) == 0) {
            continue;
        }
        frame.Write<std::uint16_t>(FrameRecord::BorderWidth::OffsetOf(side),
                                   static_cast<std::uint16_t>(borders.widths[side]));
        // A side can have a width but no colour; its colour field then stays zero and its colour
        // bit clear. A colour on a side outside `frameRecordSides` never gets here.
        if ((borders.colorBits & BorderColorBits[side]) != 0) {
            frame.Write<std::uint32_t>(FrameRecord::BorderColor::OffsetOf(side),
                                       static_cast<std::uint32_t>(borders.colors[side]));
            flags |= BorderColorBits[side];
        }
    }
}

void SetFrameBackground(ImportContext& context, ByteView frame, std::uint32_t& flags) {
    const RgbColor color = context.BackgroundColor();
    // Without a valid colour the initial background stays, with its bit clear. The alpha of an
    // "rgba(" value is dropped by BackgroundColor().
    if (color != InvalidColor) {
        frame.Set<FrameRecord::BackColor>(static_cast<std::uint32_t>(color));
        flags |= FrameRecordFlags::BackColor;
    }
}

void SetFrameVerticalAlign(ImportContext& context, ByteView frame, std::uint32_t& flags) {
    std::uint8_t align = 0;
    switch (PropertyKeyword(context, PropertyId::VerticalAlign)) {
        case KeywordId::Top:
            // The field is zero already, so only the flag tells an explicit top from no alignment.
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
        // Zero counts as given: paddings of {0, -1, 5, -1} overwrite left and right, setting their
        // bits, while top and bottom keep their defaults.
        if (padding[side] >= 0) {
            frame.Write<std::uint16_t>(FrameRecord::Padding::OffsetOf(side),
                                       static_cast<std::uint16_t>(padding[side]));
            flags |= FramePaddingBits[side];
        }
    }
}

}  // namespace

void ApplyFrame(ImportContext& context) {
    std::array<unsigned char, FrameRecord::Size> bytes{};
    const ByteView frame(bytes.data(), bytes.size());
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        frame.Write<std::uint16_t>(FrameRecord::Padding::OffsetOf(side), FrameRecord::InitialPadding[side]);
    }
    frame.Set<FrameRecord::BackColor>(FrameRecord::InitialBackColor);

    std::uint32_t flags = 0;
    SetFrameBorders(context, frame, flags);
    SetFrameBackground(context, frame, flags);
    SetFrameVerticalAlign(context, frame, flags);
    SetFramePadding(context, frame, flags);
    frame.Set<FrameRecord::Flags>(flags);
    // Append copies the bytes, so the stack buffer may end with this call. It comes before the box
    // appliers so that anything they append lands behind the frame record.
    context.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    ApplyBoxAppliers(context);
}

}  // namespace cssfilter
