// The appliers of the box and its place on the page: margins, width, height, offsets, position, float and
// page breaks. Each reads the current name's cascaded values (the margins declaration by declaration) and
// appends items behind the open record; the margins also set its indents and spacing. Values that do not
// convert give nothing.
#pragma once

namespace cssfilter {

class ImportContext;

// The box appliers in their order: margins, width, height, position, offsets and float. Table-like records
// run them after the frame record, other records after their paragraph fields.
void ApplyBoxAppliers(ImportContext& context);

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
