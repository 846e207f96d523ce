// The cascaded values of one element name: for each property, the value of its last matching declaration.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// Values by property number, kept in number order as a std::map keeps them, with a table by PropertyId
// beside the map so that the appliers' many lookups of known properties walk no tree. Every change goes
// through the members below, which keep the table; a value may be changed in place through the reference
// operator[] gives, since the table points at the map's own (stable) entries.
class PropertyValues {
  public:
    using Map = std::map<std::int16_t, std::string>;
    using value_type = Map::value_type;
    using const_iterator = Map::const_iterator;
    using iterator = Map::const_iterator;

    PropertyValues() = default;
    PropertyValues(const PropertyValues& other);
    PropertyValues& operator=(const PropertyValues& other);
    PropertyValues(const Map& values);  // NOLINT(google-explicit-constructor): a drop-in for the map
    ~PropertyValues() = default;

    // The value of `property`, an empty one made first when it has none.
    std::string& operator[](std::int16_t property);
    void insert_or_assign(std::int16_t property, std::string value);
    std::size_t erase(std::int16_t property);
    void clear();

    // The value of `property`, or null.
    const std::string* Find(std::int16_t property) const;

    bool empty() const { return map_.empty(); }
    std::size_t size() const { return map_.size(); }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    const_iterator find(std::int16_t property) const { return map_.find(property); }
    std::size_t count(std::int16_t property) const { return map_.count(property); }
    const Map& AsMap() const { return map_; }
    operator const Map&() const { return map_; }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const PropertyValues& a, const PropertyValues& b) { return a.map_ == b.map_; }
    friend bool operator==(const PropertyValues& a, const Map& b) { return a.map_ == b; }

  private:
    // The slot of a property the table covers, or null for a number outside it.
    const std::string** SlotOf(std::int16_t property);
    void RebuildSlots();

    Map map_;
    std::array<const std::string*, PropertyCount> slots_{};
};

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
    PropertyValues values;
};

}  // namespace cssfilter
