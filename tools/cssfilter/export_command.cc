#include "export_command.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "command_support.h"
#include "platform/block_lock.h"
#include "platform/global_block.h"
#include "platform/platform.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cssfilter::host {

namespace {

// A movable block holding a copy of `bytes`, as a host hands its style data; empty when it cannot be had. An
// empty file gives an empty block, which no platform lets us lock: it goes to the filter as it is, so that
// the filter's own status answers for it.
GlobalBlock BlockOf(const std::vector<char>& bytes) {
    return CopyToGlobalBlock(
        ConstByteView(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// An output file opened (created or emptied) for writing, closed on every path.
class OutputFile {
  public:
    explicit OutputFile(const std::string& path) {
#if defined(_WIN32)
        const int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
        std::wstring wide(static_cast<size_t>(units > 0 ? units : 1), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), units);
        handle_ = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
#else
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        handle_ = fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
#endif
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() {
        if (!IsOpen()) {
            return;
        }
#if defined(_WIN32)
        CloseHandle(handle_);
#else
        ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(handle_)));
#endif
    }

    bool IsOpen() const {
        return handle_ != INVALID_HANDLE_VALUE;
    }
    HANDLE Handle() const {
        return handle_;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Prints the CSS of a block the filter handed over; the caller's owner then frees it, as the host that owns
// it now must.
int PrintBlock(const GlobalBlock& block, std::uint32_t count) {
    const BlockLock lock(block);
    if (!lock) {
        return Fail("cannot lock the CSS block");
    }
    // The CSS carries its own CR LF line ends; text mode would double the CRs.
    SetBinaryStdout();
    const size_t written = std::fwrite(lock.Bytes().Data(), 1, count, stdout);
    return written == count && std::fflush(stdout) == 0 ? 0 : Fail("cannot write the CSS");
}

}  // namespace

int RunExport(const FilterLibrary& library, const std::vector<std::string>& args) {
    std::string input;
    std::string output;
    std::string error;
    if (!ParseFileArguments(args, "export", "STYLEDATA file", "OUT.css", input, output, error)) {
        return Fail(error);
    }
    std::vector<char> bytes;
    if (!ReadWholeFile(input, bytes)) {
        return Fail("cannot read '" + input + "'");
    }
    const GlobalBlock styleData = BlockOf(bytes);
    if (!styleData) {
        return Fail("cannot allocate the style-data block");
    }
    std::uint32_t count = 0;
    std::uint16_t status = 0;
    if (output.empty()) {
        void* block = nullptr;
        status = library.exportStyles(styleData.Handle(), INVALID_HANDLE_VALUE, &block, nullptr, &count);
        return status != 0 ? ReportStatus("export", status) : PrintBlock(GlobalBlock(block), count);
    }
    {
        OutputFile file(output);
        if (!file.IsOpen()) {
            return Fail("cannot open '" + output + "' for writing");
        }
        status = library.exportStyles(styleData.Handle(), file.Handle(), nullptr, nullptr, &count);
    }
    return status != 0 ? ReportStatus("export", status) : 0;
}

}  // namespace cssfilter::host
