#include "stylesheet/declaration_map.h"

#include <utility>

namespace cssfilter {

PropertyValues::PropertyValues(const PropertyValues& other) : map_(other.map_) {
    RebuildSlots();
}

PropertyValues& PropertyValues::operator=(const PropertyValues& other) {
    if (this != &other) {
        map_ = other.map_;
        RebuildSlots();
    }
    return *this;
}

PropertyValues::PropertyValues(const Map& values) : map_(values) {
    RebuildSlots();
}

const std::string** PropertyValues::SlotOf(std::int16_t property) {
    if (property < 0 || property >= PropertyCount) {
        return nullptr;
    }
    return &slots_[static_cast<std::size_t>(property)];
}

void PropertyValues::RebuildSlots() {
    slots_.fill(nullptr);
    for (const auto& [property, value] : map_) {
        if (const std::string** slot = SlotOf(property)) {
            *slot = &value;
        }
    }
}

std::string& PropertyValues::operator[](std::int16_t property) {
    std::string& value = map_[property];
    if (const std::string** slot = SlotOf(property)) {
        *slot = &value;
    }
    return value;
}

void PropertyValues::insert_or_assign(std::int16_t property, std::string value) {
    (*this)[property] = std::move(value);
}

std::size_t PropertyValues::erase(std::int16_t property) {
    if (const std::string** slot = SlotOf(property)) {
        *slot = nullptr;
    }
    return map_.erase(property);
}

void PropertyValues::clear() {
    map_.clear();
    slots_.fill(nullptr);
}

const std::string* PropertyValues::Find(std::int16_t property) const {
    if (property >= 0 && property < PropertyCount) {
        return slots_[static_cast<std::size_t>(property)];
    }
    const auto found = map_.find(property);
    return found == map_.end() ? nullptr : &found->second;
}

DeclarationMap::DeclarationMap(std::string element_name) : element(std::move(element_name)) {}

std::shared_ptr<Declaration> DeclarationMap::GetDeclaration(PropertyId property) const {
    std::shared_ptr<Declaration> declaration = MakeDeclaration(static_cast<PropertyId>(0), "");
    const auto key = static_cast<std::int16_t>(property);
    if (const std::string* found = values.Find(key)) {
        declaration->Assign(PropertyValue{key, *found});
    }
    return declaration;
}

std::string DeclarationMap::Value(PropertyId property) const {
    return std::string(ValueView(property));
}

// A declaration's value ends at its first zero byte, so the text GetDeclaration gives does too.
std::string_view DeclarationMap::ValueView(PropertyId property) const {
    const std::string* found = values.Find(static_cast<std::int16_t>(property));
    if (found == nullptr) {
        return {};
    }
    return found->c_str();
}

}  // namespace cssfilter
