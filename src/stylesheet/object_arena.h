// Storage for the many small objects one parse makes (declarations, selectors, rules): they are carved out of
// a few large blocks, which are released when the last object made in them is gone. A parse and the teardown
// of its stylesheet then spend no allocator call per object.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace cssfilter {

// The blocks, and a count of their users: the arena that makes objects in them, and each object still alive.
// The last user to go deletes them. Objects are made on one thread at a time, and only while the arena
// lives; they may go on any thread, at any time.
class ArenaBlocks {
  public:
    ArenaBlocks() = default;
    ArenaBlocks(const ArenaBlocks&) = delete;
    ArenaBlocks& operator=(const ArenaBlocks&) = delete;

    // Room for `bytes` at the strictest fundamental alignment, counted as a user until Release.
    void* Allocate(std::size_t bytes) {
        if (makerGone_.load(std::memory_order_acquire)) {
            return AllocateLate(bytes);
        }
        ++made_;
        return Carve(bytes);
    }

    // One object's release, or the arena's own.
    void Release() noexcept {
        if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

    // The arena's release: the objects it made become users in its place. Counting them here, once, spares
    // each object's making an atomic operation; until then the arena's share keeps the count far above the
    // objects that may go meanwhile.
    void ReleaseMaker() noexcept {
        makerGone_.store(true, std::memory_order_release);
        if (users_.fetch_add(made_ - ArenaShare, std::memory_order_acq_rel) == ArenaShare - made_) {
            delete this;
        }
    }

  private:
    static constexpr std::size_t Alignment = alignof(std::max_align_t);
    // The first block holds the objects of a small sheet. Further blocks are larger, so a big sheet takes
    // fewer of them, but stay below 64 KiB: the C library tidies its whole free store, and hands its top
    // back to the system, whenever a block of 64 KiB or more is freed. Blocks this small go back without
    // that, and the next parse finds their pages still mapped instead of faulting them in afresh (on the
    // largest corpus sheet, a 120 KiB cap cost 400 more page faults per import, a third of them all).
    static constexpr std::size_t BlockSize = std::size_t{32} * 1024;
    static constexpr std::size_t LargestBlockSize = std::size_t{60} * 1024;

    ~ArenaBlocks() = default;

    std::byte* Carve(std::size_t bytes) {
        const std::size_t rounded = (bytes + Alignment - 1) / Alignment * Alignment;
        if (rounded > left_) {
            AddBlock(rounded);
        }
        std::byte* const at = next_;
        next_ += rounded;
        left_ -= rounded;
        return at;
    }

    // Room asked for once the arena is gone, by a rule's list that grows: any thread may ask, so it is taken
    // under a lock and counted at once. The caller's list belongs to a live object, so the blocks stay.
    // Out of line, as are new blocks, so that the common path stays small enough to be inlined.
    void* AllocateLate(std::size_t bytes);
    void AddBlock(std::size_t atLeast);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlockSize_ = BlockSize;
    // The objects made so far, read by the arena's thread alone.
    std::size_t made_ = 0;
    // Larger than the objects one arena can make, as each takes at least Alignment bytes.
    static constexpr std::size_t ArenaShare = std::numeric_limits<std::size_t>::max() / 2;
    // The arena's share, less the objects released so far; after the arena's release, the objects alive.
    std::atomic<std::size_t> users_{ArenaShare};
    std::atomic<bool> makerGone_{false};
    std::mutex lateMutex_;
};

// Hands the blocks' room to std::allocate_shared. An object's room is given back, and the blocks are deleted
// once every object and the arena are gone; copies of the allocator cost nothing.
template <typename T>
class ArenaAllocator {
  public:
    using value_type = T;

    explicit ArenaAllocator(ArenaBlocks& blocks) noexcept : blocks_(&blocks) {}
    template <typename U>
    explicit(false) ArenaAllocator(const ArenaAllocator<U>& other) noexcept : blocks_(other.blocks_) {}

    T* allocate(std::size_t count) {  // NOLINT(readability-identifier-naming): the standard library's name
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(blocks_->Allocate(count * sizeof(T)));
    }
    // NOLINTNEXTLINE(readability-identifier-naming): the standard library's name
    void deallocate(T* /*unused*/, std::size_t /*unused*/) noexcept { blocks_->Release(); }

    template <typename U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return blocks_ == other.blocks_;
    }

  private:
    template <typename U>
    friend class ArenaAllocator;

    ArenaBlocks* blocks_;
};

// The maker of one parse's objects. The objects it made may outlive it.
class ObjectArena {
  public:
    ObjectArena() : blocks_(new ArenaBlocks) {}
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ~ObjectArena() { blocks_->ReleaseMaker(); }

    template <typename T>
    ArenaAllocator<T> Allocator() const noexcept {
        return ArenaAllocator<T>(*blocks_);
    }

  private:
    template <typename T>
    friend class ListAllocator;

    ArenaBlocks* blocks_;
};

// The allocator of the lists of a rule: the lists a parse hands to its rules have their room in its arena,
// so that they cost no allocator call to make or to give back. Every other list, a copy of an arena's list
// too, has its room in the free store; a list that keeps its arena room and grows after the arena is gone
// takes its new room from the arena's blocks still.
template <typename T>
class ListAllocator {
  public:
    using value_type = T;
    // A list moved or swapped takes its room's allocator along. NOLINTBEGIN(readability-identifier-naming):
    // the standard library's names
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    // NOLINTEND(readability-identifier-naming)

    ListAllocator() noexcept = default;
    explicit ListAllocator(const ObjectArena& arena) noexcept : blocks_(arena.blocks_) {}
    template <typename U>
    explicit(false) ListAllocator(const ListAllocator<U>& other) noexcept : blocks_(other.blocks_) {}

    T* allocate(std::size_t count) {  // NOLINT(readability-identifier-naming): the standard library's name
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (blocks_ == nullptr) {
            return std::allocator<T>().allocate(count);
        }
        return static_cast<T*>(blocks_->Allocate(count * sizeof(T)));
    }
    // NOLINTNEXTLINE(readability-identifier-naming): the standard library's name
    void deallocate(T* room, std::size_t count) noexcept {
        if (blocks_ == nullptr) {
            std::allocator<T>().deallocate(room, count);
        } else {
            blocks_->Release();
        }
    }

    // NOLINTNEXTLINE(readability-identifier-naming): the standard library's name
    ListAllocator select_on_container_copy_construction() const noexcept { return {}; }

    template <typename U>
    bool operator==(const ListAllocator<U>& other) const noexcept {
        return blocks_ == other.blocks_;
    }

  private:
    template <typename U>
    friend class ListAllocator;

    ArenaBlocks* blocks_ = nullptr;
};

}  // namespace cssfilter
