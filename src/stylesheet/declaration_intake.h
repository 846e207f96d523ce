// Where every name and value pair of a declaration block enters its rule: shorthands are expanded, every
// longhand is validated, and whatever fails is dropped without a trace.
#pragma once

#include <string_view>

#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// Looks the property up by `name` (in any case) and hands the value to the expander of a shorthand, or
// passes the pair on to AppendLonghand. An unknown property is dropped.
void AppendDeclaration(DeclarationSink sink, std::string_view name, std::string_view value);
// The same for a property already looked up.
void AppendDeclaration(DeclarationSink sink, PropertyId id, std::string_view value);

// "background": only the first word that is a colour survives, as background-color.
void ExpandBackground(DeclarationSink sink, std::string_view value);

// "font-family": only the first family of the list, unquoted and with its case.
void ExpandFontFamily(DeclarationSink sink, std::string_view value);

// "font": style, variant and weight keywords, the size (with a line height after a '/') and the first
// family, in the order of their words; every value but the family is lower-cased.
void ExpandFont(DeclarationSink sink, std::string_view value);

// "list-style": the position and type keywords (case-sensitive) and a "url(" image; other words are dropped.
void ExpandListStyle(DeclarationSink sink, std::string_view value);

// "text-decoration": the words "line-through", "underline", "double" and "none" (case-sensitive), kept in
// their order; other words are dropped.
void ExpandTextDecoration(DeclarationSink sink, std::string_view value);

}  // namespace cssfilter
