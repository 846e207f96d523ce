// The counting operator new of the benchmark programs, and the platform controls they share.
#include "measure.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace {

// The one counter of the program: every form of operator new adds to it, from whichever thread.
std::atomic<std::uint64_t> allocations{0};

// The count goes up before the attempt, so a failed allocation is counted too.
void* Allocate(std::size_t bytes) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a request for 0 bytes with null, which would be taken for a failure here;
    // asking for one byte avoids that.
    if (void* data = std::malloc(bytes != 0 ? bytes : 1)) {
        return data;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t bytes, std::align_val_t alignment) {
    // Relaxed order is enough: the counter is a plain total, and no other data is published
    // through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes only whole multiples of the alignment.
    const std::size_t rounded = (bytes + align - 1) / align * align;
    // 20 bytes at alignment 16 round up to 32; 0 bytes round to 0, so one whole alignment unit is
    // requested instead.
    if (void* data = std::aligned_alloc(align, rounded != 0 ? rounded : align)) {
        return data;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new[](std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new(std::size_t bytes, std::align_val_t alignment) {
    return AllocateAligned(bytes, alignment);
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) {
    return AllocateAligned(bytes, alignment);
}
// Goes through the throwing path, so the request is counted once, and turns the exception into the
// null this form must return.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept {
    return operator new(bytes, tag);
}

// Every form of delete ends in free, which takes memory from both malloc and aligned_alloc. None
// lowers the counter, so it holds allocations made, not blocks still alive.
void operator delete(void* data) noexcept {
    std::free(data);
}
void operator delete[](void* data) noexcept {
    std::free(data);
}
void operator delete(void* data, std::size_t) noexcept {
    std::free(data);
}
void operator delete[](void* data, std::size_t) noexcept {
    std::free(data);
}
void operator delete(void* data, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete[](void* data, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete(void* data, std::size_t, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete[](void* data, std::size_t, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete(void* data, const std::nothrow_t&) noexcept {
    std::free(data);
}
void operator delete[](void* data, const std::nothrow_t&) noexcept {
    std::free(data);
}

namespace cssfilter::bench {

// The total since the program started, so a caller reads it before and after the measured work and
// subtracts; allocations by other threads in between are included.
std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void ResetPlatform([[maybe_unused]] bool moving) {
#if !defined(_WIN32)
    PlatformResetFaults();
    // Set after the reset, since the reset clears the controls and would undo it.
    PlatformSetMovingResizes(moving ? 1 : 0);
#endif
}

unsigned long BlockResizes() {
#if !defined(_WIN32)
    return PlatformCallCount(PlatformCallResize);
#else
    return 0;
#endif
}

unsigned long BlockAllocationsAndResizes() {
#if !defined(_WIN32)
    // The two kinds are joined as flags, so one call gives their combined count.
    return PlatformCallCount(PlatformCallAlloc | PlatformCallResize);
#else
    return 0;
#endif
}

}  // namespace cssfilter::bench
