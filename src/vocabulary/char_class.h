// Character classes of the classic "C" locale, for 8-bit text.
//
// They never consult the process locale and convert to unsigned char first, so a byte of 0x80 or above gives
// the same answer whether char is signed or not: it is neither white space, a digit nor a letter.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Finds, in order, the bytes of a text that `Marks` marks: `marks.At(c)` tells it for one byte and, where the
// processor has the instructions (every x86-64 does), `marks.AmongSixteen(text)` gives one bit for each of
// the sixteen bytes at `text`, so that most of the text is tested sixteen bytes at once. The bits of the
// sixteen bytes tested last serve the following calls too, so the text must stay unchanged from the last
// place found on.
template <typename Marks>
class MarkedByteFinder {
  public:
    explicit MarkedByteFinder(const Marks& marks) : marks_(marks) {}

    // The first marked byte from `at` (below `end`) on, or `end`.
    std::size_t From(const char* text, std::size_t at, std::size_t end) {
#if defined(__SSE2__)
        if (at - tested_ < Width) {
            if (const unsigned later = found_ & (~0U << (at - tested_)); later != 0) {
                return tested_ + static_cast<std::size_t>(std::countr_zero(later));
            }
            at = tested_ + Width;
        }
        for (; end - at >= Width; at += Width) {
            found_ = marks_.AmongSixteen(text + at);
            tested_ = at;
            if (found_ != 0) {
                return at + static_cast<std::size_t>(std::countr_zero(found_));
            }
        }
        // Fewer than sixteen bytes are left: when the text holds sixteen, its last sixteen are tested at
        // once, those already passed masked out, rather than the rest byte by byte.
        if (at < end && end >= Width) {
            tested_ = end - Width;
            found_ = marks_.AmongSixteen(text + tested_);
            const unsigned later = found_ & (~0U << (at - tested_));
            return later != 0 ? tested_ + static_cast<std::size_t>(std::countr_zero(later)) : end;
        }
#endif
        while (at < end && !marks_.At(text[at])) {
            ++at;
        }
        return at;
    }

  private:
    const Marks& marks_;
#if defined(__SSE2__)
    static constexpr std::size_t Width = sizeof(__m128i);
    // Where the sixteen bytes tested last begin (none yet: the distance to any `at` is at least Width), and
    // their bits.
    std::size_t tested_ = std::size_t{0} - Width;
    unsigned found_ = 0;
#endif
};

}  // namespace cssfilter
