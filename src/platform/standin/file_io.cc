#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/standin/fault_state.h"

namespace {

// A handle is a descriptor widened to pointer size; anything outside the descriptor range is no file.
bool ToDescriptor(HANDLE file, int& fd) {
    const auto value = reinterpret_cast<std::intptr_t>(file);
    if (value < 0 || value > INT_MAX) {
        return false;
    }
    fd = static_cast<int>(value);
    return true;
}

// Writes all `count` bytes unless the descriptor fails; returns how many were written.
DWORD WriteAll(int fd, const unsigned char* data, DWORD count) {
    DWORD done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<DWORD>(n);
    }
    return done;
}

using cssfilter::standin::ShouldFail;
using cssfilter::standin::ShouldShortenWrite;

}  // namespace

extern "C" {

BOOL SetEndOfFile(HANDLE file) {
    if (ShouldFail(PlatformCallTruncate)) {
        return 0;
    }
    int fd = -1;
    if (!ToDescriptor(file, fd)) {
        return 0;
    }
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position >= 0 && ::ftruncate(fd, position) == 0 ? 1 : 0;
}

BOOL WriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPOVERLAPPED /*overlapped*/) {
    if (written != nullptr) {
        *written = 0;
    }
    int fd = -1;
    if (ShouldFail(PlatformCallWrite) || !ToDescriptor(file, fd) || (data == nullptr && count != 0)) {
        return 0;
    }
    const DWORD asked = count != 0 && ShouldShortenWrite() ? count - 1 : count;
    const DWORD done = WriteAll(fd, static_cast<const unsigned char*>(data), asked);
    if (written != nullptr) {
        *written = done;
    }
    return done == asked ? 1 : 0;
}

}  // extern "C"
