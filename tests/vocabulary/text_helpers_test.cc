/*
 * Each test runs a helper over a table of inputs and expected results. Helpers that edit in place
 * get a copy, so the table keeps the input for the failure message. Some helpers then serve as the
 * yardstick for others: WithoutTrailingSpace must agree with TrimRight, and LowerCaseCopy with
 * ToLowerInPlace, so the tables for those two carry the weight of both. The tests share no state
 * and can run in any order.
 */
#include "vocabulary/text_helpers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace cssfilter {
namespace {

using Words = std::vector<std::string>;

struct TextCase {
    std::string input;
    std::string expected;
};

// The first and last characters must both be quotes but need not be of the same kind. One call
// removes one pair, so ''x'' keeps its inner quotes. A lone quote is first and last at once and
// leaves an empty text, so the removal must not count on two characters being there.
TEST(StripQuotesTest, RemovesOnePairOfSurroundingQuotes) {
    const TextCase cases[] = {
        {"'Times New Roman'", "Times New Roman"},
        {"\"Times New Roman\"", "Times New Roman"},
        {"'mixed\"", "mixed"},
        {"\"mixed'", "mixed"},
        {"'", ""},
        {"\"", ""},
        {"\"\"", ""},
        {"''", ""},
        {"''x''", "'x'"},
        {"'abc", "'abc"},
        {"abc'", "abc'"},
        {" 'abc'", " 'abc'"},
        {"'abc' ", "'abc' "},
        {"abc", "abc"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        std::string text = c.input;
        StripQuotes(text);
        EXPECT_EQ(text, c.expected) << c.input;
    }
}

// Only the ASCII quotes count: the typographic pair U+2018 and U+2019 stays.
TEST(StripQuotesTest, SixteenBitTextFollowsTheSameRule) {
    const struct {
        std::u16string input;
        std::u16string expected;
    } cases[] = {
        {u"'Arial\"", u"Arial"},
        {u"'", u""},
        {u"''x''", u"'x'"},
        {u"'abc", u"'abc"},
        {u"\u2018a\u2019", u"\u2018a\u2019"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.input;
        StripQuotes(text);
        EXPECT_EQ(text, c.expected);
    }
}

// Each character of the delimiter text is a delimiter by itself, and a run of them yields no empty
// words. Nothing else is trimmed: "Arial, serif" cut at the comma alone keeps the blank in "
// serif". Without delimiters the whole text is one word, while an empty text gives no word at all.
TEST(TokenizerTest, SplitsIntoTheRunsBetweenDelimiters) {
    const struct {
        std::string text;
        std::string delimiters;
        Words expected;
    } cases[] = {
        {" 10, 20 ,30 ", ", ", {"10", "20", "30"}},
        {",, ,", ", ", {}},
        {"", ", ", {}},
        {"Arial, serif", ",", {"Arial", " serif"}},
        {"a,,b,", ",", {"a", "b"}},
        {"abc", ",", {"abc"}},
        {"a b", "", {"a b"}},
        {"a;b,c", ",;,", {"a", "b", "c"}},
        {"1\t2", " ", {"1\t2"}},
    };
    for (const auto& c : cases) {
        const Tokenizer tokenizer{c.text, c.delimiters};
        Words out;
        tokenizer.Split(out);
        EXPECT_EQ(out, c.expected) << '"' << c.text << "\" at \"" << c.delimiters << '"';
    }
}

// Split only adds to the vector, so a caller who reuses one has to clear it first. The second call
// repeats 1 and 2, which shows that the first used up nothing.
TEST(TokenizerTest, AppendsWithoutClearingAndLeavesItsInputAlone) {
    const Tokenizer tokenizer{"1,2", ","};
    Words out{"kept"};
    tokenizer.Split(out);
    tokenizer.Split(out);
    EXPECT_EQ(out, (Words{"kept", "1", "2", "1", "2"}));
    EXPECT_EQ(tokenizer.text, "1,2");
}

// White space means blank, tab, line feed, vertical tab, form feed and carriage return. The bytes
// 0xA0 and zero stay. The literals break off after \xA0 because a following "a" would be read as
// another hex digit, and the zero-byte text needs its explicit length 3.
TEST(TrimTest, RemovesLeadingOrTrailingWhiteSpaceOnly) {
    const struct {
        std::string input;
        std::string left;
        std::string right;
    } cases[] = {
        {"  a b ", "a b ", "  a b"},
        {" a b  ", "a b  ", " a b"},
        {"\t\n\v\f\r a\t\n\v\f\r ", "a\t\n\v\f\r ", "\t\n\v\f\r a"},
        {" \t\r\n\v\f", "", ""},
        {"", "", ""},
        {"a", "a", "a"},
        {"\xA0"
         "a\xA0",
         "\xA0"
         "a\xA0",
         "\xA0"
         "a\xA0"},
        {std::string("\0a\0", 3), std::string("\0a\0", 3), std::string("\0a\0", 3)},
    };
    for (const auto& c : cases) {
        std::string left = c.input;
        TrimLeft(left);
        EXPECT_EQ(left, c.left) << '"' << c.input << '"';
        std::string right = c.input;
        TrimRight(right);
        EXPECT_EQ(right, c.right) << '"' << c.input << '"';
    }
}

// Blanks go from behind "rgb(" or "rgba(" up to the first ")" or, without one, the end of the
// text. A tab stays. The prefix is matched in lower case with the bracket right behind it, but it
// may sit inside a longer word such as "xrgb(".
TEST(CompactColorFunctionsTest, RemovesBlanksInsideRgbAndRgbaOnly) {
    const TextCase cases[] = {
        {"rgb( 1, 2, 3 ) solid", "rgb(1,2,3) solid"},
        {"rgba(0, 0, 0, 0.5)", "rgba(0,0,0,0.5)"},
        {"rgb (1, 2, 3)", "rgb (1, 2, 3)"},
        {"RGB(1, 2, 3)", "RGB(1, 2, 3)"},
        {"rgb(1, 2", "rgb(1,2"},
        {"1px rgb(1, 2, 3) 2px", "1px rgb(1,2,3) 2px"},
        {"rgb(1,\t2)", "rgb(1,\t2)"},
        {"rgb(1, 2) rgb( 3, 4 )", "rgb(1,2) rgb(3,4)"},
        {"hsl(1, 2, 3)", "hsl(1, 2, 3)"},
        {"(1, 2)", "(1, 2)"},
        {"rgb", "rgb"},
        {"rgba", "rgba"},
        {"rgb(", "rgb("},
        {"rgba(", "rgba("},
        {"rgb( ", "rgb("},
        {"rgba( ", "rgba("},
        {"xrgb( 1)", "xrgb(1)"},
        // The character after a prefix is copied, never taken as the start of another prefix.
        {"rgbrgb( 1)", "rgbrgb( 1)"},
        {"rgbargb( 1)", "rgbargb( 1)"},
        // The first ")" closes the function: brackets are not counted.
        {"rgb( rgb( 1) 2)", "rgb(rgb(1) 2)"},
        {"rgb(( 1) 2)", "rgb((1) 2)"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        std::string text = c.input;
        // In "rgbrgb( 1)" the first "rgb" has no bracket, so the "r" behind it is copied and the
        // scan goes on at "gb( 1)", where no prefix is left.
        CompactColorFunctions(text);
        EXPECT_EQ(text, c.expected) << '"' << c.input << '"';
    }
}

// Colours must be compacted before the cut, or "rgb(255, 0, 0)" would fall into three words. A cut
// needs a blank, and white space right after that blank is skipped with it: "1px \t\n2px" gives
// two words, "1px\t2px" stays one, and "1px\t 2px" keeps the tab on its first word. A leading
// blank yields an empty first word, a trailing one adds nothing, and an empty value still gives
// one empty word.
TEST(SplitWordsTest, CutsAtBlanksAfterStrippingQuotesAndCompactingColours) {
    const struct {
        std::string value;
        Words expected;
    } cases[] = {
        {"1px  2px ", {"1px", "2px"}},
        {"'1px 2px'", {"1px", "2px"}},
        {"", {""}},
        {"'", {""}},
        {"''", {""}},
        {"   ", {""}},
        {"solid rgb(255, 0, 0)", {"solid", "rgb(255,0,0)"}},
        {"rgb(1, 2, 3) solid", {"rgb(1,2,3)", "solid"}},
        {"Solid RED", {"Solid", "RED"}},
        {"' 1px 2px'", {"", "1px", "2px"}},
        {"Arial, serif", {"Arial,", "serif"}},
        {"1px \t\n2px", {"1px", "2px"}},
        {"1px\t2px", {"1px\t2px"}},
        {"1px\t 2px", {"1px\t", "2px"}},
        {"\t1px 2px", {"\t1px", "2px"}},
        {"''1px 2px''", {"'1px", "2px'"}},
        {"'rgb( 1, 2, 3)'", {"rgb(1,2,3)"}},
        {"a", {"a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitWords(c.value), c.expected) << '"' << c.value << '"';
    }
}

// The neighbours of the capitals, "@" and "[", and bytes from 0x80 up must stay, or UTF-8
// sequences such as C3 84 would be damaged.
TEST(ToLowerInPlaceTest, LowerCasesAsciiCapitalsOnly) {
    const TextCase cases[] = {
        {"ReD", "red"}, {"AZ@[`{az", "az@[`{az"}, {"\xC3\x84\xC3\xA4", "\xC3\x84\xC3\xA4"}, {"\xC4", "\xC4"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        std::string text = c.input;
        ToLowerInPlace(text);
        EXPECT_EQ(text, c.expected) << '"' << c.input << '"';
    }
}

struct CappedCase {
    std::string text;
    std::uint32_t longest;
    std::uint32_t length;
};

// The result is the smaller of the text's length and longest + 1, which tells "just fits" from
// "too long": with a cap of 3, "abc" gives 3, while "abcd" and "abcdefgh" both give 4.
TEST(CappedLengthTest, CountsUpToOneBeyondTheLongest) {
    const CappedCase cases[] = {
        {"", 3, 0},         {"ab", 3, 2},  {"abc", 3, 3}, {"abcd", 3, 4},
        {"abcdefgh", 3, 4}, {"abc", 0, 1}, {"", 0, 0},
    };
    for (const CappedCase& c : cases) {
        EXPECT_EQ(CappedLength(c.text.c_str(), c.longest), c.length) << '"' << c.text << "\" " << c.longest;
    }
}

// Nothing past `longest + 1` bytes is read: the text need not be terminated beyond them.
TEST(CappedLengthTest, StopsReadingPastTheCap) {
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(CappedLength(unterminated, 3), 4u);
}

// A view gives what its text would give zero-terminated, and nothing behind it is read.
TEST(CappedLengthTest, AViewCountsOnlyItsOwnBytes) {
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(CappedLength(std::string_view(unterminated, 2), 3), 2u);
    EXPECT_EQ(CappedLength(std::string_view(unterminated, 4), 3), 4u);
    EXPECT_EQ(CappedLength(std::string_view(unterminated, 4), 1), 2u);
    // The zero byte ends the count at 2, though the view holds five bytes and the cap is 9.
    EXPECT_EQ(CappedLength(std::string_view("ab\0cd", 5), 9), 2u);
    // A default view has a null pointer, so its size must be looked at before the first read.
    EXPECT_EQ(CappedLength(std::string_view(), 3), 0u);
}

TEST(WithoutTrailingSpaceTest, CutsWhatTrimRightRemoves) {
    for (const std::string text : {"red \t\r\n", "red", " red ", "", " \v\f", "a\xA0"}) {
        std::string trimmed = text;
        TrimRight(trimmed);
        EXPECT_EQ(WithoutTrailingSpace(text), trimmed) << '"' << text << '"';
    }
}

// Short texts are folded in place and longer ones in a buffer of their own, and a text without capitals
// serves as it is; all alike.
TEST(LowerCaseCopyTest, FoldsLikeToLowerInPlaceAtEveryLength) {
    for (const std::string_view pattern : {"AbZ\xC4@[", "ab-\xC4@[", "azAZ"}) {
        for (const std::size_t length : {0u, 1u, 63u, 64u, 65u, 1000u}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                text += pattern[i % pattern.size()];
            }
            std::string expected = text;
            ToLowerInPlace(expected);
            // The view may refer to the copy's buffer or to `text` itself, so both must outlive
            // the comparison.
            const LowerCaseCopy copy(text);
            EXPECT_EQ(copy.View(), expected) << pattern << ' ' << length;
        }
    }
}

// Capitals are looked for several bytes at a time, in steps that depend on the length: at every length one
// is found at every place, and no other byte counts as one.
TEST(LowerCaseCopyTest, FindsACapitalAtEveryPlace) {
    const std::string lower = "abcdefghijklmnopqrst";
    for (std::size_t length = 1; length <= lower.size(); ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string text = lower.substr(0, length);
                // The other bytes are small letters, so the outcome hangs on this one byte.
                text[at] = static_cast<char>(b);
                std::string expected = text;
                ToLowerInPlace(expected);
                EXPECT_EQ(LowerCaseCopy(text).View(), expected) << length << ' ' << at << ' ' << b;
            }
        }
    }
}

}  // namespace
}  // namespace cssfilter
