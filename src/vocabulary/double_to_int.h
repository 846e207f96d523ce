// Conversion of a double to a 32-bit int by truncation toward zero, defined for every input.
#pragma once

#include <cstdint>
#include <limits>

namespace cssfilter {

// Truncates toward zero; values beyond the int range saturate to its nearer end, and NaN gives 0. A plain
// cast would be undefined behaviour for all of these.
constexpr std::int32_t TruncateToInt32(double x) {
    constexpr double AboveMax = 2147483648.0;   // 2^31: the first value that truncates above the range
    constexpr double BelowMin = -2147483649.0;  // the first value that truncates below it
    if (x != x) {
        return 0;
    }
    if (x >= AboveMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (x <= BelowMin) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(x);
}

}  // namespace cssfilter
