// Opening the style data (header checks and their order), the two outputs and what a failure leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dump/record_block_dump.h"
#include "export/export_context.h"
#include "export/export_harness.h"
#include "frame/filter_status.h"
#include "support/style_data_builder.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace cssfilter::test {
namespace {

// Exports small style data built in memory and checks the status, the text, the count and what was
// stored. Most tests go through RunExport, where ExportOptions choose the output, withhold an
// argument or give the file earlier text; the destructor test drives ExportContext itself.
// OneParagraphStyle and TitleCss belong together as input and expected text, so a change to one
// usually needs the other changed too. The fault tests arm a platform failure just before the
// export and compare block counts taken around it.
StyleDataImage OneParagraphStyle() {
    return StyleDataBuilder()
        .AddRecord(StyleRecordBuilder(StyleKind::Paragraph, "Title")
                       .Set<StyleRecord::NumberingType>(NumberingType::None)
                       .Set<StyleRecord::ParaFlags>(ParaFlags::AlignCenter))
        .Build();
}

// Of these declarations OneParagraphStyle sets only the alignment; the others are expected
// although it names no value for them. The comparison is exact, so line ends, tabs and the order
// of declarations count too.
constexpr const char* TitleCss =
    "Title {\r\n\ttext-align: center;\r\n\tmargin: 0pt 0pt 0pt 0pt;\r\n\ttext-indent: 0pt;\r\n"
    "\tfont-style: normal;\r\n\tletter-spacing: 0pt;\r\n}\r\n";

// Three header fields and the status they must lead to; `what` only labels a failed check.
struct HeaderCase {
    const char* what;
    std::uint16_t version;
    std::uint16_t sectionCount;
    std::uint32_t sectionOffset;
    FilterStatus expected;
};

class HeaderCheck : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCheck, GivesItsStatus) {
    const HeaderCase& c = GetParam();
    StyleDataImage image = OneParagraphStyle();
    // The fields are overwritten after a valid image is built, so a refusal can only come from the
    // header values and not from the record behind them.
    image.Set<StyleDataHeader::Version>(0, c.version)
        .Set<StyleDataHeader::SectionCount>(0, c.sectionCount)
        .Set<StyleDataHeader::SectionOffset>(0, c.sectionOffset);
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        const ExportResult result = RunExport(image.bytes, ExportOptions().Mode(mode));
        EXPECT_EQ(result.status, Status(c.expected)) << c.what;
        if (c.expected != FilterStatus::Ok) {
            // Fails when either one was stored: a refused export must leave both the caller's
            // handle and count alone.
            EXPECT_FALSE(result.storedBlock || result.storedCount) << c.what;
        } else {
            EXPECT_EQ(result.css, TitleCss) << c.what;
        }
    }
}

// Versions 900 and 1800 are the accepted ends, and 14 is accepted as section offset where 13 is
// not. The combined cases fix the order: 1801 with 0 sections or offset 13 gives
// UnsupportedVersion, so a version that is too high is reported ahead of the other faults. With
// 899 both faults give InvalidInput, so that case says nothing about order.
INSTANTIATE_TEST_SUITE_P(
    Versions, HeaderCheck,
    ::testing::Values(HeaderCase{"899", 899, 1, 14, FilterStatus::InvalidInput},
                      HeaderCase{"900", 900, 1, 14, FilterStatus::Ok},
                      HeaderCase{"1800", 1800, 1, 14, FilterStatus::Ok},
                      HeaderCase{"1801", 1801, 1, 14, FilterStatus::UnsupportedVersion},
                      HeaderCase{"65535", 65535, 1, 14, FilterStatus::UnsupportedVersion},
                      HeaderCase{"1801 without sections", 1801, 0, 14, FilterStatus::UnsupportedVersion},
                      HeaderCase{"1801 with offset 13", 1801, 1, 13, FilterStatus::UnsupportedVersion},
                      HeaderCase{"899 without sections", 899, 0, 14, FilterStatus::InvalidInput},
                      HeaderCase{"no sections", 1200, 0, 14, FilterStatus::InvalidInput},
                      HeaderCase{"offset 13", 1200, 1, 13, FilterStatus::InvalidInput},
                      HeaderCase{"offset 0", 1200, 1, 0, FilterStatus::InvalidInput}));

TEST(ExportOpen, NullStyleDataFailsBeforeTheFileIsTouched) {
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        const ExportResult result =
            RunExport({}, ExportOptions().Mode(mode).FileStartsWith("keep me").NoStyleData());
        EXPECT_EQ(result.status, Status(FilterStatus::InvalidInput));
        EXPECT_FALSE(result.storedBlock || result.storedCount);
        // Only the file run has earlier text to compare; it must survive, which shows that the
        // refusal comes before the file is cut.
        if (mode == OutputMode::File) {
            EXPECT_EQ(result.css, "keep me");
        }
    }
}

TEST(ExportOpen, BlockTooShortForItsHeaderIsInvalidInput) {
    Bytes bytes = OneParagraphStyle().bytes;
    // One byte less than 14, the smallest section offset that the header cases accept.
    bytes.resize(13);
    EXPECT_EQ(RunExport(bytes).status, Status(FilterStatus::InvalidInput));
    EXPECT_EQ(RunExport({}).status, Status(FilterStatus::InvalidInput));
}

// The place for the handle is missing in all three runs and only the version changes, so the
// differing statuses show that the header is judged first.
TEST(ExportOpen, MemoryModeWithoutPlaceForTheHandleIsOutputErrorButARefusedHeaderWins) {
    StyleDataImage image = OneParagraphStyle();
    EXPECT_EQ(RunExport(image.bytes, ExportOptions().NoOutputBlock()).status,
              Status(FilterStatus::OutputError));
    image.Set<StyleDataHeader::Version>(0, 899);
    EXPECT_EQ(RunExport(image.bytes, ExportOptions().NoOutputBlock()).status,
              Status(FilterStatus::InvalidInput));
    image.Set<StyleDataHeader::Version>(0, 1801);
    EXPECT_EQ(RunExport(image.bytes, ExportOptions().NoOutputBlock()).status,
              Status(FilterStatus::UnsupportedVersion));
}

TEST(ExportOpen, FileModeDoesNotNeedAPlaceForTheHandle) {
    const ExportResult result =
        RunExport(OneParagraphStyle().bytes, ExportOptions().ToFile().NoOutputBlock());
    EXPECT_EQ(result.status, Status(FilterStatus::Ok));
    EXPECT_EQ(result.css, TitleCss);
}

// Without a place for the count a host could not use the result: refused as OutputError before the file is
// truncated or a block is made; a refused header still wins.
TEST(ExportOpen, NullByteCountIsOutputErrorBeforeAnythingIsWritten) {
    StyleDataImage image = OneParagraphStyle();
    const ExportResult file =
        RunExport(image.bytes, ExportOptions().ToFile().FileStartsWith("keep me").NoByteCount());
    EXPECT_EQ(file.status, Status(FilterStatus::OutputError));
    EXPECT_EQ(file.css, "keep me");
    // The memory run has no file to look at, so the handle that was not stored is the evidence
    // here.
    const ExportResult memory = RunExport(image.bytes, ExportOptions().NoByteCount());
    EXPECT_EQ(memory.status, Status(FilterStatus::OutputError));
    EXPECT_FALSE(memory.storedBlock);
    image.Set<StyleDataHeader::Version>(0, 899);
    EXPECT_EQ(RunExport(image.bytes, ExportOptions().NoByteCount()).status,
              Status(FilterStatus::InvalidInput));
}

TEST(ExportOutput, EmptyResultInMemoryIsOneZeroByte) {
    const StyleDataImage image = StyleDataBuilder().Build();
    const ExportResult result = RunExport(image.bytes);
    ASSERT_EQ(result.status, Status(FilterStatus::Ok));
    EXPECT_TRUE(result.storedBlock);
    // The block has one byte while the count is 0, because the count leaves out the closing zero
    // byte.
    EXPECT_EQ(result.blockSize, 1u);
    EXPECT_TRUE(result.blockEndsInZero);
    EXPECT_EQ(result.count, 0u);
}

TEST(ExportOutput, FileModeWritesAtTheCurrentPositionAndCutsWhatFollowed) {
    // Position 5 lies just behind "HEAD-". The new text is longer than the 15 bytes of "old text
    // behind" and covers them all, so this run proves the position but not the cut.
    const ExportResult result = RunExport(OneParagraphStyle().bytes,
                                          ExportOptions().ToFile().FileStartsWith("HEAD-old text behind", 5));
    ASSERT_EQ(result.status, Status(FilterStatus::Ok));
    EXPECT_EQ(result.css, std::string("HEAD-") + TitleCss);
    // The count covers what this export wrote, without the 5 bytes that stood before it.
    EXPECT_EQ(result.count, std::string(TitleCss).size());
    EXPECT_FALSE(result.storedBlock);

    // With no text to write, "old" can only vanish by being cut off, so this run proves the cut.
    const ExportResult empty =
        RunExport(StyleDataBuilder().Build().bytes, ExportOptions().ToFile().FileStartsWith("HEAD-old", 5));
    ASSERT_EQ(empty.status, Status(FilterStatus::Ok));
    EXPECT_EQ(empty.css, "HEAD-");
    EXPECT_EQ(empty.count, 0u);
}

// Many rules make several flushes; the block holds the text and one zero byte, nothing more.
TEST(ExportOutput, MemoryBlockHoldsExactlyTheTextAndAZeroByte) {
    StyleDataBuilder builder;
    for (int i = 0; i < 200; ++i) {
        builder.AddRecord(StyleRecordBuilder(StyleKind::Paragraph, "Style " + std::to_string(i))
                              .Set<StyleRecord::NumberingType>(NumberingType::None));
    }
    const Bytes bytes = builder.Build().bytes;
    const ExportResult memory = RunExport(bytes);
    const ExportResult file = RunExport(bytes, ExportOptions().ToFile());
    ASSERT_EQ(memory.status, Status(FilterStatus::Ok));
    ASSERT_EQ(file.status, Status(FilterStatus::Ok));
    // Guards the test itself: if the rules became too short to fill the buffer more than twice,
    // the checks below would no longer cover several flushes.
    EXPECT_GT(memory.css.size(), 2 * CssTextBufferSize);
    EXPECT_EQ(memory.count, memory.css.size());
    EXPECT_EQ(memory.blockSize, memory.css.size() + 1);
    EXPECT_TRUE(memory.blockEndsInZero);
    // A zero inside the text would mean that a terminator or filler from an earlier flush was left
    // between two pieces.
    EXPECT_EQ(memory.css.find('\0'), std::string::npos);
    EXPECT_EQ(file.css, memory.css);
    EXPECT_EQ(file.count, memory.count);
    EXPECT_TRUE(memory.styleDataUnchanged);
}

TEST(ExportOutput, LibraryEntryPointGivesTheSameResult) {
    const Bytes bytes = OneParagraphStyle().bytes;
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        const ExportResult result = RunExport(bytes, ExportOptions().Mode(mode).ThroughLibrary());
        EXPECT_EQ(result.status, Status(FilterStatus::Ok));
        EXPECT_EQ(result.css, TitleCss);
        EXPECT_EQ(result.count, std::string(TitleCss).size());
    }
    Bytes refused = bytes;
    // Changes the version in the copy only, in place.
    ByteView(refused.data(), refused.size()).Set<StyleDataHeader::Version>(1801);
    EXPECT_EQ(RunExport(refused, ExportOptions().ThroughLibrary()).status,
              Status(FilterStatus::UnsupportedVersion));
}

#if !defined(_WIN32)

// Faults are reset on both sides of each test, so one that was armed but not reached cannot hit
// the next test; TearDown also runs after a failed assertion.
class PlatformFaults : public ::testing::Test {
  protected:
    void SetUp() override { PlatformResetFaults(); }
    void TearDown() override { PlatformResetFaults(); }
};

TEST_F(PlatformFaults, ShortWriteIsOutputError) {
    const Bytes bytes = OneParagraphStyle().bytes;
    PlatformShortenNthWrite(1);
    const ExportResult result = RunExport(bytes, ExportOptions().ToFile());
    EXPECT_EQ(result.status, Status(FilterStatus::OutputError));
    // Part of the text may already be in the file, yet no count is reported for it.
    EXPECT_FALSE(result.storedCount);
}

TEST_F(PlatformFaults, FailedResizeIsNoMemoryAndFreesTheBlock) {
    const Bytes bytes = OneParagraphStyle().bytes;
    const std::size_t before = PlatformLiveBlocks();
    PlatformFailNthCall(PlatformCallResize, 1);
    const ExportResult result = RunExport(bytes);
    EXPECT_EQ(result.status, Status(FilterStatus::NoMemory));
    EXPECT_FALSE(result.storedBlock || result.storedCount);
    // RunExport's own blocks are released by the time it returns, so a higher number would be a
    // block left over from the failed export.
    EXPECT_EQ(PlatformLiveBlocks(), before);
    EXPECT_EQ(PlatformLockedBlocks(), 0u);
}

// The context unlocks the style data and frees its own block whatever step fails, and keeps track of the
// handle the resize gives (the stand-in always gives a new one).
TEST_F(PlatformFaults, DestructorReleasesWhatTheContextHolds) {
    // Declared outside the inner scope because the context holds a lock on this block until its
    // destructor runs.
    const GlobalBlock source = MakeBlock(OneParagraphStyle().bytes);
    // Taken after the source block exists, so the one extra block seen after Open is the context's
    // own.
    const std::size_t before = PlatformLiveBlocks();
    HGLOBAL handed = nullptr;
    std::uint32_t count = 0;
    {
        ExportContext context(source.Handle(), INVALID_HANDLE_VALUE, &handed, nullptr, &count);
        context.Open();
        EXPECT_EQ(PlatformLockCount(source.Handle()), 1u);
        EXPECT_EQ(PlatformLiveBlocks(), before + 1);
        context.AppendText("abc");
        context.Flush();
        // Asked for after the flush, since a handle read earlier may no longer name the block once
        // it has been resized.
        const HGLOBAL grown = context.OwnedBlock();
        EXPECT_NE(grown, nullptr);
        EXPECT_EQ(dump::CopyGlobalBlock(grown), (std::vector<unsigned char>{'a', 'b', 'c', 0}));
        EXPECT_EQ(context.TotalBytes(), 3u);
        // The one locked block is the source, so the context's own block is not left locked
        // between flushes.
        EXPECT_EQ(PlatformLockedBlocks(), 1u);
    }
    EXPECT_EQ(PlatformLockCount(source.Handle()), 0u);
    EXPECT_EQ(PlatformLiveBlocks(), before);
    // The context goes away without the export being completed, so its block is freed and never
    // reaches the caller.
    EXPECT_EQ(handed, nullptr);
}

#else

// Shares its suite name with the fixture above, which works because only one of the two branches
// is compiled; GoogleTest rejects TEST and TEST_F mixed in one suite.
TEST(PlatformFaults, NeedTheLinuxStandIn) {
    GTEST_SKIP() << "platform calls can be made to fail only in the Linux stand-in";
}

#endif

}  // namespace
}  // namespace cssfilter::test
