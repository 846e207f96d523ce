// The export driver: from the opened style data to the written rules, and the result for the host.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "export/export_context.h"
#include "export/inherited_strip.h"
#include "export/style_data_reader.h"
#include "export/style_to_rule.h"
#include "format/style_record.h"

namespace cssfilter {

namespace {

// Styles without a name and records of any other kind give no rule.
bool IsConvertible(ConstStyleRecordView record) {
    const auto kind = record.Get<StyleRecord::Kind>();
    return record.Get<StyleRecord::NameLength>() > 2 &&
           (kind == StyleKind::Paragraph || kind == StyleKind::Character);
}

// The record at `index` of the run, as a view of exactly its bytes in the copy.
StyleRecordView RecordAt(ByteView records, const StyleRecordRun& run, std::size_t index) {
    const std::uint64_t end = index + 1 < run.offsets.size() ? run.offsets[index + 1] : run.size;
    return StyleRecordView(records.Sub(run.offsets[index], end - run.offsets[index]));
}

// Copies the records into `records` one by one and gives the places of those the export turns into rules, in
// table order, each name checked while its record is at hand: a refused one raises
// FilterStatus::InvalidStyleName.
std::vector<std::size_t> CopyExportedStyles(ConstByteView data, const StyleRecordRun& run, ByteView records) {
    std::vector<std::size_t> exported;
    exported.reserve(run.offsets.size());
    bool normalSeen = false;
    for (std::size_t i = 0; i < run.offsets.size(); ++i) {
        const StyleRecordView record = RecordAt(records, run, i);
        const ConstByteView original = data.Sub(run.start + run.offsets[i], record.Bytes().Size());
        std::memcpy(record.Bytes().Data(), original.Data(), original.Size());
        if (!IsConvertible(record)) {
            continue;
        }
        // Only the first style named "[NORMAL]", in any case, is left out.
        if (!normalSeen && record.NameEqualsIgnoringCase(u"[NORMAL]")) {
            normalSeen = true;
            continue;
        }
        RequireSelectorName(record);
        exported.push_back(i);
    }
    return exported;
}

}  // namespace

void ExportContext::Run() {
    Open();
    ConvertStyles();
    CompleteOutput();
    if (MemoryMode()) {
        *outputBlock_ = block_.Release();
    }
    *bytesWritten_ = totalBytes_;
}

void ExportContext::ConvertStyles() {
    const ConstByteView data(source_, sourceSize_);
    const StyleRecordRun run = ReadStyleRecords(data);
    // The strip changes records, and the host's style data is only read: convert from a copy. Every name is
    // checked before any text is written, so a refused name stops the export before output.
    const auto copy = std::make_unique_for_overwrite<unsigned char[]>(run.size);
    const ByteView records(copy.get(), run.size);
    const std::vector<std::size_t> exported = CopyExportedStyles(data, run, records);
    for (const std::size_t index : exported) {
        const StyleRecordView record = RecordAt(records, run, index);
        StripInherited(record, records, run.offsets);
        if (StyleToRuleset(record.Bytes())) {
            WriteRule(rule_);
        }
    }
}

}  // namespace cssfilter
