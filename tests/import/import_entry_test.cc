// QL_Import from end to end through the shared library, as a host calls it: statuses, input encodings, the
// block handed over, and what a failing platform call leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cssfilter/cssfilter.h"
#include "dump/record_block_dump.h"
#include "format/style_items.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "support/lock_count.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace cssfilter::test {
namespace {

using Bytes = std::vector<unsigned char>;
using dump::CopyGlobalBlock;
using dump::DumpStyleRecordBlock;

// A handle value no import makes, to see that a failed import leaves the place alone.
void* const Untouched = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5EED));

struct ImportOutcome {
    std::uint16_t status = 0;
    Bytes block;  // the bytes of the block handed over
    bool placeUntouched = true;
    unsigned lockCount = 0;  // of the block handed over
};

ImportOutcome Import(const void* text) {
    ImportOutcome outcome;
    void* place = Untouched;
    outcome.status = QL_Import(nullptr, nullptr, text, &place, nullptr, nullptr);
    outcome.placeUntouched = place == Untouched;
    if (!outcome.placeUntouched && place != nullptr) {
        const GlobalBlock handed(place);
        outcome.lockCount = LockCount(handed.Handle());
        outcome.block = CopyGlobalBlock(handed.Handle());
    }
    return outcome;
}

ImportOutcome Import(const std::string& text) {
    return Import(text.c_str());
}

std::string Dump(const Bytes& block) {
    return DumpStyleRecordBlock(ConstByteView(block.data(), block.size()));
}

// The text as UTF-16 with a byte-order mark, in either byte order, with its zero unit. ASCII only.
Bytes Utf16(const std::string& text, bool bigEndian) {
    Bytes bytes = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
    for (const char c : text) {
        const auto unit = static_cast<unsigned char>(c);
        bytes.insert(bytes.end(), bigEndian ? std::initializer_list<unsigned char>{0, unit}
                                            : std::initializer_list<unsigned char>{unit, 0});
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

struct StatusCase {
    const char* what;
    Bytes text;  // terminator included
    std::uint16_t status;
};

class ImportStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ImportStatus, RefusedTextsLeaveThePlaceUntouched) {
    const StatusCase& c = GetParam();
    const ImportOutcome outcome = Import(c.text.data());
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_TRUE(outcome.placeUntouched) << c.what;
}

Bytes Text(const std::string& text) {
    return Bytes(text.c_str(), text.c_str() + text.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportStatus,
    ::testing::Values(
        StatusCase{"empty text", Text(""), FILTER_STATUS_INVALID_INPUT},
        StatusCase{"byte-order mark alone", {0xFF, 0xFE, 0, 0}, FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"big-endian mark alone", {0xFE, 0xFF, 0, 0}, FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"HTML", Text("<html><body>h1 { color: red }</body></html>"),
                   FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"doctype", Text("<!DOCTYPE html>\nh1 { color: red }"), FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"HTML as UTF-16", Utf16("<HTML>p { color: red }", false), FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"no rule", Text("/* nothing here */ @import url(x.css);"),
                   FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"only an at-rule", Text("@media print { h1 { color: red } }"),
                   FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"only at-rules holding rules",
                   Text("@media print { h1 { color: red } h2 { color: blue } } @supports (x) { a { b: c } }"),
                   FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"UTF-8 mark alone", Text("\xEF\xBB\xBF"), FILTER_STATUS_CONVERSION_FAILED},
        StatusCase{"HTML behind a UTF-8 mark", Text("\xEF\xBB\xBF<html><body></body></html>"),
                   FILTER_STATUS_CONVERSION_FAILED}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(ImportEntry, NullTextOrNullPlaceIsInvalidInput) {
    void* place = Untouched;
    EXPECT_EQ(QL_Import(nullptr, nullptr, nullptr, &place, nullptr, nullptr), FILTER_STATUS_INVALID_INPUT);
    EXPECT_EQ(place, Untouched);
    EXPECT_EQ(QL_Import(nullptr, nullptr, "h1 { color: red }", nullptr, nullptr, nullptr),
              FILTER_STATUS_INVALID_INPUT);
}

// The reserved arguments are never read, whatever they hold.
TEST(ImportEntry, ReservedArgumentsAreNotRead) {
    void* place = Untouched;
    void* const junk = reinterpret_cast<void*>(static_cast<std::uintptr_t>(1));
    ASSERT_EQ(QL_Import(junk, junk, "h1 { z-index: 5 }", &place, junk, junk), FILTER_STATUS_OK);
    const GlobalBlock handed(place);
}

TEST(ImportEntry, TheBlockIsHandedOverUnlockedWithItsHeader) {
    const ImportOutcome outcome = Import("h1 { z-index: 5 } p { opacity: 0.5 }");
    ASSERT_EQ(outcome.status, FILTER_STATUS_OK);
    EXPECT_EQ(outcome.lockCount, 0u);
    EXPECT_EQ(Dump(outcome.block),
              "block TotalSize 607 HeaderSize 12 StyleCount 2\n"
              "record 1: kind 1 name \"h1\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  ParaMask 0x101000\n"
              "  item ZIndex 5\n"
              "record 2: kind 1 name \"p\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  ParaMask 0x101000\n"
              "  item Opacity 128\n");
    EXPECT_EQ(outcome.block.size(), 607u);
}

// A rule for h1 whose only declaration is a z-index of 5: one item, {20, 22, 0, 3} and the int32 5.
TEST(ImportEntry, ItemBytesFollowTheName) {
    const ImportOutcome outcome = Import("h1 { z-index: 5 }");
    ASSERT_EQ(outcome.status, FILTER_STATUS_OK);
    ASSERT_EQ(outcome.block.size(), 12u + 274 + 6 + 20);
    const Bytes item(outcome.block.end() - 20, outcome.block.end());
    EXPECT_EQ(item, (Bytes{20, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0}));
}

// Records come in the order in which their names first appear; a name made again adds none, and its record
// has the cascade of every rule that matches it.
TEST(ImportEntry, TheFirstSelectorOfANameMakesItsRecordFromTheWholeCascade) {
    const ImportOutcome outcome = Import(
        "h2, em, h2 { z-index: 1 }\n"
        "em { display: inline }\n"
        "H2, h2 { z-index: 7; opacity: 0 }\n");
    ASSERT_EQ(outcome.status, FILTER_STATUS_OK);
    EXPECT_EQ(Dump(outcome.block),
              "block TotalSize 962 HeaderSize 12 StyleCount 3\n"
              "record 1: kind 1 name \"h2\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  ParaMask 0x101000\n"
              "  item ZIndex 7\n"
              "  item Opacity 0\n"
              "record 2: kind 2 name \"em\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  ParaMask 0x101000\n"
              "  item Display Inline\n"
              "  item ZIndex 1\n"
              "record 3: kind 1 name \"H2\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  ParaMask 0x101000\n"
              "  item ZIndex 7\n"
              "  item Opacity 0\n");
}

// The same sheet as UTF-8 and as UTF-16 in either byte order gives byte-identical blocks.
TEST(ImportEntry, Utf16InEitherByteOrderGivesTheSameBlock) {
    const std::string css = "h1, p.note { font-weight: bold; z-index: 3 }\n/* c */ td { padding-left: 3pt }";
    const ImportOutcome utf8 = Import(css);
    ASSERT_EQ(utf8.status, FILTER_STATUS_OK);
    for (const bool bigEndian : {false, true}) {
        const Bytes text = Utf16(css, bigEndian);
        const ImportOutcome utf16 = Import(text.data());
        ASSERT_EQ(utf16.status, FILTER_STATUS_OK) << (bigEndian ? "big-endian" : "little-endian");
        EXPECT_EQ(utf16.block, utf8.block) << (bigEndian ? "big-endian" : "little-endian");
    }
}

// A name beyond ASCII reaches the record as its UTF-16 units, from UTF-8 and from UTF-16 input alike.
TEST(ImportEntry, NamesBeyondAsciiBecomeUtf16) {
    const ImportOutcome utf8 = Import("p.caf\xC3\xA9 { z-index: 2 }");
    ASSERT_EQ(utf8.status, FILTER_STATUS_OK);
    const Bytes text{0xFF, 0xFE, 'p', 0, '.', 0, 'c', 0, 'a', 0, 'f', 0, 0xE9, 0, ' ', 0,
                     '{',  0,    ' ', 0, 'z', 0, '-', 0, 'i', 0, 'n', 0, 'd',  0, 'e', 0,
                     'x',  0,    ':', 0, ' ', 0, '2', 0, ' ', 0, '}', 0, 0,    0};
    const ImportOutcome utf16 = Import(text.data());
    ASSERT_EQ(utf16.status, FILTER_STATUS_OK);
    EXPECT_EQ(utf16.block, utf8.block);
    const auto record = ConstStyleRecordView::At(ConstByteView(utf8.block.data(), utf8.block.size()), 12);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Name(), u"p.caf\u00E9");
}

// A family beyond ASCII reaches both face-name fields: its UTF-8 bytes and their UTF-16 units. A UTF-8 mark
// before the first selector is not part of its name.
TEST(ImportEntry, AFamilyBeyondAsciiFillsBothFaceNames) {
    const ImportOutcome outcome = Import(
        "\xEF\xBB\xBFh1 { font-family: 'Caf\xC3\xA9' !important }\n"
        "p { font-family: \xE5\xAE\x8B\xE4\xBD\x93 }\n");
    ASSERT_EQ(outcome.status, FILTER_STATUS_OK);
    EXPECT_EQ(Dump(outcome.block),
              "block TotalSize 570 HeaderSize 12 StyleCount 2\n"
              "record 1: kind 1 name \"h1\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  CharMask 0x1\n"
              "  ParaMask 0x101000\n"
              "  FontName \"Caf\\xC3\\xA9\" FontNameW \"Caf\\u00E9\"\n"
              "record 2: kind 1 name \"p\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  CharMask 0x1\n"
              "  ParaMask 0x101000\n"
              "  FontName \"\\xE5\\xAE\\x8B\\xE4\\xBD\\x93\" FontNameW \"\\u5B8B\\u4F53\"\n");
}

// The text ends at its first zero byte, or at its first zero unit for UTF-16: what follows is never read.
TEST(ImportEntry, TheTextEndsAtItsFirstZero) {
    const std::string first = "h1 { z-index: 1 }";
    const std::string behind = "p { z-index: 2 }";
    const ImportOutcome whole = Import(first);
    ASSERT_EQ(whole.status, FILTER_STATUS_OK);
    Bytes utf8 = Text(first);
    const Bytes rest = Text(behind);
    utf8.insert(utf8.end(), rest.begin(), rest.end());
    for (const bool bigEndian : {false, true}) {
        Bytes utf16 = Utf16(first, bigEndian);
        const Bytes more = Utf16(behind, bigEndian);
        utf16.insert(utf16.end(), more.begin() + 2, more.end());
        const ImportOutcome outcome = Import(utf16.data());
        ASSERT_EQ(outcome.status, FILTER_STATUS_OK);
        EXPECT_EQ(outcome.block, whole.block) << (bigEndian ? "big-endian" : "little-endian");
    }
    const ImportOutcome outcome = Import(utf8.data());
    ASSERT_EQ(outcome.status, FILTER_STATUS_OK);
    EXPECT_EQ(outcome.block, whole.block);
}

// A selector text too long for NameLength makes no record, so a sheet of such rules alone hands over the
// 12-byte block without records.
TEST(ImportEntry, ASelectorTooLongForARecordNameMakesNone) {
    const std::string tooLong(32767, 'a');
    const ImportOutcome empty = Import(tooLong + " { z-index: 1 }");
    ASSERT_EQ(empty.status, FILTER_STATUS_OK);
    EXPECT_EQ(empty.block, (Bytes{12, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}));
    const ImportOutcome one = Import(tooLong + ", h1 { z-index: 1 }");
    ASSERT_EQ(one.status, FILTER_STATUS_OK);
    EXPECT_EQ(Dump(one.block),
              "block TotalSize 312 HeaderSize 12 StyleCount 1\n"
              "record 1: kind 1 name \"h1\"\n"
              "  ParaFlags 0x20\n"
              "  NumberingWordA 1\n"
              "  ParaMask 0x101000\n"
              "  item ZIndex 1\n");
}

std::string RuleName(int i, std::size_t length) {
    return "rule-" + std::to_string(i) + std::string(length, 'x');
}

std::string ManyRules(int count, std::size_t nameLength) {
    std::string css;
    for (int i = 0; i < count; ++i) {
        css += RuleName(i, nameLength) + " { z-index: " + std::to_string(i) + " }\n";
    }
    return css;
}

// Records beyond the work buffer all reach the block, in order, with sizes that add up.
TEST(ImportEntry, ASheetLargerThanTheWorkBufferIsImportedWhole) {
    const ImportOutcome outcome = Import(ManyRules(400, 120));
    ASSERT_EQ(outcome.status, FILTER_STATUS_OK);
    const ConstByteView block(outcome.block.data(), outcome.block.size());
    ASSERT_EQ(block.Get<StyleRecordBlockHeader::StyleCount>(), 400u);
    EXPECT_EQ(block.Get<StyleRecordBlockHeader::TotalSize>(), block.Size());
    EXPECT_GT(block.Size(), 2u * 64000);
    std::uint64_t offset = 12;
    for (int i = 0; i < 400; ++i) {
        const auto record = ConstStyleRecordView::At(block, offset);
        ASSERT_TRUE(record) << i;
        const std::string name = RuleName(i, 120);
        ASSERT_EQ(record->Name(), std::u16string(name.begin(), name.end())) << i;
        const ConstByteView bytes = record->Bytes();
        ASSERT_EQ(bytes.Read<std::int32_t>(bytes.Size() - 4), i);
        offset += bytes.Size();
    }
    EXPECT_EQ(offset, block.Size());
}

#if !defined(_WIN32)

class ImportEntryFaults : public ::testing::Test {
  protected:
    void SetUp() override { PlatformResetFaults(); }
    void TearDown() override { PlatformResetFaults(); }
};

// A failure anywhere in the middle leaves the place untouched and frees everything the import made. Long
// names fill the work buffer after a few records, so the sheet flushes twice and its last names are searched
// in the block, each search a lock.
TEST_F(ImportEntryFaults, EveryPlatformCallFailingInTurnFailsCleanly) {
    const std::string css = ManyRules(60, 1000) + RuleName(0, 1000) + " { z-index: 9 }\n";
    const ImportOutcome reference = Import(css);
    ASSERT_EQ(reference.status, FILTER_STATUS_OK);
    ASSERT_EQ(ConstByteView(reference.block.data(), reference.block.size())
                  .Get<StyleRecordBlockHeader::StyleCount>(),
              60u)
        << "the name made again was not found in the block";
    unsigned long n = 1;
    for (;; ++n) {
        ASSERT_LT(n, 1000u) << "the import never succeeded";
        const std::size_t live = PlatformLiveBlocks();
        PlatformFailNthCall(PlatformCallAny, n);
        void* place = Untouched;
        const std::uint16_t status = QL_Import(nullptr, nullptr, css.c_str(), &place, nullptr, nullptr);
        PlatformResetFaults();
        if (status == FILTER_STATUS_OK) {
            const GlobalBlock handed(place);
            EXPECT_EQ(CopyGlobalBlock(handed.Handle()), reference.block);
            break;
        }
        EXPECT_EQ(status, FILTER_STATUS_NO_MEMORY) << "call " << n;
        EXPECT_EQ(place, Untouched) << "call " << n;
        EXPECT_EQ(PlatformLiveBlocks(), live) << "call " << n;
        EXPECT_EQ(PlatformLockedBlocks(), 0u) << "call " << n;
    }
    EXPECT_GT(n, 4u);
}

#else

TEST(ImportEntryFaults, NeedTheLinuxStandIn) {
    GTEST_SKIP() << "platform calls can be made to fail only in the Linux stand-in";
}

#endif

}  // namespace
}  // namespace cssfilter::test
