// The packed layout of the filter description that GetFilterInfo hands to the host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "vocabulary/byte_view.h"

namespace cssfilter::filter_info {

using Size = Field<std::uint32_t, 0>;
using MinVersion = Field<std::uint32_t, 4>;
using MaxVersion = Field<std::uint32_t, 8>;
using Flags = Field<std::uint32_t, 12>;
using Reserved1 = Field<std::uint32_t, 16>;
using Reserved2 = Field<std::uint16_t, 20>;
using FormatCode = Field<std::uint16_t, 22>;
inline constexpr std::size_t Reserved3Offset = 24;
inline constexpr std::size_t LayoutSize = 56;

inline constexpr std::uint32_t MinStyleDataVersion = 900;
inline constexpr std::uint32_t MaxStyleDataVersion = 1800;
inline constexpr std::uint32_t FilterFlags = 1;
inline constexpr std::uint16_t FilterFormatCode = 47;

// The description's bytes, with `filled` (at most LayoutSize) as the size the host is told was written.
std::array<unsigned char, LayoutSize> BuildFilterInfo(std::uint32_t filled);

}  // namespace cssfilter::filter_info
