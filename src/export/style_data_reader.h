// The style-data reader: where the style table lies in the host's style data and where each of its records
// starts. Every offset and size comes from the host's block and is checked against it before it is followed;
// style data that would lead a read outside the block raises FilterStatus::InvalidInput.
#pragma once

#include <cstdint>
#include <vector>

#include "vocabulary/byte_view.h"

namespace cssfilter {

// The records of the style table: where the first one starts in the style data, how many bytes they take
// together and where each starts, counted from the first.
struct StyleRecordRun {
    std::uint64_t start = 0;
    std::uint64_t size = 0;
    std::vector<std::uint64_t> offsets;
};

// Where the style table starts: behind the last auxiliary entry when there are any, else behind the last
// section, each of which must carry the style tag.
std::uint64_t FindStyleTable(ConstByteView styleData);

// The records of the block's style table, none when the table is empty. Every record lies inside the block
// and holds at least its fixed part and its name.
StyleRecordRun ReadStyleRecords(ConstByteView styleData);

}  // namespace cssfilter
