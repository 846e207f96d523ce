/*
 * Builds selectors from tokens and compares them by text. Both CreateSimpleSelector overloads go
 * through CreateWith, which picks the class from the separators in the token and moves the token
 * in, so that it ends as the selector's text. One Matches in SimpleSelector serves its derived
 * classes too, while ContextualSelector has its own, which passes the question on to the other
 * selector.
 */
#include "stylesheet/selector.h"

#include <memory>
#include <string>
#include <utility>

namespace cssfilter {

namespace {

// Text() is virtual, so a dot or hash selector is compared by its whole text, not by `name`:
// "p.note" and "p.lead" differ although both have the name "p".
bool SameText(const Selector& selector, const Selector* other) {
    return other != nullptr && other->Text() == selector.Text();
}

// The text of a dot or hash selector, made in one allocation at most.
std::string Joined(std::string element, char separator, std::string_view rest) {
    element.reserve(element.size() + 1 + rest.size());
    element += separator;
    element += rest;
    return element;
}

SelectorList ChainOf(const SelectorList& ancestors, std::shared_ptr<Selector> subject) {
    SelectorList chain = ancestors;
    if (subject) {
        chain.push_back(std::move(subject));
    }
    return chain;
}

template <typename Allocator>
std::shared_ptr<SimpleSelector> CreateWith(const Allocator& allocator, std::string token) {
    if (token == "*") {
        return std::allocate_shared<WildcardSelector>(allocator);
    }
    // The order of the tests decides for a token with both separators: "p#top.note" has its "." at
    // 5 and becomes a DotSelector named "p#top". "*.note" is a dot selector too, since only the
    // bare "*" passes the test above.
    if (const std::size_t dot = token.find('.'); dot != std::string::npos) {
        return std::allocate_shared<DotSelector>(allocator, std::move(token), dot);
    }
    if (const std::size_t hash = token.find('#'); hash != std::string::npos) {
        return std::allocate_shared<HashSelector>(allocator, std::move(token), hash);
    }
    return std::allocate_shared<SimpleSelector>(allocator, std::move(token));
}

}  // namespace

Selector::~Selector() = default;

SelectorKind Selector::Kind() const {
    return SelectorKind::Selector;
}

SimpleSelector::SimpleSelector(std::string selectorName) : name(std::move(selectorName)) {}

SimpleSelector::~SimpleSelector() = default;

const std::string& SimpleSelector::Text() const {
    return name;
}

bool SimpleSelector::Matches(const Selector* other) const {
    return SameText(*this, other);
}

SelectorKind SimpleSelector::Kind() const {
    return SelectorKind::Simple;
}

WildcardSelector::WildcardSelector() : SimpleSelector("*") {}

WildcardSelector::~WildcardSelector() = default;

SelectorKind WildcardSelector::Kind() const {
    return SelectorKind::Wildcard;
}

// The base is initialised before `text`, so `element` is copied into `name` while still whole and
// only then moved on: "p" and "note" give the name "p" and the text "p.note".
DotSelector::DotSelector(std::string element, std::string_view className)
    : SimpleSelector(element), text(Joined(std::move(element), '.', className)) {}

// The element part is read before the token is moved into the text.
DotSelector::DotSelector(std::string token, std::size_t dot)
    : SimpleSelector(token.substr(0, dot)), text(std::move(token)) {}

DotSelector::~DotSelector() = default;

const std::string& DotSelector::Text() const {
    return text;
}

SelectorKind DotSelector::Kind() const {
    return SelectorKind::Dot;
}

HashSelector::HashSelector(std::string element, std::string_view id)
    : SimpleSelector(element), text(Joined(std::move(element), '#', id)) {}

HashSelector::HashSelector(std::string token, std::size_t hash)
    : SimpleSelector(token.substr(0, hash)), text(std::move(token)) {}

HashSelector::~HashSelector() = default;

const std::string& HashSelector::Text() const {
    return text;
}

SelectorKind HashSelector::Kind() const {
    return SelectorKind::Hash;
}

ContextualSelector::ContextualSelector(const SelectorList& ancestors, std::shared_ptr<Selector> subject)
    : chain(ChainOf(ancestors, std::move(subject))) {}

ContextualSelector::~ContextualSelector() = default;

const std::string& ContextualSelector::Text() const {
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
    // Two contextual selectors have already matched above, both texts being empty, so this call
    // cannot bounce between them. The emptiness test guards back(), which needs an element.
    return !chain.empty() && other->Matches(chain.back().get());
}

SelectorKind ContextualSelector::Kind() const {
    return SelectorKind::Contextual;
}

std::shared_ptr<SimpleSelector> CreateSimpleSelector(std::string token) {
    return CreateWith(std::allocator<SimpleSelector>(), std::move(token));
}

std::shared_ptr<SimpleSelector> CreateSimpleSelector(std::string token, const ObjectArena& arena) {
    return CreateWith(arena.Allocator<SimpleSelector>(), std::move(token));
}

std::shared_ptr<ContextualSelector> CreateContextualSelector(const SelectorList& ancestors,
                                                             std::shared_ptr<Selector> subject) {
    // The constructor itself accepts an empty subject, and Matches would then take the last
    // ancestor for the subject.
    if (!subject) {
        return nullptr;
    }
    return std::make_shared<ContextualSelector>(ancestors, std::move(subject));
}

}  // namespace cssfilter
