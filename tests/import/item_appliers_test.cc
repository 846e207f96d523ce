/*
 * Opens a record from a handful of declarations, runs the item step of the import on it, and
 * compares the items appended with their dump text. Each parameterized case calls ApplyItems
 * alone, so the expected text holds nothing from the list or character appliers. The last test
 * runs the three appliers on one record instead and checks its byte count. OpenWith has to come
 * first, since the appliers write into the record it opens.
 */
#include "import/item_appliers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "format/style_record.h"
#include "import/character_appliers.h"
#include "import/import_context.h"
#include "import/list_appliers.h"
#include "import/record_harness.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

using test::ApplierFixture;
using test::Decls;

struct ItemCase {
    const char* label;
    Decls decls;
    // The exact dump of the items, one line each in record order. Empty means that no item is
    // appended, which differs from an item holding 0.
    std::string items;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemCase; without it a failure would show the case as raw bytes.
void PrintTo(const ItemCase& c, std::ostream* out) {
    *out << c.label;
}

// ApplierFixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ApplyItemsTest : public ApplierFixture, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ApplyItemsTest, AppendsZIndexOpacityAndDirectionInOrder) {
    OpenWith(GetParam().decls);
    context.ApplyItems();
    EXPECT_EQ(Items(), GetParam().items);
    // Items stand on their own: none of these cases may set a mask bit.
    EXPECT_EQ(Record().Get<StyleRecord::CharMask>(), 0u);
    EXPECT_EQ(Record().Get<StyleRecord::ParaMask>(), 0u);
}

// Numbers are read leniently and clamped: " +7x" gives 7, 99999999999 stops at 2147483647, and
// opacity 1.5 ends at 255. Half of 255 is 127.5, expected as 128. "auto" still appends a z-index
// of 0, while an unmatched direction, including capital RTL, appends nothing.
INSTANTIATE_TEST_SUITE_P(
    Items, ApplyItemsTest,
    ::testing::Values(
        ItemCase{"z-index", {{PropertyId::ZIndex, "5"}}, "  item ZIndex 5\n"},
        ItemCase{"negative z-index", {{PropertyId::ZIndex, "-12"}}, "  item ZIndex -12\n"},
        ItemCase{"z-index auto", {{PropertyId::ZIndex, "auto"}}, "  item ZIndex 0\n"},
        ItemCase{"z-index with blanks and sign", {{PropertyId::ZIndex, " +7x"}}, "  item ZIndex 7\n"},
        ItemCase{
            "z-index beyond 32 bits", {{PropertyId::ZIndex, "99999999999"}}, "  item ZIndex 2147483647\n"},
        ItemCase{
            "z-index below 32 bits", {{PropertyId::ZIndex, "-99999999999"}}, "  item ZIndex -2147483648\n"},
        ItemCase{"opacity half", {{PropertyId::Opacity, "0.5"}}, "  item Opacity 128\n"},
        ItemCase{"opacity zero", {{PropertyId::Opacity, "0"}}, "  item Opacity 0\n"},
        ItemCase{"opacity one", {{PropertyId::Opacity, "1"}}, "  item Opacity 255\n"},
        ItemCase{"opacity above one", {{PropertyId::Opacity, "1.5"}}, "  item Opacity 255\n"},
        ItemCase{"opacity below zero", {{PropertyId::Opacity, "-0.5"}}, "  item Opacity 0\n"},
        // Passes the value check, and is far below 1 though it has no exponent.
        ItemCase{"opacity too small for a double",
                 {{PropertyId::Opacity, "0." + std::string(400, '0') + "5"}},
                 "  item Opacity 0\n"},
        ItemCase{"direction ltr", {{PropertyId::Direction, "ltr"}}, "  item Direction Ltr\n"},
        ItemCase{"direction rtl", {{PropertyId::Direction, "rtl"}}, "  item Direction Rtl\n"},
        ItemCase{"direction no direction keyword", {{PropertyId::Direction, "inherit"}}, ""},
        ItemCase{"direction capital RTL", {{PropertyId::Direction, "RTL"}}, ""},
        ItemCase{"all three in order, whatever the declaration order",
                 {{PropertyId::Direction, "rtl"}, {PropertyId::Opacity, "0.5"}, {PropertyId::ZIndex, "3"}},
                 "  item ZIndex 3\n  item Opacity 128\n  item Direction Rtl\n"},
        ItemCase{"none given", {{PropertyId::Color, "red"}}, ""}));

TEST_F(ApplierFixture, ItemsAddUpToTheRecordSize) {
    OpenWith({{PropertyId::FontSize, "2em"},
              {PropertyId::BackgroundColor, "rgba(1,2,3,0.5)"},
              {PropertyId::ZIndex, "1"},
              {PropertyId::Opacity, "0.1"},
              {PropertyId::Direction, "ltr"}});
    ApplyListStyle(context);
    ApplyCharacter(context);
    context.ApplyItems();
    // The item sizes follow the declarations above: z-index takes 20 bytes and opacity 17, for
    // example. The items come to 90 bytes on top of the fixed part and the name.
    const std::uint32_t expected = StyleRecord::FixedSize + context.nameBytes + 20 + 17 + 20 + 17 + 16;
    EXPECT_EQ(Record().Get<StyleRecord::RecordSize>(), expected);
    // The context keeps the size apart from the record's own field, so an append that updates just
    // one of them fails here.
    EXPECT_EQ(context.openRecordBytes, expected);
}

}  // namespace
}  // namespace cssfilter
