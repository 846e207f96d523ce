// The CSS writer: how values and strings are spelt in the written style sheet. The context's WriteRules,
// WriteRule and AppendText (declared with the context) lay out the rules and fill its buffer.
#pragma once

#include <string>
#include <string_view>

#include "vocabulary/colors.h"

namespace cssfilter {

// Decimal digits, '-' in front when negative.
std::string IntToText(int n);
// Six significant digits in general notation, no trailing zeros or point: "12", "12.5", "-0.75", "1e+06".
std::string DoubleToText(double x);
// Six upper-case hexadecimal digits: red, green, blue; the top byte is ignored. Callers put "#" in front.
std::string ColorToHex(RgbColor color);

// `text` as it goes between the single quotes of a CSS string: a backslash before each ' and \, and each
// control byte (0x01 to 0x1F, 0x7F) as a backslash, its value in lower-case hexadecimal and one blank.
// Every other byte is kept, so an ordinary font name is written unchanged; the writer uses it for the
// font-family value, which comes from the host's 8-bit font name byte for byte.
std::string EscapeCssString(std::string_view text);

}  // namespace cssfilter
