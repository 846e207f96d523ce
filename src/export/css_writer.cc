// The CSS writer: every rule of the sheet as text, formatted straight into the context's fixed buffer.
#include "export/css_writer.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "export/export_context.h"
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

bool IsControlByte(unsigned char byte) {
    return (byte >= 0x01 && byte <= 0x1F) || byte == 0x7F;
}

}  // namespace

void IntToText(int n, std::string& out) {
    char digits[16];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, result.ptr);
}

void DoubleToText(double x, std::string& out) {
    // Locale-independent; the same text as "%g".
    char digits[32];
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, x, std::chars_format::general, 6);
    out.append(digits, result.ptr);
}

void TwipsToPointsText(std::int32_t twips, std::string& out) {
    // A twentieth is five hundredths, so the quotient has at most two decimals: below 10000 points six
    // significant digits hold it exactly, and whole points below 10^6 need no exponent. Only beyond that
    // (never for a 16-bit field) is the double formatted.
    const std::int64_t magnitude = twips < 0 ? -std::int64_t{twips} : std::int64_t{twips};
    const std::int64_t whole = magnitude / 20;
    const auto hundredths = static_cast<int>(magnitude % 20 * 5);
    if (whole >= (hundredths == 0 ? 1000000 : 10000)) {
        DoubleToText(twips / 20.0, out);
        return;
    }
    if (twips < 0) {
        out += '-';
    }
    IntToText(static_cast<int>(whole), out);
    if (hundredths != 0) {
        out += '.';
        out += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) {
            out += static_cast<char>('0' + hundredths % 10);
        }
    }
}

void ColorToHex(RgbColor color, std::string& out) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(color);
    for (int shift = 0; shift < 24; shift += 8) {
        const auto byte = (bits >> shift) & 0xFFu;
        out += Hex[byte >> 4];
        out += Hex[byte & 0xFu];
    }
}

void EscapeCssString(std::string_view text, std::string& out) {
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += c;
        } else if (IsControlByte(byte)) {
            out += '\\';
            if (byte >= 0x10) {
                out += Hex[byte >> 4];
            }
            out += Hex[byte & 0xF];
            out += ' ';
        } else {
            out += c;
        }
    }
}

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
            std::string escaped;
            EscapeCssString(declaration->Value(), escaped);
            AppendText("'");
            AppendText(escaped);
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
