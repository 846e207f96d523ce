/*
 * Compares the keyword table with a list written out by hand, in which a keyword's place gives its
 * id. Lookups go by pointer and length, by zero-terminated text and by view, and the tests hold
 * these routes to the same answers. Walking the list finds a wrong id, walking the table's own
 * rows finds a row that cannot be reached, and texts close to a keyword find a lookup that matches
 * too loosely. For those last texts a plain std::map over the list supplies the answer.
 */
#include "vocabulary/keyword_table.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vocabulary/near_misses.h"

namespace cssfilter {
namespace {

// Indexed by KeywordId - 1.
constexpr const char* ExpectedKeywords[] = {
    "inherit",
    "none",
    "hidden",
    "dotted",
    "dashed",
    "solid",
    "double",
    "groove",
    "ridge",
    "inset",
    "outset",
    "xx-small",
    "x-small",
    "small",
    "medium",
    "large",
    "x-large",
    "xx-large",
    "smaller",
    "larger",
    "italic",
    "oblique",
    "small-caps",
    "normal",
    "bold",
    "bolder",
    "lighter",
    "light",
    "100",
    "200",
    "300",
    "400",
    "500",
    "600",
    "700",
    "800",
    "900",
    "transparent",
    "repeat",
    "repeat-x",
    "repeat-y",
    "no-repeat",
    "baseline",
    "sub",
    "super",
    "top",
    "text-top",
    "middle",
    "bottom",
    "text-bottom",
    "left",
    "right",
    "center",
    "justify",
    "-konq-center",
    "outside",
    "inside",
    "disc",
    "circle",
    "square",
    "decimal",
    "decimal-leading-zero",
    "lower-roman",
    "upper-roman",
    "lower-greek",
    "lower-alpha",
    "lower-latin",
    "upper-alpha",
    "upper-latin",
    "hebrew",
    "armenian",
    "georgian",
    "cjk-ideographic",
    "hiragana",
    "katakana",
    "hiragana-iroha",
    "katakana-iroha",
    "inline",
    "block",
    "inline-block",
    "list-item",
    "run-in",
    "compact",
    "marker",
    "table",
    "inline-table",
    "table-row-group",
    "table-header-group",
    "table-footer-group",
    "table-row",
    "table-column-group",
    "table-column",
    "table-cell",
    "table-caption",
    "auto",
    "crosshair",
    "default",
    "pointer",
    "move",
    "e-resize",
    "ne-resize",
    "nw-resize",
    "n-resize",
    "se-resize",
    "sw-resize",
    "s-resize",
    "w-resize",
    "text",
    "wait",
    "help",
    "ltr",
    "rtl",
    "capitalize",
    "uppercase",
    "lowercase",
    "visible",
    "collapse",
    "above",
    "absolute",
    "always",
    "avoid",
    "below",
    "bidi-override",
    "blink",
    "both",
    "caption",
    "close-quote",
    "condensed",
    "crop",
    "cross",
    "embed",
    "expanded",
    "extra-condensed",
    "extra-expanded",
    "fixed",
    "hand",
    "hide",
    "higher",
    "icon",
    "invert",
    "landscape",
    "level",
    "line-through",
    "loud",
    "lower",
    "menu",
    "message-box",
    "mix",
    "narrower",
    "no-close-quote",
    "no-open-quote",
    "nowrap",
    "open-quote",
    "overline",
    "petite-caps",
    "portrait",
    "pre",
    "relative",
    "scroll",
    "semi-condensed",
    "semi-expanded",
    "separate",
    "show",
    "small-caption",
    "static",
    "static-position",
    "status-bar",
    "thick",
    "thin",
    "ultra-condensed",
    "ultra-expanded",
    "underline",
    "wider",
    "-konq-normal",
    "-konq-around-floats",
};
// Keeps list and table equally long, so the loops from 1 to KeywordCount stay inside the array. A
// new keyword must go in at the place its id gives, since the entries behind it move up by one.
static_assert(std::size(ExpectedKeywords) == KeywordCount);

// An exact lookup with nothing clever in it, giving the id or -1. The whole std::string is the
// key, zero bytes included.
class ReferenceLookup {
  public:
    ReferenceLookup() {
        for (int id = 1; id <= KeywordCount; ++id) {
            ids_[ExpectedKeywords[id - 1]] = id;
        }
    }
    int Find(const std::string& text) const {
        const auto found = ids_.find(text);
        // -1 has to stay the number behind KeywordId::NotFound, because the near-miss test casts
        // this result to KeywordId.
        return found == ids_.end() ? -1 : found->second;
    }

  private:
    std::map<std::string, int> ids_;
};

// Gives a missing entry the same -1 as ReferenceLookup, so the two can be compared directly.
int IdOf(const KeywordEntry* entry) {
    return entry == nullptr ? -1 : entry->Id;
}

TEST(KeywordTableTest, EveryKeywordHasItsId) {
    for (int id = 1; id <= KeywordCount; ++id) {
        const char* text = ExpectedKeywords[id - 1];
        SCOPED_TRACE(text);
        EXPECT_EQ(GetKeywordId(text), static_cast<KeywordId>(id));
        EXPECT_EQ(IdOf(FindKeywordEntry(text, static_cast<std::uint32_t>(std::strlen(text)))), id);
    }
}

TEST(KeywordTableTest, EveryRowLeadsFromTextToItself) {
    const auto rows = AllKeywordEntries();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(KeywordCount));
    for (const KeywordEntry& row : rows) {
        SCOPED_TRACE(row.Text);
        // Compares addresses, not ids: if two rows had the same text, one of them could never be
        // found and would fail here.
        EXPECT_EQ(FindKeywordEntry(row.Text, static_cast<std::uint32_t>(std::strlen(row.Text))), &row);
        EXPECT_EQ(static_cast<std::int32_t>(GetKeywordId(row.Text)), row.Id);
    }
}

// A near miss may be a keyword itself, as "bold" is "bolder" without its end, so the expected
// answer is looked up and not taken to be a miss.
TEST(KeywordTableTest, NearMissesFindOnlyWhatAnExactLookupFinds) {
    const ReferenceLookup reference;
    for (const char* keyword : ExpectedKeywords) {
        SCOPED_TRACE(keyword);
        for (const std::string& text : testing::NearMisses(keyword)) {
            const int exact = reference.Find(text);
            ASSERT_EQ(IdOf(FindKeywordEntry(text.c_str(), static_cast<std::uint32_t>(text.size()))), exact)
                << '"' << text << '"';
            // The zero-terminated route stops at a zero byte, while the reference takes the whole
            // text: "bold" followed by a zero is unknown to the map but would be read as "bold"
            // here. Such texts are left to the lookup that is given a length.
            if (text.find('\0') == std::string::npos) {
                ASSERT_EQ(GetKeywordId(text.c_str()), static_cast<KeywordId>(exact)) << '"' << text << '"';
            }
        }
    }
}

TEST(KeywordTableTest, MatchesCaseSensitively) {
    EXPECT_EQ(GetKeywordId("bold"), KeywordId::Bold);
    // The numbers are spelled out beside the names so that a shift of the whole enumeration shows
    // even if list and table move together.
    EXPECT_EQ(static_cast<int>(KeywordId::Bold), 25);
    EXPECT_EQ(GetKeywordId("Bold"), KeywordId::NotFound);
    EXPECT_EQ(GetKeywordId("BOLD"), KeywordId::NotFound);
    EXPECT_EQ(GetKeywordId("900"), KeywordId::Weight900);
    EXPECT_EQ(static_cast<int>(KeywordId::Weight900), 37);
    EXPECT_EQ(GetKeywordId("inherit"), KeywordId::Inherit);
    EXPECT_EQ(GetKeywordId("-konq-center"), KeywordId::KonqCenter);
    EXPECT_EQ(GetKeywordId("-konq-around-floats"), KeywordId::KonqAroundFloats);
    EXPECT_EQ(GetKeywordId("bold "), KeywordId::NotFound);
    EXPECT_EQ(GetKeywordId(""), KeywordId::NotFound);
    EXPECT_EQ(GetKeywordId(nullptr), KeywordId::NotFound);
}

// A view is read like the zero-terminated text it would be: its own bytes only, up to a zero byte.
TEST(KeywordTableTest, GetKeywordIdOfAViewReadsItsBytesUpToAZero) {
    // The length is passed because the constructor would otherwise stop at the zero and drop "er".
    const std::string withNul("bold\0er", 7);
    const struct {
        std::string_view text;
        KeywordId id;
    } cases[] = {
        {std::string_view("bolder").substr(0, 4), KeywordId::Bold},
        {"bolder", KeywordId::Bolder},
        {"Bold", KeywordId::NotFound},
        {withNul, KeywordId::Bold},
        {std::string_view("decimal-leading-zeros").substr(0, 20), KeywordId::DecimalLeadingZero},
        {"decimal-leading-zeros", KeywordId::NotFound},
        {"", KeywordId::NotFound},
        {std::string_view(), KeywordId::NotFound},
    };
    // The cut views lie inside longer texts: the first 4 characters of "bolder" must give Bold,
    // and the first 20 of "decimal-leading-zeros" the keyword without the "s". An empty view and
    // one without any text both give NotFound.
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeywordId(c.text), c.id) << '"' << c.text << '"';
    }
}

// The keywords run from 3 characters, as in "sub", to the 20 of "decimal-leading-zero", so 2 and
// 21 are the nearest lengths on either side. A length within that range must come with readable
// text.
TEST(KeywordTableTest, LengthsOutsideTheKeywordsRangeReadNoCharacter) {
    // A null text would fault on the first read, so these show that nothing is read at all.
    for (const std::uint32_t length :
         {0u, 1u, 2u, 21u, 22u, 1000u, std::numeric_limits<std::uint32_t>::max()}) {
        EXPECT_EQ(FindKeywordEntry(nullptr, length), nullptr) << length;
    }
    EXPECT_EQ(GetKeywordId("decimal-leading-zero"), KeywordId::DecimalLeadingZero);
    EXPECT_EQ(GetKeywordId("decimal-leading-zeros"), KeywordId::NotFound);
    EXPECT_EQ(GetKeywordId(std::string(100000, 'a').c_str()), KeywordId::NotFound);
    // The given length decides where the text ends, not the terminator: four characters of
    // "boldly" are "bold".
    EXPECT_EQ(IdOf(FindKeywordEntry("boldly", 4)), static_cast<int>(KeywordId::Bold));
}

}  // namespace
}  // namespace cssfilter
