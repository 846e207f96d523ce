// The CSS writer: every rule of the sheet as text, formatted straight into the context's fixed buffer.
#include <cstring>

#include "export/export_context.h"
#include "export/style_to_rule.h"
#include "stylesheet/declaration.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

namespace {

std::string_view PropertyNameOf(const Declaration& declaration) {
    const char* name = GetPropertyName(declaration.Property());
    return name != nullptr ? std::string_view(name) : std::string_view();
}

std::string_view SelectorTextOf(const Ruleset& rule) {
    if (rule.selectors.empty() || rule.selectors.front() == nullptr) {
        return {};
    }
    return rule.selectors.front()->Text();
}

}  // namespace

void ExportContext::WriteRules() {
    for (const auto& rule : sheet.rules) {
        WriteRule(*rule);
        if (bufferedBytes >= CssFlushThreshold) {
            Flush();
        }
    }
}

void ExportContext::WriteRule(const Ruleset& rule) {
    AppendText(SelectorTextOf(rule));
    AppendText(" {");
    for (const auto& declaration : rule.declarations) {
        if (declaration == nullptr) {
            continue;
        }
        AppendText("\r\n\t");
        AppendText(PropertyNameOf(*declaration));
        AppendText(": ");
        if (declaration->Property() == PropertyId::FontFamily) {
            // The face name is the host's bytes; escaped, it cannot end the string and start a rule of its
            // own.
            AppendText("'");
            AppendText(EscapeCssString(declaration->Value()));
            AppendText("'");
        } else {
            AppendText(declaration->Value());
        }
        AppendText(";");
    }
    AppendText("\r\n}\r\n");
}

void ExportContext::AppendText(std::string_view text) {
    // Each piece is followed by a zero byte that is not counted, so a piece needs one byte more than its
    // text.
    if (text.size() + 1 > CssTextBufferSize - bufferedBytes) {
        Flush();
    }
    if (text.size() + 1 > CssTextBufferSize) {
        HandOn(text.data(), static_cast<std::uint32_t>(text.size()));
        return;
    }
    std::memcpy(buffer.data() + bufferedBytes, text.data(), text.size());
    bufferedBytes += static_cast<std::uint32_t>(text.size());
    buffer[bufferedBytes] = '\0';
}

}  // namespace cssfilter
