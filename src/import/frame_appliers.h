// The frame applier of the import: the 84-byte frame record that the display item of a table-like record
// carries, from the current name's borders and paddings (declaration by declaration), background and
// vertical alignment.
#pragma once

namespace cssfilter {

class ImportContext;

// Table-like records only: appends the 84-byte frame record (borders, background, vertical alignment,
// paddings) right after the display item's header, then runs the box appliers.
void ApplyFrame(ImportContext& context);

}  // namespace cssfilter
