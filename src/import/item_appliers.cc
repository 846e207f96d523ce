/*
 * Appends the z-index, opacity and direction of the current selector to its record, with one item
 * at most for each. The appliers share nothing but the context: each looks up its own property and
 * adds nothing when there is no usable value.
 */
#include "import/item_appliers.h"

#include <string_view>

#include "format/style_items.h"
#include "import/import_context.h"
#include "import/record_writer.h"
#include "vocabulary/keyword_table.h"
#include "vocabulary/numbers.h"
#include "vocabulary/property_table.h"

namespace cssfilter {

void ImportContext::ApplyItems() {
    // One test spares a record with none of these properties the three separate lookups. The list
    // has to name every property applied below, or a record holding just the unnamed one would
    // return here without its item.
    if (!CascadeHoldsAnyOf(*this, {PropertyId::ZIndex, PropertyId::Opacity, PropertyId::Direction})) {
        return;
    }
    ApplyZIndex(*this);
    ApplyOpacity(*this);
    ApplyDirection(*this);
}

void ApplyZIndex(ImportContext& context) {
    const std::string_view text = PropertyView(context, PropertyId::ZIndex);
    if (text.empty()) {
        return;
    }
    // "auto" reads as the level 0.
    AddPlainNumberItem(context, LeadingInteger(text), ItemTag::ZIndex);
}

void ApplyOpacity(ImportContext& context) {
    const std::string_view text = PropertyView(context, PropertyId::Opacity);
    if (text.empty()) {
        return;
    }
    AppendByteItem(context, ItemTag::Opacity, UnitIntervalByte(text));
}

void ApplyDirection(ImportContext& context) {
    // Only "ltr" and "rtl" name a direction; any other keyword ("inherit") gives no item rather than a
    // guessed one.
    switch (PropertyKeyword(context, PropertyId::Direction)) {
        case KeywordId::Ltr:
            AddCodeItem(context, ItemTag::Direction, ItemCode::Ltr);
            break;
        case KeywordId::Rtl:
            AddCodeItem(context, ItemTag::Direction, ItemCode::Rtl);
            break;
        default:
            break;
    }
}

}  // namespace cssfilter
