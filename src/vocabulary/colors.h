// Colours: the colour-name and generic font-family maps, the CSS colour parser, and rounding to int.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace cssfilter {

// Red in bits 0-7, green in 8-15, blue in 16-23, the top byte 0.
using RgbColor = std::int32_t;

// No valid colour.
inline constexpr RgbColor InvalidColor = -1;

// Ordered maps keyed by lower-case text, compared byte for byte; the transparent comparator lets callers
// look up a std::string_view without a copy.
using ColorNameMap = std::map<std::string, std::string, std::less<>>;
using GenericFontMap = std::map<std::string, std::string, std::less<>>;

// Colour keyword -> "#rrggbb": the 147 extended colour keywords and 26 system colours (173 entries).
// Built once, on first use and safely from any thread, and never changed afterwards.
const ColorNameMap& GetColorNameMap();

// The "#rrggbb" text GetColorNameMap holds for `lowerName`, read from the fixed tables without building the
// map; empty when it is no colour keyword.
std::string_view ColorNameValue(std::string_view lowerName);

// Generic font family -> face name ("serif" -> "Times New Roman", ...). Built like the colour map.
const GenericFontMap& GetGenericFontMap();

// Fill `map` with the entries of each table; each insertion sets the value of its key.
void BuildColorNameMap(ColorNameMap& map);
void BuildGenericFontMap(GenericFontMap& map);

// Converts one CSS colour value: "#rrggbb", "#rgb", a colour keyword (any case), "rgb(r, g, b)" or
// "rgba(r, g, b, a)", trailing white space ignored. Returns `InvalidColor` for anything else. `alpha`
// receives the fourth part of an rgba value as written (lower-cased) and is emptied in every other case.
RgbColor ParseColor(std::string_view value, std::string& alpha);

// Reads one rgb component: a decimal integer clamped to 255, or a percentage (digits then '%') clamped to
// 100 and scaled to 0..255. False, with `out` 0, when the text is anything else.
bool ParseColorComponent(std::string_view text, int& out);

// The nearest int, halves away from zero. Values beyond the int range saturate to its nearer end; NaN
// gives 0.
int RoundToInt(double x);

}  // namespace cssfilter
