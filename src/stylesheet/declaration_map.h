// The cascaded values of one element name: for each property, the value of its last matching declaration.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

class DeclarationMap {
  public:
    explicit DeclarationMap(std::string element_name);

    // A new plain declaration holding the property's value; property 0 and an empty value when it has none.
    std::shared_ptr<Declaration> GetDeclaration(PropertyId property) const;
    // The cascaded value text, empty when the property has none.
    std::string Value(PropertyId property) const;
    // The text Value gives, without a copy: a missing property costs one lookup. Valid while the property's
    // entry stays unchanged.
    std::string_view ValueView(PropertyId property) const;

    std::string element;
    std::map<std::int16_t, std::string> values;
};

}  // namespace cssfilter
