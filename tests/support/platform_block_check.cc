/*
 * Takes the counts of live and locked platform blocks when a test starts and compares them with
 * the counts at its end, so that a rise is charged to that test.
 */
#include "support/platform_block_check.h"

#include <string>

#include "platform/standin/fault_injection.h"

namespace cssfilter::test {

namespace {

std::string Blocks(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " platform block" : " platform blocks");
}

}  // namespace

void PlatformBlockCheck::OnTestStart(const ::testing::TestInfo& /*test*/) {
    liveAtStart_ = PlatformLiveBlocks();
    lockedAtStart_ = PlatformLockedBlocks();
}

void PlatformBlockCheck::OnTestEnd(const ::testing::TestInfo& test) {
    const std::size_t live = PlatformLiveBlocks();
    const std::size_t locked = PlatformLockedBlocks();
    // Only a rise counts: the numbers are unsigned, so after a test that freed older blocks the
    // difference would wrap.
    if (live > liveAtStart_) {
        ADD_FAILURE_AT(test.file(), test.line())
            << "the test left " << Blocks(live - liveAtStart_) << " alive";
    }
    if (locked > lockedAtStart_) {
        ADD_FAILURE_AT(test.file(), test.line())
            << "the test left " << Blocks(locked - lockedAtStart_) << " locked";
    }
}

}  // namespace cssfilter::test
