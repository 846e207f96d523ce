// A test program whose one test leaves a block alive, so that a check run by CTest sees the main that every
// test program shares fail that test. It is not one of the suite's GoogleTest programs: its failure is the
// expected outcome.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(LeakyProgram, LeavesABlockAlive) {
    EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8), nullptr);
}

}  // namespace
