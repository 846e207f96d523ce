// The cascaded values of one element name: for each property, the value of its last matching declaration.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

// A set of known properties, one bit each: the appliers test a record's cascade against the few properties
// each of them reads, and pass over all of their lookups when it holds none.
class PropertySet {
  public:
    constexpr PropertySet() = default;
    constexpr PropertySet(std::initializer_list<PropertyId> properties) {
        for (const PropertyId property : properties) {
            Add(property);
        }
    }

    constexpr void Add(PropertyId property) { words_[WordOf(property)] |= BitOf(property); }
    constexpr void Remove(PropertyId property) { words_[WordOf(property)] &= ~BitOf(property); }
    constexpr void Clear() { words_ = {}; }
    constexpr bool Contains(PropertyId property) const {
        return (words_[WordOf(property)] & BitOf(property)) != 0;
    }
    constexpr bool Empty() const {
        std::uint64_t any = 0;
        for (const std::uint64_t word : words_) {
            any |= word;
        }
        return any == 0;
    }
    constexpr bool Intersects(const PropertySet& other) const {
        std::uint64_t common = 0;
        for (std::size_t w = 0; w < words_.size(); ++w) {
            common |= words_[w] & other.words_[w];
        }
        return common != 0;
    }
    // Whether `predicate` holds for a property of both this set and `other`, asked in id order up to the
    // first that it holds for: a cascade's test then costs the few properties it holds, not all it might.
    template <typename Predicate>
    constexpr bool AnyCommonWith(const PropertySet& other, Predicate&& predicate) const {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (std::uint64_t bits = words_[w] & other.words_[w]; bits != 0; bits &= bits - 1) {
                if (predicate(static_cast<PropertyId>(w * BitsPerWord +
                                                      static_cast<std::size_t>(std::countr_zero(bits))))) {
                    return true;
                }
            }
        }
        return false;
    }

  private:
    static constexpr std::size_t BitsPerWord = 64;
    static constexpr std::size_t WordOf(PropertyId property) {
        return static_cast<std::size_t>(property) / BitsPerWord;
    }
    static constexpr std::uint64_t BitOf(PropertyId property) {
        return std::uint64_t{1} << (static_cast<std::size_t>(property) % BitsPerWord);
    }

    std::array<std::uint64_t, (PropertyCount + BitsPerWord - 1) / BitsPerWord> words_{};
};

// Values by property number, in number order, held in one array with a byte per PropertyId beside it: a
// cascade costs one allocation for its values instead of one per entry, and the appliers' many lookups of
// known properties read one byte. Every change goes through the members below, which keep the table. The
// reference operator[] gives stays valid until an entry is added or erased.
// NOLINTBEGIN(readability-identifier-naming): a drop-in for the standard map, so its interface keeps the
// standard library's names.
class PropertyValues {
  public:
    using Map = std::map<std::int16_t, std::string>;
    using value_type = std::pair<std::int16_t, std::string>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    PropertyValues() = default;
    PropertyValues(const Map& values);  // NOLINT(google-explicit-constructor): a drop-in for the map

    // The value of `property`, an empty one made first when it has none. A number above every one held
    // is appended without moving any entry.
    std::string& operator[](std::int16_t property);
    void insert_or_assign(std::int16_t property, std::string value);
    std::size_t erase(std::int16_t property);
    void clear();
    void reserve(std::size_t count) { entries_.reserve(count); }
    // Sets the value of `property`; when the number lies above every one held, as it does for a map filled
    // in number order, without a search.
    void AssignInOrder(std::int16_t property, std::string_view value);
    // Replaces every entry by the properties and values of `winners`, which are known properties in
    // increasing order: each value is assigned into a string already held where there is one, so that a map
    // refilled for every name keeps its strings' storage.
    void ReplaceInOrder(std::span<const Declaration* const> winners);

    // The value of `property`, or null. Known properties, which the appliers ask for many times per record,
    // are answered here without a call.
    const std::string* Find(std::int16_t property) const {
        if (property >= 0 && property < PropertyCount) {
            const std::uint8_t rank = ranks_[static_cast<std::size_t>(property)];
            return rank == 0 ? nullptr : &entries_[negativeEntries_ + rank - 1].second;
        }
        return FindUnknown(property);
    }

    // Whether a known property of `properties` has an entry, its text empty or not.
    bool HoldsAnyOf(const PropertySet& properties) const { return present_.Intersects(properties); }
    const PropertySet& Present() const { return present_; }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const_iterator find(std::int16_t property) const;
    std::size_t count(std::int16_t property) const { return Find(property) == nullptr ? 0 : 1; }
    Map AsMap() const { return Map(entries_.begin(), entries_.end()); }
    operator Map() const { return AsMap(); }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const PropertyValues& a, const PropertyValues& b) {
        return a.entries_ == b.entries_;
    }
    friend bool operator==(const PropertyValues& a, const Map& b);

  private:
    // Find for a number outside the known properties.
    const std::string* FindUnknown(std::int16_t property) const;
    // The first entry whose number is not below `property`.
    std::vector<value_type>::iterator LowerBound(std::int16_t property);
    std::vector<value_type>::const_iterator LowerBound(std::int16_t property) const;
    // A new entry behind every other one, and its rank or count for the last entry.
    std::string& Append(std::int16_t property);
    void NoteAppended();
    // Keeps the table and the count of negative numbers for an entry added at `place` or taken from it.
    void NoteAdded(std::size_t place);
    void NoteErased(std::int16_t property);
    // Gives the known properties from `first` on their ranks again.
    void RenumberFrom(std::size_t first);

    std::vector<value_type> entries_;
    // For each PropertyId, its rank among the known properties' entries plus one; 0 when it has none. Those
    // entries follow the ones numbered below 0, so a rank plus their count is a place.
    std::array<std::uint8_t, PropertyCount> ranks_{};
    std::uint32_t negativeEntries_ = 0;
    // The known properties that have an entry: those with a rank.
    PropertySet present_;
    // NOLINTEND(readability-identifier-naming)
};

// A cascade as its winning declarations, for a reader done with it while they live: each value is read in
// its declaration, so filling the cascade copies no text. Known properties are found by number in one
// table; the few numbers outside them, which no parse gives, are searched.
class PropertyViews {
  public:
    // Offers a declaration; of each property the last one offered wins.
    void Offer(const Declaration& declaration) {
        const auto property = static_cast<std::int16_t>(declaration.Property());
        if (property >= 0 && property < PropertyCount) {
            winners_[static_cast<std::size_t>(property)] = &declaration;
            present_.Add(declaration.Property());
        } else {
            OfferUnknown(declaration);
        }
    }
    void clear() {  // NOLINT(readability-identifier-naming): named as PropertyValues' member
        present_.Clear();
        others_.clear();
    }

    // The value of `property`, or null.
    const std::string* Find(std::int16_t property) const {
        if (property >= 0 && property < PropertyCount) {
            return present_.Contains(static_cast<PropertyId>(property))
                       ? &winners_[static_cast<std::size_t>(property)]->Value()
                       : nullptr;
        }
        return FindUnknown(property);
    }
    bool HoldsAnyOf(const PropertySet& properties) const { return present_.Intersects(properties); }
    const PropertySet& Present() const { return present_; }
    bool empty() const {  // NOLINT(readability-identifier-naming): named as PropertyValues' member
        return present_.Empty() && others_.empty();
    }

  private:
    void OfferUnknown(const Declaration& declaration);
    const std::string* FindUnknown(std::int16_t property) const;

    // Read only where `present_` holds the property.
    std::array<const Declaration*, PropertyCount> winners_{};
    PropertySet present_;
    // The winners numbered outside the known properties, one per number.
    std::vector<const Declaration*> others_;
};

class DeclarationMap {
  public:
    explicit DeclarationMap(std::string elementName);

    // A new plain declaration holding the property's value; property 0 and an empty value when it has none.
    std::shared_ptr<Declaration> GetDeclaration(PropertyId property) const;
    // The cascaded value text, empty when the property has none.
    std::string Value(PropertyId property) const;
    // The text Value gives, without a copy: a missing property costs one lookup. Valid while the property's
    // entry stays unchanged. A declaration's value ends at its first zero byte, so the text GetDeclaration
    // gives does too.
    std::string_view ValueView(PropertyId property) const {
        const auto key = static_cast<std::int16_t>(property);
        if (const std::string* viewed = views.Find(key)) {
            return UpToZero(*viewed);
        }
        const std::string* found = values.Find(key);
        return found == nullptr ? std::string_view() : UpToZero(*found);
    }
    // Whether a known property of `properties` has an entry, its text empty or not.
    bool HoldsAnyOf(const PropertySet& properties) const {
        return values.HoldsAnyOf(properties) || views.HoldsAnyOf(properties);
    }
    bool HoldsAnyEntry() const { return !values.empty() || !views.empty(); }

    std::string element;
    PropertyValues values;
    // The cascade as views, which Stylesheet::CascadeViewsInto fills in place of `values` (leaving those
    // empty) for a reader done with it while the sheet lives; Value, ValueView and GetDeclaration read an
    // entry here before one in `values`.
    PropertyViews views;

  private:
    static std::string_view UpToZero(std::string_view text) {
        std::size_t length = 0;
        while (length < text.size() && text[length] != '\0') {
            ++length;
        }
        return text.substr(0, length);
    }
};

}  // namespace cssfilter
