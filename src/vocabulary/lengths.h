// CSS lengths: reading a length value into a number and a unit, and converting between units and twips
// (1/1440 inch, 20 per point).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cssfilter {

enum class LengthUnit : std::int32_t {
    None = 0,
    Pt = 1,
    Px = 2,
    Em = 3,
    Cm = 4,
    Mm = 5,
    Pc = 6,
    In = 7,
    Percent = 8,
    FontSizeKeyword = 9,
};

// The absolute font-size keywords, smallest first; "medium" sits at index 3.
inline constexpr std::array<std::string_view, 7> FontSizeKeywords = {
    "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large",
};

struct LengthValue {
    // Meaningful for the length units, Em and Percent; 0.0 for a font-size keyword.
    double number = 0.0;
    LengthUnit unit = LengthUnit::None;
    // The whole value as written, for `LengthUnit::FontSizeKeyword` only; empty otherwise.
    std::string text;
};

// Splits a value into its number and unit, or recognises a font-size keyword (in any case, untrimmed).
// Leading characters before the first digit or '.' are skipped, except that a '-' just before it is the
// number's sign. The unit is whatever follows the number, compared whole and in any case; anything
// unrecognised gives `LengthUnit::None`. Never fails.
LengthValue ParseLength(std::string_view value);

// The number in `unit` as twips, truncated toward zero; a font-size keyword's number is its index from
// `FontSizeKeywordIndex` and gives a negative size. Em, Percent, None and unknown units give 0. Results
// beyond the int range saturate to its nearer end.
std::int32_t ToTwips(double number, LengthUnit unit);

// Whether `unit` is one of the absolute units that ToTwips converts by its size: pt, px, cm, mm, pc or in.
bool IsAbsoluteLengthUnit(LengthUnit unit);

// The place of a font-size keyword (any case) relative to "medium": -3 for "xx-small" up to 3 for
// "xx-large"; 0 for "medium", for any other text and for a null text.
std::int16_t FontSizeKeywordIndex(const char* text);

// Twips converted to a unit that has `unitsPerInch` to the inch, fraction kept.
double TwipsToUnits(std::int32_t twips, double unitsPerInch);

// A decimal digit or '.'; no sign, no blank, no byte of 0x80 or above.
bool IsNumberChar(char c);

}  // namespace cssfilter
