/*
 * Checks the ASCII character helpers, the trimming, the caseless comparison and the marked-byte
 * finder. The character helpers are held against a table of what the C library answers in the "C"
 * locale, built once per test and then compared for all 256 bytes, first under the locale in force
 * and then under one with other letters. The process locale is shared state, so code that changes
 * it puts the earlier one back. The finder is compared with std::string::find, and the comparison
 * with a list of pairs.
 */
#include "vocabulary/char_class.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

// Each byte value as a char, the way text holds it whatever the signedness of char.
char AsChar(int byte) {
    return static_cast<char>(static_cast<unsigned char>(byte));
}

// The classes of the classic "C" locale, against which every helper is checked byte by byte.
struct ClassicClasses {
    // Each array is indexed by the byte value, 0 to 255. The two case maps hold the byte as int,
    // the form in which the C library returns it.
    bool space[256];
    bool alpha[256];
    bool upper[256];
    bool lower[256];
    bool digit[256];
    bool xdigit[256];
    bool alnum[256];
    int toLower[256];
    int toUpper[256];
};

// Asks the C library under the "C" locale and then restores the locale it found, so a caller may
// switch locales before or after.
ClassicClasses ClassesOfTheClassicLocale() {
    // Copied into a string because a later setlocale call may overwrite the text the pointer leads
    // to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    ClassicClasses classes{};
    // The cctype functions take values of 0 to 255, so the int is passed as it is; a signed char
    // would turn 0xC4 into a negative number.
    for (int byte = 0; byte < 256; ++byte) {
        classes.space[byte] = std::isspace(byte) != 0;
        classes.alpha[byte] = std::isalpha(byte) != 0;
        classes.upper[byte] = std::isupper(byte) != 0;
        classes.lower[byte] = std::islower(byte) != 0;
        classes.digit[byte] = std::isdigit(byte) != 0;
        classes.xdigit[byte] = std::isxdigit(byte) != 0;
        classes.alnum[byte] = std::isalnum(byte) != 0;
        classes.toLower[byte] = std::tolower(byte);
        classes.toUpper[byte] = std::toupper(byte);
    }
    std::setlocale(LC_ALL, previous.c_str());
    return classes;
}

void ExpectClassicClasses(const ClassicClasses& classic) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char c = AsChar(byte);
        EXPECT_EQ(IsCssSpace(c), classic.space[byte]);
        EXPECT_EQ(IsAsciiAlpha(c), classic.alpha[byte]);
        EXPECT_EQ(IsAsciiUpper(c), classic.upper[byte]);
        EXPECT_EQ(IsAsciiLower(c), classic.lower[byte]);
        EXPECT_EQ(IsAsciiDigit(c), classic.digit[byte]);
        EXPECT_EQ(IsAsciiHexDigit(c), classic.xdigit[byte]);
        EXPECT_EQ(IsAsciiAlnum(c), classic.alnum[byte]);
        EXPECT_EQ(ByteOf(ToLowerAscii(c)), classic.toLower[byte]);
        EXPECT_EQ(ByteOf(ToUpperAscii(c)), classic.toUpper[byte]);

        std::string one(1, c);
        ToLowerInPlace(one);
        EXPECT_EQ(ByteOf(one[0]), classic.toLower[byte]);
        // The byte sits between two letters, where both trims have to stop at once and leave all
        // three characters, even if the middle one is a blank or a zero byte.
        std::string padded = std::string("a") + c + "a";
        TrimLeft(padded);
        TrimRight(padded);
        EXPECT_EQ(padded.size(), 3u) << "white space inside a text is kept";
        // Alone in its text, a byte must vanish under either trim exactly when it is white space.
        for (void (*trim)(std::string&) : {&TrimLeft, &TrimRight}) {
            std::string alone(1, c);
            trim(alone);
            EXPECT_EQ(alone.empty(), classic.space[byte]);
        }
    }
}

TEST(CharClassTest, EveryByteIsClassedAsInTheClassicLocale) {
    const ClassicClasses classic = ClassesOfTheClassicLocale();
    // Two samples of the table itself: the vertical tab is white space, and 0xC4, a letter in
    // Latin-1, is none here.
    EXPECT_TRUE(classic.space[0x0B]);
    EXPECT_FALSE(classic.alpha[0xC4]);
    ExpectClassicClasses(classic);
}

// A process locale with letters above 0x7F must change nothing.
TEST(CharClassTest, TheProcessLocaleChangesNoClass) {
    // Built before the switch below, so the expectation does not come from the locale under test.
    const ClassicClasses classic = ClassesOfTheClassicLocale();
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    // Locale names differ between systems; setlocale returns null for one it lacks and changes
    // nothing, so the first that works is taken.
    for (const char* name : {"de_DE.ISO-8859-1", "en_US.ISO-8859-1", "German_Germany.1252", ".1252",
                             "de_DE.UTF-8", "en_US.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        GTEST_SKIP() << "no locale other than \"C\" is installed";
    }
    SCOPED_TRACE(chosen);
    ExpectClassicClasses(classic);
    // Reached after mismatches too, since EXPECT does not leave the function; later tests then run
    // under the earlier locale.
    std::setlocale(LC_ALL, previous.c_str());
}

struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

// EqualsIgnoringCase is CompareNoCase giving 0.
// Marks the "!" only, with the sixteen-byte test built from the one-byte one.
struct BangMarks {
    static bool At(char c) { return c == '!'; }
#if defined(__SSE2__)
    // Bit i stands for text[i], so a "!" at index 3 alone gives 8. Going through At keeps both
    // tests in agreement on what a mark is.
    static unsigned AmongSixteen(const char* text) {
        unsigned bits = 0;
        for (unsigned i = 0; i < 16; ++i) {
            bits |= At(text[i]) ? 1U << i : 0U;
        }
        return bits;
    }
#endif
};

// Texts of every length around the sixteen-byte width, marked at two places each, walked from every place:
// the finder gives the first mark from there on, above all within the last bytes, which are tested with
// bytes already passed.
TEST(MarkedByteFinderTest, FindsTheNextMarkFromEveryPlaceOfEveryLength) {
    // Sizes 1 to 40 cover texts below one sixteen-byte step, between one and two, and beyond two.
    for (std::size_t size = 1; size <= 40; ++size) {
        for (std::size_t first = 0; first <= size; ++first) {
            // A place at or past the end sets no mark, so these loops also give texts with one
            // mark or none.
            for (const std::size_t second : {first + 1, first + 7, first + 16, size}) {
                std::string text(size, 'a');
                for (const std::size_t mark : {first, second}) {
                    if (mark < size) {
                        text[mark] = '!';
                    }
                }
                const BangMarks marks;
                // One finder serves one text and is asked for rising places; the next text gets a
                // new one.
                MarkedByteFinder finder(marks);
                for (std::size_t at = 0; at <= size;) {
                    // find gives npos when no mark is left, which min turns into size, the
                    // finder's own answer for none. With size 20 and marks at 3 and 10 the calls
                    // start at 0, 4 and 11 and give 3, 10 and 20.
                    const std::size_t expected = std::min(text.find('!', at), size);
                    const std::size_t found = finder.From(text.data(), at, size);
                    ASSERT_EQ(found, expected)
                        << "size " << size << ", marks " << first << ' ' << second << ", from " << at;
                    at = found + 1;
                }
            }
        }
    }
}

// The pairs with "[" fix the direction of folding: "[" is 0x5B, below "a" (0x61) but above "A"
// (0x41), so it sorts before "A" only if letters are folded to lower case.
TEST(CompareNoCase, FoldsAsciiCaseOnlyAndOrdersAProperPrefixFirst) {
    const CompareCase cases[] = {
        {"normal", "normal", 0},
        {"NORMAL", "normal", 0},
        {"NoRmAl", "nOrMaL", 0},
        {"", "", 0},
        {"", "a", -1},
        {"a", "", 1},
        {"norm", "normal", -1},
        {"normal", "norm", 1},
        {"a", "B", -1},
        {"B", "a", 1},
        {"[", "A", -1},
        {"Z", "[", 1},
        // Bytes compare unsigned and are not folded above 0x7F.
        {"\xC3", "a", 1},
        {"\xC3", "\xE3", -1},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int result = CompareNoCase(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as only its sign is promised here.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.sign == 0);
    }
}

}  // namespace
}  // namespace cssfilter
