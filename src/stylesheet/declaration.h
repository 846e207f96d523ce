// One CSS declaration: a property id and its value text. Made only by MakeDeclaration.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stylesheet/object_arena.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// A property and its value, copied out of and into a declaration.
struct PropertyValue {
    std::int16_t property = 0;
    std::string value;
};

class Declaration {
  public:
    Declaration(PropertyId property, const char* text);
    Declaration(PropertyId property, std::string_view text);
    // A copy is always a plain Declaration, whatever the class of the original.
    Declaration(const Declaration& other);
    Declaration& operator=(const Declaration& other);
    virtual ~Declaration();

    // True when the other has the same 16-bit property and the same value bytes.
    virtual bool Equals(const Declaration& other) const;
    // True when the value equals the zero-terminated `text` byte for byte.
    virtual bool ValueEquals(const char* text) const;

    PropertyId Property() const { return property_; }
    // Valid while the declaration lives.
    const std::string& Value() const { return value_; }
    PropertyValue ToPair() const;
    // The property's name, ": ", then the value.
    std::string ToText() const;

    void Set(PropertyId property, const char* text);
    // Takes the pair's value up to its first zero byte.
    void Assign(PropertyValue pair);

  private:
    PropertyId property_;
    std::string value_;
};

// For background-color and color.
class ColorDecl : public Declaration {
  public:
    using Declaration::Declaration;
    ~ColorDecl() override;
};

// For display.
class DisplayDecl : public Declaration {
  public:
    using Declaration::Declaration;
    ~DisplayDecl() override;
};

using DeclarationList =
    std::vector<std::shared_ptr<Declaration>, ListAllocator<std::shared_ptr<Declaration>>>;

// A new declaration of `property` whose value is `text` without one pair of enclosing quotes; a ColorDecl for
// background-color and color, a DisplayDecl for display, a plain Declaration otherwise. Neither property
// nor value is checked. An empty pointer when `text` is null.
std::shared_ptr<Declaration> MakeDeclaration(PropertyId property, const char* text);
// The same for the text a view holds, copied once.
std::shared_ptr<Declaration> MakeDeclaration(PropertyId property, std::string_view text);
// The same, made in `arena`.
std::shared_ptr<Declaration> MakeDeclaration(PropertyId property, std::string_view text,
                                             const ObjectArena& arena);

// Where the declaration intake appends what it makes: a list, and the arena of the parse that fills it, if
// any. A list alone converts to a sink, so the intake accepts a list wherever it takes a sink.
class DeclarationSink {
  public:
    explicit(false) DeclarationSink(DeclarationList& list) noexcept : list_(&list) {}
    DeclarationSink(DeclarationList& list, const ObjectArena& arena) noexcept
        : list_(&list), arena_(&arena) {}

    // Appends MakeDeclaration(property, text), made in the arena when there is one.
    void Append(PropertyId property, std::string_view text) const;

  private:
    DeclarationList* list_;
    const ObjectArena* arena_ = nullptr;
};

}  // namespace cssfilter
