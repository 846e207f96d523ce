// The hash of the maps keyed by a selector text: a text and a view of one hash alike, so that a lookup by a
// view needs no string of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace cssfilter {

struct TextHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library's name
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace cssfilter
