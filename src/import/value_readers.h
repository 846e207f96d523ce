// Readers of the leading numbers in cascaded values that the appliers share.
#pragma once

#include <cstdint>
#include <string_view>

namespace cssfilter {

// The decimal integer at the start of `text` after leading white space, with an optional sign; 0 when there
// is none. A value beyond the 32-bit range saturates to its nearer end rather than overflowing.
std::int32_t LeadingInteger(std::string_view text);

}  // namespace cssfilter
