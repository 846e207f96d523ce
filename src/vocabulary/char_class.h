// Character classes of the classic "C" locale, for 8-bit text.
//
// They never consult the process locale and convert to unsigned char first, so a byte of 0x80 or above gives
// the same answer whether char is signed or not: it is neither white space, a digit nor a letter.
#pragma once

#include <cstddef>
#include <string_view>

namespace cssfilter {

constexpr unsigned char ByteOf(char c) {
    return static_cast<unsigned char>(c);
}

// Tab, line feed, vertical tab, form feed, carriage return and the blank.
constexpr bool IsCssSpace(char c) {
    const unsigned char b = ByteOf(c);
    return b == 0x20 || (b >= 0x09 && b <= 0x0D);
}

constexpr bool IsAsciiUpper(char c) {
    return ByteOf(c) >= 'A' && ByteOf(c) <= 'Z';
}
constexpr bool IsAsciiLower(char c) {
    return ByteOf(c) >= 'a' && ByteOf(c) <= 'z';
}
constexpr bool IsAsciiAlpha(char c) {
    return IsAsciiUpper(c) || IsAsciiLower(c);
}
constexpr bool IsAsciiDigit(char c) {
    return ByteOf(c) >= '0' && ByteOf(c) <= '9';
}
constexpr bool IsAsciiAlnum(char c) {
    return IsAsciiAlpha(c) || IsAsciiDigit(c);
}
constexpr bool IsAsciiHexDigit(char c) {
    return IsAsciiDigit(c) || (ByteOf(c) >= 'a' && ByteOf(c) <= 'f') ||
           (ByteOf(c) >= 'A' && ByteOf(c) <= 'F');
}

constexpr char ToLowerAscii(char c) {
    return IsAsciiUpper(c) ? static_cast<char>(ByteOf(c) + ('a' - 'A')) : c;
}
constexpr char ToUpperAscii(char c) {
    return IsAsciiLower(c) ? static_cast<char>(ByteOf(c) - ('a' - 'A')) : c;
}

// Negative, 0 or positive as `a` sorts before, with or after `b` once both are lower-cased (ASCII only),
// byte by byte as unsigned values; a proper prefix sorts first.
constexpr int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const int x = ByteOf(ToLowerAscii(a[i]));
        const int y = ByteOf(ToLowerAscii(b[i]));
        if (x != y) {
            return x - y;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

// Equal when both have the same length and match byte for byte after ASCII case folding. The lengths are
// compared first, so texts of different lengths are not read at all.
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace cssfilter
