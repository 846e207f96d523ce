#include "vocabulary/keyword_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

using std::memcmp;
using std::size_t;

// The generated hash keeps the length in an unsigned int; it is only called once the length has been checked
// to lie within the keywords' range (3 to 20), so the narrowing loses nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#include "vocabulary/keyword_hash.inc"
#pragma GCC diagnostic pop

constexpr std::uint32_t LongestKeyword = MAX_WORD_LENGTH;

// Every id from 1 to KeywordCount has exactly one row.
constexpr bool TableIsConsistent() {
    if (std::size(KeywordTable) != static_cast<std::size_t>(KeywordCount)) {
        return false;
    }
    std::array<bool, KeywordCount + 1> seen{};
    for (const KeywordEntry& entry : KeywordTable) {
        if (entry.Id < 1 || entry.Id > KeywordCount || seen[static_cast<std::size_t>(entry.Id)]) {
            return false;
        }
        seen[static_cast<std::size_t>(entry.Id)] = true;
    }
    return true;
}
static_assert(TableIsConsistent());

}  // namespace

std::span<const KeywordEntry> AllKeywordEntries() {
    return KeywordTable;
}

const KeywordEntry* FindKeywordEntry(const char* text, std::uint32_t length) {
    return KeywordHash::Find(text, length);
}

KeywordId GetKeywordId(const char* text) {
    if (text == nullptr) {
        return KeywordId::NotFound;
    }
    const KeywordEntry* entry = FindKeywordEntry(text, CappedLength(text, LongestKeyword));
    return entry == nullptr ? KeywordId::NotFound : static_cast<KeywordId>(entry->Id);
}

KeywordId GetKeywordId(std::string_view text) {
    const KeywordEntry* entry = FindKeywordEntry(text.data(), CappedLength(text, LongestKeyword));
    return entry == nullptr ? KeywordId::NotFound : static_cast<KeywordId>(entry->Id);
}

}  // namespace cssfilter
