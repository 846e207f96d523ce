/*
 * Carves room under a lock once the arena's maker is gone, and starts a new block when the current
 * one runs short.
 */
#include "stylesheet/object_arena.h"

namespace cssfilter {

void* ArenaBlocks::AllocateLate(std::size_t bytes) {
    const std::lock_guard<std::mutex> lock(lateMutex_);
    void* const at = Carve(bytes);
    users_.fetch_add(1, std::memory_order_relaxed);
    return at;
}

void ArenaBlocks::AddBlock(std::size_t atLeast) {
    const std::size_t size = std::max(atLeast, nextBlockSize_);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    // The previous block's unused tail is given up here, never carved later.
    next_ = blocks_.back().get();
    left_ = size;
    // Doubling 32 KiB gives 64, cut to 60, so later blocks stay at 60 unless one request needs
    // more.
    nextBlockSize_ = std::min(2 * nextBlockSize_, LargestBlockSize);
}

}  // namespace cssfilter
