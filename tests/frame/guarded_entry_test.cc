/*
 * Runs small contexts through RunGuarded and checks the 16-bit status that comes back for each way
 * a context can end. RunGuarded receives the constructor arguments, so it builds the context
 * itself, calls Run and turns an exception into a status. The context is gone by the time the
 * result is compared, which is why it records its life in a Log owned by the test.
 */
#include "frame/guarded_entry.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cssfilter {
namespace {

// What a test context does in Run, and a log of what happened to it.
enum class Behaviour { Succeed, RaiseStatus, RaiseBadAlloc, RaiseOther, RaiseLengthError };

struct Log {
    int constructed = 0;
    int destroyed = 0;
};

class TestContext {
  public:
    TestContext(Log& log, Behaviour behaviour, std::int32_t code)
        : log_(log), behaviour_(behaviour), code_(code) {
        ++log_.constructed;
    }
    ~TestContext() { ++log_.destroyed; }

    void Run() {
        switch (behaviour_) {
            case Behaviour::Succeed:
                return;
            case Behaviour::RaiseStatus:
                // No break is needed because ThrowStatus leaves by an exception. If it returned,
                // control would fall into the next case and the status would be 9 instead of the
                // raised code.
                ThrowStatus(code_);
            case Behaviour::RaiseBadAlloc:
                throw std::bad_alloc();
            case Behaviour::RaiseOther:
                throw std::runtime_error("other");
            case Behaviour::RaiseLengthError: {
                std::string text;
                // Resizing past max_size throws std::length_error, so this exception comes from
                // the library.
                text.resize(text.max_size() + 1);
            }
        }
    }

  private:
    Log& log_;
    Behaviour behaviour_;
    std::int32_t code_;
};

class ThrowingConstructorContext {
  public:
    explicit ThrowingConstructorContext(Log& log) {
        // Counted before the throw, so the test can tell that construction began.
        ++log.constructed;
        ThrowStatus(FilterStatus::NoMemory);
    }
    ~ThrowingConstructorContext() { ADD_FAILURE() << "a context that was never built must not be destroyed"; }
    void Run() {}
};

struct GuardCase {
    const char* name;
    Behaviour behaviour;
    std::int32_t code;
    std::uint16_t expected;
};

TEST(GuardedEntryTest, TurnsEveryOutcomeIntoOneStatusAndAlwaysDestroysTheContext) {
    // 65546 is 0x1000A, so its low 16 bits are 10. The exceptions that carry no status give 9.
    const std::vector<GuardCase> cases = {
        {"success", Behaviour::Succeed, 0, 0},
        {"raised status", Behaviour::RaiseStatus, 3, 3},
        {"invalid style name", Behaviour::RaiseStatus, 11, 11},
        {"status above 16 bits keeps its low bits", Behaviour::RaiseStatus, 65546, 10},
        {"negative status keeps its low bits", Behaviour::RaiseStatus, -1, 0xFFFF},
        {"failed allocation", Behaviour::RaiseBadAlloc, 0, 9},
        {"other exception", Behaviour::RaiseOther, 0, 9},
        {"string past its maximum length", Behaviour::RaiseLengthError, 0, 9},
    };
    for (const GuardCase& c : cases) {
        Log log;
        EXPECT_EQ(RunGuarded<TestContext>(log, c.behaviour, c.code), c.expected) << c.name;
        EXPECT_EQ(log.constructed, 1) << c.name;
        EXPECT_EQ(log.destroyed, 1) << c.name;
    }
}

TEST(GuardedEntryTest, ContextWhoseConstructorThrowsGivesItsStatusAndIsNotDestroyed) {
    Log log;
    EXPECT_EQ(RunGuarded<ThrowingConstructorContext>(log), 3);
    EXPECT_EQ(log.constructed, 1);
}

TEST(GuardedEntryTest, ThrowStatusRaisesThePlainInteger) {
    try {
        // A handler for std::int32_t takes no enum or wider integer, so the thrown type is checked
        // too.
        ThrowStatus(FilterStatus::UnsupportedVersion);
        FAIL() << "ThrowStatus returned";
    } catch (std::int32_t code) {
        EXPECT_EQ(code, 10);
    }
}

}  // namespace
}  // namespace cssfilter
