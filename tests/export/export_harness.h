// Runs exports the way a host does: the style data in a global block, the output to a real file handle or to
// memory, and everything the export left behind (status, text, what it stored for the host) collected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/filter_status.h"
#include "platform/global_block.h"
#include "platform/platform.h"

namespace cssfilter::test {

// A status as the entry points return it, for comparisons with their results.
constexpr std::uint16_t Status(FilterStatus status) {
    return static_cast<std::uint16_t>(status);
}

enum class OutputMode { Memory, File };

// What a host sees after one export.
struct ExportResult {
    std::uint16_t status = 0;
    std::string css;               // the text of the block or of the file (behind the preset prefix)
    bool storedBlock = false;      // the export wrote through outputBlock
    bool storedCount = false;      // the export wrote through bytesWritten
    std::uint32_t count = 0;       // what it stored through bytesWritten
    std::size_t blockSize = 0;     // memory mode: the size of the block handed over
    bool blockEndsInZero = false;  // memory mode: the last byte of that block is zero
    bool styleDataUnchanged = true;
};

// How an export is called: through the exported QL_Export of the library, or by running the export context
// in this process (the same guarded entry, without the library).
enum class EntryPoint { Library, InProcess };

struct ExportOptions {
    OutputMode mode = OutputMode::Memory;
    EntryPoint entry = EntryPoint::InProcess;
    // File mode: the file starts with these bytes and the export writes behind `filePosition` of them.
    std::string filePrefix;
    std::size_t filePosition = 0;
    bool nullOutputBlock = false;
    bool nullBytesWritten = false;
    bool nullStyleData = false;
    // Run right before and right after the export itself, as a test's failure controls need.
    std::function<void()> beforeCall;
    std::function<void()> afterCall;

    ExportOptions& Mode(OutputMode value) {
        mode = value;
        return *this;
    }
    ExportOptions& ToFile() { return Mode(OutputMode::File); }
    ExportOptions& ThroughLibrary() {
        entry = EntryPoint::Library;
        return *this;
    }
    ExportOptions& FileStartsWith(std::string prefix, std::size_t position = 0) {
        filePrefix = std::move(prefix);
        filePosition = position;
        return *this;
    }
    ExportOptions& NoOutputBlock() {
        nullOutputBlock = true;
        return *this;
    }
    ExportOptions& NoByteCount() {
        nullBytesWritten = true;
        return *this;
    }
    ExportOptions& Around(std::function<void()> before, std::function<void()> after) {
        beforeCall = std::move(before);
        afterCall = std::move(after);
        return *this;
    }
    ExportOptions& NoStyleData() {
        nullStyleData = true;
        return *this;
    }
};

// A movable global block holding a copy of `bytes`, as a host hands its style data.
GlobalBlock MakeBlock(const std::vector<unsigned char>& bytes);

// Runs one export of `styleData` and frees everything afterwards, the handed-over block included.
ExportResult RunExport(const std::vector<unsigned char>& styleData, const ExportOptions& options = {});

// The export function of the library, loaded as a host loads it.
using ExportFunction = std::uint16_t (*)(void*, void*, void**, void*, std::uint32_t*);
ExportFunction LibraryExport();

// A scratch file for file-mode exports, opened for reading and writing; removed with the object.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& contents = {});
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    HANDLE Handle() const { return handle_; }
    void Seek(std::size_t position);
    void Close();
    std::string Contents() const;

  private:
    std::filesystem::path path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace cssfilter::test
