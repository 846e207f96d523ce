#include "vocabulary/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

#include "vocabulary/char_class.h"
#include "vocabulary/colors.h"

namespace cssfilter {
namespace {

std::string_view SkipLeadingSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsCssSpace(text[start])) {
        ++start;
    }
    return text.substr(start);
}

// Removes one leading '+' or '-' from `text`; true when it was '-'.
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) {
        return false;
    }
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

int DigitValue(char c) {
    const char lower = ToLowerAscii(c);
    return IsAsciiDigit(lower) ? lower - '0' : lower - 'a' + 10;
}

// The digits at the start of `text` in `base` (10 or 16), negated when `negative`, saturated to the 32-bit
// range. The magnitude stops growing just past that range, so no run of digits can overflow it. The base is
// a template argument, so that the digit test is compiled in line rather than called through a pointer.
template <int Base>
std::int32_t SaturatedDigits(std::string_view text, bool negative) {
    static_assert(Base == 10 || Base == 16);
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    const auto isDigit = [](char c) { return Base == 16 ? IsAsciiHexDigit(c) : IsAsciiDigit(c); };
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size() && isDigit(text[i]); ++i) {
        value = std::min(Limit, value * Base + DigitValue(text[i]));
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Whether a number text that is out of the range of a double overflowed rather than underflowed: the decimal
// order of its first significant digit, plus its exponent, is 0 or more. The sign of the exponent alone does
// not tell: "0.000...01" underflows without one, and a long enough run of digits overflows despite "e-50".
// `number` holds digits with at most one '.', then optionally 'e' or 'E', a sign and digits.
bool OverflowsAboveOne(std::string_view number) {
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) {
        return false;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::int64_t order = first < point ? static_cast<std::int64_t>(point - first) - 1
                                       : -static_cast<std::int64_t>(first - point);
    if (e != std::string_view::npos) {
        std::string_view exponent = number.substr(e + 1);
        const bool negative = TakeSign(exponent);
        // Far beyond any order a text could offset, and far from the int64 limits.
        constexpr std::int64_t ExponentLimit = std::int64_t{1} << 40;
        std::int64_t magnitude = 0;
        for (const char c : exponent) {
            magnitude = std::min(ExponentLimit, magnitude * 10 + (c - '0'));
        }
        order += negative ? -magnitude : magnitude;
    }
    return order >= 0;
}

}  // namespace

std::int32_t LeadingInteger(std::string_view text) {
    text = SkipLeadingSpace(text);
    const bool negative = TakeSign(text);
    return SaturatedDigits<10>(text, negative);
}

double LeadingNumber(std::string_view text) {
    text = SkipLeadingSpace(text);
    const bool negative = TakeSign(text);
    // from_chars would take a sign of its own, or "inf" and "nan", which are no decimal numbers.
    if (text.empty() || !(IsAsciiDigit(text.front()) || text.front() == '.')) {
        return 0.0;
    }
    double number = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: only the side of 1 matters to the callers, which clamp.
        number = OverflowsAboveOne(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())))
                     ? std::numeric_limits<double>::infinity()
                     : 0.0;
    } else if (error != std::errc()) {
        return 0.0;
    }
    return negative ? -number : number;
}

std::int32_t ReadHexInteger(std::string_view text) {
    text = SkipLeadingSpace(text);
    const bool negative = TakeSign(text);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    return SaturatedDigits<16>(text, negative);
}

std::uint8_t UnitIntervalByte(std::string_view text) {
    double x = LeadingNumber(text);
    if (!(x > 0.0)) {
        x = 0.0;
    } else if (x > 1.0) {
        x = 1.0;
    }
    return static_cast<std::uint8_t>(RoundToInt(x * 255.0));
}

}  // namespace cssfilter
