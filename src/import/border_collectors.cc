#include "import/border_collectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "import/import_context.h"
#include "stylesheet/declaration.h"
#include "vocabulary/char_class.h"
#include "vocabulary/lengths.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

// What one border longhand sets: which of the three values, and for which side.
enum class BorderPart { Color, Style, Width };

// `side` indexes the four-element arrays without a check, so it has to stay below
// `BorderSide::Count`.
struct BorderLonghand {
    PropertyId property;
    BorderPart part;
    std::size_t side;
};

constexpr BorderLonghand BorderLonghands[] = {
    {PropertyId::BorderLeftColor, BorderPart::Color, BorderSide::Left},
    {PropertyId::BorderTopColor, BorderPart::Color, BorderSide::Top},
    {PropertyId::BorderRightColor, BorderPart::Color, BorderSide::Right},
    {PropertyId::BorderBottomColor, BorderPart::Color, BorderSide::Bottom},
    {PropertyId::BorderLeftStyle, BorderPart::Style, BorderSide::Left},
    {PropertyId::BorderTopStyle, BorderPart::Style, BorderSide::Top},
    {PropertyId::BorderRightStyle, BorderPart::Style, BorderSide::Right},
    {PropertyId::BorderBottomStyle, BorderPart::Style, BorderSide::Bottom},
    {PropertyId::BorderLeftWidth, BorderPart::Width, BorderSide::Left},
    {PropertyId::BorderTopWidth, BorderPart::Width, BorderSide::Top},
    {PropertyId::BorderRightWidth, BorderPart::Width, BorderSide::Right},
    {PropertyId::BorderBottomWidth, BorderPart::Width, BorderSide::Bottom},
};

// For each PropertyId, its place in BorderLonghands plus one, 0 for the others: the collector asks this of
// every declaration that applies.
constexpr auto BorderLonghandPlaces = [] {
    std::array<std::uint8_t, PropertyCount> places{};
    for (std::size_t k = 0; k < std::size(BorderLonghands); ++k) {
        places[static_cast<std::size_t>(BorderLonghands[k].property)] = static_cast<std::uint8_t>(k + 1);
    }
    return places;
}();

constexpr auto BorderLonghandSet = [] {
    PropertySet set;
    for (const BorderLonghand& longhand : BorderLonghands) {
        set.Add(longhand.property);
    }
    return set;
}();

constexpr PropertySet PaddingProperties = {PropertyId::Padding, PropertyId::PaddingLeft,
                                           PropertyId::PaddingTop, PropertyId::PaddingRight,
                                           PropertyId::PaddingBottom};

// One bit per part and side: the slots the backward walk has filled.
std::uint32_t BorderSlotBit(const BorderLonghand& longhand) {
    return std::uint32_t{1} << (static_cast<std::size_t>(longhand.part) * BorderSide::Count + longhand.side);
}

constexpr std::uint32_t AllBorderSlots = (std::uint32_t{1} << (3 * BorderSide::Count)) - 1;

const BorderLonghand* FindBorderLonghand(PropertyId property) {
    const auto id = static_cast<std::size_t>(property);
    if (id >= BorderLonghandPlaces.size() || BorderLonghandPlaces[id] == 0) {
        return nullptr;
    }
    return &BorderLonghands[BorderLonghandPlaces[id] - 1];
}

// The style and width the declarations left for each side, and the colours that parsed.
struct SideValues {
    // A side starts out as not counted, so a width alone cannot make it count.
    std::array<int, BorderSide::Count> style{BorderStyle::NotCounted, BorderStyle::NotCounted,
                                             BorderStyle::NotCounted, BorderStyle::NotCounted};
    // -1 marks "no width"; 0 cannot, because it is a width a declaration may give.
    std::array<int, BorderSide::Count> width{-1, -1, -1, -1};
};

// The slots a padding property sets: all four for "padding", one for a side's longhand, none otherwise.
struct PaddingSlots {
    std::size_t first = 0;
    std::size_t count = 0;
};

// `count` 0 is the signal to skip the declaration. A new padding property needs a case here, or
// `CollectPadding` ignores it.
PaddingSlots PaddingSlotsOf(PropertyId property) {
    switch (property) {
        case PropertyId::Padding:
            return {0, BorderSide::Count};
        case PropertyId::PaddingLeft:
            return {BorderSide::Left, 1};
        case PropertyId::PaddingTop:
            return {BorderSide::Top, 1};
        case PropertyId::PaddingRight:
            return {BorderSide::Right, 1};
        case PropertyId::PaddingBottom:
            return {BorderSide::Bottom, 1};
        default:
            return {};
    }
}

}  // namespace

bool CollectBorders(ImportContext& context, std::array<std::int32_t, 4>& widths,
                    std::array<RgbColor, 4>& colors, std::uint32_t& lineWidth,
                    std::uint32_t& recordFrameFlags, std::uint32_t& frameRecordSides,
                    std::uint32_t& colorBits) {
    widths = {-1, -1, -1, -1};
    colors = {0, 0, 0, 0};
    lineWidth = 0;
    recordFrameFlags = 0;
    frameRecordSides = 0;
    colorBits = 0;
    // Most names set no border at all.
    if (!context.CurrentDeclarationsHoldAnyOf(BorderLonghandSet)) {
        return false;
    }

    // The last style, width and parsing colour of each side win, so the declarations are read from the last
    // one back: a value overridden later is never parsed, and the walk stops once every slot is known.
    std::array<const std::string*, BorderSide::Count> lastStyles{};
    std::array<const std::string*, BorderSide::Count> lastWidths{};
    const std::span<const Declaration* const> declarations = context.CurrentDeclarations();
    std::uint32_t known = 0;
    for (auto place = declarations.rbegin(); place != declarations.rend() && known != AllBorderSlots;
         ++place) {
        const Declaration* declaration = *place;
        const BorderLonghand* longhand = FindBorderLonghand(declaration->Property());
        if (longhand == nullptr) {
            continue;
        }
        const std::uint32_t slot = BorderSlotBit(*longhand);
        if ((known & slot) != 0) {
            continue;
        }
        const std::string& value = declaration->Value();
        switch (longhand->part) {
            case BorderPart::Color: {
                std::string alpha;
                const RgbColor color = ParseColor(value, alpha);
                if (color == InvalidColor) {
                    continue;
                }
                colors[longhand->side] = color;
                colorBits |= BorderColorBits[longhand->side];
                break;
            }
            case BorderPart::Style:
                lastStyles[longhand->side] = &value;
                break;
            case BorderPart::Width:
                lastWidths[longhand->side] = &value;
                break;
        }
        known |= slot;
    }
    SideValues sides;
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        if (lastStyles[side] != nullptr) {
            sides.style[side] = BorderStyleCode(*lastStyles[side]);
        }
        if (lastWidths[side] != nullptr) {
            sides.width[side] = BorderWidthTwips(*lastWidths[side]);
        }
    }

    bool anyCounted = false;
    int combinedStyle = BorderStyle::NotCounted;
    for (std::size_t side = 0; side < BorderSide::Count; ++side) {
        const int width = sides.width[side];
        const int style = sides.style[side];
        if (width < 0 || style == BorderStyle::NotCounted) {
            continue;
        }
        widths[side] = width;
        if (!anyCounted) {
            combinedStyle = style;
        } else if (combinedStyle != style) {
            combinedStyle = BorderStyle::Single;
        }
        // 0 stands for "no width known yet", so a zero width restarts the fold at the next counted side.
        const auto w = static_cast<std::uint32_t>(width);
        lineWidth = (lineWidth == 0 || w < lineWidth) ? w : lineWidth;
        recordFrameFlags |= RecordFrameSideBits[side];
        frameRecordSides |= FrameRecordSideBits[side];
        anyCounted = true;
    }
    if (anyCounted) {
        recordFrameFlags |=
            combinedStyle == BorderStyle::Double ? FrameFlags::DoubleLine : FrameFlags::SingleLine;
    }
    return anyCounted;
}

bool CollectBorders(ImportContext& context, CollectedBorders& borders) {
    return CollectBorders(context, borders.widths, borders.colors, borders.lineWidth,
                          borders.recordFrameFlags, borders.frameRecordSides, borders.colorBits);
}

bool CollectPadding(ImportContext& context, std::array<std::int32_t, 4>& padding) {
    padding = {-1, -1, -1, -1};
    if (!context.CurrentDeclarationsHoldAnyOf(PaddingProperties)) {
        return false;
    }
    for (const Declaration* declaration : context.CurrentDeclarations()) {
        if (declaration->Value().empty()) {
            continue;
        }
        const PaddingSlots slots = PaddingSlotsOf(declaration->Property());
        if (slots.count == 0) {
            continue;
        }
        const LengthValue length = ParseLength(declaration->Value());
        const std::int32_t twips =
            IsAbsoluteLengthUnit(length.unit) ? ToTwips(length.number, length.unit) : -1;
        for (std::size_t k = 0; k < slots.count; ++k) {
            padding[slots.first + k] = twips;
        }
    }
    for (const std::int32_t slot : padding) {
        if (slot != -1) {
            return true;
        }
    }
    return false;
}

namespace {

struct CodedWord {
    std::string_view word;
    int code;
};

// The style and width words, matched directly: a border sets its style and width on every side, and the
// keyword table's lookup cost several times these few compares of length and bytes.
constexpr CodedWord CountedStyleWords[] = {
    {"none", BorderStyle::None},    {"dotted", BorderStyle::Single}, {"dashed", BorderStyle::Single},
    {"solid", BorderStyle::Single}, {"groove", BorderStyle::Single}, {"ridge", BorderStyle::Single},
    {"inset", BorderStyle::Single}, {"outset", BorderStyle::Single}, {"double", BorderStyle::Double},
};

constexpr CodedWord WidthWords[] = {{"thin", 15}, {"medium", 30}, {"thick", 60}};

// The code of the word `value` spells, read up to its first zero byte as every keyword is; `otherwise` for
// any other text.
template <std::size_t N>
int CodeOfWord(const std::string& value, const CodedWord (&words)[N], int otherwise) {
    const std::string_view text(value.c_str());
    for (const CodedWord& entry : words) {
        if (text == entry.word) {
            return entry.code;
        }
    }
    return otherwise;
}

}  // namespace

int BorderStyleCode(const std::string& value) {
    return CodeOfWord(value, CountedStyleWords, BorderStyle::NotCounted);
}

int BorderWidthTwips(const std::string& value) {
    // Most widths are numbers, which skip the words.
    if (!value.empty() && IsAsciiAlpha(value.front())) {
        if (const int twips = CodeOfWord(value, WidthWords, -1); twips >= 0) {
            return twips;
        }
    }
    const LengthValue length = ParseLength(value);
    if (length.unit == LengthUnit::None) {
        return -1;
    }
    return ToTwips(length.number, length.unit);
}

// Tests for zero, not for sign, so a -1 is taken as a value: (0, -1, 30, 0) gives -1.
int FirstNonZero(int a, int b, int c, int d) {
    if (a != 0) {
        return a;
    }
    if (b != 0) {
        return b;
    }
    if (c != 0) {
        return c;
    }
    return d;
}

}  // namespace cssfilter
