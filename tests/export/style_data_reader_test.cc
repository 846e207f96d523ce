// The style-data reader on malformed style data: each case is a good block with one field changed (or the
// block cut), and the status the reader raises is the one the whole export returns.
#include "export/style_data_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/export_harness.h"
#include "frame/filter_status.h"
#include "support/style_data_builder.h"

namespace cssfilter::test {
namespace {

// How the good block reaches its style table.
enum class Route { Sections, AuxEntries };

// Each record's name is one unit and the zero unit; the second record carries items behind it.
constexpr std::uint16_t NameBytes = 4;
constexpr std::uint16_t ItemBytes = 4;

// Two sections (the first with a name and data) or, behind them, two auxiliary entries; then two records,
// the second with items behind its name so that its RecordSize is more than its fixed part and name.
StyleDataImage GoodBlock(Route route) {
    StyleDataBuilder builder;
    builder.Sections({SectionSpec{.tag = StyleDataSection::StyleTag, .name = u"Styles", .dataSize = 7},
                      SectionSpec{.tag = StyleDataSection::StyleTag, .name = u"", .dataSize = 0}});
    if (route == Route::AuxEntries) {
        builder.AddAuxEntry(10).AddAuxEntry(0);
    }
    return builder.AddRecord(StyleRecordBuilder(StyleKind::Paragraph, "a"))
        .AddRecord(StyleRecordBuilder(StyleKind::Character, "b").Trailing(Bytes(ItemBytes, 0x41)))
        .Build();
}

// What `step` raised, as the guarded entry would return it; Ok when it raised nothing.
template <typename Step>
std::uint16_t StatusOf(Step step) {
    try {
        step();
    } catch (std::int32_t code) {
        return static_cast<std::uint16_t>(static_cast<std::uint32_t>(code) & 0xFFFFu);
    } catch (...) {
        return Status(FilterStatus::ConversionFailed);
    }
    return Status(FilterStatus::Ok);
}

// The first `count` records of the image, as the reader should find them.
void ExpectRecords(const StyleRecordRun& run, const StyleDataImage& image, std::size_t count) {
    ASSERT_EQ(run.offsets.size(), count);
    if (count == 0) {
        // An empty run starts at the block's start, wherever the table says records would be.
        EXPECT_EQ(run.start, 0u);
        EXPECT_EQ(run.size, 0u);
        return;
    }
    EXPECT_EQ(run.start, image.firstRecordOffset);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(run.offsets[i], image.recordOffsets[i] - image.firstRecordOffset) << "record " << i;
    }
    const std::uint64_t end =
        count < image.recordOffsets.size() ? image.recordOffsets[count] : image.bytes.size();
    EXPECT_EQ(run.size, end - image.firstRecordOffset);
}

struct ReaderCase {
    const char* what;
    std::vector<Route> routes;  // the good blocks the change is made to
    std::function<void(StyleDataImage&)> change;
    FilterStatus expected;
    std::size_t records = 0;  // when accepted: how many of the image's records the reader finds
};

const std::vector<Route> Both = {Route::Sections, Route::AuxEntries};
const std::vector<Route> SectionsOnly = {Route::Sections};
const std::vector<Route> AuxOnly = {Route::AuxEntries};
constexpr FilterStatus Invalid = FilterStatus::InvalidInput;
constexpr FilterStatus Ok = FilterStatus::Ok;

// One byte more than the bytes from `offset` to the end of the block.
std::uint32_t PastTheEnd(const StyleDataImage& image, std::uint64_t offset) {
    return static_cast<std::uint32_t>(image.bytes.size() - offset + 1);
}

// A section's data size sits behind its fixed fields and its name, so it has no fixed offset.
using SectionDataSize = Field<std::uint32_t, 0>;

std::uint64_t SectionSizeAt(const StyleDataImage& image, std::size_t index, std::uint16_t nameLength) {
    return image.sectionOffsets.at(index) + StyleDataSection::DataSizeOffset(nameLength);
}

template <typename F>
std::function<void(StyleDataImage&)> SetHeader(typename F::Type value) {
    return [value](StyleDataImage& i) { i.Set<F>(0, value); };
}

template <typename F>
std::function<void(StyleDataImage&)> SetTableHeader(typename F::Type value) {
    return [value](StyleDataImage& i) { i.Set<F>(i.tableHeaderOffset, value); };
}

template <typename F>
std::function<void(StyleDataImage&)> SetRecord(std::size_t index, typename F::Type value) {
    return [index, value](StyleDataImage& i) { i.SetRecord<F>(index, value); };
}

std::function<void(StyleDataImage&)> CutTo(std::function<std::uint64_t(const StyleDataImage&)> size) {
    return [size](StyleDataImage& i) { i.bytes.resize(size(i)); };
}

// Faults on the way to the table, which the table lookup finds.
const ReaderCase LookupCases[] = {
    {"no block at all", Both, CutTo([](const StyleDataImage&) { return 0; }), Invalid},
    {"block shorter than its header", Both, CutTo([](const StyleDataImage&) { return 13; }), Invalid},

    {"section offset beyond the block", SectionsOnly, SetHeader<StyleDataHeader::SectionOffset>(0xFFFFFFF0),
     Invalid},
    {"section offset too near the end for a section's fixed part", SectionsOnly,
     [](StyleDataImage& i) {
         i.Set<StyleDataHeader::SectionOffset>(0, static_cast<std::uint32_t>(i.bytes.size() - 5));
     },
     Invalid},
    {"section count beyond the sections", SectionsOnly, SetHeader<StyleDataHeader::SectionCount>(3), Invalid},
    {"section count of 65535", SectionsOnly, SetHeader<StyleDataHeader::SectionCount>(0xFFFF), Invalid},
    {"section tagged other than 2", SectionsOnly,
     [](StyleDataImage& i) { i.Set<StyleDataSection::Tag>(i.sectionOffsets[1], 5); }, Invalid},
    {"section name length putting its data size beyond the block", SectionsOnly,
     [](StyleDataImage& i) { i.Set<StyleDataSection::NameLength>(i.sectionOffsets[0], 0xFFFF); }, Invalid},
    {"section data size beyond the block", SectionsOnly,
     [](StyleDataImage& i) { i.Set<SectionDataSize>(SectionSizeAt(i, 0, 6), 0xFFFFFFFF); }, Invalid},
    {"last section's data one byte past the block", SectionsOnly,
     [](StyleDataImage& i) {
         const std::uint64_t at = SectionSizeAt(i, 1, 0);
         i.Set<SectionDataSize>(at, PastTheEnd(i, at + 4));
     },
     Invalid},
    // In 32 bits the first section's end would wrap around to the section itself.
    {"section data size wrapping in 32 bits", SectionsOnly,
     [](StyleDataImage& i) {
         const std::uint64_t at = SectionSizeAt(i, 0, 6);
         i.Set<SectionDataSize>(at, static_cast<std::uint32_t>(0x100000000ull - (at + 4 - 14)));
     },
     Invalid},

    // The auxiliary entries, which take the place of the sections.
    {"sections are not walked behind auxiliary entries", AuxOnly,
     [](StyleDataImage& i) { i.Set<StyleDataSection::Tag>(i.sectionOffsets[0], 5); }, Ok, 2},
    {"aux offset beyond the block", AuxOnly, SetHeader<StyleDataHeader::AuxOffset>(0xFFFFFFF0), Invalid},
    {"aux offset too near the end for an entry's fixed part", AuxOnly,
     [](StyleDataImage& i) {
         i.Set<StyleDataHeader::AuxOffset>(0, static_cast<std::uint32_t>(i.bytes.size() - 35));
     },
     Invalid},
    {"aux count of 65535", AuxOnly, SetHeader<StyleDataHeader::AuxCount>(0xFFFF), Invalid},
    {"aux data size beyond the block", AuxOnly,
     [](StyleDataImage& i) { i.Set<AuxEntry::DataSize>(i.auxOffsets[0], 0xFFFFFFFF); }, Invalid},
    {"last aux entry's data one byte past the block", AuxOnly,
     [](StyleDataImage& i) {
         i.Set<AuxEntry::DataSize>(i.auxOffsets[1], PastTheEnd(i, i.auxOffsets[1] + AuxEntry::FixedSize));
     },
     Invalid},
    // The first entry claims data that reaches exactly 2^32 past the second one.
    {"aux data size wrapping in 32 bits", AuxOnly,
     [](StyleDataImage& i) {
         i.Set<AuxEntry::DataSize>(i.auxOffsets[0], static_cast<std::uint32_t>(0x100000000ull - 36));
     },
     Invalid},
};

// Faults in the table and its records, behind a table the lookup finds in its place.
const ReaderCase TableCases[] = {
    {"the good block", Both, [](StyleDataImage&) {}, Ok, 2},
    {"block cut inside the table's size", Both,
     CutTo([](const StyleDataImage& i) { return i.tableOffset + 6; }), Invalid},
    {"table size 48 holds nothing", Both,
     [](StyleDataImage& i) { i.Set<StyleTable::TableSize>(i.tableOffset, 48); }, Ok, 0},
    {"table size 49 holds the records", Both,
     [](StyleDataImage& i) { i.Set<StyleTable::TableSize>(i.tableOffset, 49); }, Ok, 2},
    // The size is never compared with the block, and unsigned: its top bit set makes a large table.
    {"table size beyond the block", Both,
     [](StyleDataImage& i) { i.Set<StyleTable::TableSize>(i.tableOffset, 0xFFFFFFFF); }, Ok, 2},
    {"table header cut short", Both, CutTo([](const StyleDataImage& i) { return i.tableHeaderOffset + 33; }),
     Invalid},
    {"table header size beyond the block", Both, SetTableHeader<StyleTableHeader::HeaderSize>(0xFFFF),
     Invalid},
    {"first table block beyond the block", Both, SetTableHeader<StyleTableHeader::BlockSize1>(0xFFFF),
     Invalid},
    {"second table block beyond the block", Both, SetTableHeader<StyleTableHeader::BlockSize2>(0xFFFF),
     Invalid},
    {"style count 0", Both, SetTableHeader<StyleTableHeader::StyleCount>(0), Ok, 0},
    {"style count 1", Both, SetTableHeader<StyleTableHeader::StyleCount>(1), Ok, 1},
    {"style count beyond the records", Both, SetTableHeader<StyleTableHeader::StyleCount>(3), Invalid},
    {"style count of 65535", Both, SetTableHeader<StyleTableHeader::StyleCount>(0xFFFF), Invalid},

    // The records.
    {"record size 0", Both, SetRecord<StyleRecord::RecordSize>(0, 0), Invalid},
    {"record size one below the fixed part", Both, SetRecord<StyleRecord::RecordSize>(0, 273), Invalid},
    {"record size one below its fixed part and name", Both,
     SetRecord<StyleRecord::RecordSize>(1, StyleRecord::FixedSize + NameBytes - 1), Invalid},
    {"record size beyond the block", Both, SetRecord<StyleRecord::RecordSize>(1, 0xFFFFFFFF), Invalid},
    {"last record size one byte past the block", Both,
     [](StyleDataImage& i) { i.SetRecord<StyleRecord::RecordSize>(1, PastTheEnd(i, i.recordOffsets[1])); },
     Invalid},
    {"name length filling the record to its end", Both,
     SetRecord<StyleRecord::NameLength>(1, NameBytes + ItemBytes), Ok, 2},
    {"name length one unit past its record", Both,
     SetRecord<StyleRecord::NameLength>(1, NameBytes + ItemBytes + 2), Invalid},
    {"name length past a record without items", Both, SetRecord<StyleRecord::NameLength>(0, NameBytes + 2),
     Invalid},
    {"name length of 65535", Both, SetRecord<StyleRecord::NameLength>(0, 0xFFFF), Invalid},
    {"last record cut short", Both, CutTo([](const StyleDataImage& i) { return i.bytes.size() - 1; }),
     Invalid},
    {"block cut inside a record's fixed part", Both,
     CutTo([](const StyleDataImage& i) { return i.recordOffsets[1] + StyleRecord::FixedSize - 1; }), Invalid},
};

std::string RouteName(Route route) {
    return route == Route::Sections ? " (sections)" : " (aux entries)";
}

// The reader raises the case's status, finds the records it should when it accepts the block, and the whole
// export returns the same status and stores nothing when it refuses.
void ExpectCase(const ReaderCase& c, const StyleDataImage& image) {
    StyleRecordRun run;
    EXPECT_EQ(StatusOf([&] { run = ReadStyleRecords(image.View()); }), Status(c.expected));
    if (c.expected == FilterStatus::Ok) {
        ExpectRecords(run, image, c.records);
    }
    const ExportResult result = RunExport(image.bytes);
    EXPECT_EQ(result.status, Status(c.expected));
    if (c.expected != FilterStatus::Ok) {
        EXPECT_FALSE(result.storedBlock || result.storedCount);
    }
}

// Makes each case's change to each of its good blocks and checks the changed block.
template <std::size_t N, typename Check>
void ForEachChangedBlock(const ReaderCase (&cases)[N], Check check) {
    for (const ReaderCase& c : cases) {
        for (const Route route : c.routes) {
            SCOPED_TRACE(c.what + RouteName(route));
            StyleDataImage image = GoodBlock(route);
            c.change(image);
            check(c, image);
        }
    }
}

TEST(StyleDataReader, FaultsBeforeTheTableAreFoundByTheLookup) {
    ForEachChangedBlock(LookupCases, [](const ReaderCase& c, const StyleDataImage& image) {
        std::uint64_t table = 0;
        EXPECT_EQ(StatusOf([&] { table = FindStyleTable(image.View()); }), Status(c.expected));
        if (c.expected == FilterStatus::Ok) {
            EXPECT_EQ(table, image.tableOffset);
        }
        ExpectCase(c, image);
    });
}

TEST(StyleDataReader, FaultsInTheTableAreFoundByTheRecordWalk) {
    ForEachChangedBlock(TableCases, [](const ReaderCase& c, const StyleDataImage& image) {
        EXPECT_EQ(FindStyleTable(image.View()), image.tableOffset);
        ExpectCase(c, image);
    });
}

}  // namespace
}  // namespace cssfilter::test
