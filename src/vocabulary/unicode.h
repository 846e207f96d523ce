// Transcoding between UTF-8, UTF-16 and UTF-32, built from one decoder and one encoder per form.
//
// Malformed input never fails a conversion: it yields U+FFFD or ends the text (see the decoders). Lengths,
// counts, indexes and budgets are 32-bit signed unit counts; a length of -1 means "up to the first zero unit"
// (for the UTF-32 forms: the whole string). Texts longer than 2147483647 units are not supported.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

namespace cssfilter {

// A budget that never runs out, used by the string conversions.
inline constexpr std::int32_t UnlimitedBudget = std::numeric_limits<std::int32_t>::max();

// A code-unit sink receives one code unit per call and returns nothing.
template <typename Sink, typename Unit>
concept CodeUnitSink = std::invocable<Sink&, Unit>;

// Appends each unit to a string of the unit's width.
template <typename String>
struct AppendToStringSink {
    String* target;
    void operator()(typename String::value_type unit) const { target->push_back(unit); }
};

// Stores each unit at `*cursor` and advances it; with a null cursor the unit is dropped, so an encoder only
// counts.
template <typename Unit>
struct WriteToBufferSink {
    Unit** cursor;
    void operator()(Unit unit) const {
        if (*cursor != nullptr) {
            **cursor = unit;
            ++*cursor;
        }
    }
};

// Writes the UTF-8 bytes of `cp` (U+FFFD above 0x10FFFF; surrogate values encode like any other) and returns
// their number, or writes nothing and returns 0 when they need more than `budget` bytes.
template <CodeUnitSink<char> Sink>
std::int32_t EncodeUtf8(Sink sink, char32_t cp, std::int32_t budget) {
    const auto unit = [](std::uint32_t byte) { return static_cast<char>(static_cast<unsigned char>(byte)); };
    const std::uint32_t c = cp;
    if (c < 0x80) {
        if (budget < 1) {
            return 0;
        }
        sink(unit(c));
        return 1;
    }
    if (c < 0x800) {
        if (budget < 2) {
            return 0;
        }
        sink(unit(0xC0 | (c >> 6)));
        sink(unit(0x80 | (c & 0x3F)));
        return 2;
    }
    if (c < 0x10000) {
        if (budget < 3) {
            return 0;
        }
        sink(unit(0xE0 | (c >> 12)));
        sink(unit(0x80 | ((c >> 6) & 0x3F)));
        sink(unit(0x80 | (c & 0x3F)));
        return 3;
    }
    if (c < 0x110000) {
        if (budget < 4) {
            return 0;
        }
        sink(unit(0xF0 | (c >> 18)));
        sink(unit(0x80 | ((c >> 12) & 0x3F)));
        sink(unit(0x80 | ((c >> 6) & 0x3F)));
        sink(unit(0x80 | (c & 0x3F)));
        return 4;
    }
    if (budget < 3) {
        return 0;
    }
    sink(unit(0xEF));
    sink(unit(0xBF));
    sink(unit(0xBD));
    return 3;
}

// Writes the UTF-16 units of `cp` (a surrogate value goes out unchanged, U+FFFD above 0x10FFFF) and returns
// their number, or writes nothing and returns 0 when they need more than `budget` units.
template <CodeUnitSink<char16_t> Sink>
std::int32_t EncodeUtf16(Sink sink, char32_t cp, std::int32_t budget) {
    const std::uint32_t c = cp;
    if (c < 0x10000) {
        if (budget < 1) {
            return 0;
        }
        sink(static_cast<char16_t>(c));
        return 1;
    }
    if (c < 0x110000) {
        if (budget < 2) {
            return 0;
        }
        sink(static_cast<char16_t>(((c - 0x10000) >> 10) + 0xD800));
        sink(static_cast<char16_t>((c & 0x3FF) + 0xDC00));
        return 2;
    }
    if (budget < 1) {
        return 0;
    }
    sink(char16_t{0xFFFD});
    return 1;
}

// The code point that starts at `index`, 0 for the end of the text; `index` is left on the last byte used.
// A lead byte without enough bytes after it within `length` ends the text; a malformed sequence gives U+FFFD
// and consumes only its first byte. Overlong forms, surrogates and values above 0x10FFFF are not checked.
// Never reads at or beyond `length`.
char32_t DecodeUtf8(const char* bytes, std::int32_t& index, std::int32_t length);

// The code point that starts at `index`, 0 for the end; `index` is left on the last unit used. A high
// surrogate in the last place ends the text; an unpaired surrogate gives U+FFFD. Never reads at or beyond
// `length`.
char32_t DecodeUtf16(const char16_t* units, std::int32_t& index, std::int32_t length);

// UTF-8 to UTF-16. With -1 the text runs to its first zero byte (for the string form too); a given length is
// limited to the string's size. A null text is empty.
std::u16string Utf8ToUtf16(const std::string& text, std::int32_t length = -1);
std::u16string Utf8ToUtf16(const char* text, std::int32_t length = -1);

// UTF-16 to UTF-8. With -1 the text runs to its first zero unit (for the string form too); a given count is
// limited to the string's size. A null text is empty.
std::string Utf16ToUtf8(const std::u16string& text, std::int32_t count = -1);
std::string Utf16ToUtf8(const char16_t* text, std::int32_t count = -1);

// The number of units before the terminating zero; 0 for a null text.
std::int32_t WideLength(const char16_t* text);

// Append the encoding of one code point; the number of units appended.
std::int32_t AppendUtf8(std::string* text, char32_t cp);
std::int32_t AppendUtf16(std::u16string* text, char32_t cp);
// Appends the UTF-8 form of `count` UTF-16 units, as Utf16ToUtf8 gives it for them, so that a caller can
// reuse the storage of its text.
void AppendUtf8(std::string* text, const char16_t* units, std::int32_t count);

// Conversions to and from UTF-32. Here -1 means the string's whole size, and a given count is limited to it.
// Decoding into UTF-32 still stops at a zero code point; encoding from UTF-32 converts every unit, zeros
// included.
std::u32string Utf8ToUtf32(const std::string& text, std::int32_t length = -1);
std::u32string Utf16ToUtf32(const std::u16string& text, std::int32_t count = -1);
std::u16string Utf32ToUtf16(const std::u32string& text, std::int32_t count = -1);
std::string Utf32ToUtf8(const std::u32string& text, std::int32_t count = -1);

// Convert into a caller's buffer of `capacity` units. Conversion stops before the first code point that does
// not fit whole. A capacity of 0 only measures: nothing is written and the result is the number of units
// needed. Otherwise, when room remains, a terminating zero is stored if the source length was -1 and the
// result is the number of units written (terminator not counted); when the buffer is full the result is the
// capacity. A null source is empty.
std::int32_t Utf8ToUtf16Buffer(const char* source, char16_t* destination, std::int32_t capacity,
                               std::int32_t sourceLength = -1);
std::int32_t Utf16ToUtf8Buffer(const char16_t* source, char* destination, std::int32_t capacity,
                               std::int32_t sourceCount = -1);

}  // namespace cssfilter
