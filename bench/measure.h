// What the benchmark programs measure beside the conversion itself: the heap allocations it makes, and the
// time of a floor (a byte scan, a memcpy) over as many bytes, taken in the same run so that only the ratio
// of the two times matters on a shared machine.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/platform.h"

namespace cssfilter::bench {

// Heap allocations (every form of operator new) this program has made so far. The Linux stand-in's own
// allocations for the blocks it hands out count too: about two per block allocation or resize.
std::uint64_t AllocationCount();

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seconds one call of `pass` takes, from batches of calls that double until they last `minSeconds`,
// so that a pass shorter than the clock's grain still reads true.
template <typename Pass>
double SecondsPerPass(Pass&& pass, double minSeconds) {
    for (long passes = 1;; passes *= 2) {
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < passes; ++i) {
            pass();
        }
        const double elapsed = SecondsSince(start);
        if (elapsed >= minSeconds) {
            return elapsed / static_cast<double>(passes);
        }
    }
}

// Millions of bytes per second.
inline double MegabytesPerSecond(double bytes, double seconds) {
    return seconds > 0 ? bytes / seconds / 1e6 : 0;
}

// Clears the stand-in's controls and call counts before a measured conversion and, with `moving`, makes
// every resize move its block, as KERNEL32 may. Nothing to do where the platform is KERNEL32 itself.
void ResetPlatform(bool moving);
// The stand-in's counts since the last reset of the block resizes, and of the block allocations and resizes
// together; 0 where there is no stand-in.
unsigned long BlockResizes();
unsigned long BlockAllocationsAndResizes();

}  // namespace cssfilter::bench
