/*
 * Pins how a view over raw bytes stores numbers and where it stops: values go in low byte first at
 * any offset, and an access past the end throws before it can touch memory.
 */
#include "vocabulary/byte_view.h"

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace cssfilter {
namespace {

using Word = Field<std::uint16_t, 1>;
using Signed = Field<std::int32_t, 3>;

// Word covers bytes 1 and 2 and Signed bytes 3 to 6, so neither is aligned. 0x1234 is stored as 34
// 12 and -2 as FE FF FF FF; byte 0 stays zero.
TEST(ByteViewTest, ReadsAndWritesLittleEndianAtOddOffsets) {
    std::array<unsigned char, 7> bytes{};
    const ByteView view(bytes.data(), bytes.size());
    view.Set<Word>(0x1234);
    view.Set<Signed>(-2);
    EXPECT_EQ(bytes, (std::array<unsigned char, 7>{0, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(view.Get<Word>(), 0x1234);
    EXPECT_EQ(view.Get<Signed>(), -2);
    EXPECT_EQ(view.Read<std::uint8_t>(6), 0xFF);
}

TEST(ByteViewTest, RefusesEveryAccessThatReachesPastTheEnd) {
    std::array<unsigned char, 4> bytes{};
    const ByteView view(bytes.data(), bytes.size());
    EXPECT_TRUE(view.Contains(0, 4));
    // An empty range may start right at the end, but not beyond it.
    EXPECT_TRUE(view.Contains(4, 0));
    EXPECT_FALSE(view.Contains(1, 4));
    EXPECT_FALSE(view.Contains(5, 0));
    // Offsets that would wrap a 32- or 64-bit sum around the check.
    EXPECT_FALSE(view.Contains(0xFFFFFFFFu, 2));
    EXPECT_FALSE(view.Contains(2, std::numeric_limits<std::uint64_t>::max()));
    EXPECT_THROW(view.Read<std::uint32_t>(1), std::out_of_range);
    EXPECT_THROW(view.Write<std::uint16_t>(3, 1), std::out_of_range);
    EXPECT_THROW((void)view.Sub(2, 3), std::out_of_range);
    EXPECT_EQ(view.Sub(1, 2).Size(), 2u);
    EXPECT_THROW(ConstByteView().Read<std::uint8_t>(0), std::out_of_range);
}

}  // namespace
}  // namespace cssfilter
