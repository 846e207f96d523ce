// Linux stand-in for the KERNEL32 services the filter uses: movable global memory and writes to a file
// handle.
//
// Contract (what the filter relies on, nothing more):
// - GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n) gives an opaque handle of a zero-filled block of n bytes;
//   the handle is never the data address. GlobalReAlloc keeps the contents, zero-fills what it adds and may
//   return a new handle (this one always does, and refuses a locked block). A zero result of an allocation, a
//   resize or a lock is a failure.
// - GlobalLock counts locks and gives the data address; GlobalUnlock returns non-zero while locks remain.
//   GlobalFree returns null on success and the handle on failure. GlobalSize reports the block's size.
// - A block of 0 bytes cannot be locked: GlobalLock returns null and counts no lock, as KERNEL32 does for a
//   zero-size movable block.
// - A file handle is a file descriptor converted to a pointer-sized integer; INVALID_HANDLE_VALUE is the
//   all-ones handle. SetEndOfFile truncates at the descriptor's current offset; WriteFile writes at that
//   offset and reports the bytes written.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define CSSFILTER_PLATFORM_API __attribute__((visibility("default")))
#else
#define CSSFILTER_PLATFORM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// KERNEL32's type names.
// NOLINTBEGIN(readability-identifier-naming)
typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef DWORD* LPDWORD;
typedef size_t SIZE_T;
typedef void* HANDLE;
typedef void* HGLOBAL;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef struct StandinOverlapped* LPOVERLAPPED;
// NOLINTEND(readability-identifier-naming)

#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

CSSFILTER_PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
CSSFILTER_PLATFORM_API HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
CSSFILTER_PLATFORM_API LPVOID GlobalLock(HGLOBAL block);
CSSFILTER_PLATFORM_API BOOL GlobalUnlock(HGLOBAL block);
CSSFILTER_PLATFORM_API HGLOBAL GlobalFree(HGLOBAL block);
CSSFILTER_PLATFORM_API SIZE_T GlobalSize(HGLOBAL block);

CSSFILTER_PLATFORM_API BOOL SetEndOfFile(HANDLE file);
CSSFILTER_PLATFORM_API BOOL WriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD written,
                                      LPOVERLAPPED overlapped);

#ifdef __cplusplus
}
#endif
