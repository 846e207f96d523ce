#include "stylesheet/declaration_map.h"

#include <utility>

namespace cssfilter {

DeclarationMap::DeclarationMap(std::string element_name) : element(std::move(element_name)) {}

std::shared_ptr<Declaration> DeclarationMap::GetDeclaration(PropertyId property) const {
    std::shared_ptr<Declaration> declaration = MakeDeclaration(static_cast<PropertyId>(0), "");
    const auto key = static_cast<std::int16_t>(property);
    if (const auto found = values.find(key); found != values.end()) {
        declaration->Assign(PropertyValue{key, found->second});
    }
    return declaration;
}

std::string DeclarationMap::Value(PropertyId property) const {
    return std::string(ValueView(property));
}

// A declaration's value ends at its first zero byte, so the text GetDeclaration gives does too.
std::string_view DeclarationMap::ValueView(PropertyId property) const {
    const auto found = values.find(static_cast<std::int16_t>(property));
    if (found == values.end()) {
        return {};
    }
    return found->second.c_str();
}

}  // namespace cssfilter
