// Texts close to a table's names: the inputs on which a perfect hash is most likely to answer wrongly.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cssfilter::testing {

inline std::string FoldAsciiCapitals(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Case changes, surrounding white space and other bytes, truncations and extensions, and every single byte
// replaced, removed or doubled. Some of these happen to be other names of the set; callers compare against
// a reference lookup, not against "not found".
inline std::vector<std::string> NearMisses(std::string_view name) {
    std::vector<std::string> texts;
    const std::string base(name);
    std::string upper = base;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (base[i] >= 'a' && base[i] <= 'z') {
            std::string oneCapital = base;
            oneCapital[i] = static_cast<char>(base[i] - 'a' + 'A');
            texts.push_back(oneCapital);
            upper[i] = oneCapital[i];
        }
    }
    texts.push_back(upper);
    for (const std::string_view around : {" ", "\t", "\n", "\r", "\v", "\f", "\xA0", "-", "x", ":"}) {
        texts.push_back(std::string(around) + base);
        texts.push_back(base + std::string(around));
    }
    texts.push_back(base + base);
    for (std::size_t length = 0; length < base.size(); ++length) {
        texts.push_back(base.substr(0, length));
        texts.push_back(base.substr(base.size() - length));
    }
    for (std::size_t i = 0; i < base.size(); ++i) {
        for (int byte = 0; byte < 256; ++byte) {
            if (static_cast<unsigned char>(base[i]) != byte) {
                std::string changed = base;
                changed[i] = static_cast<char>(byte);
                texts.push_back(changed);
            }
        }
        texts.push_back(std::string(base).erase(i, 1));
        texts.push_back(std::string(base).insert(i, 1, base[i]));
    }
    return texts;
}

}  // namespace cssfilter::testing
