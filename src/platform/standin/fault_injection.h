// Test-only controls of the Linux stand-in: make a chosen platform call fail, make resizes move their block,
// and look at the live blocks. Production code never calls these; tests use them to drive every failure path
// of a conversion, and benchmarks to show what growing a block costs where the platform moves it.
#pragma once

#include "platform/standin/standin.h"

#ifdef __cplusplus
extern "C" {
#endif

// The kinds of call that can be made to fail; combine them to count several kinds together.
enum PlatformCall {
    PlatformCallAlloc = 1,
    PlatformCallResize = 2,
    PlatformCallLock = 4,
    PlatformCallTruncate = 8,
    PlatformCallWrite = 16,
    PlatformCallAny = 31
};

// From now on, the n-th call (1-based) of the kinds in `calls` fails; n = 0 disarms. A failed write writes
// nothing and reports 0 bytes.
CSSFILTER_PLATFORM_API void PlatformFailNthCall(unsigned calls, unsigned long n);
// From now on, the n-th WriteFile succeeds but writes one byte fewer than asked; n = 0 disarms.
CSSFILTER_PLATFORM_API void PlatformShortenNthWrite(unsigned long n);
// From now on (moving non-zero), every GlobalReAlloc that changes a block's size moves it, as KERNEL32 may:
// new storage, the kept bytes copied, the old storage freed. Off by default, the stand-in grows a block in
// place when it can, which hides the cost of a block grown in many small steps.
CSSFILTER_PLATFORM_API void PlatformSetMovingResizes(BOOL moving);
// Disarms the failing and shortening controls, turns moving resizes off and zeroes the call counts.
CSSFILTER_PLATFORM_API void PlatformResetFaults(void);
// How many calls of the kinds in `calls` were made since the last reset.
CSSFILTER_PLATFORM_API unsigned long PlatformCallCount(unsigned calls);

// Blocks allocated and not freed, and of those the ones with a lock count above zero.
CSSFILTER_PLATFORM_API size_t PlatformLiveBlocks(void);
CSSFILTER_PLATFORM_API size_t PlatformLockedBlocks(void);
// The lock count of a live block; 0 for an unknown handle.
CSSFILTER_PLATFORM_API unsigned PlatformLockCount(HGLOBAL block);

#ifdef __cplusplus
}
#endif
