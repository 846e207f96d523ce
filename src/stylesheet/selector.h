// The selectors of CSS rules. A selector is its text: two selectors match when their texts are equal byte for
// byte; no element, class, id or descendant logic is applied and no case is folded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stylesheet/object_arena.h"

namespace cssfilter {

enum class SelectorKind : std::int32_t {
    Selector = 0,
    Simple = 1,
    Wildcard = 2,
    Dot = 3,
    Hash = 4,
    Contextual = 5,
};

// Abstract base. A selector never changes after construction; it is shared between lists, so it is neither
// copied nor assigned.
class Selector {
  public:
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;
    virtual ~Selector();

    // Lives as long as the selector.
    virtual const std::string& Text() const = 0;
    // Whether `other` (possibly null) matches this selector.
    virtual bool Matches(const Selector* other) const = 0;
    virtual SelectorKind Kind() const;

  protected:
    Selector() = default;
};

using SelectorList = std::vector<std::shared_ptr<Selector>, ListAllocator<std::shared_ptr<Selector>>>;

// A type selector, or any selector token without "." or "#" (such as "div p" or "a:hover"), as written.
class SimpleSelector : public Selector {
  public:
    explicit SimpleSelector(std::string selectorName);
    ~SimpleSelector() override;

    const std::string& Text() const override;
    // True when `other` is not null and its text equals this selector's text.
    bool Matches(const Selector* other) const override;
    SelectorKind Kind() const override;

    // For a dot or hash selector, the element part before the separator.
    const std::string name;
};

// The universal selector "*".
class WildcardSelector : public SimpleSelector {
  public:
    WildcardSelector();
    ~WildcardSelector() override;

    SelectorKind Kind() const override;
};

// element "." class; `name` holds the element part, possibly empty.
class DotSelector : public SimpleSelector {
  public:
    DotSelector(std::string element, std::string_view className);
    // Takes `token` over as the text, whose "." stands at `dot`.
    DotSelector(std::string token, std::size_t dot);
    ~DotSelector() override;

    const std::string& Text() const override;
    SelectorKind Kind() const override;

    const std::string text;
};

// element "#" id; `name` holds the element part, possibly empty.
class HashSelector : public SimpleSelector {
  public:
    HashSelector(std::string element, std::string_view id);
    // Takes `token` over as the text, whose "#" stands at `hash`.
    HashSelector(std::string token, std::size_t hash);
    ~HashSelector() override;

    const std::string& Text() const override;
    SelectorKind Kind() const override;

    const std::string text;
};

// Ancestors followed by a subject. Its own text is always empty; it matches a selector whose text is empty
// or that matches its subject. The parser never makes one.
class ContextualSelector : public Selector {
  public:
    // `chain` is `ancestors` (the same objects), then `subject` when it is not empty.
    ContextualSelector(const SelectorList& ancestors, std::shared_ptr<Selector> subject);
    ~ContextualSelector() override;

    const std::string& Text() const override;
    bool Matches(const Selector* other) const override;
    SelectorKind Kind() const override;

    const SelectorList chain;
    const std::string text;
};

// The selector for one selector token: exactly "*" gives a WildcardSelector, a token holding "." a
// DotSelector split at its first ".", else one holding "#" a HashSelector split at its first "#", anything
// else a SimpleSelector. No character is tested, changed or trimmed, so the text is always the token.
std::shared_ptr<SimpleSelector> CreateSimpleSelector(std::string token);
// The same, made in `arena`.
std::shared_ptr<SimpleSelector> CreateSimpleSelector(std::string token, const ObjectArena& arena);

// A ContextualSelector, or an empty pointer when `subject` is empty.
std::shared_ptr<ContextualSelector> CreateContextualSelector(const SelectorList& ancestors,
                                                             std::shared_ptr<Selector> subject);

}  // namespace cssfilter
