#include "command_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>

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

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void SetBinaryStdout() {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace cssfilter::host
