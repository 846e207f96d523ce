/*
 * Checks, byte for byte, what the record writer's functions append to an opened record. The item
 * cases share one parameterized test, which runs a case's callback on the fixture's import context
 * and then reads back the item bytes and the record size. Separate tests cover the mask setters
 * and the conversion to em hundredths.
 */
#include "import/record_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "import/import_context.h"
#include "import/record_harness.h"

namespace cssfilter {
namespace {

using test::ApplierFixture;
using Bytes = std::vector<unsigned char>;

struct WriterCase {
    const char* label;
    std::function<void(ImportContext&)> write;
    Bytes bytes;
};

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.label;
}

class ItemWriter : public ApplierFixture, public ::testing::WithParamInterface<WriterCase> {};

// Each shape of item, byte for byte: size, tag, value and payload kind little-endian, then the payload; the
// record grows by exactly those bytes.
TEST_P(ItemWriter, AppendsTheHeaderAndPayload) {
    OpenWith({{PropertyId::Float, "right"}, {PropertyId::Clear, "both"}});
    const std::uint32_t before = Record().Get<StyleRecord::RecordSize>();
    GetParam().write(context);
    EXPECT_EQ(Bytes(ItemBytes()), GetParam().bytes);
    EXPECT_EQ(Record().Get<StyleRecord::RecordSize>(), before + GetParam().bytes.size());
}

// The size field counts the 16 header bytes plus the payload without padding: 20 for a number, 17
// for a byte, 16 for a code. As 32-bit two's complement, -720 is 0xFFFFFD30, hence 0x30, 0xFD,
// 0xFF, 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ItemWriter,
    ::testing::Values(
        WriterCase{"number item: the unit as its value, a signed number",
                   [](ImportContext& c) { AddNumberItem(c, -720, ItemTag::MarginLeft, ItemUnit::Twips); },
                   {20, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 0x30, 0xFD, 0xFF, 0xFF}},
        WriterCase{"plain number item: the value 0",
                   [](ImportContext& c) { AddPlainNumberItem(c, 0x01020304, ItemTag::ZIndex); },
                   {20, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 3, 2, 1}},
        WriterCase{"byte item",
                   [](ImportContext& c) { AppendByteItem(c, ItemTag::Opacity, 0xAB); },
                   {17, 0, 0, 0, 23, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 0xAB}},
        WriterCase{"code item",
                   [](ImportContext& c) { AddCodeItem(c, ItemTag::Direction, ItemCode::Rtl); },
                   {16, 0, 0, 0, 25, 0, 0, 0, 38, 0, 0, 0, 0, 0, 0, 0}},
        WriterCase{"a header alone, its size counting a payload still to come",
                   [](ImportContext& c) {
                       // The size field says 100, but 16 bytes are appended and RecordSize grows
                       // by 16; the other 84 are left for the caller to append.
                       AppendItemHeader(c, StyleItem::DisplayWithFrameSize, ItemTag::Display, 19,
                                        ItemPayload::None);
                   },
                   {100, 0, 0, 0, 1, 0, 0, 0, 19, 0, 0, 0, 0, 0, 0, 0}},
        WriterCase{"keyword item: the code of the keyword that matches",
                   [](ImportContext& c) {
                       static constexpr std::array<KeywordCode, 2> codes = {
                           {{KeywordId::Left, ItemCode::Left}, {KeywordId::Right, ItemCode::Right}}};
                       // "right" matches the second entry and gives one item with code 33. "both"
                       // on Clear matches neither entry, so the second call must append nothing.
                       AddKeywordItem(c, PropertyId::Float, codes, ItemTag::Float);
                       AddKeywordItem(c, PropertyId::Clear, codes, ItemTag::Float);
                   },
                   {16, 0, 0, 0, 19, 0, 0, 0, 33, 0, 0, 0, 0, 0, 0, 0}}));

TEST_F(ApplierFixture, MaskSettersAddBitsToWhatTheRecordHolds) {
    Open();
    const StyleRecordView record = context.RecordView();
    // 0x5 | 0x3 is 0x7, where adding would give 0x8 and overwriting 0x3. Setting 0x100 twice
    // likewise leaves it at 0x100.
    SetCharMask(record, 0x5);
    SetCharMask(record, 0x3);
    SetParaMask(record, 0x100);
    SetParaMask(record, 0x100);
    SetParaMask(record, 0x80000000u);
    EXPECT_EQ(Record().Get<StyleRecord::CharMask>(), 0x7u);
    EXPECT_EQ(Record().Get<StyleRecord::ParaMask>(), 0x80000100u);
}

TEST(EmHundredths, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(EmHundredths(1.5), 150);
    // -55.5 becomes -55; rounding down would give -56. The huge values must be clamped before the
    // cast, since converting an out-of-range double to an integer is undefined.
    EXPECT_EQ(EmHundredths(-0.555), -55);
    EXPECT_EQ(EmHundredths(0.009), 0);
    EXPECT_EQ(EmHundredths(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(EmHundredths(-1e300), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace cssfilter
