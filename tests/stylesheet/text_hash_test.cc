#include "stylesheet/text_hash.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace cssfilter {
namespace {

// Every byte counts, wherever it lies: in a whole word, in the tail read byte by byte, or in the last word
// read over the words before it. Texts that differ in one byte, or in their length alone, hash apart: a
// hash that passed over a byte would still give right answers, but slowly, for names that differ there.
TEST(TextHashTest, EveryByteAndTheLengthChangeTheHash) {
    for (std::size_t length = 0; length <= 25; ++length) {
        const std::string text(length, 'p');
        const std::uint64_t hash = HashOfText(text);
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = text;
            changed[at] = 'q';
            EXPECT_NE(HashOfText(changed), hash) << "length " << length << ", byte " << at;
            changed[at] = static_cast<char>(0x80 | 'p');
            EXPECT_NE(HashOfText(changed), hash) << "length " << length << ", high bit of byte " << at;
        }
        EXPECT_NE(HashOfText(text + '\0'), hash) << "length " << length;
    }
}

}  // namespace
}  // namespace cssfilter
