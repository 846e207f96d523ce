/*
 * Owns a movable memory block through one handle, where null means no block. Moving, releasing and
 * freeing all empty the old owner, so a block that changes hands is not freed twice.
 * CopyToGlobalBlock builds on this: it allocates, locks and fills a block, then returns its owner.
 */
#include "platform/global_block.h"

#include <cstring>
#include <utility>

#include "platform/block_lock.h"

namespace cssfilter {

namespace {

// The only kind of block the filter and its hosts make: movable, its bytes and every growth zero-filled.
constexpr UINT MovableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

}  // namespace

GlobalBlock::GlobalBlock(GlobalBlock&& other) noexcept : handle_(other.Release()) {}

GlobalBlock& GlobalBlock::operator=(GlobalBlock&& other) noexcept {
    if (this != &other) {
        Free();
        handle_ = other.Release();
    }
    return *this;
}

GlobalBlock::~GlobalBlock() {
    Free();
}

GlobalBlock GlobalBlock::Allocate(SIZE_T bytes) {
    return GlobalBlock(GlobalAlloc(MovableZeroed, bytes));
}

bool GlobalBlock::Resize(SIZE_T bytes) {
    // The result goes to a local first, since storing a null straight away would lose the still
    // valid old handle.
    HGLOBAL resized = GlobalReAlloc(handle_, bytes, MovableZeroed);
    if (resized == nullptr) {
        return false;
    }
    handle_ = resized;
    return true;
}

SIZE_T GlobalBlock::Size() const {
    return handle_ == nullptr ? 0 : GlobalSize(handle_);
}

HGLOBAL GlobalBlock::Release() {
    return std::exchange(handle_, nullptr);
}

void GlobalBlock::Free() {
    if (handle_ != nullptr) {
        GlobalFree(std::exchange(handle_, nullptr));
    }
}

GlobalBlock CopyToGlobalBlock(ConstByteView bytes) {
    GlobalBlock block = GlobalBlock::Allocate(bytes.Size());
    if (!block || bytes.Size() == 0) {
        return block;
    }
    const BlockLock lock(block);
    if (!lock) {
        return GlobalBlock();
    }
    std::memcpy(lock.Bytes().Data(), bytes.Data(), bytes.Size());
    // The lock has its own copy of the handle and unlocks with it after the block has moved out.
    return block;
}

}  // namespace cssfilter
