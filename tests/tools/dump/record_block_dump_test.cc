// The record-block dump: every shape of item, the frame record, and what it says of bytes that do not add up.
#include "dump/record_block_dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "format/style_items.h"
#include "support/style_data_builder.h"

namespace cssfilter::test {
namespace {

using dump::DumpStyleRecordBlock;

// Builds one item as 16 header bytes followed by its data. The size is written as the caller
// states it, not worked out from the data, so a test can give a wrong one: the ItemTag::Top item
// below claims 40 bytes and holds 20.
Bytes Item(std::uint32_t size, ItemTag tag, std::uint32_t value, ItemPayload payload, Bytes data = {}) {
    Bytes item(StyleItem::HeaderSize);
    const ByteView view(item.data(), item.size());
    view.Set<StyleItem::ItemSize>(size);
    view.Set<StyleItem::Tag>(static_cast<std::uint32_t>(tag));
    view.Set<StyleItem::Value>(value);
    view.Set<StyleItem::PayloadKind>(static_cast<std::uint32_t>(payload));
    item.insert(item.end(), data.begin(), data.end());
    return item;
}

Bytes Int32(std::int32_t number) {
    Bytes bytes(4);
    ByteView(bytes.data(), bytes.size()).Write<std::int32_t>(0, number);
    return bytes;
}

std::uint32_t Code(ItemCode code) {
    return static_cast<std::uint32_t>(code);
}

std::uint32_t Unit(ItemUnit unit) {
    return static_cast<std::uint32_t>(unit);
}

// Lays the parts end to end without padding, so an item starts at the sum of the sizes before it.
Bytes Concat(std::vector<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The count goes into the header as given, apart from the number of records, so a header can
// promise records that do not follow. TotalSize is worked out here; bytes a test appends
// afterwards are not counted until the test sets the field again.
Bytes Block(const std::vector<StyleRecordBuilder>& records, std::uint32_t count) {
    const Bytes body = BuildRecords(records);
    Bytes block(StyleRecordBlockHeader::Size);
    const ByteView header(block.data(), block.size());
    header.Set<StyleRecordBlockHeader::TotalSize>(static_cast<std::uint32_t>(12 + body.size()));
    header.Set<StyleRecordBlockHeader::HeaderSize>(12);
    header.Set<StyleRecordBlockHeader::StyleCount>(count);
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

std::string Dump(const Bytes& block) {
    return DumpStyleRecordBlock(ConstByteView(block.data(), block.size()));
}

// A frame with a border on the left alone: width 40, colour 255 and their two flags, which with
// the VerticalAlign flag make the 0x2101 the dump prints. The other sides stay zero, while padding
// and back colour take the record's initial values.
Bytes Frame() {
    Bytes frame(FrameRecord::Size);
    const ByteView view(frame.data(), frame.size());
    view.Set<FrameRecord::BorderWidth::At<0>>(40);
    view.Set<FrameRecord::BorderColor::At<0>>(255);
    // At<> needs its index at compile time, so the loop asks OffsetOf and writes the two-byte
    // values itself.
    for (std::size_t i = 0; i < 4; ++i) {
        view.Write<std::uint16_t>(FrameRecord::Padding::OffsetOf(i), FrameRecord::InitialPadding[i]);
    }
    view.Set<FrameRecord::BackColor>(FrameRecord::InitialBackColor);
    view.Set<FrameRecord::VerticalAlign>(1);
    view.Set<FrameRecord::Flags>(FrameRecordFlags::BorderLeft | FrameRecordFlags::ColorLeft |
                                 FrameRecordFlags::VerticalAlign);
    return frame;
}

TEST(RecordBlockDump, ShowsEveryShapeOfItem) {
    // The display item states ItemPayload::None although a frame follows; its size of 100 is 16
    // header bytes and 84 of frame, and the size is what gives the frame away. An item without
    // data takes 16 bytes, one with an Int32 takes 20 and one with a Byte 17.
    const Bytes items = Concat({
        Item(100, ItemTag::Display, Code(ItemCode::TableCell), ItemPayload::None, Frame()),
        Item(20, ItemTag::MarginLeft, Unit(ItemUnit::Twips), ItemPayload::Int32, Int32(-720)),
        Item(20, ItemTag::Width, Unit(ItemUnit::Percent), ItemPayload::Int32, Int32(50)),
        Item(20, ItemTag::FontSizeRelative, Unit(ItemUnit::EmHundredths), ItemPayload::Int32, Int32(150)),
        Item(16, ItemTag::Float, Code(ItemCode::Left), ItemPayload::None),
        Item(20, ItemTag::ZIndex, 0, ItemPayload::Int32, Int32(5)),
        Item(17, ItemTag::Opacity, 0, ItemPayload::Byte, {128}),
    });
    // The second record sets no field and has no items, so it adds its heading line alone.
    const Bytes block = Block({StyleRecordBuilder(StyleKind::Paragraph, "td")
                                   .Set<StyleRecord::FontWeight>(700)
                                   .Set<StyleRecord::CharMask>(CharMask::FontWeight)
                                   .Trailing(items),
                               StyleRecordBuilder(StyleKind::None, "x")},
                              2);
    EXPECT_EQ(Dump(block), "block TotalSize " + std::to_string(block.size()) +
                               " HeaderSize 12 StyleCount 2\n"
                               "record 1: kind 1 name \"td\"\n"
                               "  FontWeight 700\n"
                               "  CharMask 0x4\n"
                               "  item Display TableCell with frame\n"
                               "    frame Flags 0x2101\n"
                               "    frame BorderWidth 40 0 0 0\n"
                               "    frame BorderColor 0xFF 0x0 0x0 0x0\n"
                               "    frame Padding 30 0 30 0\n"
                               "    frame BackColor 0x50000000 VerticalAlign 1\n"
                               "  item MarginLeft -720 Twips\n"
                               "  item Width 50 Percent\n"
                               "  item FontSizeRelative 150 EmHundredths\n"
                               "  item Float Left\n"
                               "  item ZIndex 5\n"
                               "  item Opacity 128\n"
                               "record 2: kind 0 name \"x\"\n");
}

// A reader that trusted PayloadKind would take the framed display item for a 16-byte one; the dump steps by
// ItemSize and names whatever does not fit a known shape.
TEST(RecordBlockDump, NamesWhatDoesNotAddUp) {
    Bytes badFrame = Frame();
    badFrame[30] = 1;
    // Each item is wrong in its own way: a reserved frame byte is set, Opacity takes 18 bytes
    // where its shape has 17, tag 3 has no name and prints as a number, and the last starts at 100
    // + 18 + 16 = 134 and claims 40 bytes where 20 are left. The first three state the size they
    // really have, so the walk reaches the fourth.
    const Bytes items = Concat({
        Item(100, ItemTag::Display, Code(ItemCode::Table), ItemPayload::None, badFrame),
        Item(18, ItemTag::Opacity, 0, ItemPayload::Byte, {1, 2}),
        Item(16, static_cast<ItemTag>(3), 99, ItemPayload::None),
        Item(40, ItemTag::Top, 4, ItemPayload::Int32, Int32(1)),
    });
    // The header promises two records and one follows, which brings out the line for record 2.
    Bytes block = Block({StyleRecordBuilder(StyleKind::Paragraph, "t").Trailing(items)}, 2);
    // Added after TotalSize was written, so the block holds one byte more than its header says.
    block.push_back(0);
    const std::string dump = Dump(block);
    EXPECT_NE(dump.find("block holds " + std::to_string(block.size()) + " bytes\n"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("    frame reserved bytes not zero\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  item of unknown shape: size 18 Opacity value 0 payload 17\n"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("  item tag 3 code 99\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  item at 134 of size 40: outside the record\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("record 2 at "), std::string::npos) << dump;
}

TEST(RecordBlockDump, AnEmptyBlockAndOneTooShort) {
    EXPECT_EQ(Dump(Block({}, 0)), "block TotalSize 12 HeaderSize 12 StyleCount 0\n");
    EXPECT_EQ(Dump(Bytes{12, 0, 0}), "block of 3 bytes, shorter than its header\n");
    // Here TotalSize is raised to cover the three extra bytes, so header and block agree and the
    // surplus shows only after the records have been walked.
    Bytes trailing = Block({StyleRecordBuilder(StyleKind::Character, "b")}, 1);
    trailing.insert(trailing.end(), {0, 0, 0});
    ByteView(trailing.data(), trailing.size())
        .Set<StyleRecordBlockHeader::TotalSize>(static_cast<std::uint32_t>(trailing.size()));
    EXPECT_EQ(Dump(trailing), "block TotalSize " + std::to_string(trailing.size()) +
                                  " HeaderSize 12 StyleCount 1\n"
                                  "record 1: kind 2 name \"b\"\n"
                                  "3 bytes after the last record\n");
}

}  // namespace
}  // namespace cssfilter::test
