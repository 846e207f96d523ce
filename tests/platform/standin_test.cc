#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/standin/fault_injection.h"

namespace {

// Passed to resizes as well as allocations: there the zero-init flag covers the bytes a block
// gains, and the movable flag lets it move.
constexpr UINT Movable = GMEM_MOVEABLE | GMEM_ZEROINIT;

class StandinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformResetFaults();
        // Leaks are measured against this number, not against zero, so blocks that were live
        // before the test are not blamed on it.
        liveAtStart_ = PlatformLiveBlocks();
    }
    void TearDown() override {
        PlatformResetFaults();
        EXPECT_EQ(PlatformLiveBlocks(), liveAtStart_) << "a test leaked a block";
    }

  private:
    size_t liveAtStart_ = 0;
};

TEST_F(StandinTest, AllocatedBlockIsZeroedAndItsHandleIsNotItsAddress) {
    HGLOBAL block = GlobalAlloc(Movable, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(data, nullptr);
    // Code that used the handle as a pointer without locking would pass unnoticed if the two were
    // equal.
    EXPECT_NE(static_cast<void*>(data), block);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(data[i], 0) << i;
    }
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(StandinTest, ResizeKeepsContentsZeroFillsGrowthAndGivesANewHandle) {
    HGLOBAL block = GlobalAlloc(Movable, 3);
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    std::memcpy(data, "abc", 3);
    GlobalUnlock(block);

    HGLOBAL grown = GlobalReAlloc(block, 10, Movable);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, block);
    // A size of 0 is also what an empty block reports, so the refused lock below is checked too.
    EXPECT_EQ(GlobalSize(block), 0u) << "the old handle is gone";
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(grown), 10u);
    data = static_cast<unsigned char*>(GlobalLock(grown));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), "abc");
    for (int i = 3; i < 10; ++i) {
        EXPECT_EQ(data[i], 0) << i;
    }
    GlobalUnlock(grown);

    HGLOBAL shrunk = GlobalReAlloc(grown, 2, Movable);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(GlobalSize(shrunk), 2u);
    data = static_cast<unsigned char*>(GlobalLock(shrunk));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 2), "ab");
    GlobalUnlock(shrunk);

    // Growing again must not bring back the bytes the shrink cut off.
    HGLOBAL regrown = GlobalReAlloc(shrunk, 10, Movable);
    ASSERT_NE(regrown, nullptr);
    data = static_cast<unsigned char*>(GlobalLock(regrown));
    // Offset 2 held 'c' before the shrink to 2 bytes; it must read zero now, like the seven bytes
    // after it.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 10), std::string("ab") + std::string(8, '\0'));
    GlobalUnlock(regrown);
    GlobalFree(regrown);
}

TEST_F(StandinTest, LocksAreCountedAndALockedBlockIsNotMoved) {
    HGLOBAL block = GlobalAlloc(Movable, 8);
    ASSERT_NE(GlobalLock(block), nullptr);
    ASSERT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(PlatformLockCount(block), 2u);
    // This counts blocks, not locks: one block locked twice is 1 here and 2 in its own lock count.
    EXPECT_EQ(PlatformLockedBlocks(), 1u);
    // Moving a locked block would leave the pointers from GlobalLock dangling, so the resize is
    // refused and both locks stay in place.
    EXPECT_EQ(GlobalReAlloc(block, 16, Movable), nullptr);
    EXPECT_EQ(GlobalUnlock(block), 1) << "one lock remains";
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_EQ(GlobalUnlock(block), 0) << "unlocking an unlocked block does nothing";
    EXPECT_EQ(PlatformLockedBlocks(), 0u);
    GlobalFree(block);
}

TEST_F(StandinTest, EmptyBlockCannotBeLockedAndUnknownHandlesAreRefused) {
    HGLOBAL block = GlobalAlloc(Movable, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr) << "KERNEL32 gives a zero-size movable block no address";
    // A refused lock must not be counted, or the block would look locked with no matching unlock
    // to come.
    EXPECT_EQ(PlatformLockCount(block), 0u);
    EXPECT_EQ(PlatformLockedBlocks(), 0u);
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_EQ(GlobalFree(block), nullptr);
    // GlobalFree returns null on success and hands the handle back on failure.
    EXPECT_EQ(GlobalFree(block), block) << "a second free fails";
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
}

TEST_F(StandinTest, BlockResizedToNothingCannotBeLockedUntilItGrowsAgain) {
    HGLOBAL block = GlobalAlloc(Movable, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);

    HGLOBAL emptied = GlobalReAlloc(block, 0, Movable);
    ASSERT_NE(emptied, nullptr);
    EXPECT_EQ(GlobalSize(emptied), 0u);
    EXPECT_EQ(GlobalLock(emptied), nullptr);
    EXPECT_EQ(PlatformLockedBlocks(), 0u);

    HGLOBAL regrown = GlobalReAlloc(emptied, 4, Movable);
    ASSERT_NE(regrown, nullptr);
    const auto* data = static_cast<const char*>(GlobalLock(regrown));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, 4), std::string(4, '\0')) << "the emptied bytes do not come back";
    GlobalUnlock(regrown);
    GlobalFree(regrown);
}

// Sizes from a few bytes to megabytes, up and down across the size where a block gets pages of its own and
// within a page: after each resize the kept bytes are there and every byte gained reads zero, also where an
// earlier, larger size had written, in place and moving alike.
TEST_F(StandinTest, ResizesKeepTheBytesAndZeroWhatTheBlockGains) {
    // Each size is filled with 0xAB before the next resize, so stale bytes show up. Going from
    // 5,000,123 to 1,048,583 to 4,000,000 keeps 1,048,583 bytes, and the rest must read zero
    // although the largest size had written there. 1,048,583 is 7 bytes past a mebibyte, so the
    // cut falls inside a page.
    const SIZE_T sizes[] = {100'000, 3'000'000, 5'000'123, 1'048'583, 4'000'000, 10, 2'000'000, 0, 4096, 8};
    for (const int moving : {0, 1}) {
        PlatformSetMovingResizes(moving);
        HGLOBAL block = GlobalAlloc(Movable, 8);
        SIZE_T held = 8;
        std::memset(GlobalLock(block), 0xAB, held);
        GlobalUnlock(block);
        for (const SIZE_T size : sizes) {
            HGLOBAL resized = GlobalReAlloc(block, size, Movable);
            ASSERT_NE(resized, nullptr) << size;
            block = resized;
            ASSERT_EQ(GlobalSize(block), size);
            // An empty block cannot be locked, so there is nothing to inspect; with nothing held,
            // the next size, 4096, must read zero throughout.
            if (size == 0) {
                held = 0;
                continue;
            }
            auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
            ASSERT_NE(bytes, nullptr) << size;
            const SIZE_T kept = std::min(held, size);
            // The lambda takes the byte by reference to get its index from its address. With no
            // wrong byte the search ends at bytes + size, so the difference equals size; otherwise
            // it is the index of the first wrong byte.
            const auto* firstWrong = std::find_if(bytes, bytes + size, [&](const unsigned char& byte) {
                return byte != (&byte - bytes < static_cast<std::ptrdiff_t>(kept) ? 0xAB : 0);
            });
            EXPECT_EQ(firstWrong - bytes, static_cast<std::ptrdiff_t>(size))
                << "from " << held << " to " << size << " bytes, moving " << moving;
            std::memset(bytes, 0xAB, size);
            GlobalUnlock(block);
            held = size;
        }
        GlobalFree(block);
    }
}

// The address a block's bytes lie at now; the block is unlocked again at once.
const unsigned char* AddressOf(HGLOBAL block) {
    // The result is a snapshot: a resize may move the bytes, so callers ask again after each one.
    const auto* data = static_cast<const unsigned char*>(GlobalLock(block));
    GlobalUnlock(block);
    return data;
}

TEST_F(StandinTest, MovingResizesGiveNewStorageKeepContentsAndZeroFillGrowth) {
    PlatformSetMovingResizes(1);
    HGLOBAL block = GlobalAlloc(Movable, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    const unsigned char* before = AddressOf(block);

    // Grown, then shrunk: each time elsewhere, with the kept bytes and zeros behind them.
    struct Step {
        SIZE_T size;
        std::string contents;
    };
    // 'd' lay at offset 3 until the shrink to 3 bytes, so the last step also shows that it does
    // not return.
    const Step steps[] = {{4000, std::string("abcd") + std::string(3996, '\0')},
                          {3, "abc"},
                          {6, std::string("abc") + std::string(3, '\0')}};
    for (const Step& step : steps) {
        HGLOBAL resized = GlobalReAlloc(block, step.size, Movable);
        ASSERT_NE(resized, nullptr) << step.size;
        block = resized;
        const unsigned char* after = AddressOf(block);
        EXPECT_NE(after, before) << "a resize to " << step.size << " bytes stayed in place";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(after), step.size), step.contents) << step.size;
        before = after;
    }
    EXPECT_EQ(PlatformCallCount(PlatformCallResize), 3u) << "a moving resize counts as a resize";

    // The reset turns the mode off: a shrink is back to keeping its storage.
    PlatformResetFaults();
    HGLOBAL shrunk = GlobalReAlloc(block, 2, Movable);
    ASSERT_NE(shrunk, nullptr);
    // Here `before` is the address after the last step, when the block had 6 bytes.
    EXPECT_EQ(AddressOf(shrunk), before);
    GlobalFree(shrunk);
}

TEST_F(StandinTest, NthCallOfTheChosenKindsFails) {
    PlatformFailNthCall(PlatformCallAlloc, 2);
    HGLOBAL first = GlobalAlloc(Movable, 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GlobalAlloc(Movable, 1), nullptr);
    HGLOBAL third = GlobalAlloc(Movable, 1);
    EXPECT_NE(third, nullptr) << "only the n-th call fails";

    // The kinds in a mask share one count: the lock is call 1 and succeeds, the resize is call 2
    // and fails.
    PlatformFailNthCall(PlatformCallResize | PlatformCallLock, 2);
    EXPECT_NE(GlobalLock(first), nullptr);
    GlobalUnlock(first);
    EXPECT_EQ(GlobalReAlloc(first, 4, Movable), nullptr);
    EXPECT_EQ(GlobalSize(first), 1u) << "a failed resize leaves the block as it was";
    // The refused allocation is counted too, and arming the second fault did not clear the count.
    EXPECT_EQ(PlatformCallCount(PlatformCallAlloc), 3u);
    EXPECT_EQ(PlatformCallCount(PlatformCallResize | PlatformCallLock), 2u);
    GlobalFree(first);
    GlobalFree(third);
}

class StandinFileTest : public StandinTest {
  protected:
    void SetUp() override {
        StandinTest::SetUp();
        // mkstemp replaces the X's in place, so path_ must be a writable array; TearDown unlinks
        // the name it then holds.
        std::snprintf(path_, sizeof path_, "/tmp/cssfilter-standin-XXXXXX");
        fd_ = mkstemp(path_);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        close(fd_);
        unlink(path_);
        StandinTest::TearDown();
    }
    // The handle carries the descriptor's number itself; widening through intptr_t keeps -1 equal
    // to INVALID_HANDLE_VALUE.
    HANDLE File() const { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd_)); }
    std::string Contents() const {
        std::string text(4096, '\0');
        // pread leaves the file offset alone, so looking at the contents does not change where the
        // next write lands.
        const ssize_t n = pread(fd_, text.data(), text.size(), 0);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
    }

    int fd_ = -1;
    char path_[64] = {};
};

TEST_F(StandinFileTest, TruncatesAtTheCurrentOffsetAndWritesFromThere) {
    ASSERT_EQ(write(fd_, "0123456789", 10), 10);
    // The offset moves from 10 back to 4, the truncation leaves "0123", and the write continues at
    // 4.
    lseek(fd_, 4, SEEK_SET);
    EXPECT_NE(SetEndOfFile(File()), 0);
    DWORD written = 99;
    EXPECT_NE(WriteFile(File(), "ab", 2, &written, nullptr), 0);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(Contents(), "0123ab");
}

TEST_F(StandinFileTest, FailedAndShortWritesAreReported) {
    DWORD written = 99;
    PlatformFailNthCall(PlatformCallWrite, 1);
    EXPECT_EQ(WriteFile(File(), "abc", 3, &written, nullptr), 0);
    EXPECT_EQ(written, 0u);

    PlatformShortenNthWrite(1);
    // A short write still reports success, with 2 of 3 bytes written, so callers must compare the
    // count. "ab" alone in the file shows that the failed write before it left nothing behind.
    EXPECT_NE(WriteFile(File(), "abc", 3, &written, nullptr), 0);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(Contents(), "ab");

    PlatformFailNthCall(PlatformCallTruncate, 1);
    EXPECT_EQ(SetEndOfFile(File()), 0);
}

TEST_F(StandinFileTest, InvalidHandlesAreRefused) {
    DWORD written = 0;
    EXPECT_EQ(SetEndOfFile(INVALID_HANDLE_VALUE), 0);
    EXPECT_EQ(WriteFile(INVALID_HANDLE_VALUE, "a", 1, &written, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE), -1);
}

}  // namespace
