// What the record builder decides besides the appliers' work: whether a record without a display value is
// table-like. `ImportContext::BuildRecord` itself is declared with the context.
#pragma once

#include <array>

#include "vocabulary/property_table.h"

namespace cssfilter {

class ImportContext;

// The properties that make a record without a display value table-like, in the order they are tried. The
// shorthands among them never hold a cascaded value, since only their longhands reach the cascade.
inline constexpr std::array<PropertyId, 24> FrameProperties = {
    PropertyId::Border,
    PropertyId::BorderTop,
    PropertyId::BorderLeft,
    PropertyId::BorderRight,
    PropertyId::BorderBottom,
    PropertyId::Padding,
    PropertyId::PaddingTop,
    PropertyId::PaddingLeft,
    PropertyId::PaddingRight,
    PropertyId::PaddingBottom,
    PropertyId::VerticalAlign,
    PropertyId::BorderStyle,
    PropertyId::BorderBottomColor,
    PropertyId::BorderBottomStyle,
    PropertyId::BorderBottomWidth,
    PropertyId::BorderLeftColor,
    PropertyId::BorderLeftStyle,
    PropertyId::BorderLeftWidth,
    PropertyId::BorderRightColor,
    PropertyId::BorderRightStyle,
    PropertyId::BorderRightWidth,
    PropertyId::BorderTopColor,
    PropertyId::BorderTopStyle,
    PropertyId::BorderTopWidth,
};

// True when a property of `FrameProperties` has a non-empty cascaded value for the current name.
bool HasFrameProperties(const ImportContext& context);

}  // namespace cssfilter
