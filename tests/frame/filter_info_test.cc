/*
 * Checks how GetFilterInfo fills a record whose first four bytes state the caller's size. The
 * buffer is larger than the description and pre-filled, so the tests can tell bytes that were
 * written from bytes that were left alone.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "cssfilter/cssfilter.h"

namespace {

// Differs from every byte of the expected description, so a skipped byte cannot pass for a written
// one.
constexpr unsigned char Fill = 0xAB;

// A caller's record larger than any FilterInfo, pre-filled so that untouched bytes show.
struct CallerRecord {
    std::array<unsigned char, 1024> bytes;

    // The size goes over the fill in the first four bytes, where GetFilterInfo looks for it.
    explicit CallerRecord(std::uint32_t size) {
        bytes.fill(Fill);
        std::memcpy(bytes.data(), &size, sizeof size);
    }
    FilterInfo* Info() { return reinterpret_cast<FilterInfo*>(bytes.data()); }
    std::uint32_t U32(size_t offset) const {
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
};

// The full description a 56-byte caller receives, byte for byte.
std::vector<unsigned char> ExpectedDescription() {
    std::vector<unsigned char> bytes(56, 0);
    // Four 32-bit values fill bytes 0 to 15; apart from byte 22, the rest stay zero.
    const std::uint32_t fields[] = {56, 900, 1800, 1};
    std::memcpy(bytes.data(), fields, sizeof fields);
    bytes[22] = 47;
    return bytes;
}

TEST(GetFilterInfoTest, NullPointerIsIgnored) {
    // There is nothing to compare: returning without a crash is the whole check.
    GetFilterInfo(nullptr);
}

// Such a record cannot even hold its own size field.
TEST(GetFilterInfoTest, SizesBelowFourLeaveTheRecordUntouched) {
    for (std::uint32_t size : {0u, 1u, 2u, 3u}) {
        CallerRecord record(size);
        const auto before = record.bytes;
        GetFilterInfo(record.Info());
        EXPECT_EQ(record.bytes, before) << "size " << size;
    }
}

TEST(GetFilterInfoTest, WritesExactlyTheCallersSizeUpToFiftySix) {
    const std::vector<unsigned char> full = ExpectedDescription();
    struct Case {
        std::uint32_t size;
        size_t written;
        std::uint32_t sizeReadBack;
    };
    // Sizes up to 56 are read back unchanged; larger ones are replaced by 56, the number of bytes
    // written.
    for (const Case c : {Case{4, 4, 4}, Case{10, 10, 10}, Case{23, 23, 23}, Case{55, 55, 55},
                         Case{56, 56, 56}, Case{57, 56, 56}, Case{1000, 56, 56}, Case{0xFFFFFFFF, 56, 56}}) {
        CallerRecord record(c.size);
        GetFilterInfo(record.Info());
        EXPECT_EQ(record.U32(0), c.sizeReadBack) << "size " << c.size;
        for (size_t i = 4; i < c.written; ++i) {
            EXPECT_EQ(record.bytes[i], full[i]) << "size " << c.size << ", byte " << i;
        }
        // Looking as far as byte 63 shows an overrun of up to eight bytes even for the full
        // description.
        for (size_t i = c.written; i < 64; ++i) {
            EXPECT_EQ(record.bytes[i], Fill) << "size " << c.size << ", byte " << i << " is past the record";
        }
    }
}

TEST(GetFilterInfoTest, SizeTenGetsMinVersionAndHalfOfMaxVersion) {
    CallerRecord record(10);
    GetFilterInfo(record.Info());
    EXPECT_EQ(record.U32(4), 900u);
    // 1800 is 0x0708, stored low byte first; the cut falls in the middle of the field.
    EXPECT_EQ(record.bytes[8], 0x08);
    EXPECT_EQ(record.bytes[9], 0x07);
    EXPECT_EQ(record.bytes[10], Fill);
}

TEST(GetFilterInfoTest, FullRecordReadsAsTheDescription) {
    FilterInfo info;
    // Filled first, so that the reserved zeros below must have been written by the call.
    std::memset(&info, Fill, sizeof info);
    info.Size = sizeof info;
    GetFilterInfo(&info);
    EXPECT_EQ(info.Size, 56u);
    EXPECT_EQ(info.MinVersion, 900u);
    EXPECT_EQ(info.MaxVersion, 1800u);
    EXPECT_EQ(info.Flags, 1u);
    EXPECT_EQ(info.Reserved1, 0u);
    EXPECT_EQ(info.Reserved2, 0u);
    EXPECT_EQ(info.FormatCode, 47u);
    for (unsigned char byte : info.Reserved3) {
        EXPECT_EQ(byte, 0);
    }
}

}  // namespace
