// The fixed table of the CSS properties the filter knows, and the lookups between names and ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cssfilter {

// A property's id is the place of its name in the byte-wise alphabetical order of all names.
enum class PropertyId : std::uint16_t {
    Background = 0,
    BackgroundAttachment = 1,
    BackgroundColor = 2,
    BackgroundImage = 3,
    BackgroundPosition = 4,
    BackgroundRepeat = 5,
    Border = 6,
    BorderBottom = 7,
    BorderBottomColor = 8,
    BorderBottomStyle = 9,
    BorderBottomWidth = 10,
    BorderCollapse = 11,
    BorderColor = 12,
    BorderLeft = 13,
    BorderLeftColor = 14,
    BorderLeftStyle = 15,
    BorderLeftWidth = 16,
    BorderRight = 17,
    BorderRightColor = 18,
    BorderRightStyle = 19,
    BorderRightWidth = 20,
    BorderSpacing = 21,
    BorderStyle = 22,
    BorderTop = 23,
    BorderTopColor = 24,
    BorderTopStyle = 25,
    BorderTopWidth = 26,
    BorderWidth = 27,
    Bottom = 28,
    CaptionSide = 29,
    Clear = 30,
    Clip = 31,
    Color = 32,
    Content = 33,
    CounterIncrement = 34,
    CounterReset = 35,
    Cursor = 36,
    Direction = 37,
    Display = 38,
    EmptyCells = 39,
    Float = 40,
    Font = 41,
    FontFamily = 42,
    FontSize = 43,
    FontSizeAdjust = 44,
    FontStretch = 45,
    FontStyle = 46,
    FontVariant = 47,
    FontVariantCaps = 48,
    FontWeight = 49,
    Height = 50,
    Left = 51,
    LetterSpacing = 52,
    LineHeight = 53,
    ListStyle = 54,
    ListStyleImage = 55,
    ListStylePosition = 56,
    ListStyleType = 57,
    Margin = 58,
    MarginBottom = 59,
    MarginLeft = 60,
    MarginRight = 61,
    MarginTop = 62,
    MarkerOffset = 63,
    MaxHeight = 64,
    MaxWidth = 65,
    MinHeight = 66,
    MinWidth = 67,
    Opacity = 68,
    Orphans = 69,
    Outline = 70,
    OutlineColor = 71,
    OutlineStyle = 72,
    OutlineWidth = 73,
    Overflow = 74,
    Padding = 75,
    PaddingBottom = 76,
    PaddingLeft = 77,
    PaddingRight = 78,
    PaddingTop = 79,
    Page = 80,
    PageBreakAfter = 81,
    PageBreakBefore = 82,
    PageBreakInside = 83,
    Position = 84,
    Quotes = 85,
    Right = 86,
    Size = 87,
    TableLayout = 88,
    TextAlign = 89,
    TextDecoration = 90,
    TextDecorationColor = 91,
    TextIndent = 92,
    TextShadow = 93,
    TextTransform = 94,
    Top = 95,
    UnicodeBidi = 96,
    VerticalAlign = 97,
    Visibility = 98,
    WhiteSpace = 99,
    Widows = 100,
    Width = 101,
    WordSpacing = 102,
    ZIndex = 103,
    NotFound = 0xFFFF,
};

inline constexpr int PropertyCount = 104;
// No property name is longer.
inline constexpr std::size_t LongestPropertyName = 21;

// One row of the property table, with the fields the system names, in its order (the generated rows list
// them so, hence the padding). The texts belong to the table and live as long as the module.
struct PropertyEntry {  // NOLINT(clang-analyzer-optin.performance.Padding)
    // NOLINTBEGIN(readability-identifier-naming)
    const char* Name;          // lower case
    std::int32_t Id;           // the PropertyId
    const char* InitialValue;  // never null; empty when the property has none
    std::int32_t Inherited;    // 0 or 1
    // NOLINTEND(readability-identifier-naming)
};

// All rows, in storage order (which is not the order of the ids).
std::span<const PropertyEntry> AllPropertyEntries();

// The row whose name equals the first `length` bytes of `text` exactly (no case folding), or null.
// Only those bytes are read, and none at all when `length` lies outside the range of name lengths
// (3 to 21), so `text` may then be null.
const PropertyEntry* FindPropertyEntry(const char* text, std::uint32_t length);

// The id of a zero-terminated property name, ASCII capitals folded to lower case; NotFound for any other
// text, a null one included.
PropertyId GetPropertyId(const char* name);
// The same for the name a view holds, read up to its first zero byte as the form above reads it.
PropertyId GetPropertyId(std::string_view name);
// The id of a name that is in lower case already and holds no zero byte, looked up as it is.
PropertyId GetLowerCasePropertyId(std::string_view lowerName);

// The name of the property whose id is `id` read as a signed 16-bit value; null for every other id.
const char* GetPropertyName(std::int16_t id);
inline const char* GetPropertyName(PropertyId id) {
    return GetPropertyName(static_cast<std::int16_t>(id));
}
// The same name as a view, measured when the table is built; empty for every other id.
std::string_view GetPropertyNameView(PropertyId id);

// The initial value text of the property with that id (empty when it has none); null for an unknown id.
const char* GetInitialValue(std::int16_t id);
inline const char* GetInitialValue(PropertyId id) {
    return GetInitialValue(static_cast<std::int16_t>(id));
}

// A copy of GetInitialValue; empty for an unknown id.
std::string GetInitialValueText(std::int16_t id);
inline std::string GetInitialValueText(PropertyId id) {
    return GetInitialValueText(static_cast<std::int16_t>(id));
}

// Whether the property named exactly `name` (no case folding) is inherited; false for an unknown name.
bool IsInheritedProperty(const char* name);

}  // namespace cssfilter
