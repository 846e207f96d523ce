// The guarded entry shared by both conversions: build the direction's context, run it, and turn whatever
// happens into one 16-bit status. No exception ever leaves it.
#pragma once

#include <cstdint>
#include <utility>

#include "frame/filter_status.h"

namespace cssfilter {

template <typename Context, typename... Args>
std::uint16_t RunGuarded(Args&&... args) noexcept {
    try {
        // The context lives on this frame, so unwinding destroys it before a status is returned; a
        // constructor that throws leaves nothing to destroy.
        Context context(std::forward<Args>(args)...);
        context.Run();
        return static_cast<std::uint16_t>(FilterStatus::Ok);
    } catch (std::int32_t code) {
        return static_cast<std::uint16_t>(static_cast<std::uint32_t>(code) & 0xFFFFu);
    } catch (...) {
        return static_cast<std::uint16_t>(FilterStatus::ConversionFailed);
    }
}

}  // namespace cssfilter
