/*
 * Checks the readers that take a number from the start of a text and ignore what follows it:
 * decimal integers, hexadecimal integers, floating-point numbers, and a 0 to 1 fraction scaled to
 * a byte. Each test walks a table of texts and expected results. Text without a number gives 0,
 * and integers out of range stop at the nearer limit.
 */
#include "vocabulary/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace cssfilter {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

struct IntegerCase {
    std::string text;
    std::int32_t value;
};

TEST(LeadingInteger, ReadsSpaceSignAndDigitsAndSaturates) {
    // A sign counts only when a digit follows it directly, so "- 3" and "+-3" give 0. The \xA0
    // literal is split in two because a hex escape takes in every hex digit after it, including
    // the 5.
    const IntegerCase cases[] = {
        {"5", 5},
        {"-12", -12},
        {" \t+7x", 7},
        {"auto", 0},
        {"", 0},
        {"- 3", 0},
        {"+-3", 0},
        {"3.9", 3},
        {"2147483647", Max},
        {"2147483648", Max},
        {"-2147483648", Min},
        {"-99999999999", Min},
        {std::string(400, '9'), Max},
        // Only the "C" locale's white space is skipped; a byte above 0x7F is no digit.
        {"\xA0"
         "5",
         0},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(LeadingInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ReadHexInteger, ReadsTheWayTheCLibraryDoes) {
    // Hex digits are read as a signed value, not as a bit pattern: "80000000" saturates to the
    // maximum instead of becoming the minimum.
    const IntegerCase cases[] = {
        {"ff0000", 0xFF0000}, {"aBcDeF", 0xABCDEF},
        {"00ff0g", 0x00FF0},  {"zzzzzz", 0},
        {"-00001", -1},       {"0x00ff", 0xFF},
        {"0X1f", 0x1F},       {"0x", 0},
        {" +0010", 0x10},     {"", 0},
        {"7fffffff", Max},    {"80000000", Max},
        {"-80000000", Min},   {std::string(40, 'f'), Max},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(ReadHexInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

struct NumberCase {
    std::string text;
    double value;
};

TEST(LeadingNumber, ReadsTheLongestDecimalPrefix) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    // An exponent counts only if it has digits, so "1e" is 1. In the last cases the digits and the
    // exponent pull in opposite directions: 1 with 400 zeros and e-50 is 1e350, still too large,
    // while 1e-401 times 1e50 is 1e-351, still too small.
    const NumberCase cases[] = {
        {"0.5", 0.5},
        {"  .5", 0.5},
        {"+0.5", 0.5},
        {"-1.25em", -1.25},
        {"5e-1", 0.5},
        {"2E2x", 200.0},
        {"1e", 1.0},
        {"abc", 0.0},
        {"", 0.0},
        {"nan", 0.0},
        {"inf", 0.0},
        {"-inf", 0.0},
        {"+-1", 0.0},
        {"1e999", Inf},
        {"-1e999", -Inf},
        {"1e-999", 0.0},
        // Out of the range of a double: which side of 1 the number lies on decides, not the sign of its
        // exponent.
        {"0." + std::string(400, '0') + "1", 0.0},
        {"1" + std::string(400, '0') + "e-50", Inf},
        {"0." + std::string(400, '0') + "1e+50", 0.0},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

struct ByteCase {
    std::string text;
    int byte;
};

TEST(UnitIntervalByte, ClampsScalesAndRounds) {
    // The number is clamped to 0 to 1 first, then scaled by 255 and rounded: 0.5 gives 127.5 and
    // becomes 128, and 0.25 gives 63.75 and becomes 64.
    const ByteCase cases[] = {
        {"0", 0},
        {"0.5", 128},
        {"0.25", 64},
        {"0.1", 26},
        {"1", 255},
        {"7", 255},
        {"-0.5", 0},
        {"abc", 0},
        {"nan", 0},
        {"1e999", 255},
        {"-1e999", 0},
        // 0.998 * 255 is 254.49, the last value below 255.
        {"0.998", 254},
    };
    for (const ByteCase& c : cases) {
        EXPECT_EQ(int{UnitIntervalByte(c.text)}, c.byte) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace cssfilter
