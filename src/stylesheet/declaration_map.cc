/*
 * Stores cascaded values in an array sorted by property number and finds them again. Known
 * properties are reached through their rank, other numbers by binary search, so a change to the
 * entries has to be followed by an update of the ranks, the count of negative numbers and the set
 * of present properties. PropertyViews keeps pointers to winning declarations instead of text.
 * DeclarationMap joins the two stores and asks the views first.
 */
#include "stylesheet/declaration_map.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace cssfilter {

namespace {

bool IsTabled(std::int16_t property) {
    return property >= 0 && property < PropertyCount;
}

bool KeyBelow(const PropertyValues::value_type& entry, std::int16_t property) {
    return entry.first < property;
}

}  // namespace

PropertyValues::PropertyValues(const Map& values) : entries_(values.begin(), values.end()) {
    // The map iterates in number order, so the entries need no sort. The negative ones are counted
    // first because RenumberFrom places its ranks behind them.
    for (const value_type& entry : entries_) {
        negativeEntries_ += entry.first < 0 ? 1 : 0;
    }
    RenumberFrom(0);
}

std::vector<PropertyValues::value_type>::iterator PropertyValues::LowerBound(std::int16_t property) {
    return std::lower_bound(entries_.begin(), entries_.end(), property, KeyBelow);
}

std::vector<PropertyValues::value_type>::const_iterator PropertyValues::LowerBound(
    std::int16_t property) const {
    return std::lower_bound(entries_.begin(), entries_.end(), property, KeyBelow);
}

// An entry at the end is the last of its kind, so only one behind others moves the ranks after it.
void PropertyValues::NoteAdded(std::size_t place) {
    const std::int16_t property = entries_[place].first;
    if (property < 0) {
        // Ranks count from the first entry that is not negative, so a new negative one changes no
        // rank. In -2, 3, 7 the ranks of 3 and 7 are 1 and 2 behind one negative; adding -1 makes
        // that two, and the places become 2 and 3.
        ++negativeEntries_;
    } else if (IsTabled(property)) {
        RenumberFrom(place);
    }
}

void PropertyValues::NoteErased(std::int16_t property) {
    if (property < 0) {
        --negativeEntries_;
    } else if (IsTabled(property)) {
        ranks_[static_cast<std::size_t>(property)] = 0;
        present_.Remove(static_cast<PropertyId>(property));
    }
}

void PropertyValues::RenumberFrom(std::size_t first) {
    for (std::size_t i = std::max<std::size_t>(first, negativeEntries_); i < entries_.size(); ++i) {
        // In sorted entries, a number outside the table that is not negative lies above it, and so
        // does everything behind it.
        if (!IsTabled(entries_[i].first)) {
            return;
        }
        // With entries -1, 3 and 7, property 7 stands at place 2 and gets rank 2 - 1 + 1 = 2. The
        // byte holds ranks up to 255, which bounds the number of known properties.
        ranks_[static_cast<std::size_t>(entries_[i].first)] =
            static_cast<std::uint8_t>(i - negativeEntries_ + 1);
        present_.Add(static_cast<PropertyId>(entries_[i].first));
    }
}

std::string& PropertyValues::operator[](std::int16_t property) {
    if (IsTabled(property)) {
        if (const std::uint8_t rank = ranks_[static_cast<std::size_t>(property)]; rank != 0) {
            return entries_[negativeEntries_ + rank - 1].second;
        }
    }
    if (entries_.empty() || entries_.back().first < property) {
        return Append(property);
    }
    // The last number is not below `property` at this point, so the search finds an entry and
    // `place` can be read without a test for the end.
    const auto place = LowerBound(property);
    if (place->first == property) {
        return place->second;
    }
    // Kept as an index, since emplace invalidates the iterator and may move the strings.
    const auto at = static_cast<std::size_t>(place - entries_.begin());
    entries_.emplace(place, property, std::string());
    NoteAdded(at);
    return entries_[at].second;
}

std::string& PropertyValues::Append(std::int16_t property) {
    entries_.emplace_back(property, std::string());
    NoteAppended();
    return entries_.back().second;
}

void PropertyValues::NoteAppended() {
    const std::int16_t property = entries_.back().first;
    if (property < 0) {
        ++negativeEntries_;
    } else if (IsTabled(property)) {
        // When the last entry is a known property, those between the negative ones and it are
        // known too, so its rank is their count: 3 entries with 1 negative give 2.
        ranks_[static_cast<std::size_t>(property)] =
            static_cast<std::uint8_t>(entries_.size() - negativeEntries_);
        present_.Add(static_cast<PropertyId>(property));
    }
}

void PropertyValues::AssignInOrder(std::int16_t property, std::string_view value) {
    if (entries_.empty() || entries_.back().first < property) {
        entries_.emplace_back(property, value);
        NoteAppended();
    } else {
        (*this)[property] = value;
    }
}

void PropertyValues::ReplaceInOrder(std::span<const Declaration* const> winners) {
    // The ranks below are written without a search, which holds only for known properties in order.
    for (std::size_t k = 0; k < winners.size(); ++k) {
        // All winners are checked before anything changes, so the throw leaves the map as it was;
        // a repeated property is refused like one out of order.
        const auto property = static_cast<std::int16_t>(winners[k]->Property());
        if (!IsTabled(property) ||
            (k != 0 && property <= static_cast<std::int16_t>(winners[k - 1]->Property()))) {
            throw std::invalid_argument("values not of known properties in order");
        }
    }
    // The old ranks are cleared while the old numbers are still there to name them; the last loop
    // overwrites those numbers.
    for (const value_type& entry : entries_) {
        if (IsTabled(entry.first)) {
            ranks_[static_cast<std::size_t>(entry.first)] = 0;
        }
    }
    present_.Clear();
    negativeEntries_ = 0;
    if (entries_.size() > winners.size()) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(winners.size()), entries_.end());
    }
    for (std::size_t k = 0; k < winners.size(); ++k) {
        const auto property = static_cast<std::int16_t>(winners[k]->Property());
        if (k < entries_.size()) {
            entries_[k].first = property;
            entries_[k].second.assign(winners[k]->Value());
        } else {
            entries_.emplace_back(property, winners[k]->Value());
        }
        ranks_[static_cast<std::size_t>(property)] = static_cast<std::uint8_t>(k + 1);
        present_.Add(static_cast<PropertyId>(property));
    }
}

void PropertyValues::insert_or_assign(std::int16_t property, std::string value) {
    (*this)[property] = std::move(value);
}

std::size_t PropertyValues::erase(std::int16_t property) {
    const auto place = LowerBound(property);
    if (place == entries_.end() || place->first != property) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(place - entries_.begin());
    entries_.erase(place);
    NoteErased(property);
    // Known properties behind an erased one have moved down one place, so their ranks drop by one.
    // A number outside the table changes no rank: for a negative one the lower count already
    // shifts the places.
    if (IsTabled(property)) {
        RenumberFrom(at);
    }
    return 1;
}

// Only the known properties held have a rank, so only theirs are cleared: a cascade refilled for every name
// holds a few entries, far fewer than the table's bytes.
void PropertyValues::clear() {
    for (const value_type& entry : entries_) {
        if (IsTabled(entry.first)) {
            ranks_[static_cast<std::size_t>(entry.first)] = 0;
        }
    }
    entries_.clear();
    negativeEntries_ = 0;
    present_.Clear();
}

const std::string* PropertyValues::FindUnknown(std::int16_t property) const {
    const auto place = LowerBound(property);
    return place != entries_.end() && place->first == property ? &place->second : nullptr;
}

PropertyValues::const_iterator PropertyValues::find(std::int16_t property) const {
    const auto place = LowerBound(property);
    return place != entries_.end() && place->first == property ? place : entries_.end();
}

bool operator==(const PropertyValues& a, const PropertyValues::Map& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PropertyValues::value_type& x, const PropertyValues::Map::value_type& y) {
                          return x.first == y.first && x.second == y.second;
                      });
}

DeclarationMap::DeclarationMap(std::string elementName) : element(std::move(elementName)) {}

void PropertyViews::OfferUnknown(const Declaration& declaration) {
    const PropertyId property = declaration.Property();
    const auto held = std::find_if(others_.begin(), others_.end(), [property](const Declaration* other) {
        return other->Property() == property;
    });
    if (held == others_.end()) {
        // The pointer alone is kept, so the declaration must outlive its use here.
        others_.push_back(&declaration);
    } else {
        *held = &declaration;
    }
}

const std::string* PropertyViews::FindUnknown(std::int16_t property) const {
    const auto held = std::find_if(others_.begin(), others_.end(), [property](const Declaration* other) {
        return static_cast<std::int16_t>(other->Property()) == property;
    });
    return held == others_.end() ? nullptr : &(*held)->Value();
}

std::shared_ptr<Declaration> DeclarationMap::GetDeclaration(PropertyId property) const {
    // Assign below replaces the number and the value but not the class, so even for color the
    // result is of the class made for property 0.
    std::shared_ptr<Declaration> declaration = MakeDeclaration(static_cast<PropertyId>(0), "");
    const auto key = static_cast<std::int16_t>(property);
    const std::string* found = views.Find(key);
    if (found == nullptr) {
        found = values.Find(key);
    }
    if (found != nullptr) {
        declaration->Assign(PropertyValue{key, *found});
    }
    return declaration;
}

std::string DeclarationMap::Value(PropertyId property) const {
    return std::string(ValueView(property));
}

}  // namespace cssfilter
