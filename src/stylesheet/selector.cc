#include "stylesheet/selector.h"

#include <memory>
#include <string>
#include <utility>

namespace cssfilter {

namespace {

bool SameText(const Selector& selector, const Selector* other) {
    return other != nullptr && other->Text() == selector.Text();
}

// The text of a dot or hash selector, made in one allocation at most.
SelectorText Joined(std::string_view element, char separator, std::string_view rest) {
    SelectorText text;
    text.reserve(element.size() + 1 + rest.size());
    text += element;
    text += separator;
    text += rest;
    return text;
}

SelectorList ChainOf(const SelectorList& ancestors, std::shared_ptr<Selector> subject) {
    SelectorList chain = ancestors;
    if (subject) {
        chain.push_back(std::move(subject));
    }
    return chain;
}

template <typename Allocator>
std::shared_ptr<SimpleSelector> CreateWith(const Allocator& allocator, std::string_view token,
                                           const TextRoom& room) {
    if (token == "*") {
        return std::allocate_shared<WildcardSelector>(allocator, room);
    }
    if (const std::size_t dot = token.find('.'); dot != std::string_view::npos) {
        return std::allocate_shared<DotSelector>(allocator, token, dot, room);
    }
    if (const std::size_t hash = token.find('#'); hash != std::string_view::npos) {
        return std::allocate_shared<HashSelector>(allocator, token, hash, room);
    }
    return std::allocate_shared<SimpleSelector>(allocator, token, room);
}

}  // namespace

Selector::~Selector() = default;

SelectorKind Selector::Kind() const {
    return SelectorKind::Selector;
}

SimpleSelector::SimpleSelector(std::string_view selectorName, const TextRoom& room)
    : name(selectorName, room) {}

SimpleSelector::~SimpleSelector() = default;

std::string_view SimpleSelector::Text() const {
    return name;
}

bool SimpleSelector::Matches(const Selector* other) const {
    return SameText(*this, other);
}

SelectorKind SimpleSelector::Kind() const {
    return SelectorKind::Simple;
}

WildcardSelector::WildcardSelector(const TextRoom& room) : SimpleSelector("*", room) {}

WildcardSelector::~WildcardSelector() = default;

SelectorKind WildcardSelector::Kind() const {
    return SelectorKind::Wildcard;
}

DotSelector::DotSelector(std::string_view element, std::string_view className)
    : SimpleSelector(element), text(Joined(element, '.', className)) {}

DotSelector::DotSelector(std::string_view token, std::size_t dot, const TextRoom& room)
    : SimpleSelector(token.substr(0, dot), room), text(token, room) {}

DotSelector::~DotSelector() = default;

std::string_view DotSelector::Text() const {
    return text;
}

SelectorKind DotSelector::Kind() const {
    return SelectorKind::Dot;
}

HashSelector::HashSelector(std::string_view element, std::string_view id)
    : SimpleSelector(element), text(Joined(element, '#', id)) {}

HashSelector::HashSelector(std::string_view token, std::size_t hash, const TextRoom& room)
    : SimpleSelector(token.substr(0, hash), room), text(token, room) {}

HashSelector::~HashSelector() = default;

std::string_view HashSelector::Text() const {
    return text;
}

SelectorKind HashSelector::Kind() const {
    return SelectorKind::Hash;
}

ContextualSelector::ContextualSelector(const SelectorList& ancestors, std::shared_ptr<Selector> subject)
    : chain(ChainOf(ancestors, std::move(subject))) {}

ContextualSelector::~ContextualSelector() = default;

std::string_view ContextualSelector::Text() const {
    return text;
}

// Only the subject counts; the ancestors are never looked at.
bool ContextualSelector::Matches(const Selector* other) const {
    if (other == nullptr) {
        return false;
    }
    if (other->Text() == text) {
        return true;
    }
    return !chain.empty() && other->Matches(chain.back().get());
}

SelectorKind ContextualSelector::Kind() const {
    return SelectorKind::Contextual;
}

std::shared_ptr<SimpleSelector> CreateSimpleSelector(std::string token) {
    return CreateWith(std::allocator<SimpleSelector>(), token, TextRoom());
}

std::shared_ptr<SimpleSelector> CreateSimpleSelector(std::string_view token, const ObjectArena& arena) {
    return CreateWith(arena.Allocator<SimpleSelector>(), token, TextRoom(arena));
}

std::shared_ptr<ContextualSelector> CreateContextualSelector(const SelectorList& ancestors,
                                                             std::shared_ptr<Selector> subject) {
    if (!subject) {
        return nullptr;
    }
    return std::make_shared<ContextualSelector>(ancestors, std::move(subject));
}

}  // namespace cssfilter
