#include "import/record_names.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <utility>

#include "stylesheet/text_hash.h"

namespace cssfilter {

namespace {

// Room for the names of a small sheet before the table first grows.
constexpr std::size_t InitialSlots = 64;

// The units before each name that hold its length, low half first.
constexpr std::size_t LengthUnits = 2;
constexpr unsigned UnitBits = 16;

}  // namespace

// The units' bytes, hashed as a selector text is.
std::uint32_t RecordNameSet::HashOf(std::u16string_view name) {
    return ShortHashOfText(
        std::string_view(reinterpret_cast<const char*>(name.data()), sizeof(char16_t) * name.size()));
}

std::u16string_view RecordNameSet::NameIn(const Slot& slot) const {
    const std::size_t low = units_[slot.start - LengthUnits];
    const std::size_t high = units_[slot.start - 1];
    return std::u16string_view(units_).substr(slot.start, low | high << UnitBits);
}

// The table's size is a power of two, and at most half of it is used, so a free slot is always found.
std::size_t RecordNameSet::SlotFor(std::u16string_view name, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = slots_[place];
        if (slot.start == 0 || (slot.hash == hash && NameIn(slot) == name)) {
            return place;
        }
    }
}

bool RecordNameSet::contains(std::u16string_view name) const {
    if (count_ == 0) {
        return false;
    }
    return slots_[SlotFor(name, HashOf(name))].start != 0;
}

bool RecordNameSet::insert(std::u16string_view name) {
    if (2 * (count_ + 1) > slots_.size()) {
        Grow();
    }
    const std::uint32_t hash = HashOf(name);
    Slot& slot = slots_[SlotFor(name, hash)];
    if (slot.start != 0) {
        return false;
    }
    // The places are 32 bits: names beyond them could not be told apart.
    if (units_.size() + LengthUnits + name.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many record names");
    }
    const std::array<char16_t, LengthUnits> length = {static_cast<char16_t>(name.size() & 0xFFFFU),
                                                      static_cast<char16_t>(name.size() >> UnitBits)};
    units_.append(length.data(), length.size());
    slot = Slot{hash, static_cast<std::uint32_t>(units_.size())};
    units_.append(name);
    ++count_;
    return true;
}

void RecordNameSet::PrefetchSlotOf(std::u16string_view name) const {
    if (!slots_.empty()) {
        __builtin_prefetch(&slots_[HashOf(name) & (slots_.size() - 1)]);
    }
}

void RecordNameSet::reserve(std::size_t count, std::size_t units) {
    units_.reserve(units + LengthUnits * count);
    std::size_t size = slots_.empty() ? InitialSlots : slots_.size();
    while (size < 2 * count) {
        size *= 2;
    }
    if (size > slots_.size()) {
        Rehash(size);
    }
}

void RecordNameSet::Grow() {
    Rehash(slots_.empty() ? InitialSlots : 2 * slots_.size());
}

void RecordNameSet::Rehash(std::size_t size) {
    std::vector<Slot> old(size);
    std::swap(old, slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.start == 0) {
            continue;
        }
        std::size_t place = slot.hash & mask;
        while (slots_[place].start != 0) {
            place = (place + 1) & mask;
        }
        slots_[place] = slot;
    }
}

}  // namespace cssfilter
