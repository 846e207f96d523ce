#include "vocabulary/text_helpers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary/char_class.h"

namespace cssfilter {
namespace {

template <typename Char>
bool IsQuote(Char c) {
    return c == Char{0x22} || c == Char{0x27};
}

// Only the outermost pair goes, so ""a"" keeps its inner quotes. The two ends are tested
// separately, which is why 'a" also becomes a.
template <typename Text>
void StripOnePairOfQuotes(Text& text) {
    if (text.empty() || !IsQuote(text.front()) || !IsQuote(text.back())) {
        return;
    }
    if (text.size() == 1) {
        text.clear();
        return;
    }
    text.pop_back();
    text.erase(0, 1);
}

constexpr std::uint64_t EachByte(unsigned char b) {
    return std::uint64_t{b} * 0x0101010101010101U;
}

// The high bit of each byte of `word` that is an ASCII capital, exact for every byte: with the high bits
// cleared no sum carries into the next byte.
constexpr std::uint64_t CapitalsIn(std::uint64_t word) {
    const std::uint64_t low = word & EachByte(0x7F);
    return (low + EachByte(0x80 - 'A')) & ~(low + EachByte(0x7F - 'Z')) & ~word & EachByte(0x80);
}

std::uint64_t LoadWord(const char* text) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof(word));
    return word;
}

std::uint64_t LoadHalfWord(const char* text) {
    std::uint32_t half = 0;
    std::memcpy(&half, text, sizeof(half));
    return half;
}

// Whether `text` holds an ASCII capital, eight bytes a step. Most texts are short values, so the bytes
// behind the last full step are tested at once too, by loads that overlap the bytes already tested.
bool HoldsCapital(std::string_view text) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    constexpr std::size_t Word = sizeof(std::uint64_t);
    if (size >= Word) {
        for (std::size_t at = 0; size - at > Word; at += Word) {
            if (CapitalsIn(LoadWord(data + at)) != 0) {
                return true;
            }
        }
        return CapitalsIn(LoadWord(data + size - Word)) != 0;
    }
    constexpr std::size_t Half = sizeof(std::uint32_t);
    if (size >= Half) {
        return CapitalsIn(LoadHalfWord(data) | (LoadHalfWord(data + size - Half) << 32)) != 0;
    }
    // One to three bytes: the first, the middle and the last are all of them. A zero byte is no capital.
    if (size == 0) {
        return false;
    }
    const std::uint64_t word = std::uint64_t{ByteOf(data[0])} | (std::uint64_t{ByteOf(data[size / 2])} << 8) |
                               (std::uint64_t{ByteOf(data[size - 1])} << 16);
    return CapitalsIn(word) != 0;
}

}  // namespace

void StripQuotes(std::string& text) {
    StripOnePairOfQuotes(text);
}

void StripQuotes(std::u16string& text) {
    StripOnePairOfQuotes(text);
}

// Each round starts on a non-delimiter, so a run of delimiters yields no empty token: "a,,b" cut
// at "," gives "a" and "b". With no delimiters at all, a non-empty text comes out as one token.
void Tokenizer::Split(std::vector<std::string>& out) const {
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

void TrimLeft(std::string& text) {
    const auto firstKept = std::find_if_not(text.begin(), text.end(), IsCssSpace);
    text.erase(text.begin(), firstKept);
}

void TrimRight(std::string& text) {
    text.resize(WithoutTrailingSpace(text).size());
}

// One pass that writes over the text as it reads (the write position never passes the read position). A
// "rgb" prefix is taken only when some character follows it; the "a" and "(" that may follow are copied as
// part of the prefix, and the character after them is then handled like any other.
void CompactColorFunctions(std::string& text) {
    constexpr std::string_view Prefix = "rgb";
    const std::size_t length = text.size();
    std::size_t read = 0;
    std::size_t write = 0;
    bool insideFunction = false;
    const auto copy = [&] { text[write++] = text[read++]; };
    while (read < length) {
        if (std::string_view(text).substr(read, Prefix.size()) == Prefix && length - read > Prefix.size()) {
            for (std::size_t i = 0; i < Prefix.size(); ++i) {
                copy();
            }
            if (text[read] == 'a') {
                copy();
                if (read == length) {
                    break;
                }
            }
            if (text[read] == '(') {
                copy();
                insideFunction = true;
                if (read == length) {
                    break;
                }
            }
        }
        const char c = text[read];
        if (insideFunction && c == ' ') {
            ++read;
            continue;
        }
        if (insideFunction && c == ')') {
            insideFunction = false;
        }
        copy();
    }
    text.resize(write);
}

std::vector<std::string> SplitWords(std::string value) {
    std::vector<std::string> words;
    ValueWords(value).ForEach([&words](std::string_view word) { words.emplace_back(word); });
    return words;
}

ValueWords::ValueWords(std::string_view value) : text_(WithoutQuotes(value)) {
    if (text_.find("rgb") != std::string_view::npos) {
        compacted_.assign(text_);
        CompactColorFunctions(compacted_);
        text_ = compacted_;
    }
}

void ToLowerInPlace(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), ToLowerAscii);
}

// Most texts hold no capital at all, and then the text itself serves.
LowerCaseCopy::LowerCaseCopy(std::string_view text) : view_(text) {
    if (!HoldsCapital(text)) {
        return;
    }
    char* out = inPlace_.data();
    if (text.size() > inPlace_.size()) {
        spilled_.resize(text.size());
        out = spilled_.data();
    }
    std::transform(text.begin(), text.end(), out, ToLowerAscii);
    view_ = std::string_view(out, text.size());
}

std::uint32_t CappedLength(const char* text, std::uint32_t longest) {
    std::uint32_t length = 0;
    while (length <= longest && text[length] != '\0') {
        ++length;
    }
    return length;
}

std::uint32_t CappedLength(std::string_view text, std::uint32_t longest) {
    const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), std::size_t{longest} + 1));
    std::uint32_t length = 0;
    while (length < end && text[length] != '\0') {
        ++length;
    }
    return length;
}

}  // namespace cssfilter
