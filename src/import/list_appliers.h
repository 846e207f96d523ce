// The applier of the list numbering: it reads the current name's "list-style-type" and writes the open
// record's numbering fields.
#pragma once

namespace cssfilter {

class ImportContext;

// The numbering type, bullet and numbering words of "list-style-type". Appends no item.
void ApplyListStyle(ImportContext& context);

}  // namespace cssfilter
