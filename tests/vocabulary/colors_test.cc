/*
 * Pins how colour texts become numbers, from whole values down to the rounding of a single
 * component. ParseColor is driven with hash colours, names and functions, and each call also hands
 * back an alpha text, which must be emptied when there is none; tests therefore preset it with
 * "stale". The name map is checked against the parser and against the lookup that answers without
 * it. Components are read by ParseColorComponent, where percentages give fractions, and RoundToInt
 * is tested on those same fractions and at the limits of int.
 */
#include "vocabulary/colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "vocabulary/char_class.h"
#include "vocabulary/numbers.h"
#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

// Red is the low byte and blue the third: Rgb(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121.
constexpr RgbColor Rgb(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// For values without an alpha part: the preset text must be gone afterwards, whether or not the
// value was a colour.
RgbColor Parse(const std::string& value) {
    std::string alpha = "stale";
    const RgbColor color = ParseColor(value, alpha);
    EXPECT_EQ(alpha, "") << value;
    return color;
}

struct ColorCase {
    std::string value;
    RgbColor color;
};

class ParseColorCases : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseColorCases, GivesTheColourAndEmptiesAlpha) {
    EXPECT_EQ(Parse(GetParam().value), GetParam().color);
}

// Some results traced: "#00ff0g" stops at the "g" and reads 0x00ff0, which as six digits is
// 000ff0, so red 0, green 0x0f, blue 0xf0. "#-00001" reads as -1, whose low 24 bits are all set,
// hence white. A missing closing bracket is accepted, but "rgb(1,2,3)x)" is not, since its third
// part is no number.
INSTANTIATE_TEST_SUITE_P(
    Colors, ParseColorCases,
    ::testing::Values(
        // Red is the low byte although it is written first.
        ColorCase{"#FF0000", 255}, ColorCase{"#ff0000", 255}, ColorCase{"#F00", 255}, ColorCase{"red", 255},
        ColorCase{"RED", 255}, ColorCase{"#0000ff", 16711680}, ColorCase{"blue", 16711680},
        ColorCase{"#1e90ff", Rgb(0x1e, 0x90, 0xff)}, ColorCase{"#aBc", Rgb(0xaa, 0xbb, 0xcc)},
        ColorCase{"#ff000", InvalidColor}, ColorCase{"#abcd", InvalidColor}, ColorCase{"#", InvalidColor},
        ColorCase{"#ff00000", InvalidColor},
        // The six characters are read as one base-16 integer, C library style.
        ColorCase{"#00ff0g", Rgb(0, 0x0f, 0xf0)}, ColorCase{"#zzzzzz", 0},
        ColorCase{"#-00001", Rgb(255, 255, 255)}, ColorCase{"#0x00ff", Rgb(0, 0, 0xff)},
        ColorCase{"# +0010", Rgb(0, 0, 0x10)},
        // Trailing white space is ignored, leading white space is not.
        ColorCase{"red  ", 255}, ColorCase{"red\t\r\n", 255}, ColorCase{"#f00 ", 255},
        ColorCase{" red", InvalidColor}, ColorCase{"", InvalidColor}, ColorCase{"   ", InvalidColor},
        // Names.
        ColorCase{"mediumpurple", Rgb(0x93, 0x70, 0xd8)}, ColorCase{"palevioletred", Rgb(0xd8, 0x70, 0x93)},
        ColorCase{"greytext", Rgb(0x80, 0x80, 0x80)}, ColorCase{"GreyText", Rgb(0x80, 0x80, 0x80)},
        ColorCase{"scrollbar", Rgb(0xc8, 0xd0, 0xd4)}, ColorCase{"highlight", Rgb(0xff, 0x99, 0x33)},
        ColorCase{"graytext", InvalidColor}, ColorCase{"buttonshadow", InvalidColor},
        ColorCase{"inactivecaptiontext", InvalidColor}, ColorCase{"transparent", InvalidColor},
        ColorCase{"inherit", InvalidColor}, ColorCase{"rebeccapurple", InvalidColor},
        // Functions.
        ColorCase{"rgb(255, 0, 0)", 255}, ColorCase{"rgb(255 0 0)", 255}, ColorCase{"rgb(255,,0 ,0)", 255},
        ColorCase{"RGB(0,0,255)", 16711680}, ColorCase{"rgb(1,2,3", 197121},
        ColorCase{"rgb(1,2,3)x)", InvalidColor}, ColorCase{"rgb(50%,0,0)", 127},
        ColorCase{"rgb(100%,0,0)", 255}, ColorCase{"rgb(300,0,0)", 255}, ColorCase{"rgb(%,0,0)", 0},
        ColorCase{"rgb(0,0,99999999999999)", Rgb(0, 0, 255)}, ColorCase{"rgb(1.5,0,0)", InvalidColor},
        ColorCase{"rgb(-1,0,0)", InvalidColor}, ColorCase{"rgb(0,0)", InvalidColor},
        ColorCase{"rgb(0,0,0,0)", InvalidColor}, ColorCase{"rgba(0,0,0)", InvalidColor},
        ColorCase{"rgb()", InvalidColor}, ColorCase{"rgb(", InvalidColor},
        ColorCase{"rgb (0,0,0)", InvalidColor}, ColorCase{"hsl(0,0,0)", InvalidColor},
        ColorCase{"rgba(0,0,0,0,0)", InvalidColor}));

// A view ends where it ends: a hash colour, a name or a function cut short is read as what the view holds.
// Six characters after '#' read as the general hex reader reads them, whatever byte sits among them.
TEST(Colors, EveryByteAmongTheSixDigitsReadsAsTheHexReaderReadsIt) {
    // The byte takes the third place of "1a2B3c". A "g" there ends the number after 1a, so the
    // result is 0x00001a: red 0, green 0, blue 0x1a. A zero byte is kept too, because the strings
    // carry their length.
    for (int byte = 0; byte < 256; ++byte) {
        std::string digits = "1a2B3c";
        digits[2] = static_cast<char>(byte);
        SCOPED_TRACE(byte);
        // The number has the first pair of digits on top, while an RgbColor has red at the bottom;
        // the expectation below swaps them.
        const auto bits = static_cast<std::uint32_t>(ReadHexInteger(digits));
        std::string alpha;
        EXPECT_EQ(ParseColor("#" + digits, alpha),
                  Rgb(static_cast<int>((bits >> 16) & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                      static_cast<int>(bits & 0xFF)));
    }
}

// Capitals and runs of separators read alike in a value of any length, up to 64 bytes and beyond.
TEST(Colors, AColourFunctionReadsAlikeAtAnyLength) {
    // The rest of the value takes 17 characters, so 46, 47 and 48 blanks give lengths of 63, 64
    // and 65, on both sides of the 64-byte mark.
    for (const std::size_t blanks : {0, 1, 46, 47, 48, 200}) {
        const std::string value = "RGBA(1,," + std::string(blanks, ' ') + "2 3, 0.5)";
        SCOPED_TRACE(value.size());
        std::string alpha;
        EXPECT_EQ(ParseColor(value, alpha), Rgb(1, 2, 3));
        EXPECT_EQ(alpha, "0.5");
    }
}

// The text goes on behind the view in each case, so a reader that ran past the end would see
// another value: "redder" cut to 3 is "red". "rgb(1,2,3,4)" is good when cut to 9, with three
// parts, and bad when cut to 11, with four.
TEST(Colors, AViewIsReadOnlyUpToItsEnd) {
    const struct {
        std::string_view whole;
        std::size_t length;
        RgbColor color;
        std::string alpha;
    } cases[] = {
        {"#ff0000aa", 7, Rgb(255, 0, 0), ""},
        {"#abcdef", 4, Rgb(0xAA, 0xBB, 0xCC), ""},
        {"redder", 3, Rgb(255, 0, 0), ""},
        {"Bluex", 4, Rgb(0, 0, 255), ""},
        {"rgb(1,2,3)4)", 10, Rgb(1, 2, 3), ""},
        {"rgb(1,2,3,4)", 9, Rgb(1, 2, 3), ""},
        {"rgba(1,2,3,0.5)", 14, Rgb(1, 2, 3), "0.5"},
        {"rgba(1,2,3,0.5,6)", 15, Rgb(1, 2, 3), "0.5"},
        {"rgb(1,2,3,4)", 11, InvalidColor, ""},
        {"red  x", 5, Rgb(255, 0, 0), ""},
    };
    for (const auto& c : cases) {
        const std::string_view value = c.whole.substr(0, c.length);
        SCOPED_TRACE(std::string(value));
        std::string alpha = "stale";
        EXPECT_EQ(ParseColor(value, alpha), c.color);
        EXPECT_EQ(alpha, c.alpha);
    }
}

// 1971210 is 10 + 20 * 256 + 30 * 65536. The alpha part is handed on as text and not checked, so
// even a word comes through.
TEST(Colors, RgbaGivesItsFourthPartAsAlpha) {
    std::string alpha;
    EXPECT_EQ(ParseColor("rgba(10,20,30,0.5)", alpha), 1971210);
    EXPECT_EQ(alpha, "0.5");
    EXPECT_EQ(ParseColor("RGBA(10 20 30 Junk)", alpha), 1971210);
    EXPECT_EQ(alpha, "junk") << "the value is lower-cased before it is cut";
    EXPECT_EQ(ParseColor("red", alpha), 255);
    EXPECT_EQ(alpha, "");
    // Preset again, because the call before has already left the text empty and would hide a
    // missing reset.
    alpha = "stale";
    EXPECT_EQ(ParseColor("rgba(1.5,2,3,0.5)", alpha), InvalidColor);
    EXPECT_EQ(alpha, "") << "a failed rgba value leaves alpha empty";
}

// Every entry of the map: lower-case key, "#" and six hex digits, and the name parses to its value's colour.
TEST(Colors, EveryColourNameParsesToItsValue) {
    const ColorNameMap& names = GetColorNameMap();
    // Adding or removing a name means changing this count.
    EXPECT_EQ(names.size(), 173U);
    for (const auto& [key, value] : names) {
        std::string lowered = key;
        ToLowerInPlace(lowered);
        EXPECT_EQ(key, lowered);
        // ASSERT, because the next line reads the first character and the digit check starts at
        // the second.
        ASSERT_EQ(value.size(), 7U) << key;
        EXPECT_EQ(value[0], '#') << key;
        EXPECT_EQ(value.find_first_not_of("0123456789abcdefABCDEF", 1), std::string::npos) << key;
        const RgbColor expected = Parse(value);
        EXPECT_NE(expected, InvalidColor) << key;
        EXPECT_EQ(Parse(key), expected) << key;
        std::string upper = key;
        for (char& c : upper) {
            c = ToUpperAscii(c);
        }
        EXPECT_EQ(Parse(upper), expected) << key;
    }
}

// The lookup without the map answers as the map for every key and for texts beside the keys: a prefix, a
// longer text, one in capitals (the caller lowers first), one before the first and after the last key.
TEST(Colors, ColorNameValueAnswersAsTheMap) {
    const ColorNameMap& names = GetColorNameMap();
    for (const auto& [key, value] : names) {
        EXPECT_EQ(ColorNameValue(key), value) << key;
        // The map itself supplies the expected answer, as a key made longer or shorter may be a
        // name of its own.
        EXPECT_EQ(ColorNameValue(key + "x"), names.contains(key + "x") ? names.at(key + "x") : "") << key;
        const std::string shorter = key.substr(0, key.size() - 1);
        EXPECT_EQ(ColorNameValue(shorter), names.contains(shorter) ? names.at(shorter) : "") << key;
    }
    for (const char* miss : {"", "a", "zzz", "Red", "greytext ", "graytext"}) {
        EXPECT_EQ(ColorNameValue(miss), "") << miss;
    }
}

// The listed names are those with a twin; "graytext" is not among them because the map knows that
// one only as "greytext".
TEST(Colors, ColourMapHoldsBothGraySpellingsWithOneValue) {
    const ColorNameMap& names = GetColorNameMap();
    for (const char* gray :
         {"darkgray", "darkslategray", "dimgray", "gray", "lightgray", "lightslategray", "slategray"}) {
        std::string grey = gray;
        // Turns "darkslategray" into "darkslategrey". Each name in the list must contain "gray",
        // or find gives npos and replace throws.
        grey.replace(grey.find("gray"), 4, "grey");
        // ASSERT comes before at, which would throw for a missing key.
        ASSERT_TRUE(names.contains(gray)) << gray;
        ASSERT_TRUE(names.contains(grey)) << grey;
        EXPECT_EQ(names.at(gray), names.at(grey));
    }
}

TEST(Colors, ColourMapSpotValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"aliceblue", "#f0f8ff"},
        {"yellowgreen", "#9acd32"},
        {"gray", "#808080"},
        {"green", "#008000"},
        {"maroon", "#800000"},
        {"purple", "#800080"},
        {"lightgoldenrodyellow", "#fafad2"},
        {"mediumpurple", "#9370d8"},
        {"palevioletred", "#d87093"},
        {"scrollbar", "#C8D0D4"},
        {"infobackground", "#e1ffff"},
        {"activecaption", "#0000ff"},
        {"background", "#000000"},
        {"windowtext", "#000000"},
    };
    const ColorNameMap& names = GetColorNameMap();
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(names.contains(key)) << key;
        // Compared as text, so the case of the digits counts: "scrollbar" is stored in capitals.
        EXPECT_EQ(names.at(key), value) << key;
    }
}

TEST(Colors, GenericFontMapHoldsTheFiveFamilies) {
    const GenericFontMap expected = {
        {"serif", "Times New Roman"}, {"sans-serif", "Arial"},      {"cursive", "Comic Sans MS"},
        {"fantasy", "Impact"},        {"monospace", "Courier New"},
    };
    EXPECT_EQ(GetGenericFontMap(), expected);
    // Comparing addresses shows that repeated calls hand out the same map and build no copy.
    EXPECT_EQ(&GetGenericFontMap(), &GetGenericFontMap()) << "one instance";
}

TEST(Colors, ParseColorComponentReadsIntegersAndPercentages) {
    struct Case {
        std::string text;
        bool ok;
        int value;
    };
    // Percentages are scaled by 2.55 and rounded: 1% is 2.55 and gives 3, 50% is just below 127.5
    // and gives 127. Values above the range are cut to 255, however many digits they have, while a
    // sign, a point or a blank makes the text fail.
    const Case cases[] = {
        {"0", true, 0},
        {"255", true, 255},
        {"256", true, 255},
        {"007", true, 7},
        {"50%", true, 127},
        {"100%", true, 255},
        {"101%", true, 255},
        {"1%", true, 3},
        {"%", true, 0},
        {"", true, 0},
        {"99999999999999999999", true, 255},
        {"99999999999999999999%", true, 255},
        {"1.5", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {"5%%", false, 0},
        {"%5", false, 0},
        {"1 ", false, 0},
        {"\xD9\xA3", false, 0},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a call that left the output alone would show; a failed text
        // must set it to 0.
        int out = -7;
        EXPECT_EQ(ParseColorComponent(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST(Colors, RoundToIntRoundsHalvesAwayFromZero) {
    // In doubles 100 * 2.55 is 254.99999999999997, so cutting off the fraction would give 254 for
    // 100%. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const std::pair<double, int> cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.0, 0},
        {-0.0, 0},
        {-0.4, 0},
        {0.4, 0},
        {1.5, 2},
        {-1.5, -2},
        {127.49999999999999, 127},
        {254.99999999999997, 255},
        {50 * 2.55, 127},
        {100 * 2.55, 255},
        {2147483646.5, 2147483647},
        {-2147483647.5, -2147483647 - 1},
    };
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(RoundToInt(x), expected) << x;
    }
}

// Converting a double outside the int range, or a NaN, is undefined in C++, so such values must be
// caught before the cast. 2147483647.5 is the near case: it would round to 2147483648, one above
// the maximum.
TEST(Colors, RoundToIntSaturatesOutsideTheIntRangeAndMapsNanToZero) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    EXPECT_EQ(RoundToInt(2147483647.5), Max);
    EXPECT_EQ(RoundToInt(1e10), Max);
    EXPECT_EQ(RoundToInt(-2147483648.5), Min);
    EXPECT_EQ(RoundToInt(-1e10), Min);
    EXPECT_EQ(RoundToInt(std::numeric_limits<double>::infinity()), Max);
    EXPECT_EQ(RoundToInt(-std::numeric_limits<double>::infinity()), Min);
    EXPECT_EQ(RoundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace cssfilter
