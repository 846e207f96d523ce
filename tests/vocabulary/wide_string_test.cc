/*
 * Pins down the exact results of the wide-string, number-formatting and multibyte helpers,
 * including the units they must leave alone. Most tests walk a table of cases, with a scoped trace
 * naming the failing one. Tests of functions that write into a buffer start from an array filled
 * with a sentinel, call the function, then check the text, its terminator and the unit behind it.
 * The multibyte bridges work the same way with two further arrays, one for bytes and one for the
 * wide scratch. The last test switches the process locale and has to restore it before it judges
 * any result.
 */
#include "vocabulary/wide_string.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace cssfilter {
namespace {

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// Fills buffers so that a unit written beyond a result shows.
constexpr char16_t Untouched = 0xAAAA;

using WideBuffer = std::array<char16_t, 32>;

// The buffer holds no zero at first, so a terminator found later was written by the function under
// test.
WideBuffer FreshBuffer() {
    WideBuffer buffer;
    buffer.fill(Untouched);
    return buffer;
}

// For readable failures.
std::string Narrow(const char16_t* text) {
    std::string narrow;
    for (; *text != 0; ++text) {
        // Units from 0x80 up become '?', one character per unit, so the trace stays plain ASCII
        // and keeps the text's length.
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return narrow;
}

// The result and the first unit behind its terminator, which must be left alone.
void ExpectTextThenUntouched(const WideBuffer& buffer, const std::u16string& expected) {
    EXPECT_EQ(std::u16string(buffer.data()), expected);
    // For "abc" the text fills indexes 0 to 2 and the terminator index 3, so index 4 is checked.
    // With 32 units in the buffer, `expected` may have at most 30.
    EXPECT_EQ(buffer[expected.size() + 1], Untouched);
}

TEST(WideStringTest, CopyAndConcatWriteTheSourceAndOneTerminator) {
    WideBuffer buffer = FreshBuffer();
    EXPECT_EQ(WideCopy(buffer.data(), u"abc"), buffer.data());
    ExpectTextThenUntouched(buffer, u"abc");
    // The second text starts on the old terminator: "de" goes to indexes 3 and 4, the new
    // terminator to 5, and 6 keeps the sentinel.
    EXPECT_EQ(WideConcat(buffer.data(), u"de"), buffer.data());
    ExpectTextThenUntouched(buffer, u"abcde");
    WideConcat(buffer.data(), u"");
    ExpectTextThenUntouched(buffer, u"abcde");
    WideCopy(buffer.data(), u"");
    EXPECT_EQ(buffer[0], 0);
    // Copying an empty text writes the terminator alone, so the 'b' of the earlier text survives
    // behind it. The shared helper would not fit here, since it expects the sentinel at index 1.
    EXPECT_EQ(buffer[1], u'b');
}

// The result is exactly -1, 0 or 1, not just any value of that sign. Units compare as unsigned:
// 0xFFFF is above 'a', where a signed 16-bit reading would make it -1 and turn the order round. A
// prefix sorts first because its terminator, 0, meets a real unit.
TEST(WideStringTest, CompareGivesTheSignOfTheFirstDifference) {
    const struct {
        const char16_t* left;
        const char16_t* right;
        std::int32_t result;
    } cases[] = {
        {u"abc", u"abd", -1}, {u"abd", u"abc", 1}, {u"abc", u"abc", 0},  {u"ab", u"abc", -1},
        {u"abc", u"ab", 1},   {u"", u"", 0},       {u"\uFFFF", u"a", 1}, {u"a", u"\u8000", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.left) + " / " + Narrow(c.right));
        EXPECT_EQ(WideCompare(c.left, c.right), c.result);
    }
}

// Unlike the plain comparison, this one returns the difference itself: "ab" against "abc" gives 0
// - 'c' = -99. A count of 2 stops before 'c' meets 'd', and a count of 100 ends at the
// terminators. A count of 0 or below still compares the first unit, so "b" against "a" gives 1
// even for -5, while "ab" against "ac" gives 0.
TEST(WideStringTest, CompareNGivesTheDifferenceOfTheFirstDifferingUnits) {
    const struct {
        const char16_t* left;
        const char16_t* right;
        std::int32_t n;
        std::int32_t result;
    } cases[] = {
        {u"abc", u"abd", 2, 0},
        {u"abc", u"abd", 3, -1},
        {u"abc", u"abd", 100, -1},
        {u"abc", u"abc", 100, 0},
        {u"ab", u"abc", 5, -u'c'},
        {u"b", u"a", 0, 1},
        {u"b", u"a", -5, 1},
        {u"ab", u"ac", 0, 0},
        {u"\uFFFF", u"a", 1, 0xFFFF - u'a'},
        {u"a", u"\uFFFF", 1, u'a' - 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.left) + " / " + Narrow(c.right) + " / " + std::to_string(c.n));
        EXPECT_EQ(WideCompareN(c.left, c.right, c.n), c.result);
    }
}

// Space, tab and line feed are skipped in front, but carriage return and vertical tab end the
// reading with 0. One sign may follow, and a digit must come right after it. Overflow wraps modulo
// 2^32 instead of saturating: 2147483648 becomes Min, and 4294967297, which is 2^32 + 1, becomes
// 1. Digits outside ASCII, such as U+FF11, do not count.
TEST(WideStringTest, ToIntReadsASignedDecimalNumber) {
    const struct {
        const char16_t* text;
        std::int32_t value;
    } cases[] = {
        {u"  -42x", -42},
        {u"\r42", 0},
        {u"\t\n 7", 7},
        {u"\v5", 0},
        {u"+15", 15},
        {u"-", 0},
        {u"", 0},
        {u"- 5", 0},
        {u"--5", 0},
        {u"12 34", 12},
        {u"007", 7},
        {u"2147483647", Max},
        {u"-2147483648", Min},
        {u"2147483648", Min},
        {u"4294967297", 1},
        {u"\uFF11", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(WideToInt(c.text), c.value);
    }
}

// Reading stops at the first unit that is not 0-9 or a-f, so "0x1f" yields the 0 before the 'x'
// and "abcdefg" drops the 'g'. Signs are not accepted. Eight digits fill the 32 bits, making
// "ffffffff" -1; with a ninth, the leading 1 of "100000000" is shifted out and 0 remains.
TEST(WideStringTest, HexToIntReadsLowerCaseDigitsOnly) {
    const struct {
        const char16_t* text;
        std::int32_t value;
    } cases[] = {
        {u"ff", 255},       {u"FF", 0},        {u"0x1f", 0},      {u" \t\n1a", 26},
        {u"\r1a", 0},       {u"-1", 0},        {u"+1", 0},        {u"abcdefg", 0xabcdef},
        {u"7fffffff", Max}, {u"ffffffff", -1}, {u"100000000", 0}, {u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(WideHexToInt(c.text), c.value);
    }
}

// Min is the case to watch: its magnitude, 2147483648, does not fit a signed 32-bit integer, so
// negating it as one before taking digits would overflow.
TEST(WideStringTest, IntToWideWritesTheDecimalText) {
    const struct {
        std::int32_t number;
        const char16_t* text;
    } cases[] = {
        {0, u"0"}, {7, u"7"}, {-45, u"-45"}, {1000, u"1000"}, {Max, u"2147483647"}, {Min, u"-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        WideBuffer buffer = FreshBuffer();
        EXPECT_EQ(IntToWide(c.number, buffer.data()), buffer.data());
        ExpectTextThenUntouched(buffer, c.text);
    }
}

// The digits run from 1 to `base` with no zero, and `first` stands for 1. Thus 26 is "z", 27 =
// 1*26 + 1 is "aa", and 702 = 26*26 + 26 is "zz". In base 10 from '0', 11 = 1*10 + 1 gives "00".
// Base 1 repeats the unit n times. A number or base of 0 or below gives an empty text, still
// terminated.
TEST(WideStringTest, AlphaNumbersAreBijective) {
    const struct {
        std::int32_t n;
        std::int32_t base;
        char16_t first;
        const char16_t* text;
    } cases[] = {
        {1, 26, u'a', u"a"},         {26, 26, u'a', u"z"},  {27, 26, u'a', u"aa"},  {28, 26, u'a', u"ab"},
        {52, 26, u'a', u"az"},       {53, 26, u'a', u"ba"}, {702, 26, u'a', u"zz"}, {703, 26, u'a', u"aaa"},
        {28, 26, u'A', u"AB"},       {0, 26, u'a', u""},    {-3, 26, u'a', u""},    {3, 1, u'x', u"xxx"},
        {Max, 26, u'a', u"fxshrxw"}, {5, 0, u'a', u""},     {5, -2, u'a', u""},     {11, 10, u'0', u"00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " in base " + std::to_string(c.base));
        WideBuffer buffer = FreshBuffer();
        EXPECT_EQ(FormatAlphaNumber(c.n, buffer.data(), c.base, c.first), buffer.data());
        ExpectTextThenUntouched(buffer, c.text);
    }
}

TEST(WideStringTest, ReverseTurnsTheTextInPlace) {
    for (const auto& [text, reversed] : {std::pair<std::u16string, std::u16string>{u"abc", u"cba"},
                                         {u"ab", u"ba"},
                                         {u"a", u"a"},
                                         {u"", u""},
                                         {u"abcd", u"dcba"}}) {
        std::u16string buffer = text;
        EXPECT_EQ(WideReverse(buffer.data()), buffer.data());
        // Comparing whole strings takes in the stored length, so a terminator swapped into the
        // text would show as a difference.
        EXPECT_EQ(buffer, reversed);
    }
    EXPECT_EQ(WideReverse(nullptr), nullptr);
}

// The capacity counts the terminator: 3888 needs 15 units and just fits 16, while a capacity of 5
// leaves "MMMD". The cut is by units, not by value, so 9 with capacity 2 reads "I". Any nonzero
// `lowerCase` selects small letters, as 7 does for "xlix". Numerals cover 1 to 3999; Min as a
// decimal text takes 11 units and fills a capacity of 12.
TEST(WideStringTest, RomanNumbersAreCutToTheCapacity) {
    const struct {
        std::int32_t n;
        std::int32_t capacity;
        std::int32_t lowerCase;
        const char16_t* text;
    } cases[] = {
        {1, 16, 0, u"I"},
        {2, 16, 0, u"II"},
        {3, 16, 0, u"III"},
        {4, 16, 0, u"IV"},
        {5, 16, 0, u"V"},
        {6, 16, 0, u"VI"},
        {7, 16, 0, u"VII"},
        {8, 16, 0, u"VIII"},
        {9, 16, 0, u"IX"},
        {14, 16, 0, u"XIV"},
        {40, 16, 0, u"XL"},
        {90, 16, 0, u"XC"},
        {400, 16, 0, u"CD"},
        {444, 16, 0, u"CDXLIV"},
        {900, 16, 0, u"CM"},
        {2024, 16, 0, u"MMXXIV"},
        {1994, 16, 0, u"MCMXCIV"},
        {3000, 16, 0, u"MMM"},
        {3999, 16, 0, u"MMMCMXCIX"},
        {4, 16, 1, u"iv"},
        {49, 16, 7, u"xlix"},
        {3888, 16, 0, u"MMMDCCCLXXXVIII"},
        {3888, 5, 0, u"MMMD"},
        {9, 2, 0, u"I"},
        {1, 1, 0, u""},
        // Other numbers are decimal texts, cut like a numeral.
        {4000, 16, 0, u"4000"},
        {0, 16, 0, u"0"},
        {-7, 16, 1, u"-7"},
        {Min, 12, 0, u"-2147483648"},
        {4000, 3, 0, u"40"},
        {-7777, 3, 0, u"-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " with capacity " + std::to_string(c.capacity));
        WideBuffer buffer = FreshBuffer();
        FormatRomanNumber(c.n, buffer.data(), c.capacity, c.lowerCase);
        ExpectTextThenUntouched(buffer, c.text);
        // The helper looks at a single unit behind the terminator; this loop covers the rest of
        // the buffer from the capacity on.
        for (std::size_t i = static_cast<std::size_t>(c.capacity); i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], Untouched) << "written beyond the capacity at " << i;
        }
    }
}

TEST(WideStringTest, RomanNumberWithoutCapacityWritesNothing) {
    // With no capacity not even a terminator may be written, on the numeral path (12) or the
    // decimal path (-12). Negative values matter because, converted to an unsigned size, they
    // would look like huge capacities.
    for (const std::int32_t capacity : {0, -1, Min}) {
        WideBuffer buffer = FreshBuffer();
        FormatRomanNumber(12, buffer.data(), capacity, 0);
        FormatRomanNumber(-12, buffer.data(), capacity, 0);
        EXPECT_EQ(buffer[0], Untouched);
    }
    // A null buffer is allowed when the capacity is 0; the check is that the call returns without
    // touching it.
    FormatRomanNumber(12, nullptr, 0, 0);
}

// Adding 0.5f and truncating would fail for 0.49999997f, the largest float below one half: the sum
// rounds up to 1.0f, yet the answer must be 0. Values beyond the 32-bit range saturate at Max or
// Min, and NaN gives 0.
TEST(WideStringTest, RoundFloatToIntRoundsHalvesAwayFromZero) {
    const struct {
        float x;
        std::int32_t value;
    } cases[] = {
        {2.5f, 3},
        {-2.5f, -3},
        {2.4f, 2},
        {-2.4f, -2},
        {0.0f, 0},
        {-0.0f, 0},
        {0.49999997f, 0},
        {-0.49999997f, 0},
        {0.5f, 1},
        {-0.5f, -1},
        {1e10f, Max},
        {-1e10f, Min},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {16777216.0f, 16777216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundFloatToInt(c.x), c.value);
    }
}

// Signs are dropped and 0 is neutral, so -7 and 0 give 7, and two zeros give 0. The magnitude of
// Min is 2^31, which a signed 32-bit result cannot hold; when that is the divisor, as for Min and
// 0, it comes back as Min itself.
TEST(WideStringTest, GreatestCommonDivisorOfTheMagnitudes) {
    const struct {
        std::int32_t a;
        std::int32_t b;
        std::int32_t gcd;
    } cases[] = {
        {12, 18, 6}, {-12, 18, 6}, {12, -18, 6}, {-12, -18, 6}, {18, 12, 6},   {0, 5, 5},     {5, 0, 5},
        {-7, 0, 7},  {0, 0, 0},    {7, 13, 1},   {Min, 6, 2},   {Max, Min, 1}, {Min, 0, Min}, {Min, Min, Min},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(GreatestCommonDivisor(c.a, c.b), c.gcd);
    }
}

TEST(WideStringTest, FindGivesTheFirstWholeOccurrence) {
    const char16_t* text = u"abcabc";
    EXPECT_EQ(WideFind(text, u"ca"), text + 2);
    EXPECT_EQ(WideFind(text, u"abc"), text);
    EXPECT_EQ(WideFind(text, u"bc"), text + 1);
    EXPECT_EQ(WideFind(text, u""), text);
    EXPECT_EQ(WideFind(text, u"abcabcd"), nullptr);
    EXPECT_EQ(WideFind(u"abc", u"abcd"), nullptr);
    const char16_t* repeated = u"aab";
    // The match starting at index 0 fails on its second unit, and the search must resume at index
    // 1, not behind the units already looked at.
    EXPECT_EQ(WideFind(repeated, u"ab"), repeated + 1);
    const char16_t* empty = u"";
    EXPECT_EQ(WideFind(empty, u""), empty);
    EXPECT_EQ(WideFind(empty, u"a"), nullptr);

    std::u16string mutableText = u"xaab";
    // A writable text gives a writable pointer into the same storage, so the assignment below
    // changes `mutableText` itself.
    char16_t* found = WideFind(mutableText.data(), u"ab");
    ASSERT_EQ(found, mutableText.data() + 2);
    *found = u'A';
    EXPECT_EQ(mutableText, u"xaAb");
}

using ByteBuffer = std::array<char, 16>;
using ScratchBuffer = std::array<wchar_t, 16>;
constexpr char UntouchedByte = '\x55';
// The value fits a 16-bit wchar_t as well as a 32-bit one, so the sentinel is the same on Windows
// and Linux.
constexpr wchar_t UntouchedWide = 0x5555;

ByteBuffer FreshBytes() {
    ByteBuffer bytes;
    bytes.fill(UntouchedByte);
    return bytes;
}

ScratchBuffer FreshScratch() {
    ScratchBuffer scratch;
    scratch.fill(UntouchedWide);
    return scratch;
}

// The result counts bytes without the terminator, and filling the destination exactly is a
// success: size 3 returns 3 for "abc" and leaves it unterminated, while size 4 adds the zero. On
// failure the bytes converted before the bad unit stay, as the "a" of the eighth case shows. A
// size of 0 or below writes nothing.
TEST(WideStringTest, WideToMultiByteConvertsIntoAtMostSizeBytes) {
    const struct {
        const char16_t* source;
        std::int32_t size;
        std::int32_t result;
        std::string written;  // with the terminator when there was room for it
    } cases[] = {
        {u"abc", 8, 3, std::string("abc", 4)},
        {u"abc", 4, 3, std::string("abc", 4)},
        {u"abc", 3, 3, "abc"},
        {u"abc", 2, 2, "ab"},
        {u"abc", 0, 0, ""},
        {u"abc", -4, 0, ""},
        {u"", 8, 0, std::string(1, '\0')},
        // A unit the "C" locale cannot represent fails, unless the destination is full before it.
        {u"a\u00e9b", 8, -1, "a"},
        {u"\u4e2d", 8, -1, ""},
        {u"ab\u00e9", 2, 2, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.source) + " into " + std::to_string(c.size));
        ByteBuffer bytes = FreshBytes();
        ScratchBuffer scratch = FreshScratch();
        EXPECT_EQ(WideToMultiByte(bytes.data(), c.source, c.size, scratch.data()), c.result);
        // Compared by length, because the output may have no terminator to stop at.
        EXPECT_EQ(std::string(bytes.data(), c.written.size()), c.written);
        EXPECT_EQ(bytes[c.written.size()], UntouchedByte);
    }
}

TEST(WideStringTest, WideToMultiByteCopiesTheSourceIntoTheScratch) {
    ByteBuffer bytes = FreshBytes();
    ScratchBuffer scratch = FreshScratch();
    EXPECT_EQ(WideToMultiByte(bytes.data(), u"ab\u00e9", 8, scratch.data()), -1);
    EXPECT_EQ(scratch[0], L'a');
    // The scratch holds the source widened unit by unit, terminator included, even though the
    // conversion fails on this unit.
    EXPECT_EQ(scratch[2], static_cast<wchar_t>(0xe9));
    EXPECT_EQ(scratch[3], L'\0');
    EXPECT_EQ(scratch[4], UntouchedWide);
    // A null destination asks for the length only: the size of 2 is ignored and the full 5 bytes
    // are reported.
    EXPECT_EQ(WideToMultiByte(nullptr, u"abcde", 2, scratch.data()), 5);
}

// Here the size must cover the terminator, so "abc" needs 4 and fails with 3, where the opposite
// direction would succeed. An empty source also returns -1, as do bytes from 0x80 up.
TEST(WideStringTest, MultiByteToWideNeedsRoomForTheTerminator) {
    const struct {
        const char* source;
        std::int32_t size;
        std::int32_t result;
        const char16_t* written;  // null when the destination stays untouched
    } cases[] = {
        {"abc", 8, 3, u"abc"},   {"abc", 4, 3, u"abc"},         {"abc", 3, -1, nullptr},
        {"abc", 1, -1, nullptr}, {"abc", 0, -1, nullptr},       {"abc", -1, -1, nullptr},
        {"", 8, -1, nullptr},    {"a\xC3\xA9", 8, -1, nullptr}, {"\x80", 8, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " into " + std::to_string(c.size));
        WideBuffer destination = FreshBuffer();
        ScratchBuffer scratch = FreshScratch();
        EXPECT_EQ(MultiByteToWide(destination.data(), c.source, c.size, scratch.data()), c.result);
        if (c.written == nullptr) {
            // Failure leaves the destination alone even when a valid 'a' came before the bad byte.
            EXPECT_EQ(destination[0], Untouched);
        } else {
            ExpectTextThenUntouched(destination, c.written);
        }
        // The scratch never receives more than `size` units.
        const std::size_t limit = c.size > 0 ? static_cast<std::size_t>(c.size) : 0;
        for (std::size_t i = limit; i < scratch.size(); ++i) {
            ASSERT_EQ(scratch[i], UntouchedWide) << "scratch written beyond the size at " << i;
        }
    }
}

// A host may switch its process to another locale; the bridges stay those of the "C" locale.
TEST(WideStringTest, BridgesIgnoreTheProcessLocale) {
    const char* switched = nullptr;
    // Locale names differ between systems, so the first one accepted wins. A refused name returns
    // null and leaves the locale unchanged.
    for (const char* name : {"C.UTF-8", "en_US.UTF-8", ".UTF8", ".1252"}) {
        if (switched == nullptr) {
            switched = std::setlocale(LC_ALL, name);
        }
    }
    if (switched == nullptr) {
        GTEST_SKIP() << "no locale but \"C\" to switch to";
    }
    WideBuffer destination = FreshBuffer();
    ScratchBuffer scratch = FreshScratch();
    // Under a UTF-8 locale these bytes would be 'a' and one more character, giving 2, so -1 shows
    // that the process locale was not used.
    const std::int32_t toWide = MultiByteToWide(destination.data(), "a\xC3\xA9", 8, scratch.data());
    ByteBuffer bytes = FreshBytes();
    const std::int32_t toBytes = WideToMultiByte(bytes.data(), u"a\u00e9", 8, scratch.data());
    // Restored before the expectations, so that neither their messages nor later tests run under
    // the switched locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(toWide, -1);
    EXPECT_EQ(toBytes, -1);
}

}  // namespace
}  // namespace cssfilter
