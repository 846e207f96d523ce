#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/standin/fault_state.h"

namespace {

// The bytes live in C heap storage, so that a grown block is resized by realloc: in place when there is room
// behind it, and for a large block by remapping its pages rather than copying them, as a real heap grows a
// large block. `capacity` is what the storage holds; `size` what the block has.
struct Storage {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

struct Block {
    std::unique_ptr<unsigned char, Storage> bytes;
    SIZE_T size = 0;
    SIZE_T capacity = 0;
    unsigned locks = 0;

    unsigned char* Data() const { return bytes.get(); }
};

// A block of `size` zero bytes; an empty block when the storage cannot be had (`size` not 0).
Block NewBlock(SIZE_T size) {
    Block block;
    block.bytes.reset(static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1)));
    if (block.bytes) {
        block.size = size;
        block.capacity = size;
    }
    return block;
}

bool Allocated(const Block& block, SIZE_T size) {
    return block.bytes != nullptr && block.size == size;
}

// The block resized in place when the storage behind it allows. A growth beyond the storage at least doubles
// it, so that a block grown step by step is resized a bounded number of times; what the block gains is
// zero-filled, also over bytes a shrink left in the storage. False, the block unchanged, when no storage
// can be had.
bool ResizeInPlace(Block& block, SIZE_T size) {
    if (size > block.capacity) {
        const SIZE_T capacity = std::max(size, 2 * block.capacity);
        auto* grown = static_cast<unsigned char*>(std::realloc(block.bytes.get(), capacity));
        if (grown == nullptr) {
            return false;
        }
        static_cast<void>(block.bytes.release());
        block.bytes.reset(grown);
        block.capacity = capacity;
    }
    if (size > block.size) {
        std::memset(block.Data() + block.size, 0, size - block.size);
    }
    block.size = size;
    return true;
}

// The block in new storage, zero-filled behind the kept bytes; the old storage goes with the old block. Both
// exist during the copy, so the address always changes, as it does when KERNEL32 has to move a block.
Block ResizedByMoving(const Block& block, SIZE_T size) {
    Block moved = NewBlock(size);
    if (Allocated(moved, size)) {
        std::memcpy(moved.Data(), block.Data(), std::min(size, block.size));
    }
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
    Block block = NewBlock(bytes);
    if (!Allocated(block, bytes)) {
        return nullptr;
    }
    return heap.Add(std::move(block));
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
    Block resized;
    if (moving && bytes != block->size) {
        resized = ResizedByMoving(*block, bytes);
        if (!Allocated(resized, bytes)) {
            return nullptr;
        }
    } else {
        if (!ResizeInPlace(*block, bytes)) {
            return nullptr;
        }
        resized = std::move(*block);
    }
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
    if (block == nullptr || block->size == 0) {
        return nullptr;
    }
    ++block->locks;
    return block->Data();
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
    return block == nullptr ? 0 : block->size;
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
