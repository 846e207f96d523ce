/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 on three levels: coding a single code
 * point, converting whole texts, and filling a caller's buffer. The decoders report the end of the
 * text as 0, be it a zero unit, the given length or a sequence cut short, and the converters stop
 * there. Other malformed input turns into U+FFFD and the conversion goes on. Tests of the reading
 * limits use ExactCopy, whose blocks have no terminator to fall back on.
 */
#include "vocabulary/unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cssfilter {
namespace {

// Values come in as unsigned because 0xC3 in braces would be a narrowing error where char is
// signed. Zero bytes are kept, since each value is pushed singly.
std::string Bytes(std::initializer_list<unsigned> values) {
    std::string bytes;
    for (const unsigned v : values) {
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}

// A copy of `bytes` in a heap block of exactly their size, so AddressSanitizer reports any read beyond it.
template <typename Unit>
std::unique_ptr<Unit[]> ExactCopy(const std::basic_string<Unit>& units) {
    // An empty text gets a block of one zeroed unit, so for it alone the block is larger than the
    // text.
    auto copy = std::make_unique<Unit[]>(units.size() == 0 ? 1 : units.size());
    std::copy(units.begin(), units.end(), copy.get());
    return copy;
}

struct Utf8Case {
    std::string bytes;
    std::u16string units;
};

class Utf8ToUtf16Cases : public ::testing::TestWithParam<Utf8Case> {};

// The three forms find the end by the string's size, by the terminator and by the given length,
// and must still agree. No row contains a zero byte, so the pointer form sees the whole row too.
TEST_P(Utf8ToUtf16Cases, ConvertsStringPointerAndExactLengthAlike) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units);
    EXPECT_EQ(Utf8ToUtf16(c.bytes.c_str()), c.units);
    const auto exact = ExactCopy(c.bytes);
    EXPECT_EQ(Utf8ToUtf16(exact.get(), static_cast<std::int32_t>(c.bytes.size())), c.units);
}

// The decoder checks the room before the form of a sequence. A stray byte such as 0x80 asks for
// three bytes behind it, like a four-byte lead: 80 41 42 43 gives U+FFFD and "ABC", but in 41 80
// 42 43 only two follow, so the text ends after "A". C0 80 decodes to 0 and so ends the text as
// well. The literals are split after \xFFFD because a following "A" or "B" would count as a hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Unicode, Utf8ToUtf16Cases,
    ::testing::Values(
        Utf8Case{Bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}),
                 u"\u0041\u00E9\u20AC\xD83D\xDE00"},
        Utf8Case{"", u""},
        // A malformed sequence with enough bytes after it gives one U+FFFD and resumes at the next byte.
        Utf8Case{Bytes({0xC3, 0x41, 0x42, 0x43}),
                 u"\xFFFD"
                 u"ABC"},
        Utf8Case{Bytes({0x80, 0x41, 0x42, 0x43}),
                 u"\xFFFD"
                 u"ABC"},
        Utf8Case{Bytes({0x41, 0xC3, 0x42}),
                 u"A\xFFFD"
                 u"B"},
        Utf8Case{Bytes({0xE2, 0x41, 0x82, 0x43, 0x44, 0x45}),
                 u"\xFFFD"
                 u"A\xFFFD"
                 u"CDE"},
        Utf8Case{Bytes({0xF8, 0x41, 0x42, 0x43}),
                 u"\xFFFD"
                 u"ABC"},
        Utf8Case{Bytes({0xF0, 0x9F, 0x41, 0x80, 0x41, 0x42, 0x43}),
                 u"\xFFFD"
                 u"\xFFFD"
                 u"A\xFFFD"
                 u"ABC"},
        // Too few bytes after a lead (or stray) byte end the text.
        Utf8Case{Bytes({0x41, 0x80, 0x42, 0x43}), u"A"}, Utf8Case{Bytes({0x41, 0xE2, 0x82}), u"A"},
        Utf8Case{Bytes({0x41, 0x42, 0xC3}), u"AB"}, Utf8Case{Bytes({0x41, 0xF0, 0x9F, 0x98}), u"A"},
        // No checks for overlong forms, surrogates or values above U+10FFFF.
        Utf8Case{Bytes({0xC0, 0x80, 0x41}), u""},
        Utf8Case{Bytes({0xED, 0xA0, 0x80, 0x41}),
                 u"\xD800"
                 u"A"},
        Utf8Case{Bytes({0xF4, 0x90, 0x80, 0x80, 0x41}),
                 u"\xFFFD"
                 u"A"},
        Utf8Case{Bytes({0xF4, 0x8F, 0xBF, 0xBF}), u"\xDBFF\xDFFF"}));

// The length 5 is an upper limit: the zero at index 2 ends the text in all forms, even for a
// std::string that could carry it.
TEST(Unicode, Utf8ToUtf16StopsAtTheFirstZeroByte) {
    const std::string text("AB\0CD", 5);
    EXPECT_EQ(Utf8ToUtf16(text), u"AB");
    EXPECT_EQ(Utf8ToUtf16(text, 5), u"AB");
    EXPECT_EQ(Utf8ToUtf16(text.c_str(), 5), u"AB");
}

TEST(Unicode, Utf8ToUtf16HonoursAGivenLength) {
    EXPECT_EQ(Utf8ToUtf16("ABCD", 2), u"AB");
    EXPECT_EQ(Utf8ToUtf16(std::string("ABCD"), 3), u"ABC");
    // A lead byte cut off by the length ends the text even though its bytes follow in memory.
    EXPECT_EQ(Utf8ToUtf16("A\xC3\xA9", 2), u"A");
}

// A count beyond the string's size is cut down to the size. A bare pointer offers no size to
// compare with, so there the count must not exceed the text unless a zero comes first.
TEST(Unicode, StringFormsNeverReadPastTheString) {
    EXPECT_EQ(Utf8ToUtf16(std::string("AB"), 1000), u"AB");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"AB"), 1000), "AB");
    EXPECT_EQ(Utf8ToUtf32(std::string("AB"), 1000), U"AB");
    EXPECT_EQ(Utf32ToUtf8(std::u32string(U"AB"), 1000), "AB");
}

TEST(Unicode, NullTextsAreEmpty) {
    EXPECT_EQ(Utf8ToUtf16(static_cast<const char*>(nullptr)), u"");
    EXPECT_EQ(Utf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
    // A count of 5 must not lead to a read through the null pointer.
    EXPECT_EQ(Utf16ToUtf8(static_cast<const char16_t*>(nullptr), 5), "");
    EXPECT_EQ(WideLength(nullptr), 0);
}

struct Utf16Case {
    std::u16string units;
    std::string bytes;
};

class Utf16ToUtf8Cases : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Cases, ConvertsStringPointerAndExactCountAlike) {
    const Utf16Case& c = GetParam();
    EXPECT_EQ(Utf16ToUtf8(c.units), c.bytes);
    EXPECT_EQ(Utf16ToUtf8(c.units.c_str()), c.bytes);
    const auto exact = ExactCopy(c.units);
    EXPECT_EQ(Utf16ToUtf8(exact.get(), static_cast<std::int32_t>(c.units.size())), c.bytes);
}

// An unpaired surrogate becomes EF BF BD, the UTF-8 form of U+FFFD, and uses up only its own unit:
// D83D D83D DE00 gives one replacement and then the emoji from the last two units. A high
// surrogate in the last place counts as a sequence cut short, hence as the end. The last row pins
// the step from two bytes at U+07FF to three at U+0800.
INSTANTIATE_TEST_SUITE_P(
    Unicode, Utf16ToUtf8Cases,
    ::testing::Values(Utf16Case{u"\u0041\u00E9\u20AC\xD83D\xDE00",
                                Bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80})},
                      Utf16Case{u"", ""},
                      // A lone low surrogate, and a high surrogate before anything but a low one.
                      Utf16Case{u"\xDE00"
                                u"A",
                                Bytes({0xEF, 0xBF, 0xBD, 0x41})},
                      Utf16Case{u"\xD83D"
                                u"A",
                                Bytes({0xEF, 0xBF, 0xBD, 0x41})},
                      Utf16Case{u"\xD83D\xD83D\xDE00", Bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80})},
                      // A high surrogate in the last place is dropped.
                      Utf16Case{u"A\xD83D", "A"},
                      Utf16Case{u"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"}));

TEST(Unicode, Utf16ToUtf8StopsAtTheFirstZeroUnit) {
    const std::u16string text(u"A\0B", 3);
    EXPECT_EQ(Utf16ToUtf8(text), "A");
    EXPECT_EQ(Utf16ToUtf8(text, 3), "A");
    EXPECT_EQ(Utf16ToUtf8(text.data(), 3), "A");
}

// The last argument of the encoder is the room left. It returns the units written, or 0 with the
// sink untouched, so half a sequence never gets out.
TEST(Unicode, EncodersWriteNothingWhenTheBudgetIsShort) {
    struct Case {
        char32_t cp;
        // The bytes of the whole form. Values above U+10FFFF need 3, not 4, because U+FFFD is
        // written in their place, while the surrogate U+D800 is encoded as it stands.
        std::int32_t need;
        std::string bytes;
    };
    const Case cases[] = {
        {0x00, 1, Bytes({0x00})},
        {0x7F, 1, Bytes({0x7F})},
        {0x80, 2, Bytes({0xC2, 0x80})},
        {0x20AC, 3, Bytes({0xE2, 0x82, 0xAC})},
        {0xD800, 3, Bytes({0xED, 0xA0, 0x80})},
        {0x10FFFF, 4, Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {0x110000, 3, Bytes({0xEF, 0xBF, 0xBD})},
        {0xFFFFFFFF, 3, Bytes({0xEF, 0xBF, 0xBD})},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(EncodeUtf8(AppendToStringSink<std::string>{&out}, c.cp, c.need - 1), 0)
            << std::hex << static_cast<std::uint32_t>(c.cp);
        EXPECT_EQ(out, "");
        EXPECT_EQ(EncodeUtf8(AppendToStringSink<std::string>{&out}, c.cp, c.need), c.need);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<std::uint32_t>(c.cp);
    }
}

// U+10000 is the first code point that takes a pair, D800 DC00. U+110000 gets by with one unit
// because it is replaced by U+FFFD, and a surrogate value passes through unchanged.
TEST(Unicode, Utf16EncoderNeedsRoomForBothSurrogates) {
    std::u16string out;
    EXPECT_EQ(EncodeUtf16(AppendToStringSink<std::u16string>{&out}, 0x10000, 1), 0);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(EncodeUtf16(AppendToStringSink<std::u16string>{&out}, 0x10000, 2), 2);
    EXPECT_EQ(out, u"\xD800\xDC00");
    out.clear();
    EXPECT_EQ(EncodeUtf16(AppendToStringSink<std::u16string>{&out}, 0x110000, 1), 1);
    EXPECT_EQ(out, u"\xFFFD");
    out.clear();
    EXPECT_EQ(EncodeUtf16(AppendToStringSink<std::u16string>{&out}, 0xDC00, 1), 1);
    // Without room nothing is added, so DC00 from the call before stays alone in the text.
    EXPECT_EQ(EncodeUtf16(AppendToStringSink<std::u16string>{&out}, 0x41, 0), 0);
    EXPECT_EQ(out, u"\xDC00");
}

// The sink holds the address of the cursor. A null cursor turns writing off and stays null, while
// the return value still gives the size, which makes this a way to measure.
TEST(Unicode, WriteToBufferSinkWithNullCursorOnlyCounts) {
    char* cursor = nullptr;
    EXPECT_EQ(EncodeUtf8(WriteToBufferSink<char>{&cursor}, 0x1F600, UnlimitedBudget), 4);
    EXPECT_EQ(cursor, nullptr);
}

// The index goes in by reference and comes back on the last byte used, not behind it: U+00E9 from
// bytes 1 and 2 leaves it at 2. The C3 before 41 uses only itself, so the index stays at 10 and 41
// is still read at 11.
TEST(Unicode, Utf8DecoderLeavesTheIndexOnTheLastByteUsed) {
    const std::string text = Bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xC3, 0x41});
    const auto exact = ExactCopy(text);
    const std::int32_t n = static_cast<std::int32_t>(text.size());
    const std::vector<std::pair<char32_t, std::int32_t>> expected = {{0x41, 0},    {0xE9, 2},    {0x20AC, 5},
                                                                     {0x1F600, 9}, {0xFFFD, 10}, {0x41, 11}};
    std::int32_t i = 0;
    for (const auto& [cp, last] : expected) {
        EXPECT_EQ(DecodeUtf8(exact.get(), i, n), cp);
        EXPECT_EQ(i, last);
        // Stepping past the last byte used is the caller's job.
        ++i;
    }
    EXPECT_EQ(DecodeUtf8(exact.get(), i, n), 0U) << "an index at the length is the end";
}

// Every prefix of every sequence, in a block of exactly the prefix's size: a sequence cut short is the end of
// the text, and the decoder reads nothing beyond the length.
TEST(Unicode, Utf8DecoderOnTruncatedInputAtEveryLength) {
    const std::string sequences[] = {
        Bytes({0xC3, 0xA9}),
        Bytes({0xE2, 0x82, 0xAC}),
        Bytes({0xF0, 0x9F, 0x98, 0x80}),
        Bytes({0x80, 0x80, 0x80, 0x80}),
        Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
    };
    for (const std::string& sequence : sequences) {
        for (std::size_t length = 1; length < sequence.size(); ++length) {
            const auto exact = ExactCopy(sequence.substr(0, length));
            const auto n = static_cast<std::int32_t>(length);
            // Starting inside a sequence meets a continuation byte first. In F0 9F 98 from index
            // 1, 9F asks for three more bytes and finds one, so this too is the end and not
            // U+FFFD.
            for (std::int32_t start = 0; start < n; ++start) {
                std::int32_t i = start;
                EXPECT_EQ(DecodeUtf8(exact.get(), i, n), 0U) << "length " << length << " start " << start;
                EXPECT_EQ(i, start);
            }
            EXPECT_EQ(Utf8ToUtf16(exact.get(), n), u"");
        }
    }
}

// A result of 0 leaves the index where it was, so the same `i` can go on to decode the full pair
// from its start and end on the low surrogate at 1.
TEST(Unicode, Utf16DecoderOnTruncatedInput) {
    const std::u16string pair = u"\xD83D\xDE00";
    const auto one = ExactCopy(pair.substr(0, 1));
    std::int32_t i = 0;
    EXPECT_EQ(DecodeUtf16(one.get(), i, 1), 0U);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(DecodeUtf16(one.get(), i, 0), 0U) << "nothing is read at the length";
    const auto two = ExactCopy(pair);
    EXPECT_EQ(DecodeUtf16(two.get(), i, 2), 0x1F600U);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(Utf16ToUtf8(one.get(), 1), "");
}

// The index is signed, so a negative one has to be refused just like one at or past the length.
TEST(Unicode, DecodersTreatAnIndexOutsideTheTextAsTheEnd) {
    const char bytes[] = "AB";
    const char16_t units[] = u"AB";
    for (const std::int32_t start : {-1, 2, 3}) {
        std::int32_t i = start;
        EXPECT_EQ(DecodeUtf8(bytes, i, 2), 0U);
        EXPECT_EQ(DecodeUtf16(units, i, 2), 0U);
        EXPECT_EQ(i, start);
    }
}

TEST(Unicode, WideLengthCountsToTheTerminator) {
    EXPECT_EQ(WideLength(u""), 0);
    EXPECT_EQ(WideLength(u"\0AB"), 0);
    // Units are counted, not code points, so the pair adds two.
    EXPECT_EQ(WideLength(u"AB\xD83D\xDE00"), 4);
}

TEST(Unicode, AppendersReportTheUnitsAppended) {
    std::string bytes = "x";
    EXPECT_EQ(AppendUtf8(&bytes, 0x20AC), 3);
    // A zero is appended like other code points here, whereas the converters from UTF-8 and UTF-16
    // stop at it.
    EXPECT_EQ(AppendUtf8(&bytes, 0x0), 1);
    EXPECT_EQ(bytes, Bytes({'x', 0xE2, 0x82, 0xAC, 0x00}));
    std::u16string units = u"x";
    EXPECT_EQ(AppendUtf16(&units, 0x1F600), 2);
    EXPECT_EQ(AppendUtf16(&units, 0x110000), 1);
    EXPECT_EQ(units, u"x\xD83D\xDE00\xFFFD");
}

// UTF-32 input has no terminator in its string forms: a zero among the code points is encoded and
// the text goes on. A, zero and the emoji thus give 1 + 1 + 2 = 4 UTF-16 units or 1 + 1 + 4 = 6
// bytes.
TEST(Unicode, Utf32FormsDecodeToTheZeroAndEncodeEveryUnit) {
    const std::string bytes("A\xC3\xA9\0B", 5);
    EXPECT_EQ(Utf8ToUtf32(bytes), U"A\u00E9");
    EXPECT_EQ(Utf8ToUtf32(bytes, 2), U"A") << "a given length cuts the sequence";
    const std::u16string units(u"A\xD83D\xDE00\0B", 5);
    EXPECT_EQ(Utf16ToUtf32(units), U"A\U0001F600");
    EXPECT_EQ(Utf16ToUtf32(u"\xDC00"), U"\xFFFD");

    const std::u32string codePoints(U"A\0\U0001F600", 3);
    EXPECT_EQ(Utf32ToUtf16(codePoints), std::u16string(u"A\0\xD83D\xDE00", 4));
    EXPECT_EQ(Utf32ToUtf16(codePoints, 1), u"A");
    EXPECT_EQ(Utf32ToUtf8(codePoints), std::string("A\0\xF0\x9F\x98\x80", 6));
    EXPECT_EQ(Utf32ToUtf8(std::u32string{0x110000}), Bytes({0xEF, 0xBF, 0xBD}));
    EXPECT_EQ(Utf32ToUtf16(std::u32string{0x110000}), u"\xFFFD");
}

// The buffer is filled with a marker first, so every unit the conversion did not write is visible.
template <typename Unit>
std::vector<Unit> Marked(std::size_t size) {
    return std::vector<Unit>(size, Unit{'#'});
}

// A capacity of 0 measures: the result is the full length without terminator and nothing is
// written. Otherwise the result is the number of units stored, and a terminator follows only if
// room is left: capacity 6 gets one behind "hello", capacity 5 does not. A result equal to the
// capacity therefore means an unterminated buffer.
TEST(Unicode, Utf8ToUtf16BufferFillsMeasuresAndTerminates) {
    struct Case {
        std::int32_t capacity;
        std::int32_t result;
        std::u16string buffer;
    };
    const Case cases[] = {
        {0, 5, u"#######"},
        {7, 5, std::u16string(u"hello\0#", 7)},
        {6, 5, std::u16string(u"hello\0#", 7)},
        {5, 5, u"hello##"},
        {3, 3, u"hel####"},
    };
    for (const Case& c : cases) {
        auto buffer = Marked<char16_t>(7);
        EXPECT_EQ(Utf8ToUtf16Buffer("hello", buffer.data(), c.capacity), c.result) << c.capacity;
        EXPECT_EQ(std::u16string(buffer.begin(), buffer.end()), c.buffer) << c.capacity;
    }
}

// Index 2 is free, yet keeps its marker: with an explicit length the caller has to go by the
// returned count.
TEST(Unicode, BufferFormsStoreNoTerminatorForAGivenLength) {
    auto buffer = Marked<char16_t>(4);
    EXPECT_EQ(Utf8ToUtf16Buffer("hello", buffer.data(), 4, 2), 2);
    EXPECT_EQ(std::u16string(buffer.begin(), buffer.end()), u"he##");
}

// A result below the capacity does not prove that the whole text fitted: with capacity 4, "A" and
// é take 3 bytes, the emoji is left out and the terminator fills the fourth. Measuring first gives
// the true size, 1 + 2 + 4 = 7.
TEST(Unicode, Utf16ToUtf8BufferStopsBeforeACodePointThatDoesNotFit) {
    const char16_t* text = u"A\u00E9\U0001F600";
    struct Case {
        std::int32_t capacity;
        std::int32_t result;
        std::string buffer;
    };
    const Case cases[] = {
        {0, 7, "########"},
        {1, 1, "A#######"},
        {2, 1, std::string("A\0######", 8)},        // é needs two bytes: only the terminator fits
        {4, 3, std::string("A\xC3\xA9\0####", 8)},  // the emoji needs four
        {7, 7, "A\xC3\xA9\xF0\x9F\x98\x80#"},
        {8, 7, std::string("A\xC3\xA9\xF0\x9F\x98\x80\0", 8)},
    };
    for (const Case& c : cases) {
        auto buffer = Marked<char>(8);
        EXPECT_EQ(Utf16ToUtf8Buffer(text, buffer.data(), c.capacity), c.result) << c.capacity;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.buffer) << c.capacity;
    }
}

// The empty result is still terminated where there is room, and a null buffer is fine when its
// capacity is 0.
TEST(Unicode, BufferFormsTakeANullSourceAsEmpty) {
    auto wide = Marked<char16_t>(2);
    EXPECT_EQ(Utf8ToUtf16Buffer(nullptr, wide.data(), 2), 0);
    EXPECT_EQ(wide[0], u'\0');
    auto narrow = Marked<char>(2);
    EXPECT_EQ(Utf16ToUtf8Buffer(nullptr, narrow.data(), 2), 0);
    EXPECT_EQ(narrow[0], '\0');
    EXPECT_EQ(Utf16ToUtf8Buffer(nullptr, nullptr, 0), 0);
}

TEST(Unicode, RoundTripsEveryScalarValueRange) {
    std::u32string all;
    // Starts at 1 because a zero would end the decoding, and leaves out the surrogates, which are
    // no scalar values. Each code point below 0x800 is taken, above that each 97th.
    for (char32_t cp = 1; cp < 0x110000; cp += (cp < 0x800 ? 1 : 97)) {
        if (cp < 0xD800 || cp > 0xDFFF) {
            all.push_back(cp);
        }
    }
    const std::string utf8 = Utf32ToUtf8(all);
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    // The UTF-16 made by way of UTF-8 must equal the one made directly, so an error in one
    // converter shows against another path.
    EXPECT_EQ(utf16, Utf32ToUtf16(all));
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(Utf8ToUtf32(utf8), all);
    EXPECT_EQ(Utf16ToUtf32(utf16), all);
}

}  // namespace
}  // namespace cssfilter
