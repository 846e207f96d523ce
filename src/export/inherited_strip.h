// Removal of the attributes a style shares with its parent style, so that its rule holds only what it adds.
// The export runs it on its private copy of the style records, record by record in table order, so a style is
// compared with its parent as the parent stands at that moment.
#pragma once

#include <cstdint>

#include "import/style_record.h"
#include "vocabulary/byte_view.h"

namespace cssfilter {

// Resets every attribute of `record` that equals its parent's. `records` is the copy of the whole table, its
// first record at offset 0, holding `styleCount` records back to back; `record` lies inside it. A style
// without a parent (index 1 or less), with a parent named "body" in any case, or whose parent index lies
// beyond the table is left as it is; so is a null record.
void StripInherited(StyleRecordView record, ConstByteView records, std::uint32_t styleCount);

// For each `CharMask` bit of `mask` whose field equals the parent's: resets the field and clears the bit in
// the record's `CharMask`.
void StripCharacterAttributes(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask);

// For each `ParaMask` bit of `mask` whose field equals the parent's: resets the field. The record's
// `ParaMask` is neither read nor changed.
void StripParagraphAttributes(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask);

}  // namespace cssfilter
