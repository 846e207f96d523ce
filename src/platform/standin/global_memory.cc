#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/standin/fault_state.h"

namespace {

// A block this large gets pages of its own, as a real heap gives a large block, so that it grows by
// remapping its pages (no copy) and what it gains comes as fresh pages, zero already.
constexpr SIZE_T MappedFrom = SIZE_T{1} << 20;

SIZE_T PageSize() {
    static const auto size = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    return size;
}

// The pages that hold `size` bytes, at least one.
SIZE_T WholePages(SIZE_T size) {
    const SIZE_T page = PageSize();
    return std::max(page, (size + page - 1) / page * page);
}

// A block's bytes: C heap storage resized by realloc while small, pages of their own once large. Every byte
// a block gains reads zero, also one a shrink had left behind: a small block zero-fills its growth, a large
// one keeps zero what lies behind its size in its pages.
class Storage {
  public:
    Storage() = default;
    Storage(Storage&& other) noexcept { *this = std::move(other); }
    Storage& operator=(Storage&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            mapped_ = std::exchange(other.mapped_, false);
        }
        return *this;
    }
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    ~Storage() { Release(); }

    // `size` zero bytes; no storage (Data() null) when it cannot be had.
    static Storage Zeroed(SIZE_T size) {
        Storage storage;
        if (size >= MappedFrom) {
            void* pages =
                mmap(nullptr, WholePages(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages == MAP_FAILED) {
                return storage;
            }
            storage.data_ = static_cast<unsigned char*>(pages);
            storage.capacity_ = WholePages(size);
            storage.mapped_ = true;
        } else {
            storage.data_ = static_cast<unsigned char*>(std::calloc(std::max<SIZE_T>(size, 1), 1));
            if (storage.data_ == nullptr) {
                return storage;
            }
            storage.capacity_ = size;
        }
        storage.size_ = size;
        return storage;
    }

    unsigned char* Data() const { return data_; }
    SIZE_T Size() const { return size_; }

    // In place when the storage behind the bytes allows; false, the bytes unchanged, when no storage can be
    // had for the growth.
    bool Resize(SIZE_T size) {
        if (mapped_) {
            return ResizePages(size);
        }
        if (size >= MappedFrom && size > capacity_) {
            return MoveToPages(size);
        }
        return ResizeHeap(size);
    }

  private:
    // A growth beyond the storage at least doubles it, so that a block grown step by step is resized a
    // bounded number of times.
    bool ResizeHeap(SIZE_T size) {
        if (size > capacity_) {
            const SIZE_T capacity = std::max(size, 2 * capacity_);
            auto* grown = static_cast<unsigned char*>(std::realloc(data_, capacity));
            if (grown == nullptr) {
                return false;
            }
            data_ = grown;
            capacity_ = capacity;
        }
        if (size > size_) {
            std::memset(data_ + size_, 0, size - size_);
        }
        size_ = size;
        return true;
    }

    bool MoveToPages(SIZE_T size) {
        Storage pages = Zeroed(size);
        if (pages.Data() == nullptr) {
            return false;
        }
        std::memcpy(pages.Data(), data_, size_);
        *this = std::move(pages);
        return true;
    }

    // Pages a shrink gives up go back to the system; the bytes it drops from the pages it keeps are zeroed,
    // so that a later growth finds zeros there as it finds them in fresh pages.
    bool ResizePages(SIZE_T size) {
        const SIZE_T capacity = WholePages(size);
        if (size < size_) {
            std::memset(data_ + size, 0, std::min(size_, capacity) - size);
            if (capacity < capacity_ && mremap(data_, capacity_, capacity, 0) != MAP_FAILED) {
                capacity_ = capacity;
            } else if (size_ > capacity) {
                std::memset(data_ + capacity, 0, size_ - capacity);
            }
        } else if (capacity > capacity_) {
            void* pages = mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
            if (pages == MAP_FAILED) {
                return false;
            }
            data_ = static_cast<unsigned char*>(pages);
            capacity_ = capacity;
        }
        size_ = size;
        return true;
    }

    void Release() {
        if (mapped_) {
            munmap(data_, capacity_);
        } else {
            std::free(data_);
        }
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
        mapped_ = false;
    }

    unsigned char* data_ = nullptr;
    SIZE_T size_ = 0;
    // What the storage holds: the heap storage's bytes, or the whole pages of a large block.
    SIZE_T capacity_ = 0;
    bool mapped_ = false;
};

struct Block {
    Storage bytes;
    unsigned locks = 0;
};

// A block of `size` zero bytes; one without storage when it cannot be had.
Block NewBlock(SIZE_T size) {
    return Block{Storage::Zeroed(size), 0};
}

bool Allocated(const Block& block) {
    return block.bytes.Data() != nullptr;
}

// The block in new storage, zero-filled behind the kept bytes; the old storage goes with the old block. Both
// exist during the copy, so the address always changes, as it does when KERNEL32 has to move a block.
Block ResizedByMoving(const Block& block, SIZE_T size) {
    Block moved = NewBlock(size);
    if (Allocated(moved)) {
        std::memcpy(moved.bytes.Data(), block.bytes.Data(), std::min(size, block.bytes.Size()));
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
    if (!Allocated(block)) {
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
    if (moving && bytes != block->bytes.Size()) {
        resized = ResizedByMoving(*block, bytes);
        if (!Allocated(resized)) {
            return nullptr;
        }
    } else {
        if (!block->bytes.Resize(bytes)) {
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
    if (block == nullptr || block->bytes.Size() == 0) {
        return nullptr;
    }
    ++block->locks;
    return block->bytes.Data();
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
    return block == nullptr ? 0 : block->bytes.Size();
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
