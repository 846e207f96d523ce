/*
 * Checks the CSS property table against a second, hand-readable copy of its names, initial values
 * and inherited flags. Ids lead to rows by position and names lead to ids by lookup, and the tests
 * follow both directions. A map built from the expected names acts as the reference for altered
 * names, so the lookup under test is never compared with itself. Two kinds of name lookup are kept
 * apart throughout: GetPropertyId ignores the case of ASCII letters, while FindPropertyEntry and
 * IsInheritedProperty want the exact bytes.
 */
#include "vocabulary/property_table.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "vocabulary/near_misses.h"

namespace cssfilter {
namespace {

// The expected content of one row. An initial value that is absent is written as an empty string,
// not as null, because the tests compare it as text.
struct ExpectedProperty {
    const char* name;
    const char* initialValue;
    bool inherited;
};

// Indexed by PropertyId.
constexpr ExpectedProperty ExpectedProperties[] = {
    {"background", "", false},
    {"background-attachment", "scroll", false},
    {"background-color", "transparent", false},
    {"background-image", "", false},
    {"background-position", "", false},
    {"background-repeat", "repeat", false},
    {"border", "", false},
    {"border-bottom", "", false},
    {"border-bottom-color", "", false},
    {"border-bottom-style", "", false},
    {"border-bottom-width", "medium", false},
    {"border-collapse", "collapse", true},
    {"border-color", "", false},
    {"border-left", "", false},
    {"border-left-color", "", false},
    {"border-left-style", "", false},
    {"border-left-width", "medium", false},
    {"border-right", "", false},
    {"border-right-color", "", false},
    {"border-right-style", "", false},
    {"border-right-width", "medium", false},
    {"border-spacing", "0", true},
    {"border-style", "", false},
    {"border-top", "", false},
    {"border-top-color", "", false},
    {"border-top-style", "", false},
    {"border-top-width", "medium", false},
    {"border-width", "", false},
    {"bottom", "auto", false},
    {"caption-side", "top", true},
    {"clear", "", false},
    {"clip", "auto", false},
    {"color", "", true},
    {"content", "", false},
    {"counter-increment", "", false},
    {"counter-reset", "", false},
    {"cursor", "auto", true},
    {"direction", "ltr", true},
    {"display", "inline", false},
    {"empty-cells", "show", true},
    {"float", "", false},
    {"font", "", true},
    {"font-family", "", true},
    {"font-size", "medium", true},
    {"font-size-adjust", "", true},
    {"font-stretch", "normal", true},
    {"font-style", "normal", true},
    {"font-variant", "normal", true},
    {"font-variant-caps", "normal", true},
    {"font-weight", "normal", true},
    {"height", "auto", false},
    {"left", "auto", false},
    {"letter-spacing", "normal", true},
    {"line-height", "normal", true},
    {"list-style", "", true},
    {"list-style-image", "", true},
    {"list-style-position", "outside", true},
    {"list-style-type", "disc", true},
    {"margin", "", false},
    {"margin-bottom", "0", false},
    {"margin-left", "0", false},
    {"margin-right", "0", false},
    {"margin-top", "0", false},
    {"marker-offset", "auto", false},
    {"max-height", "", false},
    {"max-width", "", false},
    {"min-height", "0", false},
    {"min-width", "", false},
    {"opacity", "1.0", false},
    {"orphans", "2", true},
    {"outline", "", false},
    {"outline-color", "invert", false},
    {"outline-style", "", false},
    {"outline-width", "medium", false},
    {"overflow", "visible", false},
    {"padding", "", false},
    {"padding-bottom", "0", false},
    {"padding-left", "0", false},
    {"padding-right", "0", false},
    {"padding-top", "0", false},
    {"page", "auto", true},
    {"page-break-after", "auto", false},
    {"page-break-before", "auto", false},
    {"page-break-inside", "auto", false},
    {"position", "static", false},
    {"quotes", "", true},
    {"right", "auto", false},
    {"size", "auto", false},
    {"table-layout", "auto", false},
    {"text-align", "left", true},
    {"text-decoration", "", false},
    {"text-decoration-color", "", false},
    {"text-indent", "0", true},
    {"text-shadow", "", false},
    {"text-transform", "", true},
    {"top", "auto", false},
    {"unicode-bidi", "normal", false},
    {"vertical-align", "baseline", false},
    {"visibility", "inherit", false},
    {"white-space", "normal", true},
    {"widows", "2", true},
    {"width", "auto", false},
    {"word-spacing", "normal", true},
    {"z-index", "auto", false},
};
// This catches a property added to or removed from only one side, but not two rows swapped. The
// order is checked by the first test, which uses each row's position as its id: font-weight, for
// example, must be at 49.
static_assert(std::size(ExpectedProperties) == PropertyCount);

// The lookup takes a 32-bit length, so the narrowing is done explicitly in one place.
std::uint32_t LengthOf(const std::string& text) {
    return static_cast<std::uint32_t>(text.size());
}

// What an exact lookup must answer, from the expected names rather than the table under test.
class ReferenceLookup {
  public:
    ReferenceLookup() {
        for (int id = 0; id < PropertyCount; ++id) {
            ids_[ExpectedProperties[id].name] = id;
        }
    }
    // Compares whole strings, including zero bytes inside them, and is case-sensitive. The -1 for
    // a missing name matches what IdOf returns for a null entry, so the two results can be
    // compared directly.
    int Find(const std::string& text) const {
        const auto found = ids_.find(text);
        return found == ids_.end() ? -1 : found->second;
    }

  private:
    std::map<std::string, int> ids_;
};

// Reduces an entry to its id so that a failed comparison prints a number instead of an address.
int IdOf(const PropertyEntry* entry) {
    return entry == nullptr ? -1 : entry->Id;
}

TEST(PropertyTableTest, EveryIdHasItsNameInitialValueAndInheritedFlag) {
    for (int id = 0; id < PropertyCount; ++id) {
        const ExpectedProperty& expected = ExpectedProperties[id];
        SCOPED_TRACE(expected.name);
        // Names and initial values can be asked for by signed 16-bit number or by PropertyId. This
        // test uses the signed form, and the next one uses the enumeration.
        const auto signedId = static_cast<std::int16_t>(id);
        ASSERT_NE(GetPropertyName(signedId), nullptr);
        EXPECT_STREQ(GetPropertyName(signedId), expected.name);
        EXPECT_EQ(GetPropertyNameView(static_cast<PropertyId>(id)), expected.name);
        EXPECT_STREQ(GetInitialValue(signedId), expected.initialValue);
        EXPECT_EQ(GetInitialValueText(signedId), expected.initialValue);
        EXPECT_EQ(GetPropertyId(expected.name), static_cast<PropertyId>(id));
        EXPECT_EQ(IsInheritedProperty(expected.name), expected.inherited);
    }
}

TEST(PropertyTableTest, EveryRowLeadsFromNameToIdAndBack) {
    const auto rows = AllPropertyEntries();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(PropertyCount));
    int emptyInitialValues = 0;
    int inherited = 0;
    for (const PropertyEntry& row : rows) {
        SCOPED_TRACE(row.Name);
        // The address is compared, not the content: the lookup has to return the table's own row.
        // The name and initial value below are likewise compared as pointers, so the accessors
        // must hand out the row's strings and not equal copies.
        EXPECT_EQ(FindPropertyEntry(row.Name, static_cast<std::uint32_t>(std::strlen(row.Name))), &row);
        const PropertyId id = GetPropertyId(row.Name);
        EXPECT_EQ(static_cast<std::int32_t>(id), row.Id);
        EXPECT_EQ(GetPropertyName(id), row.Name);
        EXPECT_EQ(GetInitialValue(id), row.InitialValue);
        emptyInitialValues += row.InitialValue[0] == '\0' ? 1 : 0;
        inherited += row.Inherited;
    }
    // The totals guard the table as a whole. When a property is added or its initial value or
    // inherited flag changes, these two counts have to be updated along with the expected rows.
    EXPECT_EQ(emptyInitialValues, 42);
    EXPECT_EQ(inherited, 31);
}

TEST(PropertyTableTest, NearMissesFindOnlyWhatAnExactLookupFinds) {
    const ReferenceLookup reference;
    for (const ExpectedProperty& property : ExpectedProperties) {
        SCOPED_TRACE(property.name);
        // Altered texts can be real names themselves: cutting "border-top" short yields "border".
        // That is why each one is looked up in the reference instead of being expected to fail.
        // Replacing, removing and doubling single bytes alone gives 257 texts per character, or
        // 771 for "top".
        for (const std::string& text : testing::NearMisses(property.name)) {
            const int exact = reference.Find(text);
            ASSERT_EQ(IdOf(FindPropertyEntry(text.c_str(), LengthOf(text))), exact) << '"' << text << '"';
            // The functions below take zero-terminated text and would see only the part before a
            // zero byte. If the hyphen of "border-color" is replaced by zero, they read "border",
            // a real name, while the reference searches for all 12 bytes and finds nothing.
            // FindPropertyEntry gets the length, so it is checked with these texts as well.
            if (text.find('\0') == std::string::npos) {
                ASSERT_EQ(IsInheritedProperty(text.c_str()),
                          exact >= 0 && ExpectedProperties[exact].inherited)
                    << '"' << text << '"';
                // GetPropertyId ignores case, so the text is folded before the reference is asked.
                // If that finds nothing, the -1 converts to the value of PropertyId::NotFound.
                const int folded = reference.Find(testing::FoldAsciiCapitals(text));
                ASSERT_EQ(GetPropertyId(text.c_str()), static_cast<PropertyId>(folded)) << '"' << text << '"';
            }
        }
    }
}

TEST(PropertyTableTest, GetPropertyIdFoldsAsciiCapitalsOnly) {
    EXPECT_EQ(GetPropertyId("font-weight"), PropertyId::FontWeight);
    EXPECT_EQ(static_cast<int>(PropertyId::FontWeight), 49);
    EXPECT_EQ(GetPropertyId("FONT-WEIGHT"), PropertyId::FontWeight);
    EXPECT_EQ(GetPropertyId("Font-Weight"), PropertyId::FontWeight);
    EXPECT_EQ(GetPropertyId("Z-INDEX"), PropertyId::ZIndex);
    EXPECT_EQ(GetPropertyId("font-weight "), PropertyId::NotFound);
    EXPECT_EQ(GetPropertyId(" font-weight"), PropertyId::NotFound);
    EXPECT_EQ(GetPropertyId(""), PropertyId::NotFound);
    EXPECT_EQ(GetPropertyId(nullptr), PropertyId::NotFound);
    // U+0130 (capital I with dot) and a Latin-1 capital are not folded.
    EXPECT_EQ(GetPropertyId("d\xC4\xB0splay"), PropertyId::NotFound);
    EXPECT_EQ(GetPropertyId("\xC4isplay"), PropertyId::NotFound);
}

TEST(PropertyTableTest, FindPropertyEntryMatchesExactlyTheGivenBytes) {
    EXPECT_EQ(IdOf(FindPropertyEntry("colorful", 5)), static_cast<int>(PropertyId::Color));
    EXPECT_EQ(IdOf(FindPropertyEntry("color", 4)), -1);
    EXPECT_EQ(FindPropertyEntry("Color", 5), nullptr);
    // The explicit length keeps the zero byte and the x in the string; without it, construction
    // would stop after "color". With all 7 bytes given there must be no match, even though a
    // comparison that ends at the zero would see "color".
    const std::string withNul("color\0x", 7);
    EXPECT_EQ(FindPropertyEntry(withNul.c_str(), LengthOf(withNul)), nullptr);
    EXPECT_EQ(IdOf(FindPropertyEntry(withNul.c_str(), 5)), static_cast<int>(PropertyId::Color));
}

TEST(PropertyTableTest, LengthsOutsideTheNamesRangeReadNoCharacter) {
    // A null text would fault on the first read, so these show that nothing is read at all.
    for (const std::uint32_t length :
         {0u, 1u, 2u, 22u, 23u, 1000u, std::numeric_limits<std::uint32_t>::max()}) {
        // Names are 3 to 21 characters long, from "top" to "text-decoration-color", so 2 and 22
        // are the first lengths outside on either side. The length has to be rejected before the
        // text is touched.
        EXPECT_EQ(FindPropertyEntry(nullptr, length), nullptr) << length;
    }
    // The longest and shortest names sit right at the bounds.
    EXPECT_EQ(GetPropertyId("text-decoration-color"), PropertyId::TextDecorationColor);
    EXPECT_EQ(GetPropertyId("top"), PropertyId::Top);
    EXPECT_EQ(GetPropertyId("text-decoration-colors"), PropertyId::NotFound);
    EXPECT_EQ(GetPropertyId(std::string(100000, 'a').c_str()), PropertyId::NotFound);
}

// A view is read like the zero-terminated text it would be: its own bytes only, up to a zero byte.
TEST(PropertyTableTest, GetPropertyIdOfAViewReadsItsBytesUpToAZero) {
    // Unlike FindPropertyEntry, which compares every byte it is given, the view form stops at the
    // zero and finds Color here. This keeps it in agreement with the pointer form, as the last
    // check of this test confirms.
    const std::string withNul("Color\0x", 7);
    const struct {
        std::string_view name;
        PropertyId id;
    } cases[] = {
        {std::string_view("colorful").substr(0, 5), PropertyId::Color},
        {std::string_view("Z-INDEX;"), PropertyId::NotFound},
        {std::string_view("Z-INDEX;").substr(0, 7), PropertyId::ZIndex},
        {withNul, PropertyId::Color},
        {std::string_view("text-decoration-colors").substr(0, 21), PropertyId::TextDecorationColor},
        {"text-decoration-colors", PropertyId::NotFound},
        {"", PropertyId::NotFound},
        {std::string_view(), PropertyId::NotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPropertyId(c.name), c.id) << '"' << c.name << '"';
    }
    EXPECT_EQ(GetPropertyId(withNul), GetPropertyId(withNul.c_str()));
}

TEST(PropertyTableTest, IdsWithoutARowHaveNoNameOrInitialValue) {
    // The table ends at id 103, so 104 is the first number past it. The negative ids matter
    // because a check against the upper bound alone would let them through and read in front of
    // the table.
    for (const int id : {104, 200, 32767, -1, -5, -32768}) {
        SCOPED_TRACE(id);
        const auto signedId = static_cast<std::int16_t>(id);
        EXPECT_EQ(GetPropertyName(signedId), nullptr);
        // Going through the unsigned 16-bit type keeps the bit pattern, so -5 becomes 65531. The
        // view and text forms answer with an empty string where the pointer forms return null.
        EXPECT_EQ(GetPropertyNameView(static_cast<PropertyId>(static_cast<std::uint16_t>(signedId))), "");
        EXPECT_EQ(GetInitialValue(signedId), nullptr);
        EXPECT_EQ(GetInitialValueText(signedId), "");
    }
    EXPECT_EQ(GetPropertyName(PropertyId::NotFound), nullptr);
    EXPECT_STREQ(GetPropertyName(std::int16_t{0}), "background");
    EXPECT_STREQ(GetPropertyName(PropertyId::ZIndex), "z-index");
}

TEST(PropertyTableTest, InitialValuesAndInheritanceOfNotableRows) {
    EXPECT_EQ(GetInitialValueText(PropertyId::Display), "inline");
    EXPECT_EQ(GetInitialValueText(PropertyId::Opacity), "1.0");
    EXPECT_EQ(GetInitialValueText(PropertyId::Font), "");
    // An id without a row gives the same empty text as font, whose initial value is empty. To tell
    // the two apart, a caller has to use GetInitialValue, which returns null only for the missing
    // row.
    EXPECT_EQ(GetInitialValueText(std::int16_t{200}), "");
    EXPECT_EQ(GetInitialValueText(PropertyId::MinHeight), "0");
    EXPECT_EQ(GetInitialValueText(PropertyId::MinWidth), "");
    EXPECT_TRUE(IsInheritedProperty("color"));
    // The exact-case rule has a consequence for callers: "Color" is reported as not inherited
    // although GetPropertyId would recognise it, so a name has to be in lower case before it is
    // passed here.
    EXPECT_FALSE(IsInheritedProperty("Color"));
    EXPECT_FALSE(IsInheritedProperty("display"));
    EXPECT_FALSE(IsInheritedProperty(nullptr));
}

}  // namespace
}  // namespace cssfilter
