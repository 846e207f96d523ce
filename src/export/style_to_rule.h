// The mapping of one host style to one CSS rule: the selector made from the style's name and the declarations
// derived from its record fields, in a fixed order. `ExportContext::StyleToRuleset` (declared with the
// context) ties these together and adds the rule to the context's sheet.
#pragma once

#include <string>

#include "format/style_record.h"
#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// Appends MakeDeclaration(property, text) to `list`; the text loses one pair of enclosing quotes there.
void AddDeclarationText(DeclarationList& list, PropertyId property, std::string text);

// The selector text of a style name: its UTF-8 form with every blank turned into '_'. Raises
// FilterStatus::InvalidStyleName when the text holds any of '#', '{', '}', '/', '@' and '\'.
std::string StyleSelectorText(const std::u16string& name);

// The style whose name is "body" in any case (by its NameLength of 10 and its four units) loses its margin,
// text indent and paragraph background.
bool IsBodyStyle(ConstStyleRecordView record);

// The record's declarations in their fixed order: for a paragraph style its paragraph attributes and then
// every character attribute, for a character style the character attributes its CharMask marks.
DeclarationList StyleDeclarations(ConstStyleRecordView record);

}  // namespace cssfilter
