// The appliers of the stacking, opacity and direction items, which the record carries behind every other
// item. `ImportContext::ApplyItems`, which runs them in order, is a member of the context and is declared
// with it.
#pragma once

namespace cssfilter {

class ImportContext;

// One item each: the z-index as a plain number item, the opacity as a byte item, the direction as a code
// item.
void ApplyZIndex(ImportContext& context);
void ApplyOpacity(ImportContext& context);
void ApplyDirection(ImportContext& context);

}  // namespace cssfilter
