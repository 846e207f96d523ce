/*
 * Writes one style record as text by comparing its integer fields with those of a record without
 * declarations and printing the ones that differ. The field list is built at compile time from the
 * same include file of field definitions, so the dump and the lookups by name work from one table.
 * Both records are read through LoadField, which brings fields of different widths and signs to
 * one type for the comparison. Face names follow, and last a line on the sizes if the record does
 * not end with its name.
 */
#include "dump/style_record_dump.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace cssfilter::dump {
namespace {

// Takes offset, width and sign from the field's own type, so the table cannot drift from the
// layout.
template <typename F>
constexpr StyleRecordFieldInfo Info(std::string_view name) {
    return {name, F::Offset, F::Width, std::is_signed_v<typename F::Type>};
}

using R = StyleRecord;
// The integer fields in offset order; the face names and reserved bytes are left out.
constexpr std::array Fields = {
#define FIELD(Name, Offset, Type) Info<R::Name>(#Name),
#define BYTES(Name, Offset, Width)
#include "format/style_record_fields.inc"
};

// Fields whose values read best in hexadecimal.
bool IsHexField(std::string_view name) {
    // Goes by the end of the name, so a new field ending in one of these words prints in
    // hexadecimal without a change here.
    return name.ends_with("Color") || name.ends_with("Flags") || name.ends_with("Mask") ||
           name == "BulletChar";
}

std::int64_t LoadField(ConstByteView bytes, const StyleRecordFieldInfo& field) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < field.width; ++i) {
        // Puts the bytes together lowest first, whatever the field's width.
        value |= std::uint64_t{bytes.Read<std::uint8_t>(field.offset + i)} << (8 * i);
    }
    const int bits = static_cast<int>(8 * field.width);
    // A set top bit means a negative number: the bytes FE FF in a signed two-byte field give
    // 65534, and subtracting 65536 leaves -2. This needs a signed field narrower than 8 bytes, as
    // the shift by `bits` must stay below 64.
    if (field.isSigned && (value >> (bits - 1)) != 0) {
        return static_cast<std::int64_t>(value) - (std::int64_t{1} << bits);
    }
    return static_cast<std::int64_t>(value);
}

// A name or face name as ASCII text in double quotes; other units as \uXXXX, other bytes as \xXX.
std::string Quote(const std::u16string& text) {
    std::string out = "\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\') {
            out.push_back(static_cast<char>(unit));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
    return out + "\"";
}

std::string Quote(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Without the cast a byte such as 0xE9 could be negative where char is signed, and would
        // print as more than two digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out.push_back(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            out += escaped;
        }
    }
    return out + "\"";
}

std::u16string FontNameW(ConstStyleRecordView record) {
    std::u16string name;
    // The loop's bound ends a name that fills the whole field and has no zero unit.
    for (std::size_t i = 0; i < StyleRecord::FontNameWUnits; ++i) {
        const auto unit = record.Bytes().Read<std::uint16_t>(StyleRecord::FontNameW::Offset + 2 * i);
        if (unit == 0) {
            break;
        }
        name.push_back(static_cast<char16_t>(unit));
    }
    return name;
}

}  // namespace

std::span<const StyleRecordFieldInfo> StyleRecordFields() {
    return Fields;
}

// The reference points into the constant table, so it stays valid for the whole run.
const StyleRecordFieldInfo& StyleRecordField(std::string_view name) {
    for (const StyleRecordFieldInfo& field : Fields) {
        if (field.name == name) {
            return field;
        }
    }
    throw std::invalid_argument("no style record field named " + std::string(name));
}

std::vector<unsigned char> RecordWithoutDeclarations() {
    std::vector<unsigned char> fixed(StyleRecord::FixedSize, 0);
    const ByteView view(fixed.data(), fixed.size());
    // These values have to match what the import writes for an empty style; otherwise the fields
    // would appear in the dump of every such style.
    view.Set<StyleRecord::TextColor>(TextColorNotSet);
    view.Set<StyleRecord::TextBackColor>(BackColorNotSet);
    view.Set<StyleRecord::FrameFlags>(FrameFlags::ColorSet);
    view.Set<StyleRecord::ParaBackColor>(BackColorNotSet);
    return fixed;
}

std::string DumpStyleRecord(ConstStyleRecordView record) {
    const std::vector<unsigned char> reference = RecordWithoutDeclarations();
    const ConstByteView referenceView(reference.data(), reference.size());
    std::ostringstream out;
    out << "kind " << record.Get<StyleRecord::Kind>() << " name " << Quote(record.Name()) << "\n";
    for (const StyleRecordFieldInfo& field : Fields) {
        // Kind is already on the first line. The two sizes are 0 in the reference record, so they
        // would show up as differences without saying anything about the style.
        if (field.offset == StyleRecord::Kind::Offset || field.offset == StyleRecord::RecordSize::Offset ||
            field.offset == StyleRecord::NameLength::Offset) {
            continue;
        }
        const std::int64_t value = LoadField(record.Bytes(), field);
        if (value == LoadField(referenceView, field)) {
            continue;
        }
        out << "  " << field.name << " ";
        if (IsHexField(field.name)) {
            char hex[24];
            // A negative value prints as its 64-bit pattern, 16 digits at most, which the buffer
            // holds.
            std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(value));
            out << hex;
        } else {
            out << value;
        }
        out << "\n";
    }
    const std::u16string wide = FontNameW(record);
    // Either name being set prints both, so a record with only one of them shows the other as "".
    if (!record.FontName().empty() || !wide.empty()) {
        out << "  FontName " << Quote(std::string(record.FontName())) << " FontNameW " << Quote(wide) << "\n";
    }
    const std::uint64_t nameEnd =
        StyleRecord::NameOffset + std::uint64_t{record.Get<StyleRecord::NameLength>()};
    // Silent when the record ends exactly with its name, which is how DumpStyleRecordBlock passes
    // a record whose name fits.
    if (record.Bytes().Size() != nameEnd) {
        out << "  RecordSize " << record.Bytes().Size() << " NameLength "
            << record.Get<StyleRecord::NameLength>() << "\n";
    }
    return out.str();
}

}  // namespace cssfilter::dump
