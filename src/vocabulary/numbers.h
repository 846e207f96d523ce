// Readers of the numbers at the start of value texts, in the manner of the classic C library: leading white
// space and one sign are skipped, the longest number that follows is read and the rest of the text ignored.
// None of them consults the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cssfilter {

// The decimal integer at the start of `text` after leading white space, with an optional sign; 0 when there
// is none. A value beyond the 32-bit range saturates to its nearer end rather than overflowing.
std::int32_t LeadingInteger(std::string_view text);

// The decimal number at the start of `text` after leading white space: an optional sign, digits with an
// optional fraction and an optional exponent, the longest such prefix; 0 when there is none ("inf" and "nan"
// are none). A number too large for a double gives infinity, one too small 0.
double LeadingNumber(std::string_view text);

// A base-16 integer: leading white space, one sign and a "0x" prefix are accepted, digits run to the first
// non-digit, and no digits give 0. A value beyond the 32-bit range saturates to its nearer end.
std::int32_t ReadHexInteger(std::string_view text);

// The leading number of `text` as a byte of the unit interval, as opacity and alpha are stored: clamped to
// 0..1 (anything that is not a number gives 0), scaled to 0..255 and rounded.
std::uint8_t UnitIntervalByte(std::string_view text);

}  // namespace cssfilter
