// The writers of an open record's items and masks, shared by the record builder and every applier: each item
// is built in the context's `itemHeader` and appended with its payload right behind the record's last byte,
// and each mask bit is added to what the record's fixed part already holds.
#pragma once

#include <cstdint>
#include <span>

#include "format/style_items.h"
#include "format/style_record.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

class ImportContext;

// Builds an item header in the context's `itemHeader` and appends its 16 bytes; the caller appends the
// payload, if any, right after it. `itemSize` counts header and payload.
void AppendItemHeader(ImportContext& context, std::uint32_t itemSize, ItemTag tag, std::uint32_t value,
                      ItemPayload payload);

// Appends the number item {20, tag, unit, Int32} and `number`.
void AddNumberItem(ImportContext& context, int number, ItemTag tag, ItemUnit unit);
// Appends the number item {20, tag, 0, Int32} and `number`: a plain integer without a unit.
void AddPlainNumberItem(ImportContext& context, std::int32_t number, ItemTag tag);
// Appends the byte item {17, tag, 0, Byte} and `byte`.
void AppendByteItem(ImportContext& context, ItemTag tag, std::uint8_t byte);
// Appends the code item {16, tag, code, None}.
void AddCodeItem(ImportContext& context, ItemTag tag, ItemCode code);

// A keyword and the code of the item it gives.
struct KeywordCode {
    KeywordId keyword;
    ItemCode code;
};

// The code item of `property` when its keyword is in `codes`; nothing otherwise.
void AddKeywordItem(ImportContext& context, PropertyId property, std::span<const KeywordCode> codes,
                    ItemTag tag);

// The number of an em value as hundredths of an em, truncated.
std::int32_t EmHundredths(double number);

// Add `bits` to the record's CharMask / ParaMask; in line, as every applier sets them.
inline void SetCharMask(const StyleRecordView& record, std::uint32_t bits) {
    record.Set<StyleRecord::CharMask>(record.Get<StyleRecord::CharMask>() | bits);
}
inline void SetParaMask(const StyleRecordView& record, std::uint32_t bits) {
    record.Set<StyleRecord::ParaMask>(record.Get<StyleRecord::ParaMask>() | bits);
}

}  // namespace cssfilter
