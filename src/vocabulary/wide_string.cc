#include "vocabulary/wide_string.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vocabulary/double_to_int.h"

namespace cssfilter {

namespace {

// The letters for 1, 5, 10, 50, 100, 500 and 1000, each followed by a zero unit.
constexpr char16_t UpperRomanLetters[8] = u"IVXLCDM";
constexpr char16_t LowerRomanLetters[8] = u"ivxlcdm";

// The piece of one decimal digit, as indexes into its place's letters one (0), five (1) and ten (2).
constexpr std::array<std::string_view, 10> RomanDigitPieces = {
    "", "0", "00", "000", "01", "1", "10", "100", "1000", "02",
};

// The 7-bit units are the whole character set of the classic "C" locale.
constexpr std::uint32_t LastCLocaleUnit = 0x7F;

// A carriage return is not in the set, so "\r5" parses as 0.
bool IsSkippedBeforeNumber(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n';
}

const char16_t* SkipBeforeNumber(const char16_t* text) {
    while (IsSkippedBeforeNumber(*text)) {
        ++text;
    }
    return text;
}

// Its digit value, or -1 for a unit that ends a hexadecimal number.
std::int32_t LowerHexDigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    return -1;
}

std::size_t Length(const char16_t* text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

// The whole numeral of 1 to 3999.
std::u16string_view RomanNumeral(std::int32_t n, const char16_t* letters, char16_t (&numeral)[16]) {
    // The longest numeral, MMMDCCCLXXXVIII, has 15 letters.
    std::size_t length = 0;
    std::array<std::int32_t, 4> digits{};
    for (std::int32_t& digit : digits) {
        digit = n % 10;
        n /= 10;
    }
    for (std::size_t place = digits.size(); place-- > 0;) {
        for (const char letter : RomanDigitPieces[static_cast<std::size_t>(digits[place])]) {
            numeral[length++] = letters[2 * place + static_cast<std::size_t>(letter - '0')];
        }
    }
    return std::u16string_view(numeral, length);
}

}  // namespace

char16_t* WideCopy(char16_t* destination, const char16_t* source) {
    std::size_t i = 0;
    do {
        destination[i] = source[i];
    } while (source[i++] != 0);
    return destination;
}

char16_t* WideConcat(char16_t* destination, const char16_t* source) {
    // The first copied unit replaces the old terminator. The two texts must not be the same
    // buffer, or the copy would overwrite the zero it has to stop at.
    WideCopy(destination + Length(destination), source);
    return destination;
}

std::int32_t WideCompare(const char16_t* left, const char16_t* right) {
    for (std::size_t i = 0;; ++i) {
        // The terminator is smaller than any other unit, so a prefix sorts first: "ab" against
        // "abc" gives -1.
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
        if (left[i] == 0) {
            return 0;
        }
    }
}

std::int32_t WideCompareN(const char16_t* left, const char16_t* right, std::int32_t n) {
    std::int32_t i = 0;
    do {
        if (left[i] != right[i]) {
            return static_cast<std::int32_t>(left[i]) - static_cast<std::int32_t>(right[i]);
        }
        // A shared terminator ends the comparison, so `n` may exceed both lengths without a read
        // past the end.
        if (left[i] == 0) {
            return 0;
        }
        ++i;
    } while (i < n);
    return 0;
}

// Unsigned arithmetic wraps where a signed overflow would be undefined.
std::int32_t WideToInt(const char16_t* text) {
    text = SkipBeforeNumber(text);
    const bool negative = *text == u'-';
    if (*text == u'-' || *text == u'+') {
        ++text;
    }
    std::uint32_t value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        value = value * 10u + static_cast<std::uint32_t>(*text - u'0');
    }
    // "-2147483648" accumulates 2147483648, which fits unsigned; its negation has the same bits
    // and converts to the smallest int.
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::int32_t WideHexToInt(const char16_t* text) {
    text = SkipBeforeNumber(text);
    std::uint32_t value = 0;
    for (std::int32_t digit = LowerHexDigitValue(*text); digit >= 0; digit = LowerHexDigitValue(*++text)) {
        value = value * 16u + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

char16_t* IntToWide(std::int32_t number, char16_t* buffer) {
    // The magnitude of the smallest int only fits unsigned.
    std::uint32_t magnitude =
        number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    std::size_t length = 0;
    // The body runs at least once, so 0 becomes "0" rather than an empty text.
    do {
        buffer[length++] = static_cast<char16_t>(u'0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    // The sign goes last because the text is still backwards: -120 is stored as "021-" before the
    // reversal.
    if (number < 0) {
        buffer[length++] = u'-';
    }
    buffer[length] = 0;
    return WideReverse(buffer);
}

char16_t* FormatAlphaNumber(std::int32_t n, char16_t* buffer, std::int32_t base, char16_t firstLetter) {
    std::size_t length = 0;
    // A base below 1 would divide by zero or never end.
    if (base >= 1) {
        while (n > 0) {
            --n;
            buffer[length++] = static_cast<char16_t>(firstLetter + n % base);
            n /= base;
        }
    }
    buffer[length] = 0;
    return WideReverse(buffer);
}

char16_t* WideReverse(char16_t* text) {
    if (text == nullptr) {
        return text;
    }
    std::size_t length = Length(text);
    for (std::size_t i = 0; i < length / 2; ++i) {
        const char16_t unit = text[i];
        text[i] = text[length - 1 - i];
        text[length - 1 - i] = unit;
    }
    return text;
}

// A decimal text is cut to the capacity as a numeral is, so no result is written beyond it.
void FormatRomanNumber(std::int32_t n, char16_t* buffer, std::int32_t capacity, std::int32_t lowerCase) {
    if (capacity < 1) {
        return;
    }
    char16_t text[16];
    std::u16string_view whole;
    if (n >= 1 && n <= 3999) {
        whole = RomanNumeral(n, lowerCase != 0 ? LowerRomanLetters : UpperRomanLetters, text);
    } else {
        whole = IntToWide(n, text);
    }
    const std::size_t kept = std::min(whole.size(), static_cast<std::size_t>(capacity) - 1);
    whole.copy(buffer, kept);
    buffer[kept] = 0;
}

std::int32_t RoundFloatToInt(float x) {
    // Added as a float, 0.5 could round the largest value below one half up to 1; double keeps
    // that sum below 1.
    const double wide = x;
    return TruncateToInt32(wide >= 0.0 ? wide + 0.5 : wide - 0.5);
}

std::int32_t GreatestCommonDivisor(std::int32_t a, std::int32_t b) {
    const auto magnitude = [](std::int32_t v) {
        return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    };
    std::uint32_t x = magnitude(a);
    std::uint32_t y = magnitude(b);
    // When `a` is the smaller, the first round just swaps the two: (12, 18), (18, 12), (12, 6),
    // (6, 0), result 6.
    while (y != 0) {
        const std::uint32_t rest = x % y;
        x = y;
        y = rest;
    }
    return static_cast<std::int32_t>(x);
}

const char16_t* WideFind(const char16_t* text, const char16_t* pattern) {
    const std::u16string_view haystack(text, Length(text));
    const std::size_t found = haystack.find(std::u16string_view(pattern, Length(pattern)));
    return found == std::u16string_view::npos ? nullptr : text + found;
}

char16_t* WideFind(char16_t* text, const char16_t* pattern) {
    // The cast selects the const overload; without it this function would call itself without end.
    const char16_t* found = WideFind(static_cast<const char16_t*>(text), pattern);
    return found == nullptr ? nullptr : text + (found - text);
}

std::int32_t WideToMultiByte(char* destination, const char16_t* source, std::int32_t size, wchar_t* scratch) {
    std::size_t units = 0;
    do {
        scratch[units] = static_cast<wchar_t>(source[units]);
    } while (source[units++] != 0);
    std::int32_t written = 0;
    for (const wchar_t* unit = scratch;; ++unit) {
        // A wide unit here holds a UTF-16 unit, never a negative value, whatever the signedness of wchar_t.
        const auto code = static_cast<std::uint32_t>(*unit);  // NOLINT(bugprone-signed-char-misuse)
        // A full destination ends the conversion before the next unit is looked at.
        if (destination != nullptr && written >= size) {
            return written;
        }
        if (code > LastCLocaleUnit) {
            return -1;
        }
        if (destination != nullptr) {
            destination[written] = static_cast<char>(code);
        }
        if (code == 0) {
            return written;
        }
        ++written;
    }
}

std::int32_t MultiByteToWide(char16_t* destination, const char* source, std::int32_t size, wchar_t* scratch) {
    std::int32_t count = 0;
    for (; count < size; ++count) {
        const auto byte = static_cast<unsigned char>(source[count]);
        if (byte > LastCLocaleUnit) {
            return -1;
        }
        scratch[count] = static_cast<wchar_t>(byte);
        if (byte == 0) {
            break;
        }
    }
    // Also when the text filled the scratch with no room left for the terminator.
    if (count <= 0 || count >= size) {
        return -1;
    }
    for (std::int32_t i = 0; i <= count; ++i) {
        destination[i] = static_cast<char16_t>(scratch[i]);
    }
    return count;
}

}  // namespace cssfilter
