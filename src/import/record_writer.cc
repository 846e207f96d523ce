/*
 * Builds the items that follow a record's fixed part and appends them through the context. Each
 * header is first laid out in the context's single `itemHeader` buffer, which the next item
 * overwrites, so it has to be appended or copied before another one is started. Number items go
 * out as one block, byte items as header and then payload, and code items as a header alone with
 * the code in its value field.
 */
#include "import/record_writer.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "import/import_context.h"
#include "vocabulary/byte_view.h"
#include "vocabulary/double_to_int.h"

namespace cssfilter {
namespace {

// Fills all four header fields, so nothing of the previous item is left in the shared buffer. It
// appends nothing itself.
void SetItemHeader(ImportContext& context, std::uint32_t itemSize, ItemTag tag, std::uint32_t value,
                   ItemPayload payload) {
    const ByteView header = context.ItemHeaderView();
    header.Set<StyleItem::ItemSize>(itemSize);
    header.Set<StyleItem::Tag>(static_cast<std::uint32_t>(tag));
    header.Set<StyleItem::Value>(value);
    header.Set<StyleItem::PayloadKind>(static_cast<std::uint32_t>(payload));
}

// The header and its payload go in one Append: a record gets many number items.
void AppendInt32Item(ImportContext& context, ItemTag tag, std::uint32_t value, std::int32_t number) {
    SetItemHeader(context, StyleItem::NumberItemSize, tag, value, ItemPayload::Int32);
    constexpr std::size_t PayloadSize = 4;
    std::array<unsigned char, StyleItem::HeaderSize + PayloadSize> item{};
    // The copy puts the 16 header bytes in front of the 4-byte number, 20 bytes in all, which has
    // to agree with the size announced in the header.
    std::memcpy(item.data(), context.itemHeader.data(), StyleItem::HeaderSize);
    ByteView(item.data(), item.size()).Write<std::int32_t>(StyleItem::HeaderSize, number);
    context.Append(item.data(), static_cast<std::uint32_t>(item.size()));
}

}  // namespace

void AppendItemHeader(ImportContext& context, std::uint32_t itemSize, ItemTag tag, std::uint32_t value,
                      ItemPayload payload) {
    SetItemHeader(context, itemSize, tag, value, payload);
    context.Append(context.itemHeader.data(), StyleItem::HeaderSize);
}

void AddNumberItem(ImportContext& context, int number, ItemTag tag, ItemUnit unit) {
    AppendInt32Item(context, tag, static_cast<std::uint32_t>(unit), number);
}

void AddPlainNumberItem(ImportContext& context, std::int32_t number, ItemTag tag) {
    AppendInt32Item(context, tag, 0, number);
}

void AppendByteItem(ImportContext& context, ItemTag tag, std::uint8_t byte) {
    // The header already counts the byte that follows, so nothing else may be appended between
    // these two calls.
    AppendItemHeader(context, StyleItem::ByteItemSize, tag, 0, ItemPayload::Byte);
    context.Append(&byte, 1);
}

void AddCodeItem(ImportContext& context, ItemTag tag, ItemCode code) {
    AppendItemHeader(context, StyleItem::CodeItemSize, tag, static_cast<std::uint32_t>(code),
                     ItemPayload::None);
}

void AddKeywordItem(ImportContext& context, PropertyId property, std::span<const KeywordCode> codes,
                    ItemTag tag) {
    const KeywordId keyword = PropertyKeyword(context, property);
    // Most names leave the property out, and no table lists "no keyword".
    if (keyword == KeywordId::NotFound) {
        return;
    }
    // The first matching row decides. A keyword that is known but not in `codes` adds no item.
    for (const KeywordCode& entry : codes) {
        if (entry.keyword == keyword) {
            AddCodeItem(context, tag, entry.code);
            return;
        }
    }
}

std::int32_t EmHundredths(double number) {
    // Scaling comes before truncation, so two decimals survive: 1.5 gives 150, and 1.239 becomes
    // 123.9 and then 123.
    return TruncateToInt32(number * 100.0);
}

}  // namespace cssfilter
