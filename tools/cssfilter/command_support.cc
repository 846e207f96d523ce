#include "command_support.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cssfilter/cssfilter.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace cssfilter::host {

const char* StatusName(std::uint16_t status) {
    switch (status) {
        case FILTER_STATUS_OK:
            return "Ok";
        case FILTER_STATUS_INVALID_INPUT:
            return "InvalidInput";
        case FILTER_STATUS_NO_MEMORY:
            return "NoMemory";
        case FILTER_STATUS_OUTPUT_ERROR:
            return "OutputError";
        case FILTER_STATUS_CONVERSION_FAILED:
            return "ConversionFailed";
        case FILTER_STATUS_UNSUPPORTED_VERSION:
            return "UnsupportedVersion";
        case FILTER_STATUS_INVALID_STYLE_NAME:
            return "InvalidStyleName";
        default:
            return "unknown status";
    }
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "cssfilter: %s\n", message.c_str());
    return 2;
}

int ReportStatus(const char* command, std::uint16_t status) {
    std::fprintf(stderr, "cssfilter: %s failed: %s (%u)\n", command, StatusName(status),
                 static_cast<unsigned>(status));
    return 1;
}

namespace {

// The size of a regular file, 0 for any other (or one whose size cannot be had).
std::size_t RegularFileSize(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return 0;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes) {
    bytes.clear();
    // C streams report a failed read through ferror; a file stream would throw from deep inside its buffer
    // when a read fails after the open, as it does for a directory on Linux.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr) {
        return false;
    }
    // A regular file is read in one call into a buffer of its size, with room for the terminator the import
    // adds (two bytes for UTF-16); whatever else there is (a file that grew, or no regular file) is read in
    // chunks after it.
    if (const std::size_t expected = RegularFileSize(path); expected != 0) {
        bytes.reserve(expected + 2);
        bytes.resize(expected);
        bytes.resize(std::fread(bytes.data(), 1, expected, file.get()));
    }
    std::array<char, 65536> chunk;
    size_t count = 0;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), file.get())) != 0) {
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + count);
    }
    return std::ferror(file.get()) == 0;
}

void SetBinaryStdout() {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool ParseFileArguments(const std::vector<std::string>& args, const std::string& command,
                        const std::string& inputName, const std::string& outputName, std::string& input,
                        std::string& output, std::string& error) {
    input.clear();
    output.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            // The bounds test comes before the ++i below: for {"a.css", "-o"} i is 1 and i + 1
            // equals the size, so the error is returned instead of reading past the end. An output
            // already stored marks a repeated "-o".
            if (i + 1 == args.size() || !output.empty()) {
                error = "'" + command + "' takes one '-o " + outputName + "'";
                return false;
            }
            // Steps over the file name too, so the next round does not take it for an input.
            output = args[++i];
        } else if (input.empty()) {
            input = args[i];
        } else {
            error = "'" + command + "' takes one " + inputName;
            return false;
        }
    }
    if (input.empty()) {
        error = "'" + command + "' needs a " + inputName;
        return false;
    }
    return true;
}

}  // namespace cssfilter::host
