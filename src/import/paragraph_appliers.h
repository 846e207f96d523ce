// The paragraph applier of the import: it reads the current name's cascaded values (the borders declaration
// by declaration) and writes the open record's paragraph fields or appends items behind it. Values that do
// not convert leave the record as it was.
#pragma once

namespace cssfilter {

class ImportContext;

// Alignment, keep and page-break flags, widows and orphans, line height and white-space; for records that
// are not table-like also the first-line indent, the borders in the record's frame fields and the box
// appliers.
void ApplyParagraph(ImportContext& context);

}  // namespace cssfilter
