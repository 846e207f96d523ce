#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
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
    static const auto Size = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    return Size;
}

// The pages that hold `size` bytes, at least one.
SIZE_T WholePages(SIZE_T size) {
    const SIZE_T page = PageSize();
    return std::max(page, (size + page - 1) / page * page);
}

// A large block is mostly written whole, once: in pages of 4 KiB the first writes to a 20 MB block fault
// 5,000 times, a tenth of the import that fills it; in huge pages ten times. Only a hint, the one glibc's
// malloc gives when tuned for huge pages: where the system has none to give, the block keeps small pages.
// Growth by remapping keeps it, as it belongs to the mapping.
void PreferHugePages(void* pages, SIZE_T bytes) {
#ifdef MADV_HUGEPAGE
    static_cast<void>(madvise(pages, bytes, MADV_HUGEPAGE));
#else
    static_cast<void>(pages);
    static_cast<void>(bytes);
#endif
}

// Gives storage back the way it was had: pages of their own are unmapped, heap storage is freed.
struct StorageRelease {
    // The bytes of the pages; 0 for heap storage.
    SIZE_T mappedBytes = 0;

    void operator()(unsigned char* bytes) const {
        if (mappedBytes != 0) {
            munmap(bytes, mappedBytes);
        } else {
            std::free(bytes);
        }
    }
};

// A block's bytes: C heap storage resized by realloc while small, pages of their own once large. Every byte
// a block gains reads zero, also one a shrink had left behind: a small block zero-fills its growth, a large
// one keeps zero what lies behind its size in its pages.
class Storage {
  public:
    // `size` zero bytes; no storage (Data() null) when it cannot be had.
    static Storage Zeroed(SIZE_T size) {
        Storage storage;
        if (size >= MappedFrom) {
            void* pages =
                mmap(nullptr, WholePages(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages == MAP_FAILED) {
                return storage;
            }
            PreferHugePages(pages, WholePages(size));
            storage.TakePages(pages, WholePages(size));
        } else {
            storage.data_.reset(static_cast<unsigned char*>(std::calloc(std::max<SIZE_T>(size, 1), 1)));
            if (!storage.data_) {
                return storage;
            }
            storage.heapCapacity_ = size;
        }
        storage.size_ = size;
        return storage;
    }

    unsigned char* Data() const { return data_.get(); }
    SIZE_T Size() const { return size_; }

    // In place when the storage behind the bytes allows; false, the bytes unchanged, when no storage can be
    // had for the growth.
    bool Resize(SIZE_T size) {
        if (MappedBytes() != 0) {
            return ResizePages(size);
        }
        if (size >= MappedFrom && size > heapCapacity_) {
            return MoveToPages(size);
        }
        return ResizeHeap(size);
    }

  private:
    SIZE_T MappedBytes() const { return data_.get_deleter().mappedBytes; }

    void TakePages(void* pages, SIZE_T bytes) {
        static_cast<void>(data_.release());
        data_.get_deleter().mappedBytes = bytes;
        data_.reset(static_cast<unsigned char*>(pages));
    }

    // A growth beyond the storage at least doubles it, so that a block grown step by step is resized a
    // bounded number of times.
    bool ResizeHeap(SIZE_T size) {
        if (size > heapCapacity_) {
            const SIZE_T capacity = std::max(size, 2 * heapCapacity_);
            auto* grown = static_cast<unsigned char*>(std::realloc(data_.get(), capacity));
            if (grown == nullptr) {
                return false;
            }
            static_cast<void>(data_.release());
            data_.reset(grown);
            heapCapacity_ = capacity;
        }
        if (size > size_) {
            std::memset(data_.get() + size_, 0, size - size_);
        }
        size_ = size;
        return true;
    }

    bool MoveToPages(SIZE_T size) {
        Storage pages = Zeroed(size);
        if (!pages.data_) {
            return false;
        }
        std::memcpy(pages.Data(), Data(), size_);
        *this = std::move(pages);
        return true;
    }

    // Pages a shrink gives up go back to the system; the bytes it drops from the pages it keeps are zeroed,
    // so that a later growth finds zeros there as it finds them in fresh pages.
    bool ResizePages(SIZE_T size) {
        const SIZE_T held = MappedBytes();
        const SIZE_T needed = WholePages(size);
        if (size < size_) {
            std::memset(Data() + size, 0, std::min(size_, needed) - size);
            if (needed < held && mremap(Data(), held, needed, 0) != MAP_FAILED) {
                data_.get_deleter().mappedBytes = needed;
            } else if (size_ > needed) {
                std::memset(Data() + needed, 0, size_ - needed);
            }
        } else if (needed > held) {
            void* pages = mremap(Data(), held, needed, MREMAP_MAYMOVE);
            if (pages == MAP_FAILED) {
                return false;
            }
            TakePages(pages, needed);
        }
        size_ = size;
        return true;
    }

    std::unique_ptr<unsigned char, StorageRelease> data_;
    SIZE_T size_ = 0;
    // What heap storage holds; pages of their own keep their size in the release.
    SIZE_T heapCapacity_ = 0;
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
    // The storage's release frees what calloc gave; the analyzer does not follow it there.
    // NOLINTNEXTLINE(clang-analyzer-unix.Malloc)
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
    // The storage's release frees what calloc gave; the analyzer does not follow it there.
    // NOLINTNEXTLINE(clang-analyzer-unix.Malloc)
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
