// A canonical text form of the style-sheet model, so tests compare readable texts and a failure shows a diff.
//
//   h1, p.note {
//     color: red
//     display: block
//   }
//
// Selectors appear as their texts, an empty text as "", an empty pointer as (null), a contextual selector as
// (contextual <chain texts>); declarations as Declaration::ToText, one per line.
#pragma once

#include <memory>
#include <string>

#include "stylesheet/declaration.h"
#include "stylesheet/declaration_map.h"
#include "stylesheet/ruleset.h"
#include "stylesheet/selector.h"
#include "stylesheet/stylesheet.h"
#include "vocabulary/property_table.h"

namespace cssfilter::test {

inline std::string DumpSelector(const std::shared_ptr<Selector>& selector) {
    if (!selector) {
        return "(null)";
    }
    if (selector->Kind() == SelectorKind::Contextual) {
        std::string text = "(contextual";
        for (const std::shared_ptr<Selector>& link :
             static_cast<const ContextualSelector&>(*selector).chain) {
            text += " " + DumpSelector(link);
        }
        return text + ")";
    }
    return selector->Text().empty() ? "\"\"" : selector->Text();
}

inline std::string DumpSelectors(const SelectorList& selectors) {
    std::string text;
    for (const std::shared_ptr<Selector>& selector : selectors) {
        text += (text.empty() ? "" : ", ") + DumpSelector(selector);
    }
    return text;
}

// One line per declaration, each indented by `indent`.
inline std::string DumpDeclarations(const DeclarationList& declarations, const std::string& indent = "") {
    std::string text;
    for (const std::shared_ptr<Declaration>& declaration : declarations) {
        text += indent + (declaration ? declaration->ToText() : "(null)") + "\n";
    }
    return text;
}

inline std::string DumpRuleset(const Ruleset& rule) {
    return DumpSelectors(rule.selectors) + " {\n" + DumpDeclarations(rule.declarations, "  ") + "}\n";
}

inline std::string DumpStylesheet(const Stylesheet& sheet) {
    std::string text;
    for (const std::shared_ptr<Ruleset>& rule : sheet.rules) {
        text += DumpRuleset(*rule);
    }
    return text;
}

// The cascade in property order, each value shown as a declaration of that property would show it.
inline std::string DumpCascade(const DeclarationMap& map) {
    std::string text = (map.element.empty() ? "\"\"" : map.element) + " {\n";
    for (const auto& [property, value] : map.values) {
        const Declaration declaration(static_cast<PropertyId>(static_cast<std::uint16_t>(property)),
                                      value.c_str());
        text += "  " + declaration.ToText() + "\n";
    }
    return text + "}\n";
}

}  // namespace cssfilter::test
