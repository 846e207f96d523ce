// Small operations on 8-bit CSS text: quotes, white space, cutting into tokens and words, lower-casing.
// White space and letters are those of the classic "C" locale (see char_class.h); bytes are never
// interpreted as anything but themselves, so UTF-8 passes through untouched.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary/char_class.h"

namespace cssfilter {

// Removes one pair of surrounding quote characters (" or ', not necessarily the same two). A lone quote
// character becomes empty; any other text is unchanged.
void StripQuotes(std::string& text);
void StripQuotes(std::u16string& text);
// What StripQuotes leaves of `text`, as a part of it. Inline, as every declaration made goes through it.
inline std::string_view WithoutQuotes(std::string_view text) {
    const auto isQuote = [](char c) { return c == '"' || c == '\''; };
    if (text.empty() || !isQuote(text.front()) || !isQuote(text.back())) {
        return text;
    }
    return text.size() == 1 ? std::string_view() : text.substr(1, text.size() - 2);
}

// Cuts `text` into the maximal runs of characters that are not in `delimiters`.
struct Tokenizer {
    std::string text;
    std::string delimiters;

    // Appends the tokens to `out` in order, without clearing it first. No token is empty.
    void Split(std::vector<std::string>& out) const;
};

// Remove leading / trailing white space.
void TrimLeft(std::string& text);
void TrimRight(std::string& text);
// What TrimRight leaves of `text`, as a part of it. Inline, as every value checked goes through it.
inline std::string_view WithoutTrailingSpace(std::string_view text) {
    std::size_t kept = text.size();
    while (kept > 0 && IsCssSpace(text[kept - 1])) {
        --kept;
    }
    return text.substr(0, kept);
}

// Removes the blanks (0x20 only) inside "rgb(" and "rgba(" functions, up to each closing ")".
void CompactColorFunctions(std::string& text);

// The blank-separated words of a declaration value, after one pair of surrounding quotes is removed and
// colour functions are compacted. Always at least one word (possibly empty).
std::vector<std::string> SplitWords(std::string value);

// The words SplitWords gives, as views: of the value itself, or of a compacted copy held here when the value
// holds a colour function, the one case where compacting can change it.
class ValueWords {
  public:
    explicit ValueWords(std::string_view value);
    ValueWords(const ValueWords&) = delete;
    ValueWords& operator=(const ValueWords&) = delete;

    // Calls `visit`(word) for each word in order; the views live as long as the value and this object.
    template <typename Visit>
    void ForEach(Visit&& visit) const;

  private:
    std::string compacted_;
    std::string_view text_;
};

// A word ends at a blank (0x20); the white space after it is skipped, and at the end of the text no empty
// word follows it.
template <typename Visit>
void ValueWords::ForEach(Visit&& visit) const {
    const std::size_t length = text_.size();
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = std::min(text_.find(' ', start), length);
        visit(text_.substr(start, blank - start));
        start = blank + 1;
        while (start < length && IsCssSpace(text_[start])) {
            ++start;
        }
        if (start >= length) {
            return;
        }
    }
}

// The length of a zero-terminated text, or `longest + 1` for any longer one: a lookup among names of at most
// `longest` bytes never needs to read the rest of such a text.
std::uint32_t CappedLength(const char* text, std::uint32_t longest);
// The same for the text a view holds up to its first zero byte: the bytes behind the view are never read.
std::uint32_t CappedLength(std::string_view text, std::uint32_t longest);

// Lower-cases the ASCII capitals A to Z; every other byte is unchanged.
void ToLowerInPlace(std::string& text);

// A text lower-cased as ToLowerInPlace does it: the text itself when it holds no capital, else a copy held in
// place when it is short. Most values a check folds are one or the other, and then folding allocates nothing.
class LowerCaseCopy {
  public:
    explicit LowerCaseCopy(std::string_view text);
    LowerCaseCopy(const LowerCaseCopy&) = delete;
    LowerCaseCopy& operator=(const LowerCaseCopy&) = delete;

    // Valid while the copy and the text live.
    std::string_view View() const { return view_; }

  private:
    static constexpr std::size_t InPlaceLength = 64;
    std::array<char, InPlaceLength> inPlace_;
    std::string spilled_;
    std::string_view view_;
};

}  // namespace cssfilter
