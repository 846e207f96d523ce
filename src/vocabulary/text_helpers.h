// Small operations on 8-bit CSS text: quotes, white space, cutting into tokens and words, lower-casing.
// White space and letters are those of the classic "C" locale (see char_class.h); bytes are never
// interpreted as anything but themselves, so UTF-8 passes through untouched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cssfilter {

// Removes one pair of surrounding quote characters (" or ', not necessarily the same two). A lone quote
// character becomes empty; any other text is unchanged.
void StripQuotes(std::string& text);
void StripQuotes(std::u16string& text);
// What StripQuotes leaves of `text`, as a part of it.
std::string_view WithoutQuotes(std::string_view text);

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

// Removes the blanks (0x20 only) inside "rgb(" and "rgba(" functions, up to each closing ")".
void CompactColorFunctions(std::string& text);

// The blank-separated words of a declaration value, after one pair of surrounding quotes is removed and
// colour functions are compacted. Always at least one word (possibly empty).
std::vector<std::string> SplitWords(std::string value);

// The length of a zero-terminated text, or `longest + 1` for any longer one: a lookup among names of at most
// `longest` bytes never needs to read the rest of such a text.
std::uint32_t CappedLength(const char* text, std::uint32_t longest);

// Lower-cases the ASCII capitals A to Z; every other byte is unchanged.
void ToLowerInPlace(std::string& text);

}  // namespace cssfilter
