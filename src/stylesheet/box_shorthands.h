// The box and border shorthands: "margin", "padding", "border-width", "border-style", "border-color",
// "border-top", "border-right", "border-bottom", "border-left" and "border". Each cuts its value into words
// and appends the longhands through AppendLonghand, in a fixed order that the import's readers of margins,
// borders and paddings depend on.
#pragma once

#include <string>
#include <vector>

#include "stylesheet/declaration.h"

namespace cssfilter {

// Spreads one to four values over the longhands of the four sides:
//   1 value:  top, bottom, right, left all get the first;
//   2 values: top and bottom the first, right and left the second (appended in that order);
//   3 values: top the first, right and left the second, bottom the third (appended in that order);
//   4 values: top, right, bottom, left in turn.
// No value, or more than four, appends nothing.
void ExpandBox(DeclarationList& list, const std::vector<std::string>& values, const std::string& top,
               const std::string& right, const std::string& bottom, const std::string& left);

// The words of the value, unclassified and unchanged, spread over the four sides by ExpandBox.
void ExpandMargin(DeclarationList& list, std::string value);
void ExpandPadding(DeclarationList& list, std::string value);
void ExpandBorderWidth(DeclarationList& list, std::string value);
void ExpandBorderStyle(DeclarationList& list, std::string value);
void ExpandBorderColor(DeclarationList& list, std::string value);

// "border-<side>" for `side` "top", "right", "bottom" or "left": each word that is a length, a width
// keyword (appended as "2px", "4px" or "6px"), a border style or a colour appends its own longhand at once.
void ExpandBorderSide(DeclarationList& list, const std::string& side, std::string value);

// "border": the words are sorted into widths, styles and colours, and each group is spread over the four
// sides by ExpandBox, all widths first, then the styles, then the colours.
void ExpandBorder(DeclarationList& list, std::string value);

}  // namespace cssfilter
