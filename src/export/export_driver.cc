// The export driver: from the opened style data to the rules of the sheet, and the result for the host.
#include <string>
#include <string_view>
#include <vector>

#include "export/export_context.h"
#include "export/inherited_strip.h"
#include "format/style_record.h"
#include "frame/filter_status.h"

namespace cssfilter {

namespace {

// The records of the style table: where the first one starts in the style data, how many bytes they take
// together and where each starts, counted from the first.
struct RecordRun {
    std::uint64_t start = 0;
    std::uint64_t size = 0;
    std::vector<std::uint64_t> offsets;
};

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

// The style table sits behind the last auxiliary entry when there are any, else behind the last section.
std::uint64_t FindStyleTable(ConstByteView data) {
    const auto auxCount = data.Get<StyleDataHeader::AuxCount>();
    if (auxCount != 0) {
        return SkipAuxEntries(data, data.Get<StyleDataHeader::AuxOffset>(), auxCount);
    }
    return SkipSections(data, data.Get<StyleDataHeader::SectionOffset>(),
                        data.Get<StyleDataHeader::SectionCount>());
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
RecordRun LocateRecords(ConstByteView data, std::uint64_t table) {
    RequireInside(data, table, StyleTable::HeaderOffset);
    RecordRun run;
    if (data.Get<StyleTable::TableSize>(table) <= StyleTable::EmptySize) {
        return run;
    }
    const std::uint64_t header = table + StyleTable::HeaderOffset;
    RequireInside(data, header, StyleTableHeader::StyleCount::end);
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

bool IsNormalStyleName(std::u16string name) {
    for (char16_t& unit : name) {
        if (unit >= u'a' && unit <= u'z') {
            unit = static_cast<char16_t>(unit - (u'a' - u'A'));
        }
    }
    return name == u"[NORMAL]";
}

// Styles without a name and records of any other kind give no rule.
bool IsConvertible(ConstStyleRecordView record) {
    const auto kind = record.Get<StyleRecord::Kind>();
    return record.Get<StyleRecord::NameLength>() > 2 &&
           (kind == StyleKind::Paragraph || kind == StyleKind::Character);
}

}  // namespace

void ExportContext::Run() {
    Open();
    ConvertStyles();
    Flush();
    if (MemoryMode()) {
        *outputBlock = block.Release();
    }
    *bytesWritten = totalBytes;
}

void ExportContext::ConvertStyles() {
    const ConstByteView data(source, sourceSize);
    const RecordRun run = LocateRecords(data, FindStyleTable(data));
    // The strip changes records, and the host's style data is only read: convert from a copy.
    std::vector<unsigned char> copy(data.data() + run.start, data.data() + run.start + run.size);
    const ByteView records(copy.data(), copy.size());
    bool normalSeen = false;
    for (std::size_t i = 0; i < run.offsets.size(); ++i) {
        const std::uint64_t end = i + 1 < run.offsets.size() ? run.offsets[i + 1] : run.size;
        const StyleRecordView record(records.Sub(run.offsets[i], end - run.offsets[i]));
        if (!IsConvertible(record)) {
            continue;
        }
        // Only the first style named "[NORMAL]", in any case, is left out.
        if (!normalSeen && IsNormalStyleName(record.Name())) {
            normalSeen = true;
            continue;
        }
        StripInherited(record, records, run.offsets);
        StyleToRuleset(record.bytes());
    }
    // Every style is converted before any text is written, so a refused name stops the export before output.
    WriteRules();
}

}  // namespace cssfilter
