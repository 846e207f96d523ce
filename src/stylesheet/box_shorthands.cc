/*
 * Breaks the box and border shorthands into one declaration per side and hands each to
 * AppendLonghand, which validates it and silently drops it on failure. Margin, padding and the
 * border width, style and color properties pass their words straight to ExpandBox, which picks
 * each side's value by the number of words. The "border" and "border-<side>" expanders first find
 * out what each word is, testing for a length, a width keyword, a style and a colour in that
 * order. No state is kept between calls; results go to the end of the caller's list.
 */
#include "stylesheet/box_shorthands.h"

#include <string>
#include <utility>
#include <vector>

#include "stylesheet/longhand_intake.h"
#include "vocabulary/text_helpers.h"
#include "vocabulary/value_validation.h"

namespace cssfilter {
namespace {

// A width keyword becomes the pixel length that the import can convert.
std::string WidthKeywordAsPx(int px) {
    return std::to_string(px) + "px";
}

}  // namespace

void ExpandBox(DeclarationList& list, const std::vector<std::string>& values, const std::string& top,
               const std::string& right, const std::string& bottom, const std::string& left) {
    // Each side is validated on its own, so when the second of three values fails, top and bottom
    // are still appended.
    switch (values.size()) {
        case 1:
            AppendLonghand(list, top, values[0]);
            AppendLonghand(list, bottom, values[0]);
            AppendLonghand(list, right, values[0]);
            AppendLonghand(list, left, values[0]);
            break;
        case 2:
            AppendLonghand(list, top, values[0]);
            AppendLonghand(list, bottom, values[0]);
            AppendLonghand(list, right, values[1]);
            AppendLonghand(list, left, values[1]);
            break;
        // For "1px 2px 3px" the list receives top 1px, right 2px, left 2px, bottom 3px; with one
        // or two values bottom directly follows top instead.
        case 3:
            AppendLonghand(list, top, values[0]);
            AppendLonghand(list, right, values[1]);
            AppendLonghand(list, left, values[1]);
            AppendLonghand(list, bottom, values[2]);
            break;
        case 4:
            AppendLonghand(list, top, values[0]);
            AppendLonghand(list, right, values[1]);
            AppendLonghand(list, bottom, values[2]);
            AppendLonghand(list, left, values[3]);
            break;
        // An empty list ends here too, which lets ExpandBorder pass on a group for which it found
        // no words.
        default:
            break;
    }
}

void ExpandMargin(DeclarationList& list, std::string value) {
    ExpandBox(list, SplitWords(std::move(value)), "margin-top", "margin-right", "margin-bottom",
              "margin-left");
}

void ExpandPadding(DeclarationList& list, std::string value) {
    ExpandBox(list, SplitWords(std::move(value)), "padding-top", "padding-right", "padding-bottom",
              "padding-left");
}

// Width keywords go to validation as written here; only ExpandBorder and ExpandBorderSide turn
// them into pixel lengths.
void ExpandBorderWidth(DeclarationList& list, std::string value) {
    ExpandBox(list, SplitWords(std::move(value)), "border-top-width", "border-right-width",
              "border-bottom-width", "border-left-width");
}

void ExpandBorderStyle(DeclarationList& list, std::string value) {
    ExpandBox(list, SplitWords(std::move(value)), "border-top-style", "border-right-style",
              "border-bottom-style", "border-left-style");
}

void ExpandBorderColor(DeclarationList& list, std::string value) {
    ExpandBox(list, SplitWords(std::move(value)), "border-top-color", "border-right-color",
              "border-bottom-color", "border-left-color");
}

// Longhands are appended in the order of the words, so a second width adds another declaration
// after the first instead of replacing it.
void ExpandBorderSide(DeclarationList& list, const std::string& side, std::string value) {
    const std::string prefix = "border-" + side;
    for (const std::string& word : SplitWords(std::move(value))) {
        if (IsLength(word)) {
            AppendLonghand(list, prefix + "-width", word);
        } else if (const int px = BorderWidthKeywordToPx(word); px != 0) {
            // A result of 0 means the word is no width keyword, and the style and colour tests
            // follow; a result of 2 is appended as "2px".
            AppendLonghand(list, prefix + "-width", WidthKeywordAsPx(px));
        } else if (IsBorderStyle(word)) {
            AppendLonghand(list, prefix + "-style", word);
        } else if (IsColor(word)) {
            AppendLonghand(list, prefix + "-color", word);
        }
    }
}

void ExpandBorder(DeclarationList& list, std::string value) {
    // Words are collected before anything is appended, because ExpandBox needs the full count of
    // each kind to assign the sides.
    std::vector<std::string> widths;
    std::vector<std::string> styles;
    std::vector<std::string> colors;
    for (std::string& word : SplitWords(std::move(value))) {
        if (IsLength(word)) {
            // The word is moved only once its kind is settled, since the later tests still have to
            // read it.
            widths.push_back(std::move(word));
        } else if (const int px = BorderWidthKeywordToPx(word); px != 0) {
            widths.push_back(WidthKeywordAsPx(px));
        } else if (IsBorderStyle(word)) {
            styles.push_back(std::move(word));
        } else if (IsColor(word)) {
            colors.push_back(std::move(word));
        }
    }
    // With two widths 2px and 4px and the style solid, top and bottom get 2px, right and left 4px,
    // and all four sides solid, while the empty colour group adds nothing. A fifth width would
    // drop all the widths but leave the styles and colours.
    ExpandBox(list, widths, "border-top-width", "border-right-width", "border-bottom-width",
              "border-left-width");
    ExpandBox(list, styles, "border-top-style", "border-right-style", "border-bottom-style",
              "border-left-style");
    ExpandBox(list, colors, "border-top-color", "border-right-color", "border-bottom-color",
              "border-left-color");
}

}  // namespace cssfilter
