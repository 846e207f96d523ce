/*
 * Builds the global block and the scratch file that an export needs, calls the export, and turns
 * what it left behind into an ExportResult. RunExport drives the rest: it presets both output
 * variables to marker values, lets CallExport choose the entry point, then compares the markers
 * and reads back the file or the block. The source block outlives the call, so its bytes can be
 * compared with the input at the end.
 */
#include "export/export_harness.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "cssfilter/cssfilter.h"
#include "dump/record_block_dump.h"
#include "export/export_context.h"
#include "frame/guarded_entry.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cssfilter::test {

namespace {

// Values an export never stores, so a test sees whether it stored anything.
const HGLOBAL UntouchedBlock = reinterpret_cast<HGLOBAL>(static_cast<std::intptr_t>(0x5A5A5A50));
constexpr std::uint32_t UntouchedCount = 0xA5A5A5A5u;

// The process id keeps test processes running side by side apart, and the atomic serial does so
// for files within one process.
std::filesystem::path FreshScratchPath() {
    static std::atomic<unsigned> serial{0};
#if defined(_WIN32)
    const auto process = static_cast<unsigned long>(GetCurrentProcessId());
#else
    const auto process = static_cast<unsigned long>(getpid());
#endif
    return std::filesystem::temp_directory_path() /
           ("cssfilter-export-" + std::to_string(process) + "-" + std::to_string(serial++) + ".css");
}

// The hooks enclose nothing but the export, so faults armed in beforeCall and cleared in afterCall
// do not hit the harness's own block copies or file work.
std::uint16_t CallExport(const ExportOptions& options, HGLOBAL styleData, HANDLE file, HGLOBAL* block,
                         std::uint32_t* count) {
    if (options.beforeCall) {
        options.beforeCall();
    }
    const std::uint16_t status = options.entry == EntryPoint::Library
                                     ? LibraryExport()(styleData, file, block, nullptr, count)
                                     : RunGuarded<ExportContext>(styleData, file, block, nullptr, count);
    if (options.afterCall) {
        options.afterCall();
    }
    return status;
}

}  // namespace

ExportFunction LibraryExport() {
    return &QL_Export;
}

GlobalBlock MakeBlock(const std::vector<unsigned char>& bytes) {
    return CopyToGlobalBlock(ConstByteView(bytes.data(), bytes.size()));
}

ExportResult RunExport(const std::vector<unsigned char>& styleData, const ExportOptions& options) {
    const GlobalBlock source = options.nullStyleData ? GlobalBlock() : MakeBlock(styleData);
    HGLOBAL block = UntouchedBlock;
    std::uint32_t count = UntouchedCount;
    ExportResult result;
    if (options.mode == OutputMode::File) {
        ScratchFile file(options.filePrefix);
        file.Seek(options.filePosition);
        result.status =
            CallExport(options, source.Handle(), file.Handle(), options.nullOutputBlock ? nullptr : &block,
                       options.nullBytesWritten ? nullptr : &count);
        // On Windows the handle is opened without sharing, so Contents can open the path again
        // only after this.
        file.Close();
        result.css = file.Contents();
    } else {
        result.status = CallExport(options, source.Handle(), INVALID_HANDLE_VALUE,
                                   options.nullOutputBlock ? nullptr : &block,
                                   options.nullBytesWritten ? nullptr : &count);
    }
    result.storedBlock = block != UntouchedBlock;
    result.storedCount = count != UntouchedCount;
    // Without storedCount this is still the marker value, not a length.
    result.count = count;
    // A stored null counts as stored but leaves no block to read or free.
    if (result.storedBlock && block != nullptr) {
        const GlobalBlock handed(block);
        const std::vector<unsigned char> bytes = dump::CopyGlobalBlock(handed.Handle());
        result.blockSize = bytes.size();
        result.blockEndsInZero = !bytes.empty() && bytes.back() == 0;
        // The CSS is the text before the zero byte behind it.
        result.css.assign(bytes.begin(), bytes.empty() ? bytes.end() : bytes.end() - 1);
    }
    if (source) {
        result.styleDataUnchanged = dump::CopyGlobalBlock(source.Handle()) == styleData;
    }
    return result;
}

// The inner scope flushes and closes the stream before the handle is opened; neither open call
// truncates, so the preset contents stay.
ScratchFile::ScratchFile(const std::string& contents) : path_(FreshScratchPath()) {
    {
        std::ofstream out(path_, std::ios::binary);
        out << contents;
    }
#if defined(_WIN32)
    handle_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    const int fd = ::open(path_.c_str(), O_RDWR);
    handle_ = fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
#endif
}

ScratchFile::~ScratchFile() {
    Close();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove(path_, ignored);
}

void ScratchFile::Seek(std::size_t position) {
#if defined(_WIN32)
    SetFilePointer(handle_, static_cast<LONG>(position), nullptr, FILE_BEGIN);
#else
    ::lseek(static_cast<int>(reinterpret_cast<std::intptr_t>(handle_)), static_cast<off_t>(position),
            SEEK_SET);
#endif
}

void ScratchFile::Close() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return;
    }
#if defined(_WIN32)
    CloseHandle(handle_);
#else
    ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(handle_)));
#endif
    // Makes a second call harmless, as when RunExport closes the file and the destructor follows.
    handle_ = INVALID_HANDLE_VALUE;
}

std::string ScratchFile::Contents() const {
    // Binary mode keeps each "\r\n" as written.
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace cssfilter::test
