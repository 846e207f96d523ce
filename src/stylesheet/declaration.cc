/*
 * Makes declarations and copies their contents. The MakeDeclaration overloads meet in MakeWith,
 * which strips the quotes and picks the class, and DeclarationSink::Append chooses between the
 * heap and the arena before it adds the result to its list. Copying takes another route: ToPair
 * turns the declaration into a 16-bit number and a string, and Assign hands them to Set as
 * zero-terminated text.
 */
#include "stylesheet/declaration.h"

#include <cstring>
#include <memory>
#include <utility>

#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

// The allocator is a parameter so that heap and arena declarations share one choice of class;
// allocate_shared puts the object and its reference count in one allocation.
template <typename Allocator>
std::shared_ptr<Declaration> MakeWith(const Allocator& allocator, PropertyId property,
                                      std::string_view text) {
    const std::string_view value = WithoutQuotes(text);
    switch (property) {
        case PropertyId::BackgroundColor:
        case PropertyId::Color:
            return std::allocate_shared<ColorDecl>(allocator, property, value);
        case PropertyId::Display:
            return std::allocate_shared<DisplayDecl>(allocator, property, value);
        default:
            return std::allocate_shared<Declaration>(allocator, property, value);
    }
}

}  // namespace

Declaration::Declaration(PropertyId property, const char* text) : property_(property), value_(text) {}

Declaration::Declaration(PropertyId property, std::string_view text) : property_(property), value_(text) {}

// The text passes through c_str, so a copy ends at the first zero byte: a value of the three bytes
// 'a', zero, 'b' is copied as "a", and Equals is then false between the two.
Declaration::Declaration(const Declaration& other) : property_(PropertyId::NotFound) {
    Assign(other.ToPair());
}

Declaration& Declaration::operator=(const Declaration& other) {
    if (this != &other) {
        Assign(other.ToPair());
    }
    return *this;
}

Declaration::~Declaration() = default;

bool Declaration::Equals(const Declaration& other) const {
    const PropertyValue pair = other.ToPair();
    // Both numbers are brought to 16 unsigned bits, because the pair's is signed: 40000 travels as
    // -25536 and becomes 40000 again here.
    return static_cast<std::uint16_t>(pair.property) == static_cast<std::uint16_t>(property_) &&
           pair.value == value_;
}

bool Declaration::ValueEquals(const char* text) const {
    return std::strcmp(value_.c_str(), text) == 0;
}

PropertyValue Declaration::ToPair() const {
    return PropertyValue{static_cast<std::int16_t>(property_), value_};
}

// A property without a name is shown by its number, which no property name can be mistaken for.
std::string Declaration::ToText() const {
    const char* name = GetPropertyName(property_);
    std::string text = name != nullptr ? std::string(name) : std::to_string(static_cast<unsigned>(property_));
    text += ": ";
    text += value_;
    return text;
}

void Declaration::Set(PropertyId property, const char* text) {
    property_ = property;
    value_ = text;
}

void Declaration::Assign(PropertyValue pair) {
    Set(static_cast<PropertyId>(static_cast<std::uint16_t>(pair.property)), pair.value.c_str());
}

ColorDecl::~ColorDecl() = default;

DisplayDecl::~DisplayDecl() = default;

std::shared_ptr<Declaration> MakeDeclaration(PropertyId property, const char* text) {
    // Tested before the view is built, since a string_view must not be made from a null pointer.
    if (text == nullptr) {
        return nullptr;
    }
    return MakeDeclaration(property, std::string_view(text));
}

std::shared_ptr<Declaration> MakeDeclaration(PropertyId property, std::string_view text) {
    return MakeWith(std::allocator<Declaration>(), property, text);
}

std::shared_ptr<Declaration> MakeDeclaration(PropertyId property, std::string_view text,
                                             const ObjectArena& arena) {
    return MakeWith(arena.Allocator<Declaration>(), property, text);
}

void DeclarationSink::Append(PropertyId property, std::string_view text) const {
    list_->push_back(arena_ != nullptr ? MakeDeclaration(property, text, *arena_)
                                       : MakeDeclaration(property, text));
}

}  // namespace cssfilter
