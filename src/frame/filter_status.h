// The status codes both conversions return, and the one way every failure inside a conversion is raised.
#pragma once

#include <cstdint>

namespace cssfilter {

enum class FilterStatus : std::uint16_t {
    Ok = 0,
    InvalidInput = 1,
    NoMemory = 3,
    OutputError = 5,
    ConversionFailed = 9,
    UnsupportedVersion = 10,
    InvalidStyleName = 11,
};

// Raises `code` as an exception whose payload is that plain integer; the guarded entry turns it into a
// status.
[[noreturn]] void ThrowStatus(std::int32_t code);

[[noreturn]] inline void ThrowStatus(FilterStatus status) {
    ThrowStatus(static_cast<std::int32_t>(status));
}

}  // namespace cssfilter
