// The packed layout of the host's style data, as far as the export reads it: the header, the sections or
// auxiliary entries behind it, and the style table that follows the last of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vocabulary/byte_view.h"

namespace cssfilter {

// At block offset 0.
struct StyleDataHeader {
    using Version = Field<std::uint16_t, 0>;
    using SectionCount = Field<std::uint16_t, 2>;
    using SectionOffset = Field<std::uint32_t, 4>;
    using AuxCount = Field<std::uint16_t, 8>;
    using AuxOffset = Field<std::uint32_t, 10>;
    static constexpr std::size_t Size = 14;
    static constexpr std::uint16_t MinVersion = 900;
    static constexpr std::uint16_t MaxVersion = 1800;
};
static_assert(StyleDataHeader::AuxOffset::End == StyleDataHeader::Size);

// Variable size: the fixed fields, a name of NameLength UTF-16 units, then the data size and the data.
struct StyleDataSection {
    using NameLength = Field<std::uint16_t, 0>;
    using Tag = Field<std::uint16_t, 2>;
    static constexpr std::size_t NameOffset = 6;
    static constexpr std::uint16_t StyleTag = 2;
    // The data size sits right behind the name.
    static constexpr std::uint64_t DataSizeOffset(std::uint16_t nameLength) {
        return NameOffset + 2 * std::uint64_t{nameLength};
    }
};
static_assert(StyleDataSection::DataSizeOffset(0) == 6);

struct AuxEntry {
    using DataSize = Field<std::uint32_t, 22>;
    static constexpr std::size_t FixedSize = 36;
};
static_assert(AuxEntry::DataSize::End <= AuxEntry::FixedSize);

struct StyleTable {
    using TableSize = Field<std::uint32_t, 4>;
    static constexpr std::size_t HeaderOffset = 8;
    // A table of this size or less holds nothing.
    static constexpr std::uint32_t EmptySize = 48;
};

// Offsets count from the start of the table header, which is StyleTable::HeaderOffset into the table.
struct StyleTableHeader {
    using HeaderSize = Field<std::uint16_t, 0>;
    using BlockSize1 = Field<std::uint16_t, 28>;
    using BlockSize2 = Field<std::uint16_t, 30>;
    using StyleCount = Field<std::uint16_t, 32>;
};
static_assert(StyleTableHeader::StyleCount::End == 34);

}  // namespace cssfilter
