#include <array>
#include <mutex>

#include "platform/standin/fault_state.h"

namespace cssfilter::standin {
namespace {

// The controls are process-wide by nature, like the platform they stand in for; a mutex keeps them sound
// when conversions run on several threads.
struct FaultState {
    std::mutex mutex;
    unsigned failCalls = 0;
    // Matching calls left up to and including the failing one, counted over all kinds in failCalls
    // together; 0 is disarmed.
    unsigned long failCountdown = 0;
    unsigned long shortWriteCountdown = 0;
    bool movingResizes = false;
    std::array<unsigned long, 5> callCounts{};
};

FaultState& State() {
    static FaultState state;
    return state;
}

// Arms a countdown: true on exactly the call that takes it from 1 to 0.
bool Tick(unsigned long& countdown) {
    if (countdown == 0) {
        return false;
    }
    return --countdown == 0;
}

// The index is the bit position of the kind's flag, so 8 gives 3; PlatformCallCount relies on this
// when it pairs bits with counts.
std::size_t CallIndex(PlatformCall call) {
    switch (call) {
        case PlatformCallAlloc:
            return 0;
        case PlatformCallResize:
            return 1;
        case PlatformCallLock:
            return 2;
        case PlatformCallTruncate:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

bool ShouldFail(PlatformCall call) {
    FaultState& state = State();
    std::lock_guard lock(state.mutex);
    // Counted before the kind is tested, so calls that are not armed count too.
    ++state.callCounts[CallIndex(call)];
    if ((state.failCalls & static_cast<unsigned>(call)) == 0) {
        return false;
    }
    return Tick(state.failCountdown);
}

bool ShouldShortenWrite() {
    FaultState& state = State();
    std::lock_guard lock(state.mutex);
    return Tick(state.shortWriteCountdown);
}

bool ResizesMove() {
    FaultState& state = State();
    std::lock_guard lock(state.mutex);
    return state.movingResizes;
}

}  // namespace cssfilter::standin

using cssfilter::standin::State;

extern "C" {

// With allocation and lock armed and n = 2, an allocation followed by a lock fails the lock; the
// countdown then rests at 0.
void PlatformFailNthCall(unsigned calls, unsigned long n) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.failCalls = calls;
    state.failCountdown = n;
}

void PlatformShortenNthWrite(unsigned long n) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.shortWriteCountdown = n;
}

void PlatformSetMovingResizes(BOOL moving) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.movingResizes = moving != 0;
}

void PlatformResetFaults(void) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.failCalls = 0;
    state.failCountdown = 0;
    state.shortWriteCountdown = 0;
    state.movingResizes = false;
    state.callCounts = {};
}

unsigned long PlatformCallCount(unsigned calls) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    unsigned long total = 0;
    for (unsigned bit = 0; bit < state.callCounts.size(); ++bit) {
        if ((calls & (1u << bit)) != 0) {
            total += state.callCounts[bit];
        }
    }
    return total;
}

}  // extern "C"
