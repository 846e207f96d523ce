// Thin wrappers over the platform's file and path services: each passes its arguments through unchanged and
// returns the platform's result. The export writes through FileSetEnd and FileWrite; the others complete the
// file and path layer and exist only where the platform has them (Windows), since the Linux stand-in serves
// no more than truncation and writes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace cssfilter {

// Truncates the file at its current position; non-zero on success.
BOOL FileSetEnd(HANDLE file);
// Writes at the file's current position, without overlapped input; non-zero on success.
BOOL FileWrite(HANDLE file, const void* data, DWORD count, DWORD* written);

#if defined(_WIN32)
HANDLE FileCreateA(const char* path, DWORD access, DWORD shareMode, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
HANDLE FileCreateW(const wchar_t* path, DWORD access, DWORD shareMode, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// The low 32 bits of the size; the high 32 bits go through `sizeHigh` when it is not null.
DWORD FileGetSize(HANDLE file, DWORD* sizeHigh);
// Moves the file pointer; `distanceHigh` is read and written when it is not null. Gives the new low 32 bits.
DWORD FileSeek(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
BOOL FileRead(HANDLE file, void* data, DWORD count, DWORD* read);
BOOL FileClose(HANDLE handle);
// The attributes of `path`; on failure (0xFFFFFFFF) the platform's error code goes through `error`.
DWORD FileGetAttributes(const wchar_t* path, DWORD* error);
// True when the attributes can be had and carry the directory bit.
bool IsDirectory(const wchar_t* path);
BOOL DirectoryCreate(const wchar_t* path);
BOOL DirectoryRemove(const wchar_t* path);
DWORD GetFullPath(const wchar_t* name, DWORD bufferLength, wchar_t* buffer, wchar_t** filePart);
// Both change the path buffer in place.
BOOL RemoveFileSpec(wchar_t* path);
void RemoveExtension(wchar_t* path);
#endif

}  // namespace cssfilter
