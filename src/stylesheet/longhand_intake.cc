#include "stylesheet/longhand_intake.h"

#include <string_view>

#include "vocabulary/property_table.h"
#include "vocabulary/text_helpers.h"
#include "vocabulary/value_validation.h"

namespace cssfilter {

void AppendLonghand(DeclarationSink sink, std::string_view name, std::string_view value) {
    AppendLonghand(sink, GetPropertyId(name), value);
}

// The value is tested with its quotes; MakeDeclaration removes one pair only from the text it stores.
void AppendLonghand(DeclarationSink sink, PropertyId id, std::string_view value) {
    const std::string_view trimmed = WithoutTrailingSpace(value);
    if (!ValidatePropertyValue(id, trimmed)) {
        return;
    }
    sink.Append(id, trimmed);
}

}  // namespace cssfilter
