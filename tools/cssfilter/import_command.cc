#include "import_command.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "command_support.h"
#include "dump/record_block_dump.h"
#include "platform/global_block.h"
#include "platform/platform.h"

namespace cssfilter::host {

namespace {

bool StartsWithByteOrderMark(const std::vector<char>& bytes) {
    if (bytes.size() < 2) {
        return false;
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

// The filter reads 8-bit text up to a zero byte and UTF-16 up to a zero unit, so the file's bytes get the
// terminator of their kind. A UTF-16 file of an odd length gets its last unit completed with a zero byte, so
// the terminating unit is aligned.
void Terminate(std::vector<char>& bytes) {
    if (!StartsWithByteOrderMark(bytes)) {
        bytes.push_back('\0');
        return;
    }
    if (bytes.size() % 2 != 0) {
        bytes.push_back('\0');
    }
    bytes.insert(bytes.end(), 2, '\0');
}

int PrintDump(HGLOBAL block) {
    const std::string text = dump::DumpStyleRecordBlock(block);
    // The dump's lines end in a line feed alone, as in the expected files.
    SetBinaryStdout();
    const size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
    return written == text.size() && std::fflush(stdout) == 0 ? 0 : Fail("cannot write the dump");
}

int WriteBlock(HGLOBAL block, const std::string& path) {
    const std::vector<unsigned char> bytes = dump::CopyGlobalBlock(block);
    if (bytes.empty()) {
        return Fail("cannot lock the record block");
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? 0 : Fail("cannot write '" + path + "'");
}

}  // namespace

int RunImport(const FilterLibrary& library, const std::vector<std::string>& args) {
    std::string input;
    std::string output;
    std::string error;
    if (!ParseFileArguments(args, "import", "CSS file", "OUT.bin", input, output, error)) {
        return Fail(error);
    }
    std::vector<char> text;
    if (!ReadWholeFile(input, text)) {
        return Fail("cannot read '" + input + "'");
    }
    Terminate(text);
    void* block = nullptr;
    const std::uint16_t status = library.import(nullptr, nullptr, text.data(), &block, nullptr, nullptr);
    if (status != 0) {
        return ReportStatus("import", status);
    }
    // The block is ours now, as it is a host's: freed on every path.
    const GlobalBlock owned(block);
    return output.empty() ? PrintDump(owned.Handle()) : WriteBlock(owned.Handle(), output);
}

}  // namespace cssfilter::host
