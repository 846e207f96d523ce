/*
 * Starts from an all-zero array and sets just the five known fields, so the reserved ranges at
 * offsets 16, 20 and 24 stay zero.
 */
#include "frame/filter_info.h"

namespace cssfilter::filter_info {

std::array<unsigned char, LayoutSize> BuildFilterInfo(std::uint32_t filled) {
    std::array<unsigned char, LayoutSize> bytes{};
    const ByteView view(bytes.data(), bytes.size());
    view.Set<Size>(filled);
    view.Set<MinVersion>(MinStyleDataVersion);
    view.Set<MaxVersion>(MaxStyleDataVersion);
    view.Set<Flags>(FilterFlags);
    view.Set<FormatCode>(FilterFormatCode);
    return bytes;
}

}  // namespace cssfilter::filter_info
