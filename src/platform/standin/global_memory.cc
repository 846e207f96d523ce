#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/standin/fault_state.h"

namespace {

// The bytes live in a vector, so that a block grown step by step is moved, not copied, most of the time, as a
// real heap grows a block in place when there is room behind it.
struct Block {
    std::vector<unsigned char> bytes;
    unsigned locks = 0;
};

Block NewBlock(SIZE_T size) {
    return Block{std::vector<unsigned char>(size), 0};
}

// The block resized in place when the storage behind it allows; resize() zero-fills what it adds, also over
// bytes a shrink left in the capacity.
Block ResizedInPlace(Block& block, SIZE_T size) {
    Block resized{std::move(block.bytes), 0};
    resized.bytes.resize(size);
    return resized;
}

// The block in new storage, zero-filled behind the kept bytes; the old storage goes with the old block. Both
// exist during the copy, so the address always changes, as it does when KERNEL32 has to move a block.
Block ResizedByMoving(const Block& block, SIZE_T size) {
    Block moved = NewBlock(size);
    std::copy_n(block.bytes.begin(), std::min(size, block.bytes.size()), moved.bytes.begin());
    return moved;
}

// The block table is process-wide, as KERNEL32's heap is, and guarded for callers on several threads.
// Handles are serial numbers dressed so that they can never be mistaken for (or used as) a data address.
class Heap {
  public:
    std::mutex mutex;

    HGLOBAL Add(Block block) {
        const std::uintptr_t key = (nextSerial_++ << 4) | 0x8;
        blocks_.emplace(key, std::move(block));
        return reinterpret_cast<HGLOBAL>(key);
    }

    Block* Find(HGLOBAL handle) {
        const auto found = blocks_.find(Key(handle));
        return found == blocks_.end() ? nullptr : &found->second;
    }

    bool Remove(HGLOBAL handle) { return blocks_.erase(Key(handle)) != 0; }

    size_t Count() const { return blocks_.size(); }

    size_t LockedCount() const {
        return static_cast<size_t>(std::count_if(blocks_.begin(), blocks_.end(),
                                                 [](const auto& entry) { return entry.second.locks != 0; }));
    }

  private:
    static std::uintptr_t Key(HGLOBAL handle) { return reinterpret_cast<std::uintptr_t>(handle); }

    std::map<std::uintptr_t, Block> blocks_;
    std::uintptr_t nextSerial_ = 1;
};

Heap& TheHeap() {
    static Heap heap;
    return heap;
}

using cssfilter::standin::ResizesMove;
using cssfilter::standin::ShouldFail;

}  // namespace

extern "C" {

HGLOBAL GlobalAlloc(UINT /*flags*/, SIZE_T bytes) {
    if (ShouldFail(PlatformCallAlloc)) {
        return nullptr;
    }
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    return heap.Add(NewBlock(bytes));
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT /*flags*/) {
    if (ShouldFail(PlatformCallResize)) {
        return nullptr;
    }
    const bool moving = ResizesMove();
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    Block* block = heap.Find(handle);
    // A locked block stays where its holder expects it: moving it would leave that address dangling.
    if (block == nullptr || block->locks != 0) {
        return nullptr;
    }
    Block resized = moving && bytes != block->bytes.size() ? ResizedByMoving(*block, bytes)
                                                           : ResizedInPlace(*block, bytes);
    heap.Remove(handle);
    // Always a new handle, so that a caller who keeps using the old one is caught at once.
    return heap.Add(std::move(resized));
}

LPVOID GlobalLock(HGLOBAL handle) {
    if (ShouldFail(PlatformCallLock)) {
        return nullptr;
    }
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    Block* block = heap.Find(handle);
    // KERNEL32 gives a movable block of no bytes no address to lock, and takes no lock on it.
    if (block == nullptr || block->bytes.empty()) {
        return nullptr;
    }
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    Block* block = heap.Find(handle);
    if (block == nullptr || block->locks == 0) {
        return 0;
    }
    --block->locks;
    return block->locks != 0 ? 1 : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    return heap.Remove(handle) ? nullptr : handle;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    const Block* block = heap.Find(handle);
    return block == nullptr ? 0 : block->bytes.size();
}

size_t PlatformLiveBlocks(void) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    return heap.Count();
}

size_t PlatformLockedBlocks(void) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    return heap.LockedCount();
}

unsigned PlatformLockCount(HGLOBAL handle) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.mutex);
    const Block* block = heap.Find(handle);
    return block == nullptr ? 0 : block->locks;
}

}  // extern "C"
