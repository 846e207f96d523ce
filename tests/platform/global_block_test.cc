// The block owner and the lock guard: what they free, what they keep, and what they leave locked, on every
// path. Run against the Linux stand-in (its live and locked counts) and against KERNEL32 under Wine (its
// GlobalFlags).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/block_lock.h"
#include "platform/global_block.h"
#include "support/lock_count.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace cssfilter::test {
namespace {

using Bytes = std::vector<unsigned char>;

// Whether `handle` is a block that was not freed. Only asked of blocks of at least one byte, for which the
// stand-in's size tells.
bool IsLive(HGLOBAL handle) {
#if defined(_WIN32)
    return GlobalFlags(handle) != GMEM_INVALID_HANDLE;
#else
    return GlobalSize(handle) != 0;
#endif
}

Bytes BytesOf(const GlobalBlock& block) {
    const BlockLock lock(block);
    const ConstByteView bytes = lock.Bytes();
    return Bytes(bytes.Data(), bytes.Data() + bytes.Size());
}

// Each test leaves as many blocks, and as many locked ones, as it found: the stand-in counts them.
class GlobalBlockTest : public ::testing::Test {
  protected:
#if !defined(_WIN32)
    void SetUp() override {
        PlatformResetFaults();
        liveAtStart_ = PlatformLiveBlocks();
    }
    void TearDown() override {
        PlatformResetFaults();
        EXPECT_EQ(PlatformLiveBlocks(), liveAtStart_) << "a block was leaked";
        EXPECT_EQ(PlatformLockedBlocks(), 0u) << "a block was left locked";
    }

  private:
    std::size_t liveAtStart_ = 0;
#endif
};

TEST_F(GlobalBlockTest, FreesItsBlockUnlessReleased) {
    HGLOBAL freed = nullptr;
    {
        const GlobalBlock block = GlobalBlock::Allocate(16);
        ASSERT_TRUE(block);
        freed = block.Handle();
        EXPECT_TRUE(IsLive(freed));
        EXPECT_EQ(block.Size(), GlobalSize(freed));
        EXPECT_GE(block.Size(), 16u);
    }
    EXPECT_FALSE(IsLive(freed));

    HGLOBAL released = nullptr;
    {
        GlobalBlock block = GlobalBlock::Allocate(16);
        released = block.Release();
        EXPECT_FALSE(block);
        EXPECT_EQ(block.Handle(), nullptr);
        EXPECT_EQ(block.Size(), 0u);
    }
    EXPECT_TRUE(IsLive(released));
    const GlobalBlock adopted(released);
    EXPECT_EQ(adopted.Handle(), released);
}

// A move hands the block on; assigning over an owner frees the block it held.
TEST_F(GlobalBlockTest, MovesHandTheBlockOnAndAssignmentFreesTheOldOne) {
    GlobalBlock first = GlobalBlock::Allocate(8);
    HGLOBAL handle = first.Handle();
    GlobalBlock second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Handle(), handle);

    GlobalBlock third = GlobalBlock::Allocate(8);
    HGLOBAL replaced = third.Handle();
    third = std::move(second);
    EXPECT_FALSE(IsLive(replaced));
    EXPECT_EQ(third.Handle(), handle);
    EXPECT_TRUE(IsLive(handle));
}

TEST_F(GlobalBlockTest, ResizeKeepsTheContentsAndFollowsTheHandle) {
    GlobalBlock block = GlobalBlock::Allocate(3);
    {
        const BlockLock lock(block);
        std::memcpy(lock.Bytes().Data(), "abc", 3);
    }
    ASSERT_TRUE(block.Resize(4000));
    EXPECT_GE(block.Size(), 4000u);
    const Bytes bytes = BytesOf(block);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "abc");
    EXPECT_EQ(bytes[3], 0) << "the growth is zero-filled";
    EXPECT_EQ(bytes[3999], 0);
}

// A failed resize leaves the block it had, unchanged and still owned, so it is still freed.
TEST_F(GlobalBlockTest, AFailedResizeKeepsTheOldBlock) {
    GlobalBlock block = GlobalBlock::Allocate(5);
    {
        const BlockLock lock(block);
        std::memcpy(lock.Bytes().Data(), "hello", 5);
    }
    HGLOBAL before = block.Handle();
    const SIZE_T sizeBefore = block.Size();
#if defined(_WIN32)
    // No heap grants this much, so KERNEL32 refuses it.
    const SIZE_T tooMuch = SIZE_T{1} << 62;
#else
    const SIZE_T tooMuch = 10;
    PlatformFailNthCall(PlatformCallResize, 1);
#endif
    EXPECT_FALSE(block.Resize(tooMuch));
    EXPECT_EQ(block.Handle(), before);
    EXPECT_TRUE(IsLive(before));
    EXPECT_EQ(block.Size(), sizeBefore);
    const Bytes bytes = BytesOf(block);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "hello");
}

TEST_F(GlobalBlockTest, TheLockViewsExactlyTheSizeThePlatformReports) {
    const GlobalBlock block = GlobalBlock::Allocate(10);
    const BlockLock lock(block);
    ASSERT_TRUE(lock);
    EXPECT_EQ(LockCount(block.Handle()), 1u);
    const ByteView bytes = lock.Bytes();
    EXPECT_EQ(bytes.Size(), GlobalSize(block.Handle()));
    EXPECT_NE(bytes.Data(), nullptr);
    bytes.Write<std::uint8_t>(bytes.Size() - 1, 7);
    EXPECT_THROW(bytes.Write<std::uint8_t>(bytes.Size(), 7), std::out_of_range);
}

TEST_F(GlobalBlockTest, TheLockIsReleasedWhenAnExceptionLeavesItsScope) {
    const GlobalBlock block = GlobalBlock::Allocate(4);
    try {
        const BlockLock lock(block);
        EXPECT_EQ(LockCount(block.Handle()), 1u);
        throw std::runtime_error("a failing step");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(LockCount(block.Handle()), 0u);
}

// Locks nest: each guard takes one lock and gives back only its own.
TEST_F(GlobalBlockTest, NestedLocksEachUnlockOnce) {
    const GlobalBlock block = GlobalBlock::Allocate(4);
    {
        const BlockLock outer(block);
        {
            const BlockLock inner(block);
            EXPECT_EQ(LockCount(block.Handle()), 2u);
        }
        EXPECT_EQ(LockCount(block.Handle()), 1u);
    }
    EXPECT_EQ(LockCount(block.Handle()), 0u);
}

TEST_F(GlobalBlockTest, AFailedLockGivesNoViewAndUnlocksNothing) {
    const BlockLock none(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Bytes().Size(), 0u);
    EXPECT_EQ(none.Bytes().Data(), nullptr);
#if !defined(_WIN32)
    // A block that is there but refuses the lock; another lock held on it must survive the failed guard.
    const GlobalBlock block = GlobalBlock::Allocate(4);
    const BlockLock held(block);
    {
        PlatformFailNthCall(PlatformCallLock, 1);
        const BlockLock refused(block);
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.Bytes().Size(), 0u);
    }
    EXPECT_EQ(LockCount(block.Handle()), 1u);
#endif
}

TEST_F(GlobalBlockTest, ACopyHoldsTheBytesUnlocked) {
    const Bytes bytes = {1, 2, 3, 250};
    const GlobalBlock block = CopyToGlobalBlock(ConstByteView(bytes.data(), bytes.size()));
    ASSERT_TRUE(block);
    EXPECT_EQ(LockCount(block.Handle()), 0u);
    const Bytes copied = BytesOf(block);
    ASSERT_GE(copied.size(), bytes.size());
    EXPECT_EQ(Bytes(copied.begin(), copied.begin() + 4), bytes);
}

#if !defined(_WIN32)

// A block of no bytes cannot always be locked (KERNEL32 refuses it), so the empty copy takes no lock.
TEST_F(GlobalBlockTest, AnEmptyCopyTakesNoLock) {
    const GlobalBlock block = CopyToGlobalBlock(ConstByteView());
    ASSERT_TRUE(block);
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_EQ(PlatformCallCount(PlatformCallLock), 0u);
}

TEST_F(GlobalBlockTest, ACopyThatCannotBeMadeOrFilledIsNoBlock) {
    const Bytes bytes = {1, 2, 3};
    for (const unsigned call : {unsigned{PlatformCallAlloc}, unsigned{PlatformCallLock}}) {
        PlatformFailNthCall(call, 1);
        EXPECT_FALSE(CopyToGlobalBlock(ConstByteView(bytes.data(), bytes.size()))) << call;
        PlatformResetFaults();
    }
}

#endif

}  // namespace
}  // namespace cssfilter::test
