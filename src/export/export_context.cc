#include "export/export_context.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "export/file_wrappers.h"
#include "frame/filter_status.h"

namespace cssfilter {

namespace {

// The count goes back to the host as 32 bits, and the memory block needs one byte more than the text.
constexpr std::uint64_t MaxOutputBytes = std::numeric_limits<std::uint32_t>::max() - 1;

bool HeaderAccepted(std::uint16_t version, std::uint16_t sectionCount, std::uint32_t sectionOffset) {
    return version >= StyleDataHeader::MinVersion && version <= StyleDataHeader::MaxVersion &&
           sectionCount != 0 && sectionOffset >= StyleDataHeader::Size;
}

}  // namespace

ExportContext::ExportContext(HGLOBAL styleData, HANDLE outputFile, HGLOBAL* outputBlock, void* reserved4,
                             std::uint32_t* bytesWritten)
    : styleData_(styleData),
      outputFile_(outputFile),
      outputBlock_(outputBlock),
      reserved4_(reserved4),
      bytesWritten_(bytesWritten) {}

void ExportContext::Open() {
    if (styleData_ == nullptr) {
        ThrowStatus(FilterStatus::InvalidInput);
    }
    const BlockLock& lock = sourceLock_.emplace(styleData_);
    if (!lock) {
        ThrowStatus(FilterStatus::InvalidInput);
    }
    // Only what the platform reports for the handle is ever read; a block too small for its header is
    // malformed.
    const ConstByteView bytes = lock.Bytes();
    source_ = bytes.Data();
    sourceSize_ = bytes.Size();
    if (sourceSize_ < header_.size()) {
        ThrowStatus(FilterStatus::InvalidInput);
    }
    std::memcpy(header_.data(), source_, header_.size());
    const ConstByteView fields(header_.data(), header_.size());
    const std::uint16_t version = fields.Get<StyleDataHeader::Version>();
    if (!HeaderAccepted(version, fields.Get<StyleDataHeader::SectionCount>(),
                        fields.Get<StyleDataHeader::SectionOffset>())) {
        // A version beyond the accepted range wins over every other fault of the header.
        ThrowStatus(version > StyleDataHeader::MaxVersion ? FilterStatus::UnsupportedVersion
                                                          : FilterStatus::InvalidInput);
    }
    PrepareOutput();
}

void ExportContext::PrepareOutput() {
    // Without a place for the count the host could not use a completed export; refuse it before the file is
    // truncated or a block is made, as a missing place for the block handle is refused.
    if (bytesWritten_ == nullptr) {
        ThrowStatus(FilterStatus::OutputError);
    }
    if (!MemoryMode()) {
        if (FileSetEnd(outputFile_) == 0) {
            ThrowStatus(FilterStatus::OutputError);
        }
        return;
    }
    if (outputBlock_ == nullptr) {
        ThrowStatus(FilterStatus::OutputError);
    }
    block_ = GlobalBlock::Allocate(1);
    if (!block_) {
        ThrowStatus(FilterStatus::NoMemory);
    }
    blockSize_ = 1;
}

void ExportContext::CompleteOutput() {
    Flush();
    // The block was grown ahead of the text; the host gets it at exactly the text's size and the zero byte.
    const SIZE_T exact = SIZE_T{totalBytes_} + 1;
    if (MemoryMode() && blockSize_ != exact) {
        if (!block_.Resize(exact)) {
            ThrowStatus(FilterStatus::NoMemory);
        }
        blockSize_ = exact;
    }
}

void ExportContext::Flush() {
    if (bufferedBytes_ == 0) {
        return;
    }
    HandOn(buffer_.data(), bufferedBytes_);
    bufferedBytes_ = 0;
}

void ExportContext::HandOn(const char* data, std::uint32_t count) {
    if (std::uint64_t{totalBytes_} + count > MaxOutputBytes) {
        ThrowStatus(FilterStatus::OutputError);
    }
    if (MemoryMode()) {
        AppendToBlock(data, count);
    } else {
        WriteToFile(data, count);
    }
    totalBytes_ += count;
}

void ExportContext::WriteToFile(const char* data, std::uint32_t count) {
    DWORD written = 0;
    if (FileWrite(outputFile_, data, count, &written) == 0 || written != count) {
        ThrowStatus(FilterStatus::OutputError);
    }
}

void ExportContext::AppendToBlock(const char* data, std::uint32_t count) {
    // The block at least doubles whenever it grows: a platform that moves a block to resize it (as KERNEL32
    // does) then copies the text a bounded number of times, not once per flush. The growth is zero-filled,
    // so the byte behind the text stays zero. A failed resize leaves the old block with the context, which
    // frees it.
    const SIZE_T needed = SIZE_T{totalBytes_} + count + 1;
    if (needed > blockSize_) {
        const SIZE_T grown = std::max(needed, std::min<SIZE_T>(2 * blockSize_, MaxOutputBytes + 1));
        if (!block_.Resize(grown)) {
            ThrowStatus(FilterStatus::NoMemory);
        }
        blockSize_ = grown;
    }
    const BlockLock lock(block_);
    if (!lock) {
        ThrowStatus(FilterStatus::NoMemory);
    }
    std::memcpy(lock.Bytes().Sub(totalBytes_, count).Data(), data, count);
}

}  // namespace cssfilter
