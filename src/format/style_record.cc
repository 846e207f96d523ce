#include "format/style_record.h"

#include <algorithm>
#include <stdexcept>

namespace cssfilter {

ConstStyleRecordView::ConstStyleRecordView(ConstByteView bytes) : bytes_(bytes) {
    if (bytes.size() < StyleRecord::FixedSize) {
        throw std::out_of_range("style record shorter than its fixed part");
    }
}

std::optional<ConstStyleRecordView> ConstStyleRecordView::At(ConstByteView records, std::uint64_t offset) {
    if (!records.Contains(offset, StyleRecord::FixedSize)) {
        return std::nullopt;
    }
    const std::uint64_t size = records.Get<StyleRecord::RecordSize>(offset);
    if (size < StyleRecord::FixedSize || !records.Contains(offset, size)) {
        return std::nullopt;
    }
    return ConstStyleRecordView(records.Sub(offset, size));
}

std::u16string ConstStyleRecordView::Name() const {
    if (IsNull()) {
        return {};
    }
    const std::uint64_t room = bytes_.size() - StyleRecord::NameOffset;
    const std::uint64_t units = std::min<std::uint64_t>(Get<StyleRecord::NameLength>(), room) / 2;
    std::u16string name;
    for (std::uint64_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(bytes_.Read<std::uint16_t>(StyleRecord::NameOffset + 2 * i));
        if (unit == 0) {
            break;
        }
        name.push_back(unit);
    }
    return name;
}

std::string ConstStyleRecordView::FontName() const {
    if (IsNull()) {
        return {};
    }
    std::string name;
    for (std::size_t i = 0; i < StyleRecord::FontNameBytes; ++i) {
        const auto byte = bytes_.Read<std::uint8_t>(StyleRecord::FontName::offset + i);
        if (byte == 0) {
            break;
        }
        name.push_back(static_cast<char>(byte));
    }
    return name;
}

StyleRecordView::StyleRecordView(ByteView bytes) : ConstStyleRecordView(bytes), writable_(bytes) {}

std::optional<StyleRecordView> StyleRecordView::At(ByteView records, std::uint64_t offset) {
    const std::optional<ConstStyleRecordView> found = ConstStyleRecordView::At(records, offset);
    if (!found) {
        return std::nullopt;
    }
    return StyleRecordView(records.Sub(offset, found->bytes().size()));
}

void StyleRecordView::SetFontName(std::string_view name) const {
    for (std::size_t i = 0; i < StyleRecord::FontNameBytes; ++i) {
        const auto byte = i < name.size() ? static_cast<std::uint8_t>(name[i]) : std::uint8_t{0};
        writable_.Write<std::uint8_t>(StyleRecord::FontName::offset + i, byte);
    }
}

void StyleRecordView::SetFontNameW(std::u16string_view name) const {
    for (std::size_t i = 0; i < StyleRecord::FontNameWUnits; ++i) {
        const auto unit = i < name.size() ? static_cast<std::uint16_t>(name[i]) : std::uint16_t{0};
        writable_.Write<std::uint16_t>(StyleRecord::FontNameW::offset + 2 * i, unit);
    }
}

void StyleRecordView::ClearFontNames() const {
    SetFontName({});
    SetFontNameW({});
}

}  // namespace cssfilter
