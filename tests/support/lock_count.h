// The lock count of a global-memory block as the platform keeps it: GlobalFlags on Windows, the stand-in's
// own count elsewhere. Tests use it to see that no block is left locked.
#pragma once

#include "platform/platform.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace cssfilter::test {

inline unsigned LockCount(HGLOBAL block) {
#if defined(_WIN32)
    return GlobalFlags(block) & GMEM_LOCKCOUNT;
#else
    return PlatformLockCount(block);
#endif
}

}  // namespace cssfilter::test
