/*
 * Converts text between UTF-8, UTF-16 and UTF-32 by passing one code point at a time to an
 * encoder, which hands its units to a sink. A conversion first settles how many source units it
 * may read. UTF-8 and UTF-16 sources are then decoded in a loop that a zero code point ends, while
 * UTF-32 elements are encoded directly. The string forms append with a budget that never runs out;
 * the two buffer forms share one body that stops at the first code point that does not fit. No
 * state is kept between calls.
 */
#include "vocabulary/unicode.h"

#include <algorithm>
#include <cstddef>

namespace cssfilter {
namespace {

// The decoders return this with `index` unchanged, so the caller's loop step drops one unit and
// decoding resumes at the next.
constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(std::uint32_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Units before the first zero, stopping at the largest count the 32-bit lengths can express.
template <typename Unit>
std::int32_t CountToZero(const Unit* text, std::size_t limit = static_cast<std::size_t>(UnlimitedBudget)) {
    std::size_t n = 0;
    // The limit is tested before the unit is read, so a string's data is not read past its size.
    while (n < limit && text[n] != Unit{0}) {
        ++n;
    }
    return static_cast<std::int32_t>(n);
}

// The number of units a string conversion reads: -1 counts to the first zero, a given count is limited to
// the string, so no length can make the decoder reach past it.
template <typename String>
std::int32_t StringLengthToZero(const String& text, std::int32_t length) {
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(UnlimitedBudget));
    if (length == -1) {
        return CountToZero(text.data(), size);
    }
    // A negative length other than -1 becomes 0 before the cast, which would turn it into a huge
    // size. For a text of 5 units, 9 gives 5 and -3 gives 0.
    return static_cast<std::int32_t>(std::min(static_cast<std::size_t>(std::max(length, 0)), size));
}

// Differs from StringLengthToZero only for -1, where no zero is searched for. Encoding from UTF-32
// needs this to keep embedded zeros; the decoding callers still stop at one in DecodeLoop.
template <typename String>
std::int32_t WholeStringLength(const String& text, std::int32_t length) {
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(UnlimitedBudget));
    if (length == -1) {
        return static_cast<std::int32_t>(size);
    }
    return static_cast<std::int32_t>(std::min(static_cast<std::size_t>(std::max(length, 0)), size));
}

std::size_t Reservation(std::int32_t n, std::size_t unitsEach) {
    return n > 0 ? static_cast<std::size_t>(n) * unitsEach : 0;
}

// Runs `decode` over units [0, n) and hands each code point to `emit` until a zero code point ends the text
// or `emit` answers false.
template <typename Unit, typename Decode, typename Emit>
void DecodeLoop(const Unit* text, std::int32_t n, Decode decode, Emit emit) {
    for (std::int32_t i = 0; i < n; ++i) {
        // `decode` takes i by reference and leaves it on the last unit used. A three-byte
        // character at 0 sets i to 2, and ++i starts the next one at 3.
        const char32_t cp = decode(text, i, n);
        if (cp == 0 || !emit(cp)) {
            return;
        }
    }
}

// The shared body of the two buffer forms. `decode` and `encode` are the source's decoder and the
// destination's encoder.
template <typename SourceUnit, typename DestinationUnit, typename Decode, typename Encode>
std::int32_t ConvertIntoBuffer(const SourceUnit* source, std::int32_t sourceLength,
                               DestinationUnit* destination, std::int32_t capacity, Decode decode,
                               Encode encode) {
    const bool measuring = capacity == 0;
    // A null cursor makes the sink drop its units while `encode` still returns their number, so
    // measuring and writing follow the same path.
    DestinationUnit* cursor = measuring ? nullptr : destination;
    std::int32_t budget = measuring ? UnlimitedBudget : capacity;
    std::int32_t units = 0;
    std::int32_t n = 0;
    if (source != nullptr) {
        n = sourceLength == -1 ? CountToZero(source) : sourceLength;
    }
    DecodeLoop(source, n, decode, [&](char32_t cp) {
        // The sink is built anew for each code point but points at the shared `cursor`, so the
        // write position carries over. A result of 0 means the code point did not fit and ends the
        // loop.
        const std::int32_t written = encode(WriteToBufferSink<DestinationUnit>{&cursor}, cp, budget);
        budget -= written;
        units += written;
        return written != 0;
    });
    // A full buffer gets no terminator. Two 2-byte characters fill a capacity of 4 and return 4;
    // with capacity 3 the second does not fit, so one byte stays free for the zero and the result
    // is 2.
    if (budget <= 0) {
        return capacity;
    }
    if (sourceLength == -1 && cursor != nullptr) {
        *cursor = DestinationUnit{0};
    }
    return units;
}

}  // namespace

char32_t DecodeUtf8(const char* bytes, std::int32_t& index, std::int32_t length) {
    const std::int32_t i = index;
    if (bytes == nullptr || i < 0 || i >= length) {
        return 0;
    }
    // Going through unsigned char keeps a byte such as 0xC3 from being sign-extended where char is
    // signed.
    const auto at = [bytes](std::int32_t k) { return std::uint32_t{static_cast<unsigned char>(bytes[k])}; };
    // `remaining` counts the bytes from i to the length, so no index sum can overflow.
    const std::int32_t remaining = length - i;
    const std::uint32_t c = at(i);
    if (c < 0x80) {
        return c;
    }
    // The tests on `remaining` come before the reads they protect and before the lead byte is
    // classified, so any byte of 0x80 or more in the last place ends the text.
    if (remaining <= 1) {
        return 0;
    }
    if ((c & 0xE0) == 0xC0) {
        const std::uint32_t b1 = at(i + 1);
        if (!IsContinuation(b1)) {
            return Replacement;
        }
        index = i + 1;
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        return ((c & 0x1F) << 6) | (b1 & 0x3F);
    }
    if (remaining <= 2) {
        return 0;
    }
    if ((c & 0xF0) == 0xE0) {
        const std::uint32_t b1 = at(i + 1);
        const std::uint32_t b2 = at(i + 2);
        if (!IsContinuation(b1) || !IsContinuation(b2)) {
            // `index` has not moved, so E2 41 42 gives U+FFFD and then "A" and "B".
            return Replacement;
        }
        index = i + 2;
        return ((c & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
    }
    if (remaining <= 3) {
        return 0;
    }
    // Stray continuation bytes and 0xF8 to 0xFF match none of the forms above and are caught here.
    if ((c & 0xF8) != 0xF0) {
        return Replacement;
    }
    const std::uint32_t b1 = at(i + 1);
    const std::uint32_t b2 = at(i + 2);
    const std::uint32_t b3 = at(i + 3);
    if (!IsContinuation(b1) || !IsContinuation(b2) || !IsContinuation(b3)) {
        return Replacement;
    }
    index = i + 3;
    return ((c & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
}

char32_t DecodeUtf16(const char16_t* units, std::int32_t& index, std::int32_t length) {
    const std::int32_t i = index;
    if (units == nullptr || i < 0 || i >= length) {
        return 0;
    }
    const std::uint32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
        if (length - i <= 1) {
            return 0;
        }
        const std::uint32_t v = units[i + 1];
        // The second unit is not consumed, so D83D 0041 gives U+FFFD and then "A".
        if (v < 0xDC00 || v > 0xDFFF) {
            return Replacement;
        }
        index = i + 1;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
        return Replacement;
    }
    return u;
}

std::u16string Utf8ToUtf16(const std::string& text, std::int32_t length) {
    const std::int32_t n = StringLengthToZero(text, length);
    std::u16string result;
    // No byte yields more than one UTF-16 unit (a four-byte sequence yields two), so this
    // reservation covers the whole result.
    result.reserve(Reservation(n, 1));
    DecodeLoop(text.data(), n, DecodeUtf8, [&result](char32_t cp) {
        EncodeUtf16(AppendToStringSink<std::u16string>{&result}, cp, UnlimitedBudget);
        return true;
    });
    return result;
}

std::u16string Utf8ToUtf16(const char* text, std::int32_t length) {
    if (text == nullptr) {
        return {};
    }
    // A given length is taken as it is, since a pointer carries no size to limit it; the caller
    // must provide that many readable bytes.
    const std::int32_t n = length == -1 ? CountToZero(text) : length;
    std::u16string result;
    result.reserve(Reservation(n, 1));
    DecodeLoop(text, n, DecodeUtf8, [&result](char32_t cp) {
        EncodeUtf16(AppendToStringSink<std::u16string>{&result}, cp, UnlimitedBudget);
        return true;
    });
    return result;
}

std::string Utf16ToUtf8(const std::u16string& text, std::int32_t count) {
    const std::int32_t n = StringLengthToZero(text, count);
    std::string result;
    result.reserve(Reservation(n, 4));
    AppendUtf8(&result, text.data(), n);
    return result;
}

std::string Utf16ToUtf8(const char16_t* text, std::int32_t count) {
    if (text == nullptr) {
        return {};
    }
    const std::int32_t n = count == -1 ? CountToZero(text) : count;
    std::string result;
    result.reserve(Reservation(n, 4));
    AppendUtf8(&result, text, n);
    return result;
}

std::int32_t WideLength(const char16_t* text) {
    return text == nullptr ? 0 : CountToZero(text);
}

std::int32_t AppendUtf8(std::string* text, char32_t cp) {
    return EncodeUtf8(AppendToStringSink<std::string>{text}, cp, UnlimitedBudget);
}

std::int32_t AppendUtf16(std::u16string* text, char32_t cp) {
    return EncodeUtf16(AppendToStringSink<std::u16string>{text}, cp, UnlimitedBudget);
}

// Adds to what the string already holds. Text converted before a zero unit or a cut-off surrogate
// pair stays in it.
void AppendUtf8(std::string* text, const char16_t* units, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        // An ASCII unit is its own byte; the decoder is asked only for the others.
        if (units[i] != 0 && units[i] < 0x80) {
            text->push_back(static_cast<char>(units[i]));
            continue;
        }
        // A zero unit is kept out of the branch above so that it reaches the decoder and ends the
        // text. For a pair the decoder moves i to the second half, and the loop step then passes
        // both.
        const char32_t cp = DecodeUtf16(units, i, count);
        if (cp == 0) {
            return;
        }
        AppendUtf8(text, cp);
    }
}

std::u32string Utf8ToUtf32(const std::string& text, std::int32_t length) {
    const std::int32_t n = WholeStringLength(text, length);
    std::u32string result;
    result.reserve(Reservation(n, 1));
    DecodeLoop(text.data(), n, DecodeUtf8, [&result](char32_t cp) {
        result.push_back(cp);
        return true;
    });
    return result;
}

std::u32string Utf16ToUtf32(const std::u16string& text, std::int32_t count) {
    const std::int32_t n = WholeStringLength(text, count);
    std::u32string result;
    DecodeLoop(text.data(), n, DecodeUtf16, [&result](char32_t cp) {
        result.push_back(cp);
        return true;
    });
    return result;
}

std::u16string Utf32ToUtf16(const std::u32string& text, std::int32_t count) {
    const std::int32_t n = WholeStringLength(text, count);
    std::u16string result;
    // DecodeLoop is not used here because it would end the text at a zero element.
    for (std::int32_t i = 0; i < n; ++i) {
        EncodeUtf16(AppendToStringSink<std::u16string>{&result}, text[static_cast<std::size_t>(i)],
                    UnlimitedBudget);
    }
    return result;
}

std::string Utf32ToUtf8(const std::u32string& text, std::int32_t count) {
    const std::int32_t n = WholeStringLength(text, count);
    std::string result;
    result.reserve(text.size() * 4);
    for (std::int32_t i = 0; i < n; ++i) {
        EncodeUtf8(AppendToStringSink<std::string>{&result}, text[static_cast<std::size_t>(i)],
                   UnlimitedBudget);
    }
    return result;
}

std::int32_t Utf8ToUtf16Buffer(const char* source, char16_t* destination, std::int32_t capacity,
                               std::int32_t sourceLength) {
    // EncodeUtf16 is a function template and cannot be passed by name alone for a deduced
    // parameter, so a lambda fixes its sink type.
    return ConvertIntoBuffer(source, sourceLength, destination, capacity, DecodeUtf8,
                             [](WriteToBufferSink<char16_t> sink, char32_t cp, std::int32_t budget) {
                                 return EncodeUtf16(sink, cp, budget);
                             });
}

std::int32_t Utf16ToUtf8Buffer(const char16_t* source, char* destination, std::int32_t capacity,
                               std::int32_t sourceCount) {
    return ConvertIntoBuffer(source, sourceCount, destination, capacity, DecodeUtf16,
                             [](WriteToBufferSink<char> sink, char32_t cp, std::int32_t budget) {
                                 return EncodeUtf8(sink, cp, budget);
                             });
}

}  // namespace cssfilter
