// One rule as the export writes it: the selector made from a style's name, then the style's declarations in
// their order, each a property and its value text. Clearing keeps the storage, so that once it has grown,
// turning a style into its rule allocates nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary/property_table.h"

namespace cssfilter {

class StyleRule {
  public:
    // Empties the selector and the declarations.
    void Clear() {
        selector_.clear();
        values_.clear();
        declarations_.clear();
    }

    // The selector text, which the mapping writes in place.
    std::string& Selector() { return selector_; }
    const std::string& Selector() const { return selector_; }

    // Starts a declaration of `property` and gives the text its value is appended to; the value ends where
    // the next declaration starts.
    std::string& Declare(PropertyId property) {
        declarations_.push_back(Entry{property, values_.size()});
        return values_;
    }
    void Add(PropertyId property, std::string_view value) { Declare(property).append(value); }

    std::size_t DeclarationCount() const { return declarations_.size(); }
    // The bytes of all values together.
    std::size_t ValueBytes() const { return values_.size(); }

    // Gives `visit` each declaration's property and value text, in order.
    template <typename Visit>
    void ForEachDeclaration(Visit visit) const {
        for (std::size_t i = 0; i < declarations_.size(); ++i) {
            const std::size_t start = declarations_[i].valueStart;
            const std::size_t end =
                i + 1 < declarations_.size() ? declarations_[i + 1].valueStart : values_.size();
            visit(declarations_[i].property, std::string_view(values_.data() + start, end - start));
        }
    }

  private:
    struct Entry {
        PropertyId property;
        std::size_t valueStart;
    };

    std::string selector_;
    // The values of all declarations back to back.
    std::string values_;
    std::vector<Entry> declarations_;
};

}  // namespace cssfilter
