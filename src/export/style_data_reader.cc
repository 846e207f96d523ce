#include "export/style_data_reader.h"

#include "format/style_data.h"
#include "format/style_record.h"
#include "frame/filter_status.h"

namespace cssfilter {

namespace {

// Host data that would lead a read outside the block makes the style data malformed.
void RequireInside(ConstByteView data, std::uint64_t offset, std::uint64_t width) {
    if (!data.Contains(offset, width)) {
        ThrowStatus(FilterStatus::InvalidInput);
    }
}

// Offsets only grow by sizes read from the block and each step is checked, so in 64 bits nothing wraps.
std::uint64_t SkipAuxEntries(ConstByteView data, std::uint64_t position, std::uint16_t count) {
    for (std::uint16_t i = 0; i < count; ++i) {
        RequireInside(data, position, AuxEntry::FixedSize);
        const std::uint64_t entrySize =
            AuxEntry::FixedSize + std::uint64_t{data.Get<AuxEntry::DataSize>(position)};
        RequireInside(data, position, entrySize);
        position += entrySize;
    }
    return position;
}

std::uint64_t SkipSections(ConstByteView data, std::uint64_t position, std::uint16_t count) {
    for (std::uint16_t i = 0; i < count; ++i) {
        RequireInside(data, position, StyleDataSection::NameOffset);
        if (data.Get<StyleDataSection::Tag>(position) != StyleDataSection::StyleTag) {
            ThrowStatus(FilterStatus::InvalidInput);
        }
        const std::uint64_t sizeOffset =
            StyleDataSection::DataSizeOffset(data.Get<StyleDataSection::NameLength>(position));
        RequireInside(data, position + sizeOffset, sizeof(std::uint32_t));
        const std::uint64_t sectionSize =
            sizeOffset + sizeof(std::uint32_t) + data.Read<std::uint32_t>(position + sizeOffset);
        RequireInside(data, position, sectionSize);
        position += sectionSize;
    }
    return position;
}

// Every record must lie inside the block and hold at least its fixed part and its name.
std::uint64_t CheckedRecordSize(ConstByteView data, std::uint64_t position) {
    RequireInside(data, position, StyleRecord::FixedSize);
    const std::uint64_t size = data.Get<StyleRecord::RecordSize>(position);
    const std::uint64_t nameLength = data.Get<StyleRecord::NameLength>(position);
    if (size < StyleRecord::FixedSize + nameLength) {
        ThrowStatus(FilterStatus::InvalidInput);
    }
    RequireInside(data, position, size);
    return size;
}

// The table's records, or none when the table is empty.
StyleRecordRun LocateRecords(ConstByteView data, std::uint64_t table) {
    RequireInside(data, table, StyleTable::HeaderOffset);
    StyleRecordRun run;
    if (data.Get<StyleTable::TableSize>(table) <= StyleTable::EmptySize) {
        return run;
    }
    const std::uint64_t header = table + StyleTable::HeaderOffset;
    RequireInside(data, header, StyleTableHeader::StyleCount::End);
    const std::uint16_t count = data.Get<StyleTableHeader::StyleCount>(header);
    if (count == 0) {
        // Where no record starts may lie anywhere; the empty copy is then taken at the block's start.
        return run;
    }
    run.start = header + data.Get<StyleTableHeader::HeaderSize>(header) +
                data.Get<StyleTableHeader::BlockSize1>(header) +
                data.Get<StyleTableHeader::BlockSize2>(header);
    run.offsets.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        run.offsets.push_back(run.size);
        run.size += CheckedRecordSize(data, run.start + run.size);
    }
    return run;
}

}  // namespace

std::uint64_t FindStyleTable(ConstByteView data) {
    // The context has checked the header before; the reader still reads nothing it has not checked.
    RequireInside(data, 0, StyleDataHeader::Size);
    const auto auxCount = data.Get<StyleDataHeader::AuxCount>();
    if (auxCount != 0) {
        return SkipAuxEntries(data, data.Get<StyleDataHeader::AuxOffset>(), auxCount);
    }
    return SkipSections(data, data.Get<StyleDataHeader::SectionOffset>(),
                        data.Get<StyleDataHeader::SectionCount>());
}

StyleRecordRun ReadStyleRecords(ConstByteView data) {
    return LocateRecords(data, FindStyleTable(data));
}

}  // namespace cssfilter
