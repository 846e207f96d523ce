/*
 * Turns the value of a declaration into longhands. AppendDeclaration switches on the property and
 * calls an expander, or AppendLonghand when the property has no case of its own. ExpandBackground,
 * ExpandFont and ExpandListStyle append while they walk the words; ExpandTextDecoration first
 * joins the words it keeps into one value. ExpandFont cuts its words itself, as it needs a word's
 * place in the value to read a quoted family across blanks.
 */
#include "stylesheet/declaration_intake.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "stylesheet/box_shorthands.h"
#include "stylesheet/longhand_intake.h"
#include "vocabulary/char_class.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/property_table.h"
#include "vocabulary/text_helpers.h"
#include "vocabulary/value_validation.h"

namespace cssfilter {
namespace {

using K = KeywordId;

// Both ends belong to the range, and the test rests on the order of the KeywordId enumerators: one
// added or moved between two ends used below changes which words match.
bool InRange(KeywordId keyword, KeywordId first, KeywordId last) {
    return keyword >= first && keyword <= last;
}

bool IsQuoteChar(char c) {
    return c == '\'' || c == '"';
}

// The family that a word of a "font" value names: for a word that opens a quote, the text up to the
// matching quote even across blanks (or the rest of the text when it is never closed); else the word.
std::string_view CandidateFamily(std::string_view text, std::size_t wordStart, std::string_view word) {
    if (word.empty() || !IsQuoteChar(word.front())) {
        return word;
    }
    const std::size_t inside = wordStart + 1;
    // In "12px 'A B'" the second word starts at 5, so the family begins at 6, the closing quote is
    // found at 9 and three characters, "A B", are taken. With no closing quote the count is npos
    // less the start, which substr cuts to the rest of the text.
    return text.substr(inside, text.find(word.front(), inside) - inside);
}

void AppendFontSize(DeclarationSink sink, std::string_view word) {
    // At the first slash, "12px/1.5" splits into a size of "12px" and a line height of "1.5"; a
    // slash at the end hands on an empty line height.
    const std::size_t slash = word.find('/');
    if (slash == std::string_view::npos) {
        AppendLonghand(sink, PropertyId::FontSize, word);
        return;
    }
    AppendLonghand(sink, PropertyId::FontSize, word.substr(0, slash));
    AppendLonghand(sink, PropertyId::LineHeight, word.substr(slash + 1));
}

// One word of a "font" value, lower-cased; `family` is what the word names as a family.
void AppendFontWord(DeclarationSink sink, std::string_view word, std::string_view family, bool& familyTaken) {
    const LowerCaseCopy lowered(word);
    const std::string_view lower = lowered.View();
    const KeywordId keyword = GetKeywordId(lower);
    if (keyword == K::Italic || keyword == K::Oblique || keyword == K::Normal) {
        AppendLonghand(sink, PropertyId::FontStyle, lower);
    } else if (keyword == K::SmallCaps || keyword == K::PetiteCaps) {
        AppendLonghand(sink, PropertyId::FontVariant, lower);
    } else if (InRange(keyword, K::Bold, K::Weight900)) {
        // Weights come before the test for digits, or a weight written as a number would be taken
        // for a size.
        AppendLonghand(sink, PropertyId::FontWeight, lower);
    } else if (IsAllDigits(lower) || IsLength(lower)) {
        AppendFontSize(sink, lower);
    } else if (!familyTaken) {
        // The family keeps its case and goes through the font-family expander, so "Arial,serif"
        // gives "Arial". The flag drops later words that fit nothing else, such as the "B'" left
        // over from "'A B'".
        ExpandFontFamily(sink, family);
        familyTaken = true;
    }
}

}  // namespace

void AppendDeclaration(DeclarationSink sink, std::string_view name, std::string_view value) {
    AppendDeclaration(sink, GetPropertyId(name), value);
}

void AppendDeclaration(DeclarationSink sink, PropertyId id, std::string_view value) {
    switch (id) {
        case PropertyId::NotFound:
            return;
        case PropertyId::Background:
            return ExpandBackground(sink, value);
        case PropertyId::Border:
            return ExpandBorder(sink, value);
        case PropertyId::BorderBottom:
            return ExpandBorderSide(sink, BorderBottomLonghands, value);
        case PropertyId::BorderColor:
            return ExpandBorderColor(sink, value);
        case PropertyId::BorderLeft:
            return ExpandBorderSide(sink, BorderLeftLonghands, value);
        case PropertyId::BorderRight:
            return ExpandBorderSide(sink, BorderRightLonghands, value);
        case PropertyId::BorderStyle:
            return ExpandBorderStyle(sink, value);
        case PropertyId::BorderTop:
            return ExpandBorderSide(sink, BorderTopLonghands, value);
        case PropertyId::BorderWidth:
            return ExpandBorderWidth(sink, value);
        case PropertyId::Font:
            return ExpandFont(sink, value);
        case PropertyId::FontFamily:
            return ExpandFontFamily(sink, value);
        case PropertyId::ListStyle:
            return ExpandListStyle(sink, value);
        case PropertyId::Margin:
            return ExpandMargin(sink, value);
        case PropertyId::Padding:
            return ExpandPadding(sink, value);
        case PropertyId::TextDecoration:
            return ExpandTextDecoration(sink, value);
        default:
            return AppendLonghand(sink, id, value);
    }
}

void ExpandBackground(DeclarationSink sink, std::string_view value) {
    bool found = false;
    ValueWords(value).ForEach([&sink, &found](std::string_view word) {
        // The walk does not stop at a match, so the flag keeps a second colour out: "red blue"
        // gives red alone.
        if (!found && IsColor(word)) {
            AppendLonghand(sink, PropertyId::BackgroundColor, word);
            found = true;
        }
    });
}

// The opening quote is looked for after the leading blanks, so " 'A, B'" names the family "A, B" as
// "'A, B'" does.
void ExpandFontFamily(DeclarationSink sink, std::string_view value) {
    std::size_t at = value.find_first_not_of(' ');
    if (at == std::string_view::npos) {
        return;
    }
    char delimiter = ',';
    if (IsQuoteChar(value[at])) {
        delimiter = value[at];
        at = value.find_first_not_of(' ', at + 1);
        if (at == std::string_view::npos) {
            return;
        }
    }
    // In " Arial , serif" the family starts at 1 and the comma is at 7, so "Arial " is cut out and
    // then trimmed. Without a delimiter the rest of the value is taken.
    const std::string_view family = WithoutTrailingSpace(value.substr(at, value.find(delimiter, at) - at));
    if (!family.empty()) {
        AppendLonghand(sink, PropertyId::FontFamily, family);
    }
}

// Words end at a blank, and the white space after one is skipped; an empty value is one empty word.
void ExpandFont(DeclarationSink sink, std::string_view value) {
    const std::size_t length = value.size();
    bool familyTaken = false;
    std::size_t start = 0;
    do {
        // A last word has no blank behind it; taking the length instead puts `start` one past the
        // end, which stops the loop.
        const std::size_t blank = std::min(value.find(' ', start), length);
        const std::string_view word = value.substr(start, blank - start);
        // Read before `start` moves on, because the family is located by where the word begins.
        const std::string_view family = CandidateFamily(value, start, word);
        start = blank + 1;
        while (start < length && IsCssSpace(value[start])) {
            ++start;
        }
        AppendFontWord(sink, word, family, familyTaken);
    } while (start < length);
}

void ExpandListStyle(DeclarationSink sink, std::string_view value) {
    ValueWords(value).ForEach([&sink](std::string_view word) {
        const KeywordId keyword = GetKeywordId(word);
        if (keyword == K::Outside || keyword == K::Inside) {
            AppendLonghand(sink, PropertyId::ListStylePosition, word);
        } else if (InRange(keyword, K::Disc, K::Georgian) && keyword != K::Hebrew) {
            // Hebrew is shut out by name, so its word falls through to the url test and is
            // dropped.
            AppendLonghand(sink, PropertyId::ListStyleType, word);
        } else if (word.substr(0, 4) == "url(") {
            AppendLonghand(sink, PropertyId::ListStyleImage, word);
        }
    });
}

void ExpandTextDecoration(DeclarationSink sink, std::string_view value) {
    std::string kept;
    ValueWords(value).ForEach([&kept](std::string_view word) {
        if (word == "line-through" || word == "underline" || word == "double" || word == "none") {
            // Each kept word brings a blank with it, so "underline blink none" becomes "underline
            // none " with the last blank still there.
            kept += word;
            kept += ' ';
        }
    });
    if (!kept.empty()) {
        AppendLonghand(sink, PropertyId::TextDecoration, kept);
    }
}

}  // namespace cssfilter
