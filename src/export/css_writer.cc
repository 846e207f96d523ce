// The CSS writer: each rule as text, formatted straight into the context's fixed buffer.
#include "export/css_writer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "export/export_context.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

namespace {

bool IsControlByte(unsigned char byte) {
    return (byte >= 0x01 && byte <= 0x1F) || byte == 0x7F;
}

bool NeedsEscape(char c) {
    return c == '\'' || c == '\\' || IsControlByte(static_cast<unsigned char>(c));
}

// Hands `visit` the pieces of the rule's text in order. The face name is the host's bytes; escaped (into
// `escaped`), it cannot end the string and start a rule of its own.
template <typename Visit>
void ForEachPiece(const StyleRule& rule, std::string& escaped, Visit visit) {
    visit(rule.Selector());
    visit(" {");
    rule.ForEachDeclaration([&](PropertyId property, std::string_view value) {
        visit("\r\n\t");
        visit(GetPropertyNameView(property));
        visit(": ");
        if (property == PropertyId::FontFamily) {
            escaped.clear();
            EscapeCssString(value, escaped);
            visit("'");
            visit(escaped);
            visit("'");
        } else {
            visit(value);
        }
        visit(";");
    });
    visit("\r\n}\r\n");
}

// At least as many bytes as the rule's text takes: an escape takes at most four bytes for one.
std::size_t TextBoundOf(const StyleRule& rule) {
    return rule.Selector().size() + std::string_view(" {\r\n}\r\n").size() +
           rule.DeclarationCount() * (std::string_view("\r\n\t: '';").size() + LongestPropertyName) +
           4 * rule.ValueBytes();
}

}  // namespace

void IntToText(int n, std::string& out) {
    char digits[16];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

void DoubleToText(double x, std::string& out) {
    // Locale-independent; the same text as "%g".
    char digits[32];
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, x, std::chars_format::general, 6);
    out.append(digits, static_cast<std::size_t>(result.ptr - digits));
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
    // A sign, at most six digits, the point and two decimals.
    char text[16];
    char* end = text;
    if (twips < 0) {
        *end++ = '-';
    }
    end = std::to_chars(end, text + sizeof text, whole).ptr;
    if (hundredths != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) {
            *end++ = static_cast<char>('0' + hundredths % 10);
        }
    }
    out.append(text, static_cast<std::size_t>(end - text));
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
    // Most face names need no escape: the bytes before the first that does go in at once.
    const std::size_t plain =
        static_cast<std::size_t>(std::find_if(text.begin(), text.end(), NeedsEscape) - text.begin());
    out.append(text.substr(0, plain));
    for (const char c : text.substr(plain)) {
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

void ExportContext::WriteRule(const StyleRule& styleRule) {
    if (TextBoundOf(styleRule) + 1 <= CssTextBufferSize - bufferedBytes_) {
        // The whole rule fits, so no piece could make a flush: they go straight behind each other.
        char* cursor = buffer_.data() + bufferedBytes_;
        ForEachPiece(styleRule, escaped_, [&cursor](std::string_view piece) {
            if (!piece.empty()) {
                std::memcpy(cursor, piece.data(), piece.size());
                cursor += piece.size();
            }
        });
        bufferedBytes_ = static_cast<std::uint32_t>(cursor - buffer_.data());
        buffer_[bufferedBytes_] = '\0';
    } else {
        ForEachPiece(styleRule, escaped_, [this](std::string_view piece) { AppendText(piece); });
    }
    if (bufferedBytes_ >= CssFlushThreshold) {
        Flush();
    }
}

void ExportContext::AppendText(std::string_view text) {
    // Each piece is followed by a zero byte that is not counted, so a piece needs one byte more than its
    // text.
    if (text.size() + 1 > CssTextBufferSize - bufferedBytes_) {
        Flush();
    }
    if (text.size() + 1 > CssTextBufferSize) {
        HandOn(text.data(), static_cast<std::uint32_t>(text.size()));
        return;
    }
    std::memcpy(buffer_.data() + bufferedBytes_, text.data(), text.size());
    bufferedBytes_ += static_cast<std::uint32_t>(text.size());
    buffer_[bufferedBytes_] = '\0';
}

}  // namespace cssfilter
