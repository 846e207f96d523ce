// The main of every test program: GoogleTest's own, and on Linux, where the stand-in counts the blocks, the
// check that each test leaves no platform block alive or locked.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include "support/platform_block_check.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#if !defined(_WIN32)
    // Listeners hear a test's end in the reverse order of their adding, so this one, added after the result
    // printer, fails the test before the printer reports it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new cssfilter::test::PlatformBlockCheck);
#endif
    return RUN_ALL_TESTS();
}
