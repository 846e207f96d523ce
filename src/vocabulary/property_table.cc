#include "vocabulary/property_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "vocabulary/char_class.h"
#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

using std::memcmp;
using std::size_t;

// The generated hash keeps the length in an unsigned int; it is only called once the length has been checked
// to lie within the names' range (3 to 21), so the narrowing loses nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#include "vocabulary/property_hash.inc"
#pragma GCC diagnostic pop

constexpr std::uint32_t LongestName = MAX_WORD_LENGTH;
static_assert(LongestName == LongestPropertyName);

// The place of each id's row in the hash-ordered table, so that a lookup by id is one index.
constexpr auto RowOfId = [] {
    std::array<std::int16_t, PropertyCount> rows{};
    rows.fill(-1);
    for (std::size_t row = 0; row < std::size(PropertyTable); ++row) {
        const std::int32_t id = PropertyTable[row].Id;
        if (id >= 0 && id < PropertyCount) {
            rows[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(row);
        }
    }
    return rows;
}();

// Each id's name with its length, so that a writer need not measure it.
constexpr auto NameOfId = [] {
    std::array<std::string_view, PropertyCount> names{};
    for (std::size_t id = 0; id < names.size(); ++id) {
        if (RowOfId[id] >= 0) {
            names[id] = PropertyTable[static_cast<std::size_t>(RowOfId[id])].Name;
        }
    }
    return names;
}();

constexpr bool IsLowerCaseName(std::string_view name) {
    for (const char c : name) {
        if (!IsAsciiLower(c) && c != '-') {
            return false;
        }
    }
    return true;
}

// Every id has exactly one row, ids follow the byte-wise order of the names, and the fields hold what their
// readers rely on.
constexpr bool TableIsConsistent() {
    if (std::size(PropertyTable) != static_cast<std::size_t>(PropertyCount)) {
        return false;
    }
    for (const std::int16_t row : RowOfId) {
        if (row < 0) {
            return false;
        }
    }
    for (std::size_t id = 0; id < RowOfId.size(); ++id) {
        const PropertyEntry& entry = PropertyTable[RowOfId[id]];
        if (!IsLowerCaseName(entry.Name) || entry.InitialValue == nullptr ||
            (entry.Inherited != 0 && entry.Inherited != 1)) {
            return false;
        }
        if (id > 0 && std::string_view(PropertyTable[RowOfId[id - 1]].Name) >= std::string_view(entry.Name)) {
            return false;
        }
    }
    return true;
}
static_assert(TableIsConsistent());

const PropertyEntry* EntryOfId(std::int16_t id) {
    if (id < 0 || id >= PropertyCount) {
        return nullptr;
    }
    return &PropertyTable[RowOfId[static_cast<std::size_t>(id)]];
}

}  // namespace

std::span<const PropertyEntry> AllPropertyEntries() {
    return PropertyTable;
}

const PropertyEntry* FindPropertyEntry(const char* text, std::uint32_t length) {
    return PropertyHash::Find(text, length);
}

PropertyId GetPropertyId(const char* name) {
    if (name == nullptr) {
        return PropertyId::NotFound;
    }
    return GetPropertyId(std::string_view(name, CappedLength(name, LongestName)));
}

// The name is measured and folded in one pass, into a fixed buffer that holds one byte more than any name.
PropertyId GetPropertyId(std::string_view name) {
    std::array<char, LongestName + 1> folded;
    const std::size_t end = std::min(name.size(), folded.size());
    std::uint32_t length = 0;
    for (; length < end && name[length] != '\0'; ++length) {
        folded[length] = ToLowerAscii(name[length]);
    }
    if (length > LongestName) {
        return PropertyId::NotFound;
    }
    const PropertyEntry* entry = FindPropertyEntry(folded.data(), length);
    return entry == nullptr ? PropertyId::NotFound : static_cast<PropertyId>(entry->Id);
}

PropertyId GetLowerCasePropertyId(std::string_view lowerName) {
    if (lowerName.size() > LongestName) {
        return PropertyId::NotFound;
    }
    const PropertyEntry* entry =
        FindPropertyEntry(lowerName.data(), static_cast<std::uint32_t>(lowerName.size()));
    return entry == nullptr ? PropertyId::NotFound : static_cast<PropertyId>(entry->Id);
}

const char* GetPropertyName(std::int16_t id) {
    const PropertyEntry* entry = EntryOfId(id);
    return entry == nullptr ? nullptr : entry->Name;
}

std::string_view GetPropertyNameView(PropertyId id) {
    const auto index = static_cast<std::size_t>(id);
    return index < NameOfId.size() ? NameOfId[index] : std::string_view();
}

const char* GetInitialValue(std::int16_t id) {
    const PropertyEntry* entry = EntryOfId(id);
    return entry == nullptr ? nullptr : entry->InitialValue;
}

std::string GetInitialValueText(std::int16_t id) {
    const char* value = GetInitialValue(id);
    return value == nullptr ? std::string() : std::string(value);
}

bool IsInheritedProperty(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const PropertyEntry* entry = FindPropertyEntry(name, CappedLength(name, LongestName));
    return entry != nullptr && entry->Inherited == 1;
}

}  // namespace cssfilter
