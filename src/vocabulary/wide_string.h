// Operations on zero-terminated 16-bit texts, two list-number formatters (letters and roman numerals), a few
// numeric conversions and bridges between 16-bit texts and 8-bit multibyte text.
//
// Units compare as unsigned values; lengths and counts are 32-bit signed. The caller owns every buffer.
// Operations that take no capacity write the whole result with its terminator, so the caller provides room
// for it (12 units hold the decimal text of any 32-bit number); those that take one never write beyond it.
#pragma once

#include <cstdint>

namespace cssfilter {

// Copies `source` with its terminator; returns `destination`.
char16_t* WideCopy(char16_t* destination, const char16_t* source);

// Copies `source` with its terminator behind the text in `destination`; returns `destination`.
char16_t* WideConcat(char16_t* destination, const char16_t* source);

// -1, 0 or 1 as `left` is smaller than, equal to or larger than `right`, unit by unit.
std::int32_t WideCompare(const char16_t* left, const char16_t* right);

// As WideCompare over at most `n` units (the first is compared even when `n` is 0 or less), but the result is
// the difference of the first differing units, left minus right; 0 when none differ.
std::int32_t WideCompareN(const char16_t* left, const char16_t* right, std::int32_t n);

// The decimal number after blanks, tabs and line feeds (no other white space) and one optional sign; reading
// stops at the first unit that is no digit. Overflow wraps; 0 when no digit follows.
std::int32_t WideToInt(const char16_t* text);

// As WideToInt for the digits 0 to 9 and a to f, without a sign; an upper-case letter or an "x" ends the
// number, so "0x1f" gives 0. Overflow wraps.
std::int32_t WideHexToInt(const char16_t* text);

// The decimal text of `number`, "-" first when it is negative; returns `buffer`.
char16_t* IntToWide(std::int32_t number, char16_t* buffer);

// Bijective numbering in `base` letters from `firstLetter` (base 26 from "a": 1 "a", 26 "z", 27 "aa",
// 703 "aaa"). Zero, a negative `n` or a `base` below 1 give the empty text. Returns `buffer`.
char16_t* FormatAlphaNumber(std::int32_t n, char16_t* buffer, std::int32_t base, char16_t firstLetter);

// Reverses the units before the terminator in place; a null text stays null. Returns `text`.
char16_t* WideReverse(char16_t* text);

// The roman numeral of `n` from 1 to 3999, in lower case when `lowerCase` is non-zero; any other `n` as its
// decimal text. The text is cut to its first `capacity` - 1 units and terminated; with a capacity below 1
// nothing is written.
void FormatRomanNumber(std::int32_t n, char16_t* buffer, std::int32_t capacity, std::int32_t lowerCase);

// Rounded half away from zero; values beyond the int range saturate to its nearer end and NaN gives 0.
std::int32_t RoundFloatToInt(float x);

// Of the magnitudes, by Euclid's algorithm; with `b` = 0 it is |a|, of (0, 0) it is 0. The one result that
// does not fit, 2^31 (from the smallest int and 0 or itself), wraps to the smallest int.
std::int32_t GreatestCommonDivisor(std::int32_t a, std::int32_t b);

// Where `pattern` first occurs whole in `text`, or null; an empty pattern gives `text`.
const char16_t* WideFind(const char16_t* text, const char16_t* pattern);
char16_t* WideFind(char16_t* text, const char16_t* pattern);

// Copies `source` with its terminator into `scratch` (room for all of it is the caller's), then converts it
// as the classic "C" locale does into at most `size` bytes of `destination`, the terminator stored only
// when it fits. The number of bytes written without the terminator, or -1 at the first unit above 0x7F,
// which the "C" locale cannot represent (the bytes before it are written). With a null destination the
// bytes are only counted.
std::int32_t WideToMultiByte(char* destination, const char16_t* source, std::int32_t size, wchar_t* scratch);

// Converts `source` as the classic "C" locale does into at most `size` units of `scratch` and, when the
// count is above 0 and below `size` (so the terminator fits), copies the result with its terminator into
// `destination` and returns the count. Otherwise, and for a byte of 0x80 or above, which the "C" locale does
// not accept, returns -1 and leaves `destination` untouched.
std::int32_t MultiByteToWide(char16_t* destination, const char* source, std::int32_t size, wchar_t* scratch);

}  // namespace cssfilter
