#include <algorithm>
#include <cstddef>
#include <cstring>

#include "cssfilter/cssfilter.h"
#include "frame/filter_info.h"

namespace cssfilter::filter_info {

static_assert(sizeof(FilterInfo) == LayoutSize);
static_assert(offsetof(FilterInfo, MinVersion) == MinVersion::Offset);
static_assert(offsetof(FilterInfo, MaxVersion) == MaxVersion::Offset);
static_assert(offsetof(FilterInfo, Flags) == Flags::Offset);
static_assert(offsetof(FilterInfo, Reserved1) == Reserved1::Offset);
static_assert(offsetof(FilterInfo, Reserved2) == Reserved2::Offset);
static_assert(offsetof(FilterInfo, FormatCode) == FormatCode::Offset);
static_assert(offsetof(FilterInfo, Reserved3) == Reserved3Offset);

}  // namespace cssfilter::filter_info

// Every read and write below stays inside a view sized for it, so the views' range checks cannot throw.
extern "C" void GetFilterInfo(FilterInfo* info) {  // NOLINT(bugprone-exception-escape)
    using namespace cssfilter::filter_info;
    if (info == nullptr) {
        return;
    }
    // Only the size field is known to exist until it has been read, so it alone is read as a whole.
    const std::uint32_t callerSize = cssfilter::ConstByteView(info, Size::Width).Get<Size>();
    const std::uint32_t filled = std::min<std::uint32_t>(callerSize, LayoutSize);
    if (filled < Size::Width) {
        return;
    }
    const auto bytes = BuildFilterInfo(filled);
    std::memcpy(info, bytes.data(), filled);
}
