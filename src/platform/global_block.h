// The owner of one movable global-memory block: it frees the block when it goes, unless the block was
// released, which is how a finished result passes to the host.
#pragma once

#include "platform/platform.h"
#include "vocabulary/byte_view.h"

namespace cssfilter {

class GlobalBlock {
  public:
    GlobalBlock() = default;
    // Takes over `handle`; a null handle gives an empty owner.
    explicit GlobalBlock(HGLOBAL handle) noexcept : handle_(handle) {}
    GlobalBlock(GlobalBlock&& other) noexcept;
    GlobalBlock& operator=(GlobalBlock&& other) noexcept;
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    ~GlobalBlock();

    // A new block of `bytes` zero bytes; an empty owner when the platform refuses it.
    static GlobalBlock Allocate(SIZE_T bytes);

    // Gives the block `bytes` bytes, keeping its contents and zero-filling any growth. The handle may change.
    // On failure it returns false and the old block stays as it was, still owned here.
    bool Resize(SIZE_T bytes);

    // The size the platform reports; 0 for an empty owner.
    SIZE_T Size() const;
    HGLOBAL Handle() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Hands the block over: the owner is empty afterwards and frees nothing.
    HGLOBAL Release();

  private:
    void Free();

    HGLOBAL handle_ = nullptr;
};

// A new block holding a copy of `bytes`, as a host hands its data over; an empty owner when the block cannot
// be made or locked. An empty copy needs no lock, which a block of no bytes cannot always have.
GlobalBlock CopyToGlobalBlock(ConstByteView bytes);

}  // namespace cssfilter
