// A lock of a global-memory block held for one scope: locked when made, unlocked when it goes, on every
// path, so no failure can leave a block locked.
#pragma once

#include "platform/global_block.h"
#include "platform/platform.h"
#include "vocabulary/byte_view.h"

namespace cssfilter {

class BlockLock {
  public:
    // Locks `handle`; whether that succeeded is the lock's truth value. The handle is kept, so the owner of
    // the block may be moved or release it while the lock lasts.
    explicit BlockLock(HGLOBAL handle);
    explicit BlockLock(const GlobalBlock& block) : BlockLock(block.Handle()) {}
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    ~BlockLock();

    explicit operator bool() const { return data_ != nullptr; }

    // The locked bytes, exactly as many as the platform reports for the block; an empty view when the lock
    // failed.
    ByteView Bytes() const;

  private:
    HGLOBAL handle_;
    void* data_;
};

}  // namespace cssfilter
