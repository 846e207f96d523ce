// The check of the platform blocks a test leaves behind, driven by hand inside a test; every block is freed
// before the test ends, so the check that this program's main installs finds nothing.
#include "support/platform_block_check.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/standin/fault_injection.h"

namespace cssfilter::test {
namespace {

constexpr UINT Movable = GMEM_MOVEABLE | GMEM_ZEROINIT;

class PlatformBlockCheckTest : public ::testing::Test {
  protected:
    static const ::testing::TestInfo& ThisTest() {
        return *::testing::UnitTest::GetInstance()->current_test_info();
    }

    PlatformBlockCheck check_;
};

TEST_F(PlatformBlockCheckTest, ABlockLeftAliveFailsTheTest) {
    check_.OnTestStart(ThisTest());
    HGLOBAL block = GlobalAlloc(Movable, 8);
    EXPECT_NONFATAL_FAILURE(check_.OnTestEnd(ThisTest()), "the test left 1 platform block alive");
    GlobalFree(block);
}

TEST_F(PlatformBlockCheckTest, ABlockLeftLockedFailsTheTestThatLockedIt) {
    HGLOBAL block = GlobalAlloc(Movable, 8);
    check_.OnTestStart(ThisTest());
    GlobalLock(block);
    EXPECT_NONFATAL_FAILURE(check_.OnTestEnd(ThisTest()), "the test left 1 platform block locked");
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(PlatformBlockCheckTest, SeveralBlocksLeftAreCountedInOneFailure) {
    check_.OnTestStart(ThisTest());
    HGLOBAL first = GlobalAlloc(Movable, 8);
    HGLOBAL second = GlobalAlloc(Movable, 8);
    EXPECT_NONFATAL_FAILURE(check_.OnTestEnd(ThisTest()), "the test left 2 platform blocks alive");
    GlobalFree(first);
    GlobalFree(second);
}

// A block left by an earlier test has failed that test; the tests after it are not blamed again.
TEST_F(PlatformBlockCheckTest, BlocksFreedByTheTestOrLeftBeforeItPass) {
    HGLOBAL earlier = GlobalAlloc(Movable, 8);
    GlobalLock(earlier);
    check_.OnTestStart(ThisTest());
    HGLOBAL block = GlobalAlloc(Movable, 8);
    GlobalLock(block);
    GlobalUnlock(block);
    GlobalFree(block);
    check_.OnTestEnd(ThisTest());
    EXPECT_FALSE(HasFailure());
    GlobalUnlock(earlier);
    GlobalFree(earlier);
}

}  // namespace
}  // namespace cssfilter::test
