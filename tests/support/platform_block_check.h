// The net under every test on Linux: after each test no platform block may be left alive or locked, and the
// test that left one behind fails. Blocks already there when a test begins were left by an earlier test,
// which has failed for them, so one leak fails one test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

namespace cssfilter::test {

class PlatformBlockCheck : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    // Fails `test`, at its own file and line, for each block it left alive or locked.
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    std::size_t liveAtStart_ = 0;
    std::size_t lockedAtStart_ = 0;
};

}  // namespace cssfilter::test
