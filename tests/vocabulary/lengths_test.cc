/*
 * Checks how a CSS length text becomes a number and a unit, and how that pair becomes twips, of
 * which 1440 make an inch. Most conversion tests call ToTwips directly with chosen numbers, while
 * the ToTwipsCases suite and the end of the saturation test feed it what ParseLength returned. A
 * font-size keyword takes a side road: parsing yields number 0 and the keyword's text, and
 * FontSizeKeywordIndex turns such a text into the number ToTwips expects for that unit. The tests
 * share no state, so they can run in any order.
 */
#include "vocabulary/lengths.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace cssfilter {
namespace {

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// One input and the three parts expected from it. The text part is non-empty only for font-size
// keywords; for a numeric length it must come back empty, and an unknown word gives 0, None and an
// empty text.
struct ParseCase {
    std::string value;
    double number;
    LengthUnit unit;
    std::string text;
};

class ParseLengthCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLengthCases, SplitsNumberAndUnit) {
    const ParseCase& c = GetParam();
    const LengthValue parsed = ParseLength(c.value);
    EXPECT_EQ(parsed.unit, c.unit);
    // The comparison is exact, with no tolerance, so the parsed double must be the same one the
    // compiler makes from the literal. It can't tell -0.0 from 0.0, because they compare equal;
    // the sign of zero has its own test below.
    EXPECT_EQ(parsed.number, c.number);
    EXPECT_EQ(parsed.text, c.text);
}

// Number and unit are judged separately: a bad unit doesn't discard the number. In "1e3pt" the
// number ends at 1, since no exponent is read, and the remaining "e3pt" matches no unit, which
// gives 1 and None. A space counts as part of the unit too, so both "12 pt" and "12pt " end up
// with None.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ParseLengthCases,
    ::testing::Values(
        ParseCase{"12pt", 12.0, LengthUnit::Pt, ""}, ParseCase{"12PT", 12.0, LengthUnit::Pt, ""},
        ParseCase{"12Pt", 12.0, LengthUnit::Pt, ""}, ParseCase{"3px", 3.0, LengthUnit::Px, ""},
        ParseCase{"2cm", 2.0, LengthUnit::Cm, ""}, ParseCase{"2MM", 2.0, LengthUnit::Mm, ""},
        ParseCase{"1pc", 1.0, LengthUnit::Pc, ""}, ParseCase{"1In", 1.0, LengthUnit::In, ""},
        ParseCase{"-1.5em", -1.5, LengthUnit::Em, ""}, ParseCase{"50%", 50.0, LengthUnit::Percent, ""},
        // Leading characters are skipped; only one '-' right before the digits is a sign.
        ParseCase{"a-3mm", -3.0, LengthUnit::Mm, ""}, ParseCase{"--2pt", -2.0, LengthUnit::Pt, ""},
        ParseCase{"+2pt", 2.0, LengthUnit::Pt, ""}, ParseCase{"- 2pt", 2.0, LengthUnit::Pt, ""},
        ParseCase{"abc12px", 12.0, LengthUnit::Px, ""}, ParseCase{".5in", 0.5, LengthUnit::In, ""},
        ParseCase{"-.5in", -0.5, LengthUnit::In, ""}, ParseCase{"5.pt", 5.0, LengthUnit::Pt, ""},
        // The number is the longest leading decimal; a text without digits reads as 0.
        ParseCase{"1.2.3pt", 1.2, LengthUnit::Pt, ""}, ParseCase{".pt", 0.0, LengthUnit::Pt, ""},
        ParseCase{"-.pt", 0.0, LengthUnit::Pt, ""}, ParseCase{"..5pt", 0.0, LengthUnit::Pt, ""},
        // The unit is everything after the number, whole.
        ParseCase{"12 pt", 12.0, LengthUnit::None, ""}, ParseCase{"12ptx", 12.0, LengthUnit::None, ""},
        ParseCase{"12p", 12.0, LengthUnit::None, ""}, ParseCase{"50%%", 50.0, LengthUnit::None, ""},
        ParseCase{"12", 12.0, LengthUnit::None, ""}, ParseCase{"1e3pt", 1.0, LengthUnit::None, ""},
        ParseCase{"12pt ", 12.0, LengthUnit::None, ""},
        // Font-size keywords: any case, untrimmed, text kept as written.
        ParseCase{"X-Large", 0.0, LengthUnit::FontSizeKeyword, "X-Large"},
        ParseCase{"medium", 0.0, LengthUnit::FontSizeKeyword, "medium"},
        ParseCase{"XX-SMALL", 0.0, LengthUnit::FontSizeKeyword, "XX-SMALL"},
        ParseCase{" small", 0.0, LengthUnit::None, ""}, ParseCase{"larger", 0.0, LengthUnit::None, ""},
        ParseCase{"smaller", 0.0, LengthUnit::None, ""}, ParseCase{"", 0.0, LengthUnit::None, ""},
        ParseCase{"auto", 0.0, LengthUnit::None, ""}));

// A view ends where it ends: the bytes behind it (a longer unit, more digits, a keyword's tail) are not read.
TEST(Lengths, AViewIsReadOnlyUpToItsEnd) {
    const struct {
        std::string_view whole;
        std::size_t length;
        double number;
        LengthUnit unit;
    } cases[] = {
        {"12ptx", 4, 12.0, LengthUnit::Pt},
        {"1.5em5", 5, 1.5, LengthUnit::Em},
        {"25%%", 3, 25.0, LengthUnit::Percent},
        {"3px", 1, 3.0, LengthUnit::None},
        {"smaller", 5, 0.0, LengthUnit::FontSizeKeyword},
        {"x-smallest", 7, 0.0, LengthUnit::FontSizeKeyword},
    };
    for (const auto& c : cases) {
        // The cut view still points into the longer literal, so a parser that read past the end
        // would find real characters there and give a different answer. For example, "12ptx" cut
        // to 4 is "12pt" and must give Pt, while "3px" cut to 1 is "3" and must give None,
        // although "px" follows in memory.
        const std::string_view value = c.whole.substr(0, c.length);
        SCOPED_TRACE(std::string(value));
        const LengthValue parsed = ParseLength(value);
        EXPECT_EQ(parsed.unit, c.unit);
        EXPECT_EQ(parsed.number, c.number);
        EXPECT_EQ(parsed.text, c.unit == LengthUnit::FontSizeKeyword ? std::string(value) : "");
    }
}

TEST(Lengths, NumbersAreReadCorrectlyRounded) {
    EXPECT_EQ(ParseLength("0.1pt").number, 0.1);
    EXPECT_EQ(ParseLength("11.45in").number, 11.45);
    EXPECT_EQ(ParseLength("123456789.123456789pt").number, 123456789.123456789);
    // Correct rounding of a long digit string, half-way case included (2^53 + 1 rounds to even).
    EXPECT_EQ(ParseLength("9007199254740993pt").number, 9007199254740992.0);
    // 9007199254740993 lies exactly between the doubles ending in 992 and 994, and the tie goes to
    // the even one, 992. The 1 far behind the point lifts the value just above the middle, so the
    // result must be 994. A parser that dropped digits beyond some count would still answer 992.
    EXPECT_EQ(ParseLength("9007199254740993.0000000000000000001pt").number, 9007199254740994.0);
}

// Short digit strings take a shorter road than long ones; on either side of the border, with the point
// anywhere, the number is the one the general conversion gives.
TEST(Lengths, ShortAndLongDigitStringsReadAsTheGeneralConversion) {
    // A fixed seed makes every run produce the same strings, so a failure can be repeated. The
    // unsigned state wraps modulo 2^64 by definition, and the digit is taken from the high bits
    // because the low bits of such a generator repeat after short periods.
    std::uint64_t state = 0x9E3779B97F4A7C15U;
    for (std::size_t length = 1; length <= 18; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string digits;
            for (std::size_t k = 0; k < length; ++k) {
                state = state * 6364136223846793005U + 1442695040888963407U;
                digits.push_back(static_cast<char>('0' + (state >> 33) % 10));
            }
            // The point visits every position, both ends included, so ".123" and "123." are
            // covered as well. With 20 strings for each length from 1 to 18, this comes to 3780
            // numbers.
            for (std::size_t point = 0; point <= length; ++point) {
                const std::string number =
                    (round % 2 == 0 ? "" : "-") + digits.substr(0, point) + "." + digits.substr(point);
                double expected = 0.0;
                std::from_chars(number.data(), number.data() + number.size(), expected);
                SCOPED_TRACE(number);
                EXPECT_EQ(ParseLength(number + "pt").number, expected);
            }
        }
    }
}

// A minus before digits that are all zero keeps its sign; one before no digit at all gives plain zero.
TEST(Lengths, TheSignOfZeroFollowsTheDigits) {
    EXPECT_TRUE(std::signbit(ParseLength("-0pt").number));
    EXPECT_TRUE(std::signbit(ParseLength("-0.000pt").number));
    EXPECT_FALSE(std::signbit(ParseLength("-.pt").number));
    EXPECT_FALSE(std::signbit(ParseLength("0.0pt").number));
}

// 400 nines exceed the largest double, about 1.8e308, and 1e-401 is below the smallest positive
// one, about 4.9e-324. Neither counts as a parse failure: the number becomes infinity or zero, and
// the unit behind the digits is still recognised. The last case adds redundant zeros before the
// point, which must not count towards the size of the number.
TEST(Lengths, OverlongDigitStringsOverflowToInfinityAndUnderflowToZero) {
    const std::string digits(400, '9');
    EXPECT_EQ(ParseLength(digits + "pt").number, std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseLength("-" + digits + "pt").number, -std::numeric_limits<double>::infinity());
    const LengthValue tiny = ParseLength("0." + std::string(400, '0') + "1pt");
    EXPECT_EQ(tiny.number, 0.0);
    EXPECT_EQ(tiny.unit, LengthUnit::Pt);
    EXPECT_EQ(ParseLength("00000." + std::string(400, '0') + "1in").number, 0.0);
}

struct TwipsCase {
    std::string value;
    std::int32_t twips;
};

class ToTwipsCases : public ::testing::TestWithParam<TwipsCase> {};

// Truncation goes toward zero: 0.99pt is 19.8 twips and gives 19, and -0.99pt gives -19, not -20.
// The order of operations shows in the results as well. On paper 1.4px is 1.4 * 1440 / 96 = 21,
// but the double nearest to 1.4 lies slightly below it, so the product does too and the cut leaves
// 20. Multiplying by a ready-made 15 would round up to 21.
TEST_P(ToTwipsCases, MultipliesThenDividesAndTruncates) {
    const LengthValue parsed = ParseLength(GetParam().value);
    EXPECT_EQ(ToTwips(parsed.number, parsed.unit), GetParam().twips);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ToTwipsCases,
                         ::testing::Values(TwipsCase{"12pt", 240}, TwipsCase{"1.4px", 20},
                                           TwipsCase{"11.45in", 16487}, TwipsCase{"0.99pt", 19},
                                           TwipsCase{"-0.99pt", -19}, TwipsCase{"1cm", 566},
                                           TwipsCase{"2.54cm", 1440}, TwipsCase{"1in", 1440},
                                           TwipsCase{"1pc", 240}, TwipsCase{"10mm", 566},
                                           TwipsCase{"25.4mm", 1440}, TwipsCase{".5in", 720},
                                           TwipsCase{"96px", 1440}, TwipsCase{"-3px", -45},
                                           // Each differs by one twip when scaled by a pre-computed
                                           // factor or divided by 2.54 instead.
                                           TwipsCase{"41.91cm", 23759}, TwipsCase{"24.13cm", 13680},
                                           TwipsCase{"266.7mm", 15120}, TwipsCase{"139.7mm", 7919},
                                           TwipsCase{"2em", 0}, TwipsCase{"50%", 0}, TwipsCase{"12", 0}));

TEST(Lengths, FontSizeKeywordsScaleBySixFifthsFromMedium) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"xx-small", -127}, {"x-small", -152}, {"small", -183},    {"medium", -220},
        {"large", -264},    {"x-large", -316}, {"xx-large", -380},
    };
    // The cases must stay ordered from smallest to largest, because the expected index is counted
    // up alongside them from -3 to 3. Each step multiplies -220 by 1.2 and the fraction is cut
    // off: x-large has index 2, and -220 * 1.44 = -316.8 becomes -316.
    int expectedIndex = -3;
    for (const auto& [keyword, twips] : cases) {
        EXPECT_EQ(FontSizeKeywordIndex(keyword), expectedIndex) << keyword;
        EXPECT_EQ(ToTwips(FontSizeKeywordIndex(keyword), LengthUnit::FontSizeKeyword), twips) << keyword;
        ++expectedIndex;
    }
}

TEST(Lengths, FontSizeKeywordIndexFoldsCaseAndDefaultsToMedium) {
    EXPECT_EQ(FontSizeKeywordIndex("X-Large"), 2);
    EXPECT_EQ(FontSizeKeywordIndex("XX-SMALL"), -3);
    // Index 0 means both medium and unknown, so a caller can't tell them apart by the result. "
    // small" has to give 0 rather than -1 because white space is not trimmed.
    for (const char* other : {"MEDIUM", "bogus", "", "larger", " small", "small "}) {
        EXPECT_EQ(FontSizeKeywordIndex(other), 0) << other;
    }
    EXPECT_EQ(FontSizeKeywordIndex(nullptr), 0);
}

// The unit is decided before the number matters: even NaN and infinity must give 0 here, although
// infinity saturates for a unit that has a size.
TEST(Lengths, UnitsWithoutTwipsGiveZeroWhateverTheNumber) {
    for (const LengthUnit unit :
         {LengthUnit::None, LengthUnit::Em, LengthUnit::Percent, static_cast<LengthUnit>(0),
          static_cast<LengthUnit>(10), static_cast<LengthUnit>(-1)}) {
        EXPECT_EQ(ToTwips(12.0, unit), 0);
        EXPECT_EQ(ToTwips(std::numeric_limits<double>::quiet_NaN(), unit), 0);
        EXPECT_EQ(ToTwips(std::numeric_limits<double>::infinity(), unit), 0);
    }
}

// Exactly the units that convert by their size count as absolute: a font-size keyword converts too, but by
// its index, and must not be taken for a length.
TEST(Lengths, AbsoluteUnitsAreThoseThatConvertBySize) {
    for (int raw = -1; raw <= 10; ++raw) {
        const auto unit = static_cast<LengthUnit>(raw);
        // Em lies between Pt and In in the enumeration but has no fixed size, so a plain range
        // check would wrongly accept it. The loop also runs over values outside that range on both
        // sides.
        const bool absolute = raw >= static_cast<int>(LengthUnit::Pt) &&
                              raw <= static_cast<int>(LengthUnit::In) && unit != LengthUnit::Em;
        EXPECT_EQ(IsAbsoluteLengthUnit(unit), absolute) << raw;
        if (absolute) {
            EXPECT_NE(ToTwips(1.0, unit), 0) << raw;
        }
    }
}

// Results beyond the int range saturate to its nearer end; a huge positive length never turns negative.
TEST(Lengths, ResultsOutsideTheIntRangeSaturate) {
    // These four values sit around the limits. 107374182.35 * 20 is 2147483647, the largest value
    // that fits; 107374182.4 * 20 is one more and has to be clamped. On the negative side
    // 107374182.4 gives exactly the minimum, and only the next case goes beyond it.
    EXPECT_EQ(ToTwips(107374182.35, LengthUnit::Pt), 2147483647);
    EXPECT_EQ(ToTwips(107374182.4, LengthUnit::Pt), IntMax);
    EXPECT_EQ(ToTwips(-107374182.4, LengthUnit::Pt), IntMin);
    EXPECT_EQ(ToTwips(-107374182.45, LengthUnit::Pt), IntMin);
    EXPECT_EQ(ToTwips(1e300, LengthUnit::In), IntMax);
    EXPECT_EQ(ToTwips(-1e300, LengthUnit::Cm), IntMin);
    EXPECT_EQ(ToTwips(std::numeric_limits<double>::infinity(), LengthUnit::Px), IntMax);
    EXPECT_EQ(ToTwips(-std::numeric_limits<double>::infinity(), LengthUnit::Px), IntMin);
    EXPECT_EQ(ToTwips(std::numeric_limits<double>::quiet_NaN(), LengthUnit::Pt), 0);
    // Keyword results are negative, so a growing index runs toward the minimum, not the maximum.
    // At index -1000 the factor is so small that the result truncates to 0.
    EXPECT_EQ(ToTwips(1000.0, LengthUnit::FontSizeKeyword), IntMin);
    EXPECT_EQ(ToTwips(-1000.0, LengthUnit::FontSizeKeyword), 0);

    const LengthValue huge = ParseLength(std::string(400, '9') + "pt");
    EXPECT_EQ(ToTwips(huge.number, huge.unit), IntMax);
    // 200000000 * 20 is 4000000000, which fits in 32 unsigned bits but not in a signed int, so an
    // unchecked conversion could turn it negative.
    const LengthValue big = ParseLength("200000000pt");
    EXPECT_EQ(ToTwips(big.number, big.unit), IntMax);
    const LengthValue negative = ParseLength("-200000000pt");
    EXPECT_EQ(ToTwips(negative.number, negative.unit), IntMin);
}

TEST(Lengths, TwipsToUnitsKeepsTheFraction) {
    EXPECT_EQ(TwipsToUnits(30, 96.0), 2.0);
    EXPECT_EQ(TwipsToUnits(1, 96.0), 96.0 / 1440.0);
    EXPECT_EQ(TwipsToUnits(-1440, 72.0), -72.0);
    // The product with 96 is far outside the int range, so the multiplication has to happen in
    // floating point.
    EXPECT_EQ(TwipsToUnits(IntMin, 96.0), -2147483648.0 * 96.0 / 1440.0);
}

TEST(Lengths, IsNumberCharAcceptsDigitsAndDotOnlyForAllByteValues) {
    // The counter is an int because a char could never reach 256 and the loop would not end. Where
    // char is signed, the bytes from 128 up arrive as negative values, which matters if the
    // character is used as an index.
    for (int byte = 0; byte < 256; ++byte) {
        const bool expected = (byte >= '0' && byte <= '9') || byte == '.';
        EXPECT_EQ(IsNumberChar(static_cast<char>(byte)), expected) << byte;
    }
}

}  // namespace
}  // namespace cssfilter
