// The box and border shorthands: "margin", "padding", "border-width", "border-style", "border-color",
// "border-top", "border-right", "border-bottom", "border-left" and "border". Each cuts its value into words
// and appends the longhands through AppendLonghand, in a fixed order that the import's readers of margins,
// borders and paddings depend on.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// The longhands of the four sides of one box shorthand.
struct BoxLonghands {
    PropertyId top;
    PropertyId right;
    PropertyId bottom;
    PropertyId left;
};

// The longhands of one side of the border.
struct BorderSideLonghands {
    PropertyId width;
    PropertyId style;
    PropertyId color;
};

inline constexpr BorderSideLonghands BorderTopLonghands{
    PropertyId::BorderTopWidth, PropertyId::BorderTopStyle, PropertyId::BorderTopColor};
inline constexpr BorderSideLonghands BorderRightLonghands{
    PropertyId::BorderRightWidth, PropertyId::BorderRightStyle, PropertyId::BorderRightColor};
inline constexpr BorderSideLonghands BorderBottomLonghands{
    PropertyId::BorderBottomWidth, PropertyId::BorderBottomStyle, PropertyId::BorderBottomColor};
inline constexpr BorderSideLonghands BorderLeftLonghands{
    PropertyId::BorderLeftWidth, PropertyId::BorderLeftStyle, PropertyId::BorderLeftColor};

// Spreads one to four values over the longhands of the four sides:
//   1 value:  top, bottom, right, left all get the first;
//   2 values: top and bottom the first, right and left the second (appended in that order);
//   3 values: top the first, right and left the second, bottom the third (appended in that order);
//   4 values: top, right, bottom, left in turn.
// No value, or more than four, appends nothing.
void ExpandBox(DeclarationSink sink, std::span<const std::string_view> values, const BoxLonghands& sides);
// The same for the longhands named by their names.
void ExpandBox(DeclarationSink sink, const std::vector<std::string>& values, const std::string& top,
               const std::string& right, const std::string& bottom, const std::string& left);

// The words of the value, unclassified and unchanged, spread over the four sides by ExpandBox.
void ExpandMargin(DeclarationSink sink, std::string_view value);
void ExpandPadding(DeclarationSink sink, std::string_view value);
void ExpandBorderWidth(DeclarationSink sink, std::string_view value);
void ExpandBorderStyle(DeclarationSink sink, std::string_view value);
void ExpandBorderColor(DeclarationSink sink, std::string_view value);

// "border-<side>" for `side` "top", "right", "bottom" or "left": each word that is a length, a width
// keyword (appended as "2px", "4px" or "6px"), a border style or a colour appends its own longhand at once.
// Any other side appends nothing.
void ExpandBorderSide(DeclarationSink sink, std::string_view side, std::string_view value);
// The same for the longhands of the side.
void ExpandBorderSide(DeclarationSink sink, const BorderSideLonghands& side, std::string_view value);

// "border": the words are sorted into widths, styles and colours, and each group is spread over the four
// sides by ExpandBox, all widths first, then the styles, then the colours.
void ExpandBorder(DeclarationSink sink, std::string_view value);

}  // namespace cssfilter
