#include "stylesheet/longhand_intake.h"

#include <string>
#include <utility>

#include "vocabulary/property_table.h"
#include "vocabulary/text_helpers.h"
#include "vocabulary/value_validation.h"

namespace cssfilter {

void AppendLonghand(DeclarationList& list, const std::string& name, std::string value) {
    AppendLonghand(list, GetPropertyId(name.c_str()), std::move(value));
}

// The value is tested with its quotes; MakeDeclaration removes one pair only from the text it stores.
void AppendLonghand(DeclarationList& list, PropertyId id, std::string value) {
    TrimRight(value);
    if (!ValidatePropertyValue(id, value)) {
        return;
    }
    list.push_back(MakeDeclaration(id, value.c_str()));
}

}  // namespace cssfilter
