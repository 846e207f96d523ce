// The names of the records an import has begun, so that a name given again makes no second record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cssfilter {

// The units of every name lie end to end in one string, each behind its length, and an open-addressing
// table holds each name's place in it: adding a name costs no allocation of its own, and the set of a large
// sheet stays compact. NOLINTBEGIN(readability-identifier-naming): a drop-in for the standard set, so its
// interface keeps the standard library's names.
class RecordNameSet {
  public:
    bool contains(std::u16string_view name) const;
    // Adds `name` unless it is held already; true when it was added.
    bool insert(std::u16string_view name);
    std::size_t size() const { return count_; }
    // Makes room for `count` names of `units` units in all, so that a set whose size is known ahead grows
    // neither its table nor its units.
    void reserve(std::size_t count, std::size_t units = 0);

    // Whether the table is too large to stay in the cache while names are added: a caller that knows a name
    // ahead of its insert then gains by PrefetchSlotOf.
    bool OutgrowsTheCache() const { return slots_.size() * sizeof(Slot) >= CachedTableBytes; }
    // Starts loading the part of the table where `name` will be looked for, so that its insert soon after
    // does not wait for memory.
    void PrefetchSlotOf(std::u16string_view name) const;

  private:
    // Eight bytes, so that the table of a large sheet takes half the cache it would with the full hash and
    // the length beside the place. The name's length lies in the two units before its first one.
    struct Slot {
        // The hash's halves folded together; a slot's place in the table is read from it too.
        std::uint32_t hash = 0;
        // The offset of the name's first unit in `units_`; 0 for a free slot, as no name starts there.
        std::uint32_t start = 0;
    };

    // Half the second-level cache of common machines: a larger table misses on nearly every new name.
    static constexpr std::size_t CachedTableBytes = std::size_t{256} * 1024;

    static std::uint32_t HashOf(std::u16string_view name);
    // The slot that holds `name`, or the free slot where it would go.
    std::size_t SlotFor(std::u16string_view name, std::uint32_t hash) const;
    std::u16string_view NameIn(const Slot& slot) const;
    void Grow();
    void Rehash(std::size_t size);

    std::u16string units_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    // NOLINTEND(readability-identifier-naming)
};

}  // namespace cssfilter
