// The layout appliers of the import: the frame record of a table-like record, the paragraph layout, margins,
// width, height, offsets, position, float and page breaks. Each reads the current name's cascaded values
// (borders, paddings and margins declaration by declaration) and writes the open record's fixed part or
// appends items behind it. Values that do not convert leave the record as it was.
#pragma once

namespace cssfilter {

class ImportContext;

// Table-like records only: appends the 84-byte frame record (borders, background, vertical alignment,
// paddings) right after the display item's header, then runs the box appliers.
void ApplyFrame(ImportContext& context);

// Alignment, keep and page-break flags, widows and orphans, line height and white-space; for records that
// are not table-like also the first-line indent, the borders in the record's frame fields and the box
// appliers.
void ApplyParagraph(ImportContext& context);

// The four margins, from the matching declarations in order: one Twips item per side with a length, and the
// record's indents and spacing. Values are clamped to the 16-bit range.
void ApplyMargins(ImportContext& context);

// Number items for "width", for "height" (else "min-height") and for "top", "right", "bottom", "left".
// A negative value gives no item.
void ApplyWidth(ImportContext& context);
void ApplyHeight(ImportContext& context);
void ApplyOffsets(ImportContext& context);

// Code items for "position", "float" and, in this order, "page-break-before" and "page-break-after".
void ApplyPosition(ImportContext& context);
void ApplyFloat(ImportContext& context);
void ApplyPageBreaks(ImportContext& context);

}  // namespace cssfilter
