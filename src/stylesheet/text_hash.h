// The hash of selector texts: the maps keyed by one, and the index of a sheet's rules by their texts.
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
    std::uint64_t tail = 0;
    for (std::size_t shift = 0; done < text.size(); ++done, shift += 8) {
        tail |= std::uint64_t{static_cast<unsigned char>(text[done])} << shift;
    }
    hash = (hash ^ tail) * Multiplier;
    hash ^= hash >> 32;
    hash *= Multiplier;
    return hash ^ (hash >> 29);
}

// A text and a view of one hash alike, so that a lookup by a view needs no string of its own.
struct TextHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library's name
    std::size_t operator()(std::string_view text) const { return static_cast<std::size_t>(HashOfText(text)); }
};

}  // namespace cssfilter
