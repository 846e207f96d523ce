#include "vocabulary/lengths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "vocabulary/char_class.h"
#include "vocabulary/double_to_int.h"

namespace cssfilter {
namespace {

// The shortest and longest font-size keyword: a text of another length is none of them.
constexpr auto FontSizeKeywordLengths = [] {
    std::pair<std::size_t, std::size_t> bounds{FontSizeKeywords[0].size(), FontSizeKeywords[0].size()};
    for (const std::string_view keyword : FontSizeKeywords) {
        bounds.first = std::min(bounds.first, keyword.size());
        bounds.second = std::max(bounds.second, keyword.size());
    }
    return bounds;
}();

// The keyword's index in `FontSizeKeywords` (any case), or -1.
int FontSizeKeywordSlot(std::string_view text) {
    if (text.size() < FontSizeKeywordLengths.first || text.size() > FontSizeKeywordLengths.second) {
        return -1;
    }
    for (std::size_t k = 0; k < FontSizeKeywords.size(); ++k) {
        if (EqualsIgnoringCase(FontSizeKeywords[k], text)) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// A number text too long for a double: an integer part with a non-zero digit overflowed to infinity, any
// other underflowed to zero. `text` holds only an optional '-', digits and '.'.
double OutOfRangeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    bool overflow = false;
    // Only digits before the point decide: a 1 followed by 400 zeros is an overflow, "0.", 400
    // zeros and a 1 an underflow.
    for (const char c : text) {
        if (c == '.') {
            break;
        }
        if (c >= '1' && c <= '9') {
            overflow = true;
            break;
        }
    }
    const double magnitude = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

// At most this many digits spell an integer below 2^53, and ten to the power of their count is exact too.
constexpr std::size_t ExactDigits = 15;

constexpr std::array<double, ExactDigits + 1> PowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The number ReadNumber gives for a text of few digits, without the general conversion: the digits' integer
// and the power of ten for those behind the point are both exact, so their quotient is the correctly rounded
// value. None for more digits than that.
std::optional<double> ReadShortNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::uint64_t digits = 0;
    std::size_t digitCount = 0;
    std::size_t fractionDigits = 0;
    bool inFraction = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (inFraction) {
                break;
            }
            inFraction = true;
            continue;
        }
        if (++digitCount > ExactDigits) {
            return std::nullopt;
        }
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        fractionDigits += inFraction ? 1 : 0;
    }
    if (digitCount == 0) {
        return 0.0;
    }
    const double magnitude = static_cast<double>(digits) / PowersOfTen[fractionDigits];
    return negative ? -magnitude : magnitude;
}

// The longest leading decimal number (optional '-', digits, optional '.', digits) of `text`, correctly
// rounded and independent of the process locale; 0.0 when it holds no digit.
double ReadNumber(std::string_view text) {
    if (const std::optional<double> number = ReadShortNumber(text)) {
        return *number;
    }
    double number = 0.0;
    const char* const first = text.data();
    const auto [end, error] = std::from_chars(first, first + text.size(), number, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        return OutOfRangeNumber(std::string_view(first, static_cast<std::size_t>(end - first)));
    }
    return error == std::errc() ? number : 0.0;
}

// The two bytes of a unit name, lower-cased, as one number a switch can branch on.
constexpr unsigned UnitCode(char first, char second) {
    return (static_cast<unsigned>(ByteOf(ToLowerAscii(first))) << 8) | ByteOf(ToLowerAscii(second));
}

// The unit named by `text` in any case. Every unit name is one or two bytes long, so any other text is
// none without a comparison; a two-byte text is one switch rather than a walk over the names.
LengthUnit UnitOf(std::string_view text) {
    if (text.size() == 1) {
        return text.front() == '%' ? LengthUnit::Percent : LengthUnit::None;
    }
    if (text.size() != 2) {
        return LengthUnit::None;
    }
    switch (UnitCode(text[0], text[1])) {
        case UnitCode('p', 't'):
            return LengthUnit::Pt;
        case UnitCode('p', 'x'):
            return LengthUnit::Px;
        case UnitCode('c', 'm'):
            return LengthUnit::Cm;
        case UnitCode('m', 'm'):
            return LengthUnit::Mm;
        case UnitCode('p', 'c'):
            return LengthUnit::Pc;
        case UnitCode('i', 'n'):
            return LengthUnit::In;
        case UnitCode('e', 'm'):
            return LengthUnit::Em;
        default:
            return LengthUnit::None;
    }
}

LengthValue ParseFontSizeKeyword(std::string_view value) {
    if (FontSizeKeywordSlot(value) < 0) {
        return {};
    }
    return {0.0, LengthUnit::FontSizeKeyword, std::string(value)};
}

}  // namespace

bool IsNumberChar(char c) {
    return IsAsciiDigit(c) || c == '.';
}

LengthValue ParseLength(std::string_view value) {
    const std::string_view text = value;
    std::size_t digits = 0;
    while (digits < text.size() && !IsNumberChar(text[digits])) {
        ++digits;
    }
    if (digits == text.size()) {
        return ParseFontSizeKeyword(value);
    }
    const std::size_t start = (digits > 0 && text[digits - 1] == '-') ? digits - 1 : digits;
    std::size_t end = digits + 1;
    while (end < text.size() && IsNumberChar(text[end])) {
        ++end;
    }
    // Built in the return slot: a named result would not be elided beside the keyword return, and moving its
    // string costs a library call on every length.
    return LengthValue{ReadNumber(text.substr(start, end - start)), UnitOf(text.substr(end)), {}};
}

std::int32_t ToTwips(double number, LengthUnit unit) {
    // Multiply first, then divide: a pre-computed factor would round differently and change the truncated
    // result (1.4px is 20 twips this way, 21 with the factor 15).
    double twips = 0.0;
    switch (unit) {
        case LengthUnit::Pt:
            twips = number * 20.0;
            break;
        case LengthUnit::Px:
            twips = number * 1440.0 / 96.0;
            break;
        case LengthUnit::Cm:
            // 1440 / 2.54 with both sides scaled by 100; 1cm is 566.9, cut to 566.
            twips = number * 144000.0 / 254.0;
            break;
        case LengthUnit::Mm:
            twips = number * 14400.0 / 254.0;
            break;
        case LengthUnit::Pc:
            twips = number * 240.0;
            break;
        case LengthUnit::In:
            twips = number * 365760.0 / 254.0;
            break;
        case LengthUnit::FontSizeKeyword:
            // Each step from medium scales by 1.2 around 220 twips (11pt): index 0 gives -220, 3
            // gives -380, -3 gives -127.
            twips = std::pow(1.2, number) * -220.0;
            break;
        default:
            return 0;
    }
    return TruncateToInt32(twips);
}

std::int16_t FontSizeKeywordIndex(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const int slot = FontSizeKeywordSlot(text);
    return static_cast<std::int16_t>(slot < 0 ? 0 : slot - 3);
}

// With 72 units to the inch, 240 twips give 12 points.
double TwipsToUnits(std::int32_t twips, double unitsPerInch) {
    return static_cast<double>(twips) * unitsPerInch / 1440.0;
}

// FontSizeKeyword is left out although ToTwips converts it. A new absolute unit needs a case here
// and in ToTwips.
bool IsAbsoluteLengthUnit(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Pt:
        case LengthUnit::Px:
        case LengthUnit::Cm:
        case LengthUnit::Mm:
        case LengthUnit::Pc:
        case LengthUnit::In:
            return true;
        default:
            return false;
    }
}

}  // namespace cssfilter
