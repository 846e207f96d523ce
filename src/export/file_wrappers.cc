/*
 * Forwards file and path requests to the platform and keeps no state of its own, so a failure
 * shows in the returned value and in the platform's last-error code.
 */
#include "export/file_wrappers.h"

#if defined(_WIN32)
#include <shlwapi.h>
#endif

namespace cssfilter {

BOOL FileSetEnd(HANDLE file) {
    return SetEndOfFile(file);
}

BOOL FileWrite(HANDLE file, const void* data, DWORD count, DWORD* written) {
    return WriteFile(file, data, count, written, nullptr);
}

#if defined(_WIN32)

namespace {
constexpr DWORD DirectoryAttribute = 0x10;
constexpr DWORD InvalidAttributes = 0xFFFFFFFF;
}  // namespace

// Null security attributes mean that child processes cannot inherit the handle. Failure gives
// INVALID_HANDLE_VALUE, not null.
HANDLE FileCreateA(const char* path, DWORD access, DWORD shareMode, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
    return CreateFileA(path, access, shareMode, nullptr, creationDisposition, flagsAndAttributes,
                       templateFile);
}

HANDLE FileCreateW(const wchar_t* path, DWORD access, DWORD shareMode, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
    return CreateFileW(path, access, shareMode, nullptr, creationDisposition, flagsAndAttributes,
                       templateFile);
}

// A result of 0xFFFFFFFF can be a real low half or a failure; GetLastError tells them apart.
DWORD FileGetSize(HANDLE file, DWORD* sizeHigh) {
    return GetFileSize(file, sizeHigh);
}

DWORD FileSeek(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    return SetFilePointer(file, distance, distanceHigh, moveMethod);
}

BOOL FileRead(HANDLE file, void* data, DWORD count, DWORD* read) {
    return ReadFile(file, data, count, read, nullptr);
}

BOOL FileClose(HANDLE handle) {
    return CloseHandle(handle);
}

DWORD FileGetAttributes(const wchar_t* path, DWORD* error) {
    const DWORD attributes = GetFileAttributesW(path);
    // The code is fetched at once, before another platform call can overwrite it; on success
    // `error` keeps its old value.
    if (attributes == InvalidAttributes && error != nullptr) {
        *error = GetLastError();
    }
    return attributes;
}

bool IsDirectory(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    // The failure value has every bit set, the directory bit included, so it is ruled out first;
    // otherwise a missing path would count as a directory.
    return attributes != InvalidAttributes && (attributes & DirectoryAttribute) != 0;
}

BOOL DirectoryCreate(const wchar_t* path) {
    return CreateDirectoryW(path, nullptr);
}

BOOL DirectoryRemove(const wchar_t* path) {
    return RemoveDirectoryW(path);
}

// A result larger than `bufferLength` is the size needed, counting the terminating zero.
DWORD GetFullPath(const wchar_t* name, DWORD bufferLength, wchar_t* buffer, wchar_t** filePart) {
    return GetFullPathNameW(name, bufferLength, buffer, filePart);
}

BOOL RemoveFileSpec(wchar_t* path) {
    return PathRemoveFileSpecW(path);
}

void RemoveExtension(wchar_t* path) {
    PathRemoveExtensionW(path);
}

#endif

}  // namespace cssfilter
