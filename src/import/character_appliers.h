// The appliers of the character attributes. They read the current name's cascaded values (the colours through
// `ImportContext::TextColor` and its kin) and write the open record's fixed part or append items behind it.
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

}  // namespace cssfilter
