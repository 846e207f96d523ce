/*
 * Pins the byte layout of built images by comparing three things: the offsets recorded while
 * building, sums worked out by hand, and the text of a dump that finds its way from the header
 * fields alone. A layout change made in the builder but not in the dump, or the reverse, therefore
 * shows up as a mismatch. The remaining tests cover images with one field damaged, values a record
 * field refuses, and a round trip through a file.
 */
#include "support/style_data_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace cssfilter::test {
namespace {

TEST(StyleDataBuilder, DefaultImageHasOneStyleSectionAndTheTableBehindIt) {
    const StyleDataImage image = StyleDataBuilder()
                                     .AddRecord(StyleRecordBuilder(StyleKind::Paragraph, "Body Text")
                                                    .Set("NumberingType", 1)
                                                    .Set("FontSize", -240)
                                                    .FontName("Arial"))
                                     .AddRecord(StyleRecordBuilder(StyleKind::Character, "Strong")
                                                    .Set("CharMask", 0x4)
                                                    .Set("FontWeight", 700))
                                     .Build();
    const ConstByteView view = image.View();
    EXPECT_EQ(view.Get<StyleDataHeader::Version>(), 1200);
    EXPECT_EQ(view.Get<StyleDataHeader::SectionCount>(), 1);
    EXPECT_EQ(view.Get<StyleDataHeader::SectionOffset>(), 14u);
    EXPECT_EQ(view.Get<StyleDataHeader::AuxCount>(), 0);
    ASSERT_EQ(image.sectionOffsets.size(), 1u);
    EXPECT_EQ(image.sectionOffsets[0], 14u);
    EXPECT_EQ(view.Get<StyleDataSection::Tag>(14), 2);
    EXPECT_EQ(image.tableOffset, 14u + 10u);  // the section: 6 fixed bytes, no name, the size, no data
    // 24 + 8 + 34 = 66: the 8 bytes come before the table header, the 34 are the header itself.
    EXPECT_EQ(image.firstRecordOffset, image.tableOffset + 8 + 34);
    // A record has 274 fixed bytes; "Body Text" adds 9 units and a zero unit, 20 bytes.
    EXPECT_EQ(image.recordOffsets[1], image.firstRecordOffset + 274 + 20);
    EXPECT_EQ(view.Get<StyleTable::TableSize>(image.tableOffset), image.bytes.size() - image.tableOffset);
    // The table size 624 is 8 + 34 for the header, 294 for the first record and 288 for the
    // second, whose name takes 14 bytes.
    EXPECT_EQ(DumpStyleData(view),
              "version 1200, 1 sections at 14, 0 aux entries at 0\n"
              "section 1 at 14: tag 2, 0 data bytes\n"
              "table at 24: size 624, header 34, blocks 0 0, 2 styles\n"
              "record 1: kind 1 name \"Body Text\"\n"
              "  FontSize -240\n"
              "  NumberingType 1\n"
              "  FontName \"Arial\" FontNameW \"Arial\"\n"
              "record 2: kind 2 name \"Strong\"\n"
              "  FontWeight 700\n"
              "  CharMask 0x4\n");
}

TEST(StyleDataBuilder, AuxiliaryEntriesComeBeforeTheTable) {
    const StyleDataImage image = StyleDataBuilder()
                                     .Sections({SectionSpec{5, u"xy", 3}})
                                     .AddAuxEntry(10)
                                     .AddAuxEntry(0)
                                     .TableBlocks(4, 6)
                                     .AddRecord(StyleRecordBuilder(StyleKind::Paragraph, "p"))
                                     .Build();
    const ConstByteView view = image.View();
    ASSERT_EQ(image.auxOffsets.size(), 2u);
    EXPECT_EQ(view.Get<StyleDataHeader::AuxCount>(), 2);
    EXPECT_EQ(view.Get<StyleDataHeader::AuxOffset>(), image.auxOffsets[0]);
    // The section still takes its 17 bytes even though the dump reaches the table through the
    // auxiliary entries, so the first entry starts at 31.
    EXPECT_EQ(image.auxOffsets[0], 14u + 6 + 4 + 4 + 3);
    EXPECT_EQ(view.Get<AuxEntry::DataSize>(image.auxOffsets[0]), 10u);
    // 31 + 36 + 10 + 36 = 113; the second entry has no data, only its fixed part.
    EXPECT_EQ(image.tableOffset, image.auxOffsets[0] + 36 + 10 + 36);
    EXPECT_EQ(image.firstRecordOffset, image.tableOffset + 8 + 34 + 4 + 6);
    const std::string dump = DumpStyleData(view);
    EXPECT_NE(dump.find("aux entry 2 at " + std::to_string(image.auxOffsets[1]) + ": 0 data bytes\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("record 1: kind 1 name \"p\"\n"), std::string::npos) << dump;
}

TEST(StyleDataBuilder, OneChangedFieldMakesAMalformedImage) {
    StyleDataImage image =
        StyleDataBuilder().AddRecord(StyleRecordBuilder(StyleKind::Paragraph, "p")).Build();
    // The stated size runs past the image, so the dump gives up at this record. Offset 0 in the
    // message is counted from the first record, not from the start of the block.
    image.SetRecord<StyleRecord::RecordSize>(0, 100000);
    EXPECT_NE(DumpStyleData(image.View()).find("record 1 at 0: outside the table\n"), std::string::npos);
    // The record is still damaged, but the image is only 344 bytes long, so the walk already fails
    // at the section and never gets to it.
    image.Set<StyleDataHeader::SectionOffset>(0, 5000);
    EXPECT_NE(DumpStyleData(image.View()).find("section 1: outside the block\n"), std::string::npos);
}

// The refused values lie one step outside each range: 256 for an unsigned byte, 32768 for a signed
// 16-bit field, -1 for an unsigned one. The last line takes the extremes that still fit, on the
// same builder, which a refused value leaves usable.
TEST(StyleRecordBuilder, RefusesUnknownFieldsAndValuesThatDoNotFit) {
    StyleRecordBuilder record(StyleKind::Paragraph, "p");
    EXPECT_THROW(record.Set("FontSiz", 1), std::invalid_argument);
    EXPECT_THROW(record.Set("Italic", 256), std::invalid_argument);
    EXPECT_THROW(record.Set("FontSize", 32768), std::invalid_argument);
    EXPECT_THROW(record.Set("CharMask", -1), std::invalid_argument);
    EXPECT_NO_THROW(record.Set("FontSize", -32768).Set("CharMask", 0xFFFFFFFF));
}

TEST(StyleDataBuilder, FixtureFilesHoldThePlainBlock) {
    const StyleDataImage image =
        StyleDataBuilder().AddRecord(StyleRecordBuilder(StyleKind::Paragraph, "p")).Build();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "cssfilter_builder_fixture.bin";
    WriteStyleDataFile(path, image.bytes);
    // Compares length and content. The reading stream is closed when the function returns, so the
    // file can be removed on Windows too.
    EXPECT_EQ(ReadStyleDataFile(path), image.bytes);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace cssfilter::test
