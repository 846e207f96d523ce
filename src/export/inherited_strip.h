// Removal of the attributes a style shares with its parent style, so that its rule holds only what it adds.
// The export runs it on its private copy of the style records, record by record in table order, so a style is
// compared with its parent as the parent stands at that moment.
#pragma once

#include <cstdint>
#include <span>

#include "format/style_record.h"
#include "vocabulary/byte_view.h"

namespace cssfilter {

// Resets every attribute of `record` that equals its parent's. `records` is the copy of the whole table and
// `recordOffsets[i]` the offset in it of the record at 1-based place i + 1, so a parent is found without a
// walk over the records before it; `record` lies inside the copy. A style without a parent (index 1 or
// less), with a parent named "body" in any case, or whose parent index lies beyond the table (or whose
// parent does not fit the copy) is left as it is; so is a null record.
void StripInherited(StyleRecordView record, ConstByteView records,
                    std::span<const std::uint64_t> recordOffsets);

// For each `CharMask` bit of `mask` whose field equals the parent's: resets the field and clears the bit in
// the record's `CharMask`.
void StripCharacterAttributes(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask);

// For each `ParaMask` bit of `mask` whose field equals the parent's: resets the field. The record's
// `ParaMask` is neither read nor changed.
void StripParagraphAttributes(ConstStyleRecordView parent, StyleRecordView record, std::uint32_t mask);

}  // namespace cssfilter
