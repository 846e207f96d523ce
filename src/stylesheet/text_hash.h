// The hash of selector texts: the maps keyed by one, the index of a sheet's rules by their texts, and the
// set of the record names made from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cssfilter {

// Eight bytes at a time, each word folded in with one multiplication, and the sum mixed once at the end so
// that the low bits a table uses depend on every byte. A selector text is tens of bytes long, and the
// general byte hash spent more on it than the rest of a lookup.
inline std::uint64_t HashOfText(std::string_view text) {
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15U;
    constexpr std::size_t WordBytes = sizeof(std::uint64_t);
    std::uint64_t hash = text.size() * Multiplier;
    std::size_t done = 0;
    for (; done + WordBytes <= text.size(); done += WordBytes) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + done, sizeof(word));
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    // The bytes left over: a text of a word or more reads its last word whole, overlapping the words
    // already taken, rather than byte by byte.
    std::uint64_t tail = 0;
    if (done != text.size() && text.size() >= WordBytes) {
        std::memcpy(&tail, text.data() + text.size() - WordBytes, sizeof(tail));
    } else {
        for (std::size_t shift = 0; done < text.size(); ++done, shift += 8) {
            tail |= std::uint64_t{static_cast<unsigned char>(text[done])} << shift;
        }
    }
    hash = (hash ^ tail) * Multiplier;
    hash ^= hash >> 32;
    hash *= Multiplier;
    return hash ^ (hash >> 29);
}

// Both halves of the hash folded into 32 bits, for a table that keeps a short hash beside each place: the
// bits its mask takes and those it compares then depend on the whole text.
inline std::uint32_t ShortHashOfText(std::string_view text) {
    const std::uint64_t full = HashOfText(text);
    return static_cast<std::uint32_t>(full ^ (full >> 32U));
}

// A text and a view of one hash alike, so that a lookup by a view needs no string of its own.
struct TextHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library's name
    std::size_t operator()(std::string_view text) const { return static_cast<std::size_t>(HashOfText(text)); }
};

}  // namespace cssfilter
