// The one gate through which a longhand declaration enters a rule's declarations.
#pragma once

#include <string>

#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// Appends the declaration `name`: `value` to `list` when `name` is a property (in any case) and the value,
// without its trailing white space, passes ValidatePropertyValue; otherwise leaves `list` unchanged. The
// stored value keeps its case and loses one pair of surrounding quotes.
void AppendLonghand(DeclarationList& list, const std::string& name, std::string value);
// The same for a property already looked up by its name.
void AppendLonghand(DeclarationList& list, PropertyId id, std::string value);

}  // namespace cssfilter
