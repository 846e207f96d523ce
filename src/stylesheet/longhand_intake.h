// The one gate through which a longhand declaration enters a rule's declarations.
#pragma once

#include <string_view>

#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// Appends the declaration `name`: `value` to `sink` when `name` is a property (in any case) and the value,
// without its trailing white space, passes ValidatePropertyValue; otherwise appends nothing. The
// stored value keeps its case and loses one pair of surrounding quotes.
void AppendLonghand(DeclarationSink sink, std::string_view name, std::string_view value);
// The same for a property already looked up by its name.
void AppendLonghand(DeclarationSink sink, PropertyId id, std::string_view value);

}  // namespace cssfilter
