/*
 * Checks how declarations are made from a property id and a text, and how they then compare, copy,
 * print and convert to and from a pair. A table drives MakeDeclaration and looks at the dynamic
 * class of the result as well as at its property and value. The other tests mostly construct plain
 * Declaration objects directly, since comparison and conversion rest on the property and the value
 * alone.
 */
#include "stylesheet/declaration.h"

#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

// Stands in the table for the expected class, because a std::type_info cannot be copied into a
// row.
enum class Class { Plain, Color, Display };

// Returning a reference is sound because type_info objects last until the program ends. Plain
// takes the default branch.
const std::type_info& TypeOf(Class c) {
    switch (c) {
        case Class::Color:
            return typeid(ColorDecl);
        case Class::Display:
            return typeid(DisplayDecl);
        default:
            return typeid(Declaration);
    }
}

struct MakeCase {
    PropertyId property;
    const char* text;
    Class made;
    const char* value;
};

// The outer characters go only when both ends are quotes, and the two need not match: 'Arial"
// loses both, 'Arial keeps its one. A lone quote is first and last at once and leaves an empty
// value. Just one pair goes, so ''x'' becomes 'x', and a blank outside the quotes keeps them. An
// id without a property of its own, such as 200, still gives a plain declaration.
const MakeCase MakeCases[] = {
    {PropertyId::Color, "'red'", Class::Color, "red"},
    {PropertyId::BackgroundColor, "red", Class::Color, "red"},
    {PropertyId::Display, "block", Class::Display, "block"},
    {PropertyId::FontFamily, "'Times New Roman'", Class::Plain, "Times New Roman"},
    {PropertyId::FontFamily, "\"Arial\"", Class::Plain, "Arial"},
    {PropertyId::FontFamily, "'Arial\"", Class::Plain, "Arial"},
    {PropertyId::FontFamily, "'Arial", Class::Plain, "'Arial"},
    {PropertyId::FontFamily, "Arial'", Class::Plain, "Arial'"},
    {PropertyId::FontFamily, "'", Class::Plain, ""},
    {PropertyId::FontFamily, "\"", Class::Plain, ""},
    {PropertyId::FontFamily, "''", Class::Plain, ""},
    {PropertyId::FontFamily, "''x''", Class::Plain, "'x'"},
    {PropertyId::FontFamily, " 'x' ", Class::Plain, " 'x' "},
    {PropertyId::Width, "", Class::Plain, ""},
    {PropertyId::Background, "", Class::Plain, ""},
    {PropertyId::BorderColor, "red", Class::Plain, "red"},
    {PropertyId::TextDecorationColor, "red", Class::Plain, "red"},
    {PropertyId::NotFound, "x", Class::Plain, "x"},
    {static_cast<PropertyId>(200), "x", Class::Plain, "x"},
};

TEST(MakeDeclarationTest, ClassByPropertyAndOnePairOfQuotesRemoved) {
    for (const MakeCase& c : MakeCases) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned>(c.property)) + " \"" + c.text + "\"");
        const std::shared_ptr<Declaration> declaration = MakeDeclaration(c.property, c.text);
        // Stops the test here, since the next line dereferences the pointer.
        ASSERT_NE(declaration, nullptr);
        // A reference keeps the dynamic class visible to typeid; a copy would be a plain
        // Declaration in each row.
        const Declaration& made = *declaration;
        EXPECT_EQ(typeid(made), TypeOf(c.made));
        EXPECT_EQ(declaration->Property(), c.property);
        EXPECT_EQ(declaration->Value(), c.value);
    }
}

// Null differs from empty text: the empty rows of the table above still give a declaration, with
// an empty value.
TEST(MakeDeclarationTest, NullTextGivesNoDeclaration) {
    EXPECT_EQ(MakeDeclaration(PropertyId::Color, nullptr), nullptr);
}

TEST(DeclarationTest, PairRoundTripsEveryPropertyBitPattern) {
    // The values lie around the sign bit of 16 bits: 0x7FFF is the last without it, 0x8000 the
    // first with it. The pair's number can be negative, hence the cast back to 16 unsigned bits
    // before the comparison.
    for (const unsigned raw : {0u, 38u, 103u, 0x7FFFu, 0x8000u, 0xFFFFu}) {
        const auto property = static_cast<PropertyId>(raw);
        const Declaration declaration(property, "v");
        const PropertyValue pair = declaration.ToPair();
        EXPECT_EQ(static_cast<std::uint16_t>(pair.property), raw);
        EXPECT_EQ(pair.value, "v");
        // Starts with another value than the pair's, so that a value left unassigned would show.
        Declaration other(PropertyId::Color, "x");
        other.Assign(pair);
        EXPECT_EQ(other.Property(), property);
        EXPECT_EQ(other.Value(), "v");
    }
    EXPECT_EQ(Declaration(PropertyId::NotFound, "").ToPair().property, -1);
}

TEST(DeclarationTest, AssignTakesTheValueUpToItsFirstZeroByte) {
    Declaration declaration(PropertyId::Width, "");
    // The explicit length of 8 (3 + 1 + 4 bytes) keeps the zero byte and the text behind it in the
    // string. Without it the string would already end at "red" and the test would show nothing.
    declaration.Assign(PropertyValue{32, std::string("red\0blue", 8)});
    EXPECT_EQ(declaration.Property(), PropertyId::Color);
    EXPECT_EQ(declaration.Value(), "red");
}

TEST(DeclarationTest, SetReplacesBoth) {
    Declaration declaration(PropertyId::Width, "1px");
    declaration.Set(PropertyId::Height, "2px");
    EXPECT_EQ(declaration.Property(), PropertyId::Height);
    EXPECT_EQ(declaration.Value(), "2px");
}

struct EqualsCase {
    PropertyId property;
    const char* value;
    bool equal;  // compared with color: red
};

TEST(DeclarationTest, EqualsComparesPropertyAndValueBytes) {
    const EqualsCase cases[] = {
        {PropertyId::Color, "red", true},   {PropertyId::BackgroundColor, "red", false},
        {PropertyId::Color, "Red", false},  {PropertyId::Color, "re", false},
        {PropertyId::Color, "red ", false}, {PropertyId::Color, "", false},
    };
    const Declaration red(PropertyId::Color, "red");
    // Both directions are compared, and "re" and "red " show that a common beginning is not
    // enough, whichever text is the longer.
    for (const EqualsCase& c : cases) {
        SCOPED_TRACE(c.value);
        const Declaration other(c.property, c.value);
        EXPECT_EQ(red.Equals(other), c.equal);
        EXPECT_EQ(other.Equals(red), c.equal);
    }
    // The class plays no part.
    EXPECT_TRUE(MakeDeclaration(PropertyId::Color, "red")->Equals(red));
}

TEST(DeclarationTest, ValueEqualsComparesZeroTerminatedTexts) {
    const Declaration declaration(PropertyId::Color, "red");
    EXPECT_TRUE(declaration.ValueEquals("red"));
    EXPECT_FALSE(declaration.ValueEquals("Red"));
    EXPECT_FALSE(declaration.ValueEquals("re"));
    EXPECT_FALSE(declaration.ValueEquals("reds"));
    EXPECT_TRUE(Declaration(PropertyId::Color, "").ValueEquals(""));
}

TEST(DeclarationTest, ToTextNamesThePropertyOrGivesItsNumber) {
    EXPECT_EQ(Declaration(PropertyId::Color, "red").ToText(), "color: red");
    EXPECT_EQ(Declaration(PropertyId::Background, "").ToText(), "background: ");
    EXPECT_EQ(Declaration(PropertyId::ZIndex, "3").ToText(), "z-index: 3");
    // An id without a name is printed as an unsigned number, so NotFound reads 65535 here although
    // its pair holds -1.
    EXPECT_EQ(Declaration(static_cast<PropertyId>(104), "x").ToText(), "104: x");
    EXPECT_EQ(Declaration(PropertyId::NotFound, "x").ToText(), "65535: x");
}

TEST(DeclarationTest, CopyIsAPlainDeclarationWithTheSamePair) {
    const std::shared_ptr<Declaration> color = MakeDeclaration(PropertyId::Color, "red");
    // Copying through the base class keeps the property and the value but not the class ColorDecl.
    const Declaration copy(*color);
    EXPECT_EQ(typeid(copy), typeid(Declaration));
    EXPECT_EQ(copy.Property(), PropertyId::Color);
    EXPECT_EQ(copy.Value(), "red");

    Declaration assigned(PropertyId::Width, "1px");
    assigned = *color;
    EXPECT_TRUE(assigned.Equals(*color));

    Declaration& self = assigned;
    // Assigning an object to itself must leave it as it was; an assignment that emptied the target
    // before reading the source would lose "red".
    assigned = self;
    EXPECT_EQ(assigned.Property(), PropertyId::Color);
    EXPECT_EQ(assigned.Value(), "red");
}

}  // namespace
}  // namespace cssfilter
