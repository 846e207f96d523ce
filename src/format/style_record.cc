/*
 * Locates records inside a larger byte range and reads or writes their names. Both At functions
 * check the record's own size against the range before making a view; the writable one relies on
 * the read-only one for that. Style names are read through ForEachNameUnit, while the face-name
 * setters fill their whole fixed-width field, so a shorter name leaves no old bytes behind.
 */
#include "format/style_record.h"

#include <algorithm>
#include <stdexcept>

namespace cssfilter {

std::optional<ConstStyleRecordView> ConstStyleRecordView::At(ConstByteView records, std::uint64_t offset) {
    if (!records.Contains(offset, StyleRecord::FixedSize)) {
        return std::nullopt;
    }
    const std::uint64_t size = records.Get<StyleRecord::RecordSize>(offset);
    // RecordSize is readable only once the fixed part is known to fit; a size of 273 is refused
    // here, before the constructor could throw on it.
    if (size < StyleRecord::FixedSize || !records.Contains(offset, size)) {
        return std::nullopt;
    }
    return ConstStyleRecordView(records.Sub(offset, size));
}

std::u16string ConstStyleRecordView::Name() const {
    std::u16string name;
    ForEachNameUnit([&name](char16_t unit) {
        name.push_back(unit);
        return true;
    });
    return name;
}

bool ConstStyleRecordView::NameEqualsIgnoringCase(std::u16string_view text) const {
    const auto lower = [](char16_t unit) {
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    };
    std::size_t matched = 0;
    bool equal = true;
    ForEachNameUnit([&](char16_t unit) {
        // A name longer than `text` fails here; a shorter one leaves `equal` true and is caught by
        // the count: "bod" against "body" ends with 3, not 4.
        equal = matched < text.size() && lower(unit) == lower(text[matched]);
        ++matched;
        return equal;
    });
    return equal && matched == text.size();
}

std::string_view ConstStyleRecordView::FontName() const {
    if (IsNull()) {
        return {};
    }
    const ConstByteView field = bytes_.Sub(StyleRecord::FontName::Offset, StyleRecord::FontNameBytes);
    const auto* first = reinterpret_cast<const char*>(field.Data());
    return std::string_view(first,
                            static_cast<std::size_t>(std::find(first, first + field.Size(), '\0') - first));
}

std::optional<StyleRecordView> StyleRecordView::At(ByteView records, std::uint64_t offset) {
    const std::optional<ConstStyleRecordView> found = ConstStyleRecordView::At(records, offset);
    if (!found) {
        return std::nullopt;
    }
    return StyleRecordView(records.Sub(offset, found->Bytes().Size()));
}

// One check covers the whole field, which is then written byte by byte.
void StyleRecordView::SetFontName(std::string_view name) const {
    unsigned char* const field =
        writable_.Sub(StyleRecord::FontName::Offset, StyleRecord::FontNameBytes).Data();
    // A name of 32 bytes or more leaves no zero byte, so FontName() also stops at the field's end.
    for (std::size_t i = 0; i < StyleRecord::FontNameBytes; ++i) {
        field[i] = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
    }
}

void StyleRecordView::SetFontNameW(std::u16string_view name) const {
    unsigned char* const field =
        writable_.Sub(StyleRecord::FontNameW::Offset, 2 * StyleRecord::FontNameWUnits).Data();
    for (std::size_t i = 0; i < StyleRecord::FontNameWUnits; ++i) {
        const auto unit = i < name.size() ? static_cast<std::uint16_t>(name[i]) : std::uint16_t{0};
        // Low byte first on any machine: unit 0x20AC is stored as AC, 20.
        field[2 * i] = static_cast<unsigned char>(unit & 0xFFu);
        field[2 * i + 1] = static_cast<unsigned char>(unit >> 8);
    }
}

void StyleRecordView::ClearFontNames() const {
    SetFontName({});
    SetFontNameW({});
}

}  // namespace cssfilter
