// The appliers of the character attributes, the list numbering and the stacking, opacity and direction items.
// They read the current name's cascaded values and write the open record's fixed part or append items behind
// it. The colour getters (`ImportContext::BackgroundColor` and its kin) and `ImportContext::ApplyItems` are
// members of the context and are declared with it.
#pragma once

#include <string>

namespace cssfilter {

class ImportContext;

// Font face, size, weight and style, decorations, text and background colours, baseline shift, caps and
// letter spacing. Appends, in this order and each when its value calls for it, the FontSizeRelative,
// BackgroundAlpha, VerticalAlign and LetterSpacingRelative items.
void ApplyCharacter(ImportContext& context);

// The BackgroundAlpha byte item for the alpha text of an "rgba(" background; nothing when `alpha` is empty.
// The leading number of the text, clamped to 0..1, scaled to 0..255 and rounded.
void AddBackgroundAlpha(ImportContext& context, const std::string& alpha);

// The numbering type, bullet and numbering words of "list-style-type". Appends no item.
void ApplyListStyle(ImportContext& context);

// One item each: the z-index as a number item, the opacity as a byte item, the direction as a code item.
void ApplyZIndex(ImportContext& context);
void ApplyOpacity(ImportContext& context);
void ApplyDirection(ImportContext& context);

}  // namespace cssfilter
