// The import context on its own: input preparation, opening and appending records, the first record of a
// name winning in the buffer and in the block, flushes across the work buffer, the block handed over, the
// value readers, and what every failing platform call leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dump/record_block_dump.h"
#include "format/style_items.h"
#include "frame/filter_status.h"
#include "frame/guarded_entry.h"
#include "import/import_context.h"
#include "import/record_harness.h"
#include "import/record_writer.h"
#include "platform/block_lock.h"
#include "platform/global_block.h"
#include "stylesheet/parser.h"
#include "stylesheet/selector.h"
#include "support/style_data_builder.h"
#include "vocabulary/unicode.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace cssfilter::test {
namespace {

using Bytes = std::vector<unsigned char>;
using dump::CopyGlobalBlock;
using dump::DumpStyleRecordBlock;

std::uint16_t StatusOf(FilterStatus status) {
    return static_cast<std::uint16_t>(status);
}

// Runs `step` and gives the status it raised, 0 when it raised none.
template <typename Step>
std::int32_t RaisedBy(Step step) {
    try {
        step();
    } catch (std::int32_t code) {
        return code;
    }
    return 0;
}

// A context over a CSS text of its own, with a place for the handle.
struct Import {
    explicit Import(std::string css = "h1 { }") : text(std::move(css)) {}

    std::string text;
    HGLOBAL handed = nullptr;
    ImportContext context{nullptr, nullptr, text.c_str(), &handed, nullptr, nullptr};

    void Select(const std::string& selectorText) {
        context.ImportSelector(CreateSimpleSelector(selectorText));
    }

    // The buffer's bytes in use.
    ConstByteView Buffer() const { return ConstByteView(context.buffer.get(), context.bufferUsed); }
};

Bytes HandOver(Import& import) {
    import.context.HandOverBlock();
    const GlobalBlock handed(std::exchange(import.handed, nullptr));
    return CopyGlobalBlock(handed.Handle());
}

// The names of the records of `records`, walked by RecordSize.
std::vector<std::u16string> RecordNames(ConstByteView records, std::uint32_t count) {
    std::vector<std::u16string> names;
    std::uint64_t offset = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto record = ConstStyleRecordView::At(records, offset);
        if (!record) {
            ADD_FAILURE() << "record " << i << " lies outside";
            break;
        }
        names.push_back(record->Name());
        offset += record->Bytes().Size();
    }
    EXPECT_EQ(offset, records.Size()) << "the records do not fill their bytes exactly";
    return names;
}

std::vector<std::u16string> BlockNames(const Bytes& block) {
    const ConstByteView view(block.data(), block.size());
    EXPECT_EQ(view.Get<StyleRecordBlockHeader::TotalSize>(), block.size());
    EXPECT_EQ(view.Get<StyleRecordBlockHeader::HeaderSize>(), 12u);
    return RecordNames(view.Sub(12, block.size() - 12), view.Get<StyleRecordBlockHeader::StyleCount>());
}

// Enough records of LongName to fill the work buffer twice.
constexpr int ManyRecords = 200;

// Distinct long names, so that a few hundred records fill the work buffer several times.
std::string LongName(int i, std::size_t length = 200) {
    return "selector-" + std::to_string(i) + "-" + std::string(length, 'n');
}

TEST(ImportInput, NullEmptyOrNowhereToStoreIsInvalidInput) {
    HGLOBAL place = nullptr;
    const char* empty = "";
    for (const char* text : {static_cast<const char*>(nullptr), empty}) {
        ImportContext context(nullptr, nullptr, text, &place, nullptr, nullptr);
        EXPECT_EQ(RaisedBy([&] { context.PrepareInput(); }), StatusOf(FilterStatus::InvalidInput));
        EXPECT_EQ(context.buffer, nullptr);
    }
    ImportContext nowhere(nullptr, nullptr, "h1 { }", nullptr, nullptr, nullptr);
    EXPECT_EQ(RaisedBy([&] { nowhere.PrepareInput(); }), StatusOf(FilterStatus::InvalidInput));
}

struct EncodingCase {
    const char* what;
    Bytes text;  // as the host passes it, terminator included
    std::string utf8;
};

class ImportEncoding : public ::testing::TestWithParam<EncodingCase> {};

// UTF-16 with either mark becomes a UTF-8 copy; the text may lie at an odd address.
TEST_P(ImportEncoding, Utf16WithAMarkBecomesUtf8) {
    const EncodingCase& c = GetParam();
    for (const std::size_t shift : {0u, 1u}) {
        Bytes storage(shift, 'x');
        storage.insert(storage.end(), c.text.begin(), c.text.end());
        HGLOBAL place = nullptr;
        ImportContext context(nullptr, nullptr, reinterpret_cast<const char*>(storage.data() + shift), &place,
                              nullptr, nullptr);
        context.PrepareInput();
        EXPECT_EQ(std::string(context.cssText), c.utf8) << c.what << " shift " << shift;
        EXPECT_EQ(context.cssText, context.utf8Copy.c_str()) << c.what;
        EXPECT_EQ(context.bufferCapacity, ImportBufferInitialSize);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportEncoding,
    ::testing::Values(
        EncodingCase{"little-endian", {0xFF, 0xFE, 'h', 0, '1', 0, '{', 0, '}', 0, 0, 0}, "h1{}"},
        EncodingCase{"big-endian", {0xFE, 0xFF, 0, 'h', 0, '1', 0, '{', 0, '}', 0, 0}, "h1{}"},
        EncodingCase{"mark alone", {0xFF, 0xFE, 0, 0}, ""},
        // U+00E9, U+4E2D and U+1F600 as a surrogate pair; the text ends at the first zero unit.
        EncodingCase{"beyond ASCII",
                     {0xFF, 0xFE, 0xE9, 0x00, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 'a', 0, 0, 0},
                     "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        // The first two bytes decide, whatever follows: "ab" are one unit, U+6261.
        EncodingCase{"8-bit text behind FF FE", {0xFF, 0xFE, 'a', 'b', 0, 0}, "\xE6\x89\xA1"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// 8-bit text is read in place; a UTF-8 mark at its very start is passed over once, as the UTF-16 marks are.
TEST(ImportInput, EightBitTextIsReadInPlaceBehindAUtf8Mark) {
    const struct {
        const char* text;
        std::size_t start;
    } cases[] = {
        {"h1 { }", 0},   {"\xEF\xBB\xBFh1 { }", 3}, {"\xEF\xBB\xBF", 3},   {"\xEF\xBB\xBF\xEF\xBB\xBFh1", 3},
        {"\xEF\xBB", 0}, {"\xEF\xBBh1", 0},         {"h1\xEF\xBB\xBF", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HGLOBAL place = nullptr;
        ImportContext context(nullptr, nullptr, c.text, &place, nullptr, nullptr);
        context.PrepareInput();
        EXPECT_EQ(context.cssText, c.text + c.start);
        EXPECT_TRUE(context.utf8Copy.empty());
        EXPECT_EQ(context.bufferCapacity, 64000u);
        EXPECT_EQ(context.bufferUsed, 0u);
    }
}

TEST(ImportRecords, BeginRecordWritesTheDefaultsAndTheName) {
    Import import;
    import.context.PrepareInput();
    import.Select("p.n\xC3\xA9");
    ASSERT_EQ(import.context.header.styleCount, 1u);
    const auto record = ConstStyleRecordView::At(import.Buffer(), 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Bytes().Size(), import.context.bufferUsed);
    EXPECT_EQ(record->Get<StyleRecord::RecordSize>(), 274u + 10u);
    EXPECT_EQ(record->Get<StyleRecord::NameLength>(), 10u);
    EXPECT_EQ(record->Name(), u"p.n\u00E9");
    EXPECT_EQ(record->Bytes().Read<std::uint16_t>(274 + 8), 0u) << "the zero unit ends the name";
    EXPECT_EQ(record->Get<StyleRecord::TextColor>(), TextColorNotSet);
    EXPECT_EQ(record->Get<StyleRecord::TextBackColor>(), BackColorNotSet);
    EXPECT_EQ(record->Get<StyleRecord::ParaBackColor>(), BackColorNotSet);
    EXPECT_EQ(record->Get<StyleRecord::FrameFlags>(), FrameFlags::ColorSet);
    EXPECT_EQ(record->Get<StyleRecord::Kind>(), StyleKind::None);
    // Every other byte of the fixed part is 0: the dump lists no field beyond the defaults.
    EXPECT_EQ(DumpStyleRecord(*record), "kind 0 name \"p.n\\u00E9\"\n");
}

// Each record's name is the conversion of its own selector text, whatever the names before it were: a long
// name beyond ASCII, then shorter plain ones, then one whose bytes are not valid UTF-8.
TEST(ImportRecords, EachNameIsItsOwnTextConverted) {
    Import import;
    import.context.PrepareInput();
    const std::string names[] = {"div.caf\xC3\xA9-long-name", "a", "p.n", "h\xFF", "b"};
    for (const std::string& name : names) {
        import.Select(name);
    }
    std::uint32_t offset = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto record = ConstStyleRecordView::At(import.Buffer(), offset);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Name(), Utf8ToUtf16(name));
        EXPECT_EQ(record->Get<StyleRecord::NameLength>(), 2 * Utf8ToUtf16(name).size() + 2);
        offset += record->Get<StyleRecord::RecordSize>();
    }
}

// Names long enough to be read many bytes at a time convert alike with the odd byte (beyond ASCII, zero)
// deep inside them.
TEST(ImportRecords, ALongNameWithAnOddByteInsideIsItsTextConverted) {
    Import import;
    import.context.PrepareInput();
    const std::string names[] = {std::string(37, 'x') + "\xC3\xA9" + std::string(30, 'y'),
                                 std::string(40, 'z'),
                                 std::string(45, 'q') + std::string(1, '\0') + std::string(20, 'r')};
    for (const std::string& name : names) {
        import.Select(name);
    }
    std::uint32_t offset = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const auto record = ConstStyleRecordView::At(import.Buffer(), offset);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Name(), Utf8ToUtf16(name));
        offset += record->Get<StyleRecord::RecordSize>();
    }
}

// A name of many units, beyond ASCII among them, is stored unit for unit with its zero unit.
TEST(ImportRecords, ALongNameIsStoredWhole) {
    Import import;
    import.context.PrepareInput();
    std::string name;
    for (int i = 0; i < 400; ++i) {
        name += i % 3 == 0 ? "\xC3\xA9" : std::string(1, static_cast<char>('a' + i % 26));
    }
    import.Select(name);
    const auto record = ConstStyleRecordView::At(import.Buffer(), 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Get<StyleRecord::NameLength>(), 802u);
    EXPECT_EQ(record->Name(), Utf8ToUtf16(name));
    EXPECT_EQ(record->Bytes().Read<std::uint16_t>(274 + 800), 0u);
    EXPECT_EQ(record->Bytes().Size(), 274u + 802);
}

// A record opened after others starts where they end, and the fixed part is reset, not the item header.
TEST(ImportRecords, EachRecordStartsFromTheDefaults) {
    Import import;
    import.context.PrepareInput();
    import.Select("a");
    import.context.BeginRecord();
    import.context.RecordView().Set<StyleRecord::FontWeight>(700);
    import.context.itemHeader[0] = 0x5A;
    import.context.nameW = u"b";
    import.context.nameBytes = 4;
    import.context.BeginRecord();
    EXPECT_EQ(import.context.openRecord, 2u * 274 + 4 + 4);
    EXPECT_EQ(import.context.RecordView().Get<StyleRecord::FontWeight>(), 0u);
    EXPECT_EQ(import.context.RecordView().Get<StyleRecord::RecordSize>(), 274u + 4);
    EXPECT_EQ(import.context.itemHeader[0], 0x5A);
    EXPECT_EQ(import.context.header.styleCount, 3u);
}

TEST(ImportRecords, TheFirstSelectorOfANameMakesItsRecordAndCaseCounts) {
    Import import;
    import.context.PrepareInput();
    for (const char* text : {"h1", "H1", "h1", "p", "H1", "p"}) {
        import.Select(text);
    }
    import.context.ImportSelector(nullptr);
    EXPECT_EQ(import.context.header.styleCount, 3u);
    EXPECT_EQ(RecordNames(import.Buffer(), 3), (std::vector<std::u16string>{u"h1", u"H1", u"p"}));
}

// A name is compared with its terminator, so a name that is a prefix of another is a different name.
TEST(ImportRecords, APrefixOfANameIsAnotherName) {
    Import import;
    import.context.PrepareInput();
    for (const char* text : {"h1", "h", "h1x", "h"}) {
        import.Select(text);
    }
    EXPECT_EQ(RecordNames(import.Buffer(), 3), (std::vector<std::u16string>{u"h1", u"h", u"h1x"}));
}

TEST(ImportRecords, AContextualSelectorGetsOneCodeItemAndNoKind) {
    Import import;
    import.context.PrepareInput();
    import.context.ImportSelector(
        CreateContextualSelector({CreateSimpleSelector("div")}, CreateSimpleSelector("p")));
    const Bytes block = HandOver(import);
    EXPECT_EQ(DumpStyleRecordBlock(ConstByteView(block.data(), block.size())),
              "block TotalSize 304 HeaderSize 12 StyleCount 1\n"
              "record 1: kind 0 name \"\"\n"
              "  item Contextual 0\n");
}

// NameLength is 16 bits: 32766 units and their zero unit are the most it can describe.
TEST(ImportRecords, ANameTooLongForNameLengthMakesNoRecord) {
    Import import;
    import.context.PrepareInput();
    import.Select(std::string(MaxRecordNameUnits + 1, 'a'));
    EXPECT_EQ(import.context.header.styleCount, 0u);
    import.Select(std::string(MaxRecordNameUnits, 'a'));
    ASSERT_EQ(import.context.header.styleCount, 1u);
    const auto record = ConstStyleRecordView::At(import.Buffer(), 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Get<StyleRecord::NameLength>(), 65534u);
    EXPECT_EQ(record->Name().size(), MaxRecordNameUnits);
    import.Select(std::string(MaxRecordNameUnits, 'a'));
    EXPECT_EQ(import.context.header.styleCount, 1u);
}

TEST(ImportRecords, AppendFillsTheBufferExactlyBeforeItGrows) {
    Import import;
    import.context.PrepareInput();
    import.Select("a");
    const std::uint32_t used = import.context.bufferUsed;
    // Nothing is flushed while the bytes fit, up to the buffer's last byte.
    import.context.BeginRecord();
    const Bytes filler(64000 - used - 278, 0xAB);
    import.context.Append(filler.data(), static_cast<std::uint32_t>(filler.size()));
    EXPECT_EQ(import.context.bufferUsed, 64000u);
    EXPECT_FALSE(import.context.block);
    EXPECT_EQ(import.context.bufferCapacity, 64000u);
    // One byte more flushes the finished record, and the open one then fits again.
    const unsigned char one = 0xCD;
    import.context.Append(&one, 1);
    EXPECT_TRUE(import.context.block);
    EXPECT_EQ(import.context.header.totalSize, 12u + used);
    EXPECT_EQ(import.context.openRecord, 0u);
    EXPECT_EQ(import.context.bufferUsed, 64000u - used + 1);
    EXPECT_EQ(import.context.openRecordBytes, import.context.bufferUsed);
    EXPECT_EQ(import.context.bufferCapacity, 64000u);
    EXPECT_EQ(import.context.RecordView().Get<StyleRecord::RecordSize>(), import.context.openRecordBytes);
}

// A record larger than the buffer grows it to exactly what it needs and reaches the block whole.
TEST(ImportRecords, ARecordLargerThanTheBufferIsStoredWhole) {
    Import import;
    import.context.PrepareInput();
    import.Select("a");
    import.Select("b");
    const std::uint32_t finished = import.context.bufferUsed;
    import.context.nameW = u"big";
    import.context.nameBytes = 8;
    import.context.BeginRecord();
    Bytes payload(70000);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<unsigned char>(i * 7);
    }
    import.context.Append(payload.data(), static_cast<std::uint32_t>(payload.size()));
    EXPECT_EQ(import.context.header.totalSize, 12u + finished) << "the finished records moved first";
    EXPECT_EQ(import.context.bufferCapacity, 274u + 8 + 70000);
    EXPECT_EQ(import.context.bufferUsed, import.context.bufferCapacity);
    std::memcpy(import.context.buffer.get() + import.context.openRecord, import.context.record.data(), 274);

    const Bytes block = HandOver(import);
    EXPECT_EQ(BlockNames(block), (std::vector<std::u16string>{u"a", u"b", u"big"}));
    ASSERT_EQ(block.size(), 12u + finished + 274 + 8 + 70000);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), block.end() - 70000));
}

// Flushing moves the finished records only; the open one moves to the buffer's start and goes on there.
TEST(ImportRecords, FlushKeepsTheOpenRecord) {
    Import import;
    import.context.PrepareInput();
    import.Select("a");
    import.Select("b");
    const std::uint32_t finished = import.context.bufferUsed;
    import.context.nameW = u"c";
    import.context.nameBytes = 4;
    import.context.BeginRecord();
    AddNumberItem(import.context, 7, ItemTag::Width, ItemUnit::Percent);
    import.context.Flush(false);
    EXPECT_EQ(import.context.header.totalSize, 12u + finished);
    EXPECT_EQ(import.context.openRecord, 0u);
    EXPECT_EQ(import.context.bufferUsed, 274u + 4 + 20);
    EXPECT_EQ(import.context.openRecordBytes, import.context.bufferUsed);
    AddNumberItem(import.context, -3, ItemTag::Height, ItemUnit::Twips);
    std::memcpy(import.context.buffer.get() + import.context.openRecord, import.context.record.data(), 274);

    const Bytes block = HandOver(import);
    EXPECT_EQ(DumpStyleRecordBlock(ConstByteView(block.data(), block.size())),
              "block TotalSize " + std::to_string(12 + finished + 274 + 4 + 40) +
                  " HeaderSize 12 StyleCount 3\n"
                  "record 1: kind 0 name \"a\"\n"
                  "record 2: kind 0 name \"b\"\n"
                  "record 3: kind 0 name \"c\"\n"
                  "  item Width 7 Percent\n"
                  "  item Height -3 Twips\n");
}

TEST(ImportRecords, FlushWithNothingFinishedDoesNothing) {
    Import import;
    import.context.PrepareInput();
    import.context.Flush(true);
    EXPECT_FALSE(import.context.block);
    import.context.nameW = u"a";
    import.context.nameBytes = 4;
    import.context.BeginRecord();
    import.context.Flush(false);
    EXPECT_FALSE(import.context.block) << "an open record alone is not moved";
    EXPECT_EQ(import.context.bufferUsed, 278u);
}

TEST(ImportBlock, NoRecordGivesTheTwelveByteBlock) {
    Import import;
    import.context.PrepareInput();
    const Bytes block = HandOver(import);
    EXPECT_EQ(block, (Bytes{12, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}));
}

// Records that outgrow the buffer reach the block in order, and every size adds up.
TEST(ImportBlock, RecordsBeyondTheBufferAllReachTheBlockInOrder) {
    Import import;
    import.context.PrepareInput();
    std::vector<std::u16string> expected;
    for (int i = 0; i < ManyRecords; ++i) {
        import.Select(LongName(i));
        expected.push_back(Utf8ToUtf16(LongName(i)));
    }
    EXPECT_TRUE(import.context.block) << "the records should have outgrown the buffer";
    EXPECT_EQ(import.context.bufferCapacity, ImportBufferInitialSize)
        << "the buffer grows only for one record";
    const Bytes block = HandOver(import);
    EXPECT_EQ(BlockNames(block), expected);
    EXPECT_GT(block.size(), 2u * ImportBufferInitialSize);
}

// A name made again is found whether its record is still in the buffer or already in the block.
TEST(ImportBlock, ANameIsFoundInTheBufferAndInTheBlock) {
    Import import;
    import.context.PrepareInput();
    for (int i = 0; i < ManyRecords; ++i) {
        import.Select(LongName(i));
    }
    const std::uint32_t count = import.context.header.styleCount;
    for (const int i : {0, 1, ManyRecords / 2, ManyRecords - 2, ManyRecords - 1}) {
        import.Select(LongName(i));
    }
    EXPECT_EQ(import.context.header.styleCount, count);
    import.Select("new");
    EXPECT_EQ(import.context.header.styleCount, count + 1);
    EXPECT_EQ(BlockNames(HandOver(import)).back(), u"new");
}

// Over many flushes, with names that differ only in case, by a prefix or by their length, exactly the first
// selector of each name makes a record, in order: what comparing every earlier record would give.
TEST(ImportBlock, DuplicatesAcrossManyFlushesMatchAWalkOverEveryRecord) {
    Import import;
    import.context.PrepareInput();
    std::mt19937 random(20261226);
    const std::vector<std::string> stems = {"p", "P", "p.note", "p.", "h1", "H1", "h1 ", "div#x", "*"};
    std::vector<std::u16string> expected;
    for (int i = 0; i < 3000; ++i) {
        std::string name = stems[random() % stems.size()] + std::to_string(random() % 700);
        name += std::string(random() % 3 == 0 ? 150 : 0, 'x');
        const std::u16string wide = Utf8ToUtf16(name);
        if (std::find(expected.begin(), expected.end(), wide) == expected.end()) {
            expected.push_back(wide);
        }
        import.Select(name);
    }
    EXPECT_TRUE(import.context.block) << "the records should have outgrown the buffer";
    EXPECT_EQ(BlockNames(HandOver(import)), expected);
}

TEST(ImportBlock, TheHandleIsStoredUnlockedAndTheContextLetsGo) {
    Import import;
    import.context.PrepareInput();
    import.Select("h1");
    import.context.HandOverBlock();
    ASSERT_NE(import.handed, nullptr);
    EXPECT_FALSE(import.context.block);
    const GlobalBlock handed(import.handed);
#if !defined(_WIN32)
    EXPECT_EQ(PlatformLockCount(handed.Handle()), 0u);
#endif
    EXPECT_EQ(handed.Size(), 12u + 274 + 6);
}

TEST(ImportValues, PropertyTextAndKeywordReadTheCascadeAsWritten) {
    Import import;
    EXPECT_EQ(PropertyText(import.context, PropertyId::FontWeight), "") << "no cascade held";
    auto map = std::make_shared<DeclarationMap>("h1");
    map->values[static_cast<std::int16_t>(PropertyId::FontWeight)] = "Bold";
    map->values[static_cast<std::int16_t>(PropertyId::FontStyle)] = "italic";
    map->values[static_cast<std::int16_t>(PropertyId::Color)] = "#ff0000";
    import.context.declarations = map;
    EXPECT_EQ(PropertyText(import.context, PropertyId::FontWeight), "Bold");
    EXPECT_EQ(PropertyKeyword(import.context, PropertyId::FontWeight), KeywordId::NotFound);
    EXPECT_EQ(PropertyKeyword(import.context, PropertyId::FontStyle), GetKeywordId("italic"));
    EXPECT_NE(GetKeywordId("italic"), KeywordId::NotFound);
    EXPECT_EQ(PropertyKeyword(import.context, PropertyId::Color), KeywordId::NotFound);
    EXPECT_EQ(PropertyText(import.context, PropertyId::Display), "");
    EXPECT_EQ(PropertyKeyword(import.context, PropertyId::Display), KeywordId::NotFound);
    for (const PropertyId property : {PropertyId::FontWeight, PropertyId::Color, PropertyId::Display}) {
        EXPECT_EQ(PropertyView(import.context, property), PropertyText(import.context, property));
    }
}

// A keyword is matched on the whole text: neither a keyword with more after it nor one cut short, nor the
// empty text, is one.
TEST(ImportValues, PropertyKeywordMatchesTheWholeText) {
    Import import;
    auto map = std::make_shared<DeclarationMap>("h1");
    import.context.declarations = map;
    const struct {
        const char* text;
        KeywordId keyword;
    } cases[] = {
        {"bold", KeywordId::Bold},
        {"bolder", KeywordId::Bolder},
        {"bol", KeywordId::NotFound},
        {"bold ", KeywordId::NotFound},
        {"", KeywordId::NotFound},
        {"table-footer-group", KeywordId::TableFooterGroup},
        {"table-footer-groupx", KeywordId::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        map->values[static_cast<std::int16_t>(PropertyId::FontWeight)] = c.text;
        EXPECT_EQ(PropertyKeyword(import.context, PropertyId::FontWeight), c.keyword);
    }
    map->values[static_cast<std::int16_t>(PropertyId::FontWeight)] = std::string(100000, 'a');
    EXPECT_EQ(PropertyKeyword(import.context, PropertyId::FontWeight), KeywordId::NotFound);
}

TEST_F(ApplierFixture, DeclarationsForCurrentListsTheMatchingRulesDeclarationsInOrder) {
    AddRule("p", {{PropertyId::Color, "red"}, {PropertyId::Margin, "1pt"}});
    AddRule("q", {{PropertyId::Color, "blue"}});
    AddRule("p", {{PropertyId::Color, "lime"}});
    Open("p");
    const DeclarationList list = context.DeclarationsForCurrent();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Value(), "red");
    EXPECT_EQ(list[1]->Property(), PropertyId::Margin);
    EXPECT_EQ(list[2]->Value(), "lime");
    // The very declarations of the rules, not copies.
    EXPECT_EQ(list[2].get(), context.sheet.rules[2]->declarations[0].get());

    Open("nothing");
    EXPECT_TRUE(context.DeclarationsForCurrent().empty());
}

// The gathered list follows the current name and rules added since, and holds the rules' own declarations.
TEST_F(ApplierFixture, CurrentDeclarationsFollowTheNameAndTheRules) {
    AddRule("p", {{PropertyId::Color, "red"}, {PropertyId::Margin, "1pt"}});
    AddRule("q", {{PropertyId::Color, "blue"}});
    Open("p");
    ASSERT_EQ(context.CurrentDeclarations().size(), 2u);
    EXPECT_EQ(context.CurrentDeclarations()[1], context.sheet.rules[0]->declarations[1].get());

    Open("q");
    ASSERT_EQ(context.CurrentDeclarations().size(), 1u);
    EXPECT_EQ(context.CurrentDeclarations()[0]->Value(), "blue");

    AddRule("q", {{PropertyId::Color, "lime"}});
    ASSERT_EQ(context.CurrentDeclarations().size(), 2u);
    EXPECT_EQ(context.CurrentDeclarations()[1]->Value(), "lime");

    Open("nothing");
    EXPECT_TRUE(context.CurrentDeclarations().empty());
}

// The properties the collectors test follow the name and the rules added, as the declarations do.
TEST_F(ApplierFixture, CurrentDeclarationPropertiesFollowTheNameAndTheRules) {
    const PropertySet margin = {PropertyId::Margin};
    AddRule("q", {{PropertyId::Color, "blue"}});
    Open("q");
    EXPECT_FALSE(context.CurrentDeclarationsHoldAnyOf(margin));
    EXPECT_TRUE(context.CurrentDeclarationsHoldAnyOf({PropertyId::Width, PropertyId::Color}));
    AddRule("q", {{PropertyId::Margin, "2pt"}});
    EXPECT_TRUE(context.CurrentDeclarationsHoldAnyOf(margin));
    Open("nothing");
    EXPECT_FALSE(context.CurrentDeclarationsHoldAnyOf(margin));
    EXPECT_FALSE(context.CurrentDeclarationsHoldAnyOf({PropertyId::Color}));
}

TEST_F(ApplierFixture, ColorGettersAnswerInvalidWithoutValueAndLeaveAlpha) {
    OpenWith({{PropertyId::Width, "1pt"}});
    std::string alpha = "kept";
    EXPECT_EQ(context.BackgroundColorWithAlpha(alpha), InvalidColor);
    EXPECT_EQ(alpha, "kept");
    EXPECT_EQ(context.TextColorWithAlpha(alpha), InvalidColor);
    EXPECT_EQ(alpha, "kept");
    EXPECT_EQ(context.BackgroundColor(), InvalidColor);
    EXPECT_EQ(context.TextColor(), InvalidColor);
}

TEST_F(ApplierFixture, ColorGettersGiveTheAlphaOfAnRgbaValueOnly) {
    OpenWith({{PropertyId::BackgroundColor, "rgba(0,128,0,0.75)"}, {PropertyId::Color, "#0000ff"}});
    std::string alpha = "stale";
    EXPECT_EQ(context.BackgroundColorWithAlpha(alpha), 0x008000);
    EXPECT_EQ(alpha, "0.75");
    EXPECT_EQ(context.TextColorWithAlpha(alpha), 0xFF0000);
    EXPECT_EQ(alpha, "");
    EXPECT_EQ(context.BackgroundColor(), 0x008000);
    EXPECT_EQ(context.TextColor(), 0xFF0000);
}

TEST_F(ApplierFixture, ColorGettersReadTheCascade) {
    AddRule("p", {{PropertyId::Color, "red"}});
    AddRule("p", {{PropertyId::Color, "lime"}});
    AddRule("q", {{PropertyId::Color, "blue"}});
    Open("p");
    EXPECT_EQ(context.TextColor(), 0x00FF00);
}

// Destroying a context frees a block it still holds, after a lock taken on it during the import has gone.
TEST(ImportLifecycle, TheDestructorFreesAPartialBlock) {
#if defined(_WIN32)
    GTEST_SKIP() << "live and locked blocks are counted only by the Linux stand-in";
#else
    const std::size_t before = PlatformLiveBlocks();
    {
        Import import;
        import.context.PrepareInput();
        for (int i = 0; i < ManyRecords; ++i) {
            import.Select(LongName(i));
        }
        ASSERT_TRUE(import.context.block);
        const BlockLock lock(import.context.block);
        EXPECT_EQ(PlatformLockedBlocks(), 1u);
    }
    EXPECT_EQ(PlatformLiveBlocks(), before);
    EXPECT_EQ(PlatformLockedBlocks(), 0u);
#endif
}

// A sheet with enough names that the record-name set outgrows the cache is imported with each name made one
// selector ahead: its block is the one importing the selectors one by one gives, duplicates, names too long
// for a record and names beyond ASCII included.
TEST(ImportRules, ALargeSheetGivesTheBlockOfOneSelectorAtATime) {
    std::string css;
    for (int i = 0; i < 40000; ++i) {
        css += "p.n" + std::to_string(i) + ", h" + std::to_string(i % 7) + ", .\xC3\xA9" +
               std::to_string(i % 5000) + " { color: #" + std::to_string(100000 + i % 900000) +
               "; margin-left: " + std::to_string(i % 40) + "px }\n";
    }
    css += std::string(MaxRecordNameUnits + 1, 'x') + ", p.n1 { color: red }\n";
    Import ahead(css);
    ahead.context.Run();
    ASSERT_TRUE(ahead.context.recordNames.OutgrowsTheCache());
    const GlobalBlock aheadBlock(std::exchange(ahead.handed, nullptr));

    Import oneByOne(css);
    oneByOne.context.PrepareInput();
    ASSERT_EQ(ParseStylesheet(oneByOne.context.cssText, oneByOne.context.sheet), 0);
    for (const std::shared_ptr<Ruleset>& rule : oneByOne.context.sheet.rules) {
        for (const std::shared_ptr<Selector>& selector : rule->selectors) {
            oneByOne.context.ImportSelector(selector);
        }
    }
    const Bytes expected = HandOver(oneByOne);
    EXPECT_EQ(BlockNames(expected).size(), std::size_t{40000 + 7 + 5000});
    // Compared whole, without printing megabytes when they differ.
    const Bytes block = CopyGlobalBlock(aheadBlock.Handle());
    EXPECT_EQ(block.size(), expected.size());
    EXPECT_TRUE(block == expected);
}

#if !defined(_WIN32)

// A whole import without the parser: many records, a duplicate found in the block, the block handed over.
class ManyRecordsImport {
  public:
    ManyRecordsImport(const char* text, HGLOBAL* place)
        : context(nullptr, nullptr, text, place, nullptr, nullptr) {}

    void Run() {
        context.PrepareInput();
        // Long names fill the buffer after a few records, so that the block grows several times.
        for (int i = 0; i < 60; ++i) {
            context.ImportSelector(CreateSimpleSelector(LongName(i, 1000)));
        }
        context.ImportSelector(CreateSimpleSelector(LongName(0, 1000)));
        context.HandOverBlock();
    }

    ImportContext context;
};

class ImportPlatformFailures : public ::testing::Test {
  protected:
    void SetUp() override { PlatformResetFaults(); }
    void TearDown() override { PlatformResetFaults(); }
};

// For n = 1, 2, ...: the n-th platform call fails, the import reports NoMemory and leaves nothing behind,
// until an n beyond the import's calls lets it complete with the same block as without any failure.
TEST_F(ImportPlatformFailures, EveryCallFailingInTurnFailsCleanly) {
    const char* text = "h1 { }";
    HGLOBAL reference = nullptr;
    ASSERT_EQ(RunGuarded<ManyRecordsImport>(text, &reference), 0u);
    const GlobalBlock referenceBlock(reference);
    const Bytes expected = CopyGlobalBlock(referenceBlock.Handle());
    PlatformResetFaults();

    unsigned long n = 1;
    for (;; ++n) {
        ASSERT_LT(n, 1000u) << "the import never succeeded";
        const std::size_t liveBefore = PlatformLiveBlocks();
        HGLOBAL handed = nullptr;
        PlatformFailNthCall(PlatformCallAny, n);
        const std::uint16_t status = RunGuarded<ManyRecordsImport>(text, &handed);
        PlatformResetFaults();
        if (status == 0) {
            const GlobalBlock owned(handed);
            EXPECT_EQ(CopyGlobalBlock(owned.Handle()), expected);
            break;
        }
        EXPECT_EQ(status, StatusOf(FilterStatus::NoMemory)) << "call " << n;
        EXPECT_EQ(handed, nullptr) << "call " << n;
        EXPECT_EQ(PlatformLiveBlocks(), liveBefore) << "call " << n;
        EXPECT_EQ(PlatformLockedBlocks(), 0u) << "call " << n;
    }
    // Several flushes (each an allocation or a growth, and a lock), the exact size, the header's lock.
    EXPECT_GT(n, 7u);
}

// The duplicate search reads the names noted as the records were begun, never the block itself: for a name
// in the buffer, one in the block and a new one alike.
TEST_F(ImportPlatformFailures, TheDuplicateSearchMakesNoPlatformCall) {
    Import import;
    import.context.PrepareInput();
    for (int i = 0; i < ManyRecords; ++i) {
        import.Select(LongName(i));
    }
    ASSERT_TRUE(import.context.block);
    const std::uint32_t count = import.context.header.styleCount;
    PlatformResetFaults();
    for (const auto& [name, made] : {std::pair{LongName(ManyRecords - 1), true}, std::pair{LongName(0), true},
                                     std::pair{std::string("never made"), false}}) {
        import.context.nameW = Utf8ToUtf16(name);
        import.context.nameBytes = static_cast<std::uint32_t>(2 * import.context.nameW.size() + 2);
        EXPECT_EQ(import.context.HasRecordNamed(), made) << name;
    }
    import.Select(LongName(ManyRecords - 1));
    import.Select(LongName(0));
    EXPECT_EQ(PlatformCallCount(PlatformCallAny), 0u);
    EXPECT_EQ(import.context.header.styleCount, count);
}

// The block at least doubles whenever it grows and gets the records' exact size once, when it is handed
// over: a platform that moves a block on each resize copies the records a bounded number of times.
TEST_F(ImportPlatformFailures, TheBlockGrowsGeometricallyAndIsHandedOverAtItsExactSize) {
    Import import;
    import.context.PrepareInput();
    for (int i = 0; i < 40 * ManyRecords; ++i) {
        import.Select(LongName(i));
    }
    // Every flush moves at least what the buffer could not take besides an open record.
    const unsigned long flushes = import.context.header.totalSize / (ImportBufferInitialSize / 2);
    EXPECT_GE(flushes, 16u);
    const Bytes block = HandOver(import);
    EXPECT_EQ(block.size(), import.context.header.totalSize);
    EXPECT_EQ(ConstByteView(block.data(), block.size()).Get<StyleRecordBlockHeader::TotalSize>(),
              block.size());
    // A growth for each doubling of the records (the first flush allocates), and the exact size.
    EXPECT_LE(PlatformCallCount(PlatformCallResize), std::bit_width(flushes) + 1);
    EXPECT_EQ(PlatformCallCount(PlatformCallAlloc), 1u);
}

// A parsed sheet's block is made at once about as large as its records will be, from the sheet's distinct
// selector texts: it is grown no further, and the records are not copied again on the way to their exact
// size.
TEST_F(ImportPlatformFailures, AParsedSheetsBlockIsMadeAtItsExpectedSizeAtOnce) {
    std::string css;
    for (int i = 0; i < 4 * ManyRecords; ++i) {
        css += LongName(i) + ", " + LongName(i / 2) + " { color: red; margin: 1px 2px }\n";
    }
    Import import(css);
    import.context.Run();
    const GlobalBlock handed(std::exchange(import.handed, nullptr));
    const Bytes block = CopyGlobalBlock(handed.Handle());
    EXPECT_EQ(BlockNames(block).size(), std::size_t{4 * ManyRecords});
    EXPECT_GT(block.size(), 4 * ImportBufferInitialSize);
    EXPECT_EQ(PlatformCallCount(PlatformCallAlloc), 1u);
    // Only the exact size, when it is handed over.
    EXPECT_EQ(PlatformCallCount(PlatformCallResize), 1u);
}

// A failed resize keeps the block held before, which the context then frees.
TEST_F(ImportPlatformFailures, AFailedResizeKeepsTheOldBlockOwned) {
    const std::size_t before = PlatformLiveBlocks();
    {
        Import import;
        import.context.PrepareInput();
        PlatformFailNthCall(PlatformCallResize, 1);
        std::int32_t raised = 0;
        for (int i = 0; i < ManyRecords && raised == 0; ++i) {
            raised = RaisedBy([&] { import.Select(LongName(i)); });
        }
        EXPECT_EQ(raised, StatusOf(FilterStatus::NoMemory));
        EXPECT_TRUE(import.context.block);
        EXPECT_EQ(PlatformLiveBlocks(), before + 1);
    }
    EXPECT_EQ(PlatformLiveBlocks(), before);
}

#else

TEST(ImportPlatformFailures, NeedTheLinuxStandIn) {
    GTEST_SKIP() << "platform calls can be made to fail only in the Linux stand-in";
}

#endif

}  // namespace
}  // namespace cssfilter::test
