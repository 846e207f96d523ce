#include "stylesheet/declaration_intake.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

bool InRange(KeywordId keyword, KeywordId first, KeywordId last) {
    return keyword >= first && keyword <= last;
}

bool IsQuoteChar(char c) {
    return c == '\'' || c == '"';
}

// The family that a word of a "font" value names: for a word that opens a quote, the text up to the
// matching quote even across blanks (or the rest of the text when it is never closed); else the word.
std::string CandidateFamily(const std::string& text, std::size_t wordStart, const std::string& word) {
    if (word.empty() || !IsQuoteChar(word.front())) {
        return word;
    }
    const std::size_t inside = wordStart + 1;
    const std::size_t close = text.find(word.front(), inside);
    return close == std::string::npos ? text.substr(inside) : text.substr(inside, close - inside);
}

void AppendFontSize(DeclarationList& list, const std::string& word) {
    const std::size_t slash = word.find('/');
    if (slash == std::string::npos) {
        AppendLonghand(list, "font-size", word);
        return;
    }
    AppendLonghand(list, "font-size", word.substr(0, slash));
    AppendLonghand(list, "line-height", word.substr(slash + 1));
}

}  // namespace

void AppendDeclaration(DeclarationList& list, const std::string& name, std::string value) {
    const PropertyId id = GetPropertyId(name.c_str());
    switch (id) {
        case PropertyId::NotFound:
            return;
        case PropertyId::Background:
            return ExpandBackground(list, std::move(value));
        case PropertyId::Border:
            return ExpandBorder(list, std::move(value));
        case PropertyId::BorderBottom:
            return ExpandBorderSide(list, "bottom", std::move(value));
        case PropertyId::BorderColor:
            return ExpandBorderColor(list, std::move(value));
        case PropertyId::BorderLeft:
            return ExpandBorderSide(list, "left", std::move(value));
        case PropertyId::BorderRight:
            return ExpandBorderSide(list, "right", std::move(value));
        case PropertyId::BorderStyle:
            return ExpandBorderStyle(list, std::move(value));
        case PropertyId::BorderTop:
            return ExpandBorderSide(list, "top", std::move(value));
        case PropertyId::BorderWidth:
            return ExpandBorderWidth(list, std::move(value));
        case PropertyId::Font:
            return ExpandFont(list, std::move(value));
        case PropertyId::FontFamily:
            return ExpandFontFamily(list, std::move(value));
        case PropertyId::ListStyle:
            return ExpandListStyle(list, std::move(value));
        case PropertyId::Margin:
            return ExpandMargin(list, std::move(value));
        case PropertyId::Padding:
            return ExpandPadding(list, std::move(value));
        case PropertyId::TextDecoration:
            return ExpandTextDecoration(list, std::move(value));
        default:
            return AppendLonghand(list, id, std::move(value));
    }
}

void ExpandBackground(DeclarationList& list, std::string value) {
    for (const std::string& word : SplitWords(std::move(value))) {
        if (IsColor(word)) {
            AppendLonghand(list, "background-color", word);
            return;
        }
    }
}

// The opening quote is looked for after the leading blanks, so " 'A, B'" names the family "A, B" as
// "'A, B'" does.
void ExpandFontFamily(DeclarationList& list, std::string value) {
    std::size_t at = value.find_first_not_of(' ');
    if (at == std::string::npos) {
        return;
    }
    char delimiter = ',';
    if (IsQuoteChar(value[at])) {
        delimiter = value[at];
        at = value.find_first_not_of(' ', at + 1);
        if (at == std::string::npos) {
            return;
        }
    }
    std::string family = value.substr(at, value.find(delimiter, at) - at);
    TrimRight(family);
    if (!family.empty()) {
        AppendLonghand(list, "font-family", std::move(family));
    }
}

void ExpandFont(DeclarationList& list, std::string value) {
    value.push_back(' ');
    bool familyTaken = false;
    std::size_t start = 0;
    for (std::size_t blank = value.find(' '); blank != std::string::npos; blank = value.find(' ', start)) {
        std::string word = value.substr(start, blank - start);
        const std::string family = CandidateFamily(value, start, word);
        start = blank + 1;
        while (start < value.size() && IsCssSpace(value[start])) {
            ++start;
        }

        ToLowerInPlace(word);
        const KeywordId keyword = GetKeywordId(word.c_str());
        if (keyword == K::Italic || keyword == K::Oblique || keyword == K::Normal) {
            AppendLonghand(list, "font-style", word);
        } else if (keyword == K::SmallCaps || keyword == K::PetiteCaps) {
            AppendLonghand(list, "font-variant", word);
        } else if (InRange(keyword, K::Bold, K::Weight900)) {
            AppendLonghand(list, "font-weight", word);
        } else if (IsAllDigits(word) || IsLength(word)) {
            AppendFontSize(list, word);
        } else if (!familyTaken) {
            ExpandFontFamily(list, family);
            familyTaken = true;
        }
    }
}

void ExpandListStyle(DeclarationList& list, std::string value) {
    for (const std::string& word : SplitWords(std::move(value))) {
        const KeywordId keyword = GetKeywordId(word.c_str());
        if (keyword == K::Outside || keyword == K::Inside) {
            AppendLonghand(list, "list-style-position", word);
        } else if (InRange(keyword, K::Disc, K::Georgian) && keyword != K::Hebrew) {
            AppendLonghand(list, "list-style-type", word);
        } else if (std::string_view(word).substr(0, 4) == "url(") {
            AppendLonghand(list, "list-style-image", word);
        }
    }
}

void ExpandTextDecoration(DeclarationList& list, std::string value) {
    std::string kept;
    for (const std::string& word : SplitWords(std::move(value))) {
        if (word == "line-through" || word == "underline" || word == "double" || word == "none") {
            kept += word;
            kept += ' ';
        }
    }
    if (!kept.empty()) {
        AppendLonghand(list, "text-decoration", std::move(kept));
    }
}

}  // namespace cssfilter
