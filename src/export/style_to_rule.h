// The mapping of one host style to one CSS rule: the selector made from the style's name and the declarations
// derived from its record fields, in a fixed order. `ExportContext::StyleToRuleset` (declared with the
// context) ties these together into the context's rule, which is written at once.
#pragma once

#include <string>

#include "export/style_rule.h"
#include "format/style_record.h"

namespace cssfilter {

// Raises FilterStatus::InvalidStyleName when the style's name holds any of '#', '{', '}', '/', '@' and '\',
// which would end or change a selector.
void RequireSelectorName(ConstStyleRecordView record);

// Appends the selector text of the style's name to `selector`: its UTF-8 form with every blank turned into
// '_'. `units` is working storage for the name's units.
void StyleSelectorText(ConstStyleRecordView record, std::u16string& units, std::string& selector);

// The style whose name is "body" in any case (by its NameLength of 10 and its four units) loses its margin,
// text indent and paragraph background.
bool IsBodyStyle(ConstStyleRecordView record);

// Appends the record's declarations to `rule` in their fixed order: for a paragraph style its paragraph
// attributes and then every character attribute, for a character style the character attributes its
// CharMask marks.
void StyleDeclarations(ConstStyleRecordView record, StyleRule& rule);

}  // namespace cssfilter
