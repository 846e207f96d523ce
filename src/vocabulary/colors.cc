#include "vocabulary/colors.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "vocabulary/char_class.h"
#include "vocabulary/double_to_int.h"
#include "vocabulary/numbers.h"
#include "vocabulary/text_helpers.h"

namespace cssfilter {
namespace {

// A row of the constant tables below, held as views of string literals so that the tables can be
// constexpr; InsertAll copies both parts when it fills a map.
struct NamedValue {
    // Must be lower case in the colour tables: ParseColor lowers its text before the lookup and
    // the map compares byte for byte, so a key such as "Red" would not be found.
    std::string_view key;
    // For a colour, a "#rrggbb" text that ParseColor parses in turn; its leading '#' sends that
    // second call to ParseHashColor, so one lookup cannot lead to another. For a font, the face
    // name.
    std::string_view value;
};

// The extended colour keywords, gray and grey spellings both. Two values differ on purpose from the
// published table and must stay as they are: mediumpurple (published 9370db) and palevioletred (db7093).
constexpr NamedValue ExtendedColors[] = {
    {"aliceblue", "#f0f8ff"},
    {"antiquewhite", "#faebd7"},
    {"aqua", "#00ffff"},
    {"aquamarine", "#7fffd4"},
    {"azure", "#f0ffff"},
    {"beige", "#f5f5dc"},
    {"bisque", "#ffe4c4"},
    {"black", "#000000"},
    {"blanchedalmond", "#ffebcd"},
    {"blue", "#0000ff"},
    {"blueviolet", "#8a2be2"},
    {"brown", "#a52a2a"},
    {"burlywood", "#deb887"},
    {"cadetblue", "#5f9ea0"},
    {"chartreuse", "#7fff00"},
    {"chocolate", "#d2691e"},
    {"coral", "#ff7f50"},
    {"cornflowerblue", "#6495ed"},
    {"cornsilk", "#fff8dc"},
    {"crimson", "#dc143c"},
    {"cyan", "#00ffff"},
    {"darkblue", "#00008b"},
    {"darkcyan", "#008b8b"},
    {"darkgoldenrod", "#b8860b"},
    {"darkgray", "#a9a9a9"},
    {"darkgreen", "#006400"},
    {"darkgrey", "#a9a9a9"},
    {"darkkhaki", "#bdb76b"},
    {"darkmagenta", "#8b008b"},
    {"darkolivegreen", "#556b2f"},
    {"darkorange", "#ff8c00"},
    {"darkorchid", "#9932cc"},
    {"darkred", "#8b0000"},
    {"darksalmon", "#e9967a"},
    {"darkseagreen", "#8fbc8f"},
    {"darkslateblue", "#483d8b"},
    {"darkslategray", "#2f4f4f"},
    {"darkslategrey", "#2f4f4f"},
    {"darkturquoise", "#00ced1"},
    {"darkviolet", "#9400d3"},
    {"deeppink", "#ff1493"},
    {"deepskyblue", "#00bfff"},
    {"dimgray", "#696969"},
    {"dimgrey", "#696969"},
    {"dodgerblue", "#1e90ff"},
    {"firebrick", "#b22222"},
    {"floralwhite", "#fffaf0"},
    {"forestgreen", "#228b22"},
    {"fuchsia", "#ff00ff"},
    {"gainsboro", "#dcdcdc"},
    {"ghostwhite", "#f8f8ff"},
    {"gold", "#ffd700"},
    {"goldenrod", "#daa520"},
    {"gray", "#808080"},
    {"grey", "#808080"},
    {"green", "#008000"},
    {"greenyellow", "#adff2f"},
    {"honeydew", "#f0fff0"},
    {"hotpink", "#ff69b4"},
    {"indianred", "#cd5c5c"},
    {"indigo", "#4b0082"},
    {"ivory", "#fffff0"},
    {"khaki", "#f0e68c"},
    {"lavender", "#e6e6fa"},
    {"lavenderblush", "#fff0f5"},
    {"lawngreen", "#7cfc00"},
    {"lemonchiffon", "#fffacd"},
    {"lightblue", "#add8e6"},
    {"lightcoral", "#f08080"},
    {"lightcyan", "#e0ffff"},
    {"lightgoldenrodyellow", "#fafad2"},
    {"lightgray", "#d3d3d3"},
    {"lightgreen", "#90ee90"},
    {"lightgrey", "#d3d3d3"},
    {"lightpink", "#ffb6c1"},
    {"lightsalmon", "#ffa07a"},
    {"lightseagreen", "#20b2aa"},
    {"lightskyblue", "#87cefa"},
    {"lightslategray", "#778899"},
    {"lightslategrey", "#778899"},
    {"lightsteelblue", "#b0c4de"},
    {"lightyellow", "#ffffe0"},
    {"lime", "#00ff00"},
    {"limegreen", "#32cd32"},
    {"linen", "#faf0e6"},
    {"magenta", "#ff00ff"},
    {"maroon", "#800000"},
    {"mediumaquamarine", "#66cdaa"},
    {"mediumblue", "#0000cd"},
    {"mediumorchid", "#ba55d3"},
    {"mediumpurple", "#9370d8"},
    {"mediumseagreen", "#3cb371"},
    {"mediumslateblue", "#7b68ee"},
    {"mediumspringgreen", "#00fa9a"},
    {"mediumturquoise", "#48d1cc"},
    {"mediumvioletred", "#c71585"},
    {"midnightblue", "#191970"},
    {"mintcream", "#f5fffa"},
    {"mistyrose", "#ffe4e1"},
    {"moccasin", "#ffe4b5"},
    {"navajowhite", "#ffdead"},
    {"navy", "#000080"},
    {"oldlace", "#fdf5e6"},
    {"olive", "#808000"},
    {"olivedrab", "#6b8e23"},
    {"orange", "#ffa500"},
    {"orangered", "#ff4500"},
    {"orchid", "#da70d6"},
    {"palegoldenrod", "#eee8aa"},
    {"palegreen", "#98fb98"},
    {"paleturquoise", "#afeeee"},
    {"palevioletred", "#d87093"},
    {"papayawhip", "#ffefd5"},
    {"peachpuff", "#ffdab9"},
    {"peru", "#cd853f"},
    {"pink", "#ffc0cb"},
    {"plum", "#dda0dd"},
    {"powderblue", "#b0e0e6"},
    {"purple", "#800080"},
    {"red", "#ff0000"},
    {"rosybrown", "#bc8f8f"},
    {"royalblue", "#4169e1"},
    {"saddlebrown", "#8b4513"},
    {"salmon", "#fa8072"},
    {"sandybrown", "#f4a460"},
    {"seagreen", "#2e8b57"},
    {"seashell", "#fff5ee"},
    {"sienna", "#a0522d"},
    {"silver", "#c0c0c0"},
    {"skyblue", "#87ceeb"},
    {"slateblue", "#6a5acd"},
    {"slategray", "#708090"},
    {"slategrey", "#708090"},
    {"snow", "#fffafa"},
    {"springgreen", "#00ff7f"},
    {"steelblue", "#4682b4"},
    {"tan", "#d2b48c"},
    {"teal", "#008080"},
    {"thistle", "#d8bfd8"},
    {"tomato", "#ff6347"},
    {"turquoise", "#40e0d0"},
    {"violet", "#ee82ee"},
    {"wheat", "#f5deb3"},
    {"white", "#ffffff"},
    {"whitesmoke", "#f5f5f5"},
    {"yellow", "#ffff00"},
    {"yellowgreen", "#9acd32"},
};

// The CSS 2 system colours, with fixed values of our own rather than the desktop's. The key is "greytext"
// (there is no graytext); buttonshadow and inactivecaptiontext have no entry.
constexpr NamedValue SystemColors[] = {
    {"activeborder", "#000000"},     {"activecaption", "#0000ff"},
    {"appworkspace", "#000000"},     {"background", "#000000"},
    {"buttonface", "#f0f0f0"},       {"buttonhighlight", "#ffffff"},
    {"buttontext", "#000000"},       {"captiontext", "#ffffff"},
    {"greytext", "#808080"},         {"highlight", "#ff9933"},
    {"highlighttext", "#ffffff"},    {"inactiveborder", "#000000"},
    {"inactivecaption", "#808080"},  {"infobackground", "#e1ffff"},
    {"infotext", "#000000"},         {"menu", "#f0f0f0"},
    {"menutext", "#000000"},         {"scrollbar", "#C8D0D4"},
    {"threeddarkshadow", "#696969"}, {"threedface", "#c0c0c0"},
    {"threedhighlight", "#ffffff"},  {"threedlightshadow", "#d3d3d3"},
    {"threedshadow", "#808080"},     {"window", "#ffffff"},
    {"windowframe", "#000000"},      {"windowtext", "#000000"},
};

static_assert(std::size(ExtendedColors) == 147);
static_assert(std::size(SystemColors) == 26);

// No key appears twice in a table sorted so that equal keys sit side by side.
template <std::size_t N>
constexpr bool HasDistinctKeys(const std::array<NamedValue, N>& sorted) {
    return std::adjacent_find(sorted.begin(), sorted.end(), [](const NamedValue& a, const NamedValue& b) {
               return a.key == b.key;
           }) == sorted.end();
}

// Shorter keys first, then byte order: most steps of a search by halves settle on the length alone,
// without comparing bytes.
constexpr bool ShorterOrBefore(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Both colour tables in one, for one search per name. No keyword is in both, so it does not matter
// which table would win.
constexpr auto AllColorsByLength = [] {
    std::array<NamedValue, std::size(ExtendedColors) + std::size(SystemColors)> all{};
    std::copy(std::begin(SystemColors), std::end(SystemColors),
              std::copy(std::begin(ExtendedColors), std::end(ExtendedColors), all.begin()));
    std::sort(all.begin(), all.end(),
              [](const NamedValue& a, const NamedValue& b) { return ShorterOrBefore(a.key, b.key); });
    return all;
}();
static_assert(HasDistinctKeys(AllColorsByLength));

// The value of `key` in a table sorted by ShorterOrBefore, empty when the table has none.
std::string_view FindColorValue(std::string_view key) {
    const auto found = std::lower_bound(
        AllColorsByLength.begin(), AllColorsByLength.end(), key,
        [](const NamedValue& entry, std::string_view k) { return ShorterOrBefore(entry.key, k); });
    return found != AllColorsByLength.end() && found->key == key ? found->value : std::string_view{};
}

constexpr NamedValue GenericFonts[] = {
    {"serif", "Times New Roman"}, {"sans-serif", "Arial"},      {"cursive", "Comic Sans MS"},
    {"fantasy", "Impact"},        {"monospace", "Courier New"},
};

// N is deduced from the array, so there is no separate length to keep in step with the table.
template <typename Map, std::size_t N>
void InsertAll(Map& map, const NamedValue (&entries)[N]) {
    for (const NamedValue& entry : entries) {
        // Overwrites an existing value, where a plain insert would keep it; with tables loaded one
        // after another, the later one wins.
        map.insert_or_assign(std::string(entry.key), std::string(entry.value));
    }
}

// Each component must already lie in 0 to 255, or it would spill into its neighbour's bits. Red
// goes lowest, the reverse of the hex text: "#ff9933" gives 0x3399ff.
RgbColor PackRgb(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// For each byte, its value as a hex digit in either case, NotAHexDigit for the others: a colour's six
// digits are read a table lookup each.
constexpr std::uint8_t NotAHexDigit = 0xFF;
constexpr auto HexDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(NotAHexDigit);
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (IsAsciiHexDigit(ch)) {
            const char lower = ToLowerAscii(ch);
            values[static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(IsAsciiDigit(lower) ? lower - '0' : lower - 'a' + 10);
        }
    }
    return values;
}();

// The value ReadHexInteger gives `digits`, read directly when all of them are hex digits, as nearly every
// colour's are.
std::int32_t HexDigitsValue(std::string_view digits) {
    std::int32_t value = 0;
    for (const char c : digits) {
        const std::uint8_t digit = HexDigitValues[ByteOf(c)];
        if (digit == NotAHexDigit) {
            return ReadHexInteger(digits);
        }
        value = value * 16 + digit;
    }
    return value;
}

// "#rrggbb" (six characters after the '#') or "#rgb", which stands for "#rrggbb".
RgbColor ParseHashColor(std::string_view value, std::string& alpha) {
    if (value.size() == 7) {
        const auto bits = static_cast<std::uint32_t>(HexDigitsValue(value.substr(1)));
        return PackRgb(static_cast<int>((bits >> 16) & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                       static_cast<int>(bits & 0xFF));
    }
    if (value.size() == 4) {
        const std::array<char, 7> expanded{'#', value[1], value[1], value[2], value[2], value[3], value[3]};
        return ParseColor(std::string_view(expanded.data(), expanded.size()), alpha);
    }
    return InvalidColor;
}

// The arguments of a colour function: the runs of characters that are neither a comma nor a blank. Up to
// `parts.size()` are kept; the count tells how many there were, so that one too many is seen. The runs are
// short, so they are walked byte by byte rather than searched for.
bool IsArgumentSeparator(char c) {
    return c == ',' || c == ' ';
}

std::size_t SplitArguments(std::string_view text, std::span<std::string_view> parts) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsArgumentSeparator(text[i])) {
            ++i;
        }
        if (i == text.size()) {
            return count;
        }
        const std::size_t start = i;
        while (i < text.size() && !IsArgumentSeparator(text[i])) {
            ++i;
        }
        if (count < parts.size()) {
            parts[count] = text.substr(start, i - start);
        }
        ++count;
    }
}

// "rgb(r, g, b)" or "rgba(r, g, b, a)" in lower case; commas and blanks separate alike, and a missing ')'
// is tolerated.
RgbColor ParseColorFunction(std::string_view value, std::string& alpha) {
    const bool rgba = value.starts_with("rgba(");
    if (!rgba && !value.starts_with("rgb(")) {
        return InvalidColor;
    }
    const std::size_t open = value.find('(') + 1;
    const std::size_t close = value.rfind(')');
    const std::size_t end = close == std::string_view::npos ? value.size() : close;
    std::array<std::string_view, 4> parts;
    if (SplitArguments(value.substr(open, end - open), parts) != (rgba ? 4U : 3U)) {
        return InvalidColor;
    }
    int components[3] = {};
    for (std::size_t k = 0; k < 3; ++k) {
        if (!ParseColorComponent(parts[k], components[k])) {
            return InvalidColor;
        }
    }
    if (rgba) {
        alpha = parts[3];
    }
    return PackRgb(components[0], components[1], components[2]);
}

// An empty text passes, because std::all_of holds for an empty range; ReadSaturatedDecimal then
// gives 0 for it.
bool IsAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

}  // namespace

void BuildColorNameMap(ColorNameMap& map) {
    InsertAll(map, ExtendedColors);
    InsertAll(map, SystemColors);
}

void BuildGenericFontMap(GenericFontMap& map) {
    InsertAll(map, GenericFonts);
}

const ColorNameMap& GetColorNameMap() {
    static const ColorNameMap Map = [] {
        ColorNameMap built;
        BuildColorNameMap(built);
        return built;
    }();
    return Map;
}

// The system colours go into the map after the extended ones, so a key in both would take its system value.
std::string_view ColorNameValue(std::string_view lowerName) {
    return FindColorValue(lowerName);
}

const GenericFontMap& GetGenericFontMap() {
    static const GenericFontMap Map = [] {
        GenericFontMap built;
        BuildGenericFontMap(built);
        return built;
    }();
    return Map;
}

RgbColor ParseColor(std::string_view value, std::string& alpha) {
    alpha.clear();
    while (!value.empty() && IsCssSpace(value.back())) {
        value.remove_suffix(1);
    }
    if (value.empty()) {
        return InvalidColor;
    }
    if (value.front() == '#') {
        return ParseHashColor(value, alpha);
    }
    // Nearly every value fits the stack buffer, which spares it an allocation.
    std::array<char, 64> buffer;
    std::string longValue;
    std::string_view lowered;
    if (value.size() <= buffer.size()) {
        std::transform(value.begin(), value.end(), buffer.begin(), ToLowerAscii);
        lowered = std::string_view(buffer.data(), value.size());
    } else {
        longValue.assign(value);
        ToLowerInPlace(longValue);
        lowered = longValue;
    }
    if (const std::string_view named = ColorNameValue(lowered); !named.empty()) {
        return ParseColor(named, alpha);
    }
    return ParseColorFunction(lowered, alpha);
}

bool ParseColorComponent(std::string_view text, int& out) {
    out = 0;
    std::string_view number = text;
    const bool percent = !number.empty() && number.back() == '%';
    if (percent) {
        number.remove_suffix(1);
    }
    if (!IsAllDigits(number)) {
        return false;
    }
    const int n = LeadingInteger(number);
    // The product is taken in double: 50% is 127.49999999999999 and so rounds to 127.
    out = percent ? RoundToInt(static_cast<double>(std::min(n, 100)) * 2.55) : std::min(n, 255);
    return true;
}

int RoundToInt(double x) {
    return x > 0 ? TruncateToInt32(x + 0.5) : TruncateToInt32(x - 0.5);
}

}  // namespace cssfilter
