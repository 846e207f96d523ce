// Whether a declaration value is acceptable for a CSS property, and the value predicates that the check and
// the shorthand expanders share. Letters are folded and classified as in the classic "C" locale.
#pragma once

#include <array>
#include <string_view>

#include "vocabulary/property_table.h"

namespace cssfilter {

// The border-width keywords, thinnest first; the keyword at index i is 2 * i + 2 pixels wide.
inline constexpr std::array<std::string_view, 3> BorderWidthKeywords = {"thin", "medium", "thick"};

// True when `text` is acceptable for the property `id`. Keywords match in any case; nothing is trimmed, so
// a trailing blank makes a keyword fail. The shorthand "background", every other shorthand that reaches
// this check and every unknown id give false.
bool ValidatePropertyValue(PropertyId id, std::string_view text);

// "#rgb", "#rrggbb", a colour keyword in any case, or a text beginning with the lower-case "rgb" or "rgba"
// whose rest holds only digits, ',', ' ', '%', ')' and '.' (the components are not examined). Trailing
// white space is ignored.
bool IsColor(std::string_view value);

// One of the ten border-style keywords, in any case, untrimmed.
bool IsBorderStyle(std::string_view value);

// A number (optional '-', digits and points) followed by "%" or by a lower-case unit "cm", "em", "mm",
// "in", "pt", "px" or "pc"; what follows a two-letter unit or a '%' with more after it is not examined.
// A bare number is no length.
bool IsLength(std::string_view value);

// An optional '-', then any blanks (with or without the '-'), then digits with at most one '.' (a lone
// "." included).
bool IsNumber(std::string_view value);

// An optional '-' followed by at least one digit and nothing else.
bool IsInteger(std::string_view value);

// Every character a decimal digit; true for the empty text.
bool IsAllDigits(std::string_view value);

// 2, 4 or 6 for "thin", "medium" or "thick" in any case (untrimmed); 0 for any other text.
int BorderWidthKeywordToPx(std::string_view value);

}  // namespace cssfilter
