/*
 * Opens a record with a single list-style-type declaration, applies the list style, and checks the
 * numbering fields together with the mask that marks them as set. The expected values come from
 * two helpers, one for bullets and one for numbered lists, so a row of the table mostly names a
 * keyword and its bullet character or type number. The mask is compared whole, which makes an
 * extra bit fail as surely as a missing one.
 */
#include "import/list_appliers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "format/style_record.h"
#include "import/import_context.h"
#include "import/record_harness.h"
#include "vocabulary/property_table.h"

namespace cssfilter {
namespace {

using test::ApplierFixture;
using test::FieldValue;

struct ListCase {
    std::string value;
    std::uint32_t paraMask;
    // Fields to read back, including some that must still be 0 because the keyword leaves them
    // alone.
    std::vector<FieldValue> fields;
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << '"' << c.value << '"';
}

// The parameter interface alone is mixed in because ApplierFixture already supplies the Test base.
class ApplyListStyleTest : public ApplierFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ApplyListStyleTest, SetsTheNumberingFields) {
    const ListCase& c = GetParam();
    OpenWith({{PropertyId::ListStyleType, c.value}});
    ApplyListStyle(context);
    EXPECT_EQ(Record().Get<StyleRecord::ParaMask>(), c.paraMask);
    for (const FieldValue& expected : c.fields) {
        EXPECT_EQ(expected.read(Record()), expected.value) << expected.field;
    }
    // List styles live in fixed fields of the record, so no item may appear and the character mask
    // stays empty.
    EXPECT_EQ(Items(), "");
    EXPECT_EQ(Record().Get<StyleRecord::CharMask>(), 0u);
}

// NumberingWordE and NumberingByte are in both masks; the bullet character and NumberingWordF
// belong to bullets, NumberingWordC and NumberingWordA to numbered lists.
constexpr std::uint32_t BulletMask = ParaMask::NumberingType | ParaMask::BulletChar |
                                     ParaMask::NumberingWordF | ParaMask::NumberingWordE |
                                     ParaMask::NumberingByte;
constexpr std::uint32_t NumberMask = ParaMask::NumberingType | ParaMask::NumberingWordC |
                                     ParaMask::NumberingWordA | ParaMask::NumberingWordE |
                                     ParaMask::NumberingByte;

// The last two entries are the fields of numbered lists, expected to stay 0 and absent from
// BulletMask. NumberingWordE is 0 here yet has its mask bit, so it counts as set.
std::vector<FieldValue> Bullet(std::int64_t bullet) {
    return {FIELD(NumberingType, 2),  FIELD(BulletChar, bullet), FIELD(NumberingWordF, 0xFFFF),
            FIELD(NumberingWordE, 0), FIELD(NumberingByte, 32),  FIELD(NumberingWordA, 0),
            FIELD(NumberingWordC, 0)};
}

// Mirrors Bullet: here the bullet character and NumberingWordF must stay 0, and NumberingWordE is
// 32 instead of 0.
std::vector<FieldValue> Numbered(std::int64_t type) {
    return {FIELD(NumberingType, type), FIELD(NumberingWordC, 1), FIELD(NumberingWordA, 1),
            FIELD(NumberingWordE, 32),  FIELD(NumberingByte, 32), FIELD(BulletChar, 0),
            FIELD(NumberingWordF, 0)};
}

// "none" sets type 1 and its one mask bit, unlike "Disc", which matches no keyword because of its
// capital and leaves type and mask at 0. The square row gives its mask as a number, 0x78800 with
// five bits set, so it also pins the bit values, which rows built from the named constants cannot
// do.
INSTANTIATE_TEST_SUITE_P(
    Types, ApplyListStyleTest,
    ::testing::Values(
        ListCase{"none",
                 ParaMask::NumberingType,
                 {FIELD(NumberingType, 1), FIELD(NumberingByte, 0), FIELD(NumberingWordE, 0),
                  FIELD(BulletChar, 0)}},
        ListCase{"disc", BulletMask, Bullet(0x2022)}, ListCase{"circle", BulletMask, Bullet(0x25E6)},
        ListCase{"square", 0x78800, Bullet(0x25AA)}, ListCase{"lower-roman", NumberMask, Numbered(7)},
        ListCase{"upper-roman", NumberMask, Numbered(6)}, ListCase{"lower-alpha", NumberMask, Numbered(4)},
        ListCase{"lower-latin", NumberMask, Numbered(4)}, ListCase{"upper-alpha", NumberMask, Numbered(5)},
        ListCase{"upper-latin", NumberMask, Numbered(5)}, ListCase{"decimal", NumberMask, Numbered(3)},
        ListCase{"decimal-leading-zero", NumberMask, Numbered(3)},
        ListCase{"lower-greek", NumberMask, Numbered(3)}, ListCase{"armenian", NumberMask, Numbered(3)},
        ListCase{"georgian", NumberMask, Numbered(3)},
        // Any other keyword numbers in decimal; a text that is no keyword sets nothing.
        ListCase{"inherit", NumberMask, Numbered(3)}, ListCase{"Disc", 0, {FIELD(NumberingType, 0)}},
        ListCase{"", 0, {FIELD(NumberingType, 0)}}));

}  // namespace
}  // namespace cssfilter
