// The mapping of one host style to one CSS rule: the selector made from the style's name and the declarations
// derived from its record fields, in a fixed order. `ExportContext::StyleToRuleset` (declared with the
// context) ties these together and adds the rule to the context's sheet.
#pragma once

#include <string>
#include <string_view>

#include "format/style_record.h"
#include "stylesheet/declaration.h"
#include "vocabulary/colors.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// Appends MakeDeclaration(property, text) to `list`; the text loses one pair of enclosing quotes there.
void AddDeclarationText(DeclarationList& list, PropertyId property, std::string text);

// Decimal digits, '-' in front when negative.
std::string IntToText(int n);
// Six significant digits in general notation, no trailing zeros or point: "12", "12.5", "-0.75", "1e+06".
std::string DoubleToText(double x);
// Six upper-case hexadecimal digits: red, green, blue; the top byte is ignored. Callers put "#" in front.
std::string ColorToHex(RgbColor color);

// The selector text of a style name: its UTF-8 form with every blank turned into '_'. Raises
// FilterStatus::InvalidStyleName when the text holds any of '#', '{', '}', '/', '@' and '\'.
std::string StyleSelectorText(const std::u16string& name);

// The style whose name is "body" in any case (by its NameLength of 10 and its four units) loses its margin,
// text indent and paragraph background.
bool IsBodyStyle(ConstStyleRecordView record);

// The record's declarations in their fixed order: for a paragraph style its paragraph attributes and then
// every character attribute, for a character style the character attributes its CharMask marks.
DeclarationList StyleDeclarations(ConstStyleRecordView record);

// `text` as it goes between the single quotes of a CSS string: a backslash before each ' and \, and each
// control byte (0x01 to 0x1F, 0x7F) as a backslash, its value in lower-case hexadecimal and one blank.
// Every other byte is kept, so an ordinary font name is written unchanged; the writer uses it for the
// font-family value, which comes from the host's 8-bit font name byte for byte.
std::string EscapeCssString(std::string_view text);

}  // namespace cssfilter
