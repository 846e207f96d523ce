// The CSS writer: how values and strings are spelt in the written style sheet. Each text is appended to
// `out`, so that a rule's values are made in storage kept from one style to the next. The context's WriteRule
// and AppendText (declared with the context) lay out a rule and fill its buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vocabulary/colors.h"

namespace cssfilter {

// Decimal digits, '-' in front when negative.
void IntToText(int n, std::string& out);
// Six significant digits in general notation, no trailing zeros or point: "12", "12.5", "-0.75", "1e+06".
void DoubleToText(double x, std::string& out);
// `twips` / 20, a length in points, exactly as DoubleToText writes that quotient.
void TwipsToPointsText(std::int32_t twips, std::string& out);
// Six upper-case hexadecimal digits: red, green, blue; the top byte is ignored. Callers put "#" in front.
void ColorToHex(RgbColor color, std::string& out);

// `text` as it goes between the single quotes of a CSS string: a backslash before each ' and \, and each
// control byte (0x01 to 0x1F, 0x7F) as a backslash, its value in lower-case hexadecimal and one blank.
// Every other byte is kept, so an ordinary font name is written unchanged; the writer uses it for the
// font-family value, which comes from the host's 8-bit font name byte for byte.
void EscapeCssString(std::string_view text, std::string& out);

}  // namespace cssfilter
