/*
 * Splits the box and border shorthands into longhand declarations and appends them to a sink. The
 * margin, padding and border width, style and color forms cut the value into words and let
 * ExpandBox spread one to four of them over the sides. ExpandBorder first sorts its words by kind
 * and spreads each kind as a box of its own, while ExpandBorderSide sends each recognized word
 * straight to its side. Values travel as views, so the text and the split words have to stay alive
 * while they are used.
 */
#include "stylesheet/box_shorthands.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stylesheet/longhand_intake.h"
#include "vocabulary/text_helpers.h"
#include "vocabulary/value_validation.h"

namespace cssfilter {
namespace {

using P = PropertyId;

constexpr BoxLonghands MarginLonghands{P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft};
constexpr BoxLonghands PaddingLonghands{P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft};
constexpr BoxLonghands BorderWidthLonghands{P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth,
                                            P::BorderLeftWidth};
constexpr BoxLonghands BorderStyleLonghands{P::BorderTopStyle, P::BorderRightStyle, P::BorderBottomStyle,
                                            P::BorderLeftStyle};
constexpr BoxLonghands BorderColorLonghands{P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor,
                                            P::BorderLeftColor};

// The values of one box shorthand, kept up to one more than ExpandBox takes: that one is enough to tell
// "more than four" apart.
class BoxValues {
  public:
    // Values after the fifth are dropped, which changes nothing, since five already make ExpandBox
    // append nothing.
    void Add(std::string_view value) {
        if (count_ < values_.size()) {
            values_[count_++] = value;
        }
    }
    // The span points into this object and must not outlive it.
    std::span<const std::string_view> Values() const { return std::span(values_).first(count_); }

  private:
    std::array<std::string_view, 5> values_{};
    std::size_t count_ = 0;
};

void ExpandWordsOverBox(DeclarationSink sink, std::string_view value, const BoxLonghands& sides) {
    // The words may view the compacted copy that `words` holds, so it outlives their use.
    const ValueWords words(value);
    BoxValues values;
    words.ForEach([&values](std::string_view word) { values.Add(word); });
    ExpandBox(sink, values.Values(), sides);
}

// A width keyword becomes the pixel length that the import can convert.
std::string_view WidthKeywordAsPx(int px) {
    // px must be 2, 4 or 6, which gives index 0, 1 or 2, as in 4 / 2 - 1 = 1. The views refer to
    // string literals and so stay valid after the return.
    constexpr std::array<std::string_view, 3> Lengths = {"2px", "4px", "6px"};
    return Lengths[static_cast<std::size_t>(px / 2 - 1)];
}

// One side and the index of the value it takes.
struct SideValue {
    // A pointer to member, so that one table serves every set of sides: sides.*property picks the
    // longhand of the box at hand.
    PropertyId BoxLonghands::*property;
    std::size_t value;
};

// The sides in the order they are appended, with their values, for one to four values.
constexpr std::array<std::array<SideValue, 4>, 4> SideOrders{{
    {{{&BoxLonghands::top, 0},
      {&BoxLonghands::bottom, 0},
      {&BoxLonghands::right, 0},
      {&BoxLonghands::left, 0}}},
    {{{&BoxLonghands::top, 0},
      {&BoxLonghands::bottom, 0},
      {&BoxLonghands::right, 1},
      {&BoxLonghands::left, 1}}},
    {{{&BoxLonghands::top, 0},
      {&BoxLonghands::right, 1},
      {&BoxLonghands::left, 1},
      {&BoxLonghands::bottom, 2}}},
    {{{&BoxLonghands::top, 0},
      {&BoxLonghands::right, 1},
      {&BoxLonghands::bottom, 2},
      {&BoxLonghands::left, 3}}},
}};

bool SameSides(const BoxLonghands& a, const BoxLonghands& b) {
    return a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.left == b.left;
}

// The box groups whose four longhands accept exactly the same values; any other set of sides is checked side
// by side.
bool SidesShareValueRules(const BoxLonghands& sides) {
    for (const BoxLonghands& box : {MarginLonghands, PaddingLonghands, BorderWidthLonghands,
                                    BorderStyleLonghands, BorderColorLonghands}) {
        if (SameSides(sides, box)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ExpandBox(DeclarationSink sink, std::span<const std::string_view> values, const BoxLonghands& sides) {
    // This also keeps the row index below in range: one to four values select rows 0 to 3.
    if (values.empty() || values.size() > SideOrders.size()) {
        return;
    }
    const std::array<SideValue, 4>& order = SideOrders[values.size() - 1];
    if (!SidesShareValueRules(sides)) {
        for (const SideValue& side : order) {
            AppendLonghand(sink, sides.*side.property, values[side.value]);
        }
        return;
    }
    // The four sides of one box take the same values, so each value is checked once, whatever the sides it
    // lands on.
    std::array<std::optional<bool>, 4> accepted{};
    // For two values the order reads 0, 0, 1, 1: the first is checked for top and its verdict
    // reused for bottom, the second is checked for right and reused for left.
    for (const SideValue& side : order) {
        const std::string_view trimmed = WithoutTrailingSpace(values[side.value]);
        std::optional<bool>& valid = accepted[side.value];
        // An empty optional means not checked yet, which a plain false could not tell from
        // refused.
        if (!valid.has_value()) {
            valid = ValidatePropertyValue(sides.top, trimmed);
        }
        // A refused value skips just the sides it lands on; the others are still appended.
        if (*valid) {
            sink.Append(sides.*side.property, trimmed);
        }
    }
}

void ExpandBox(DeclarationSink sink, const std::vector<std::string>& values, const std::string& top,
               const std::string& right, const std::string& bottom, const std::string& left) {
    // The views refer to the caller's strings, which outlive their use here. More than four values
    // arrive as five and are turned down.
    BoxValues views;
    for (const std::string& value : values) {
        views.Add(value);
    }
    ExpandBox(
        sink, views.Values(),
        BoxLonghands{GetPropertyId(top), GetPropertyId(right), GetPropertyId(bottom), GetPropertyId(left)});
}

void ExpandMargin(DeclarationSink sink, std::string_view value) {
    ExpandWordsOverBox(sink, value, MarginLonghands);
}

void ExpandPadding(DeclarationSink sink, std::string_view value) {
    ExpandWordsOverBox(sink, value, PaddingLonghands);
}

void ExpandBorderWidth(DeclarationSink sink, std::string_view value) {
    ExpandWordsOverBox(sink, value, BorderWidthLonghands);
}

void ExpandBorderStyle(DeclarationSink sink, std::string_view value) {
    ExpandWordsOverBox(sink, value, BorderStyleLonghands);
}

void ExpandBorderColor(DeclarationSink sink, std::string_view value) {
    ExpandWordsOverBox(sink, value, BorderColorLonghands);
}

void ExpandBorderSide(DeclarationSink sink, std::string_view side, std::string_view value) {
    for (const auto& [name, longhands] :
         {std::pair{"top", BorderTopLonghands}, std::pair{"right", BorderRightLonghands},
          std::pair{"bottom", BorderBottomLonghands}, std::pair{"left", BorderLeftLonghands}}) {
        // The name has to match exactly; any other side appends nothing.
        if (side == name) {
            ExpandBorderSide(sink, longhands, value);
            return;
        }
    }
}

// Words are handled one by one in their written order, so a second width is passed on after the
// first, and a word of no known kind is skipped.
void ExpandBorderSide(DeclarationSink sink, const BorderSideLonghands& side, std::string_view value) {
    ValueWords(value).ForEach([&sink, &side](std::string_view word) {
        if (IsLength(word)) {
            AppendLonghand(sink, side.width, word);
        } else if (const int px = BorderWidthKeywordToPx(word); px != 0) {
            AppendLonghand(sink, side.width, WidthKeywordAsPx(px));
        } else if (IsBorderStyle(word)) {
            AppendLonghand(sink, side.style, word);
        } else if (IsColor(word)) {
            AppendLonghand(sink, side.color, word);
        }
    });
}

// Repeated kinds spread like a box: 1px 2px solid puts 1px on top and bottom, 2px on right and
// left, and solid on all four sides.
void ExpandBorder(DeclarationSink sink, std::string_view value) {
    BoxValues widths;
    BoxValues styles;
    BoxValues colors;
    // Named rather than temporary, because the three lists may hold views into it until the last
    // ExpandBox.
    const ValueWords words(value);
    words.ForEach([&](std::string_view word) {
        if (IsLength(word)) {
            widths.Add(word);
        } else if (const int px = BorderWidthKeywordToPx(word); px != 0) {
            widths.Add(WidthKeywordAsPx(px));
        } else if (IsBorderStyle(word)) {
            styles.Add(word);
        } else if (IsColor(word)) {
            colors.Add(word);
        }
    });
    // Widths go first, then styles, then colors, whatever order the words came in. A kind with no
    // word, or more than four, appends nothing while the others still go through.
    ExpandBox(sink, widths.Values(), BorderWidthLonghands);
    ExpandBox(sink, styles.Values(), BorderStyleLonghands);
    ExpandBox(sink, colors.Values(), BorderColorLonghands);
}

}  // namespace cssfilter
