// Finding the style table and choosing the styles; malformed style data is the reader's test.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "export/export_context.h"
#include "export/export_harness.h"
#include "frame/filter_status.h"
#include "support/style_data_builder.h"

#if !defined(_WIN32)
#include "platform/standin/fault_injection.h"
#endif

namespace cssfilter::test {
namespace {

// A character style whose rule is one line, so the tests read which styles were written.
StyleRecordBuilder Bold(const std::string& name) {
    // The mask names the weight alone, so the weight is the one declaration written, and a test
    // can tell from the output exactly which records were converted.
    return StyleRecordBuilder(StyleKind::Character, name)
        .Set<StyleRecord::CharMask>(CharMask::FontWeight)
        .Set<StyleRecord::FontWeight>(700);
}

// The whole rule as the export writes it: CRLF line ends, one tab before the declaration, nothing
// before or after. Since tests compare complete outputs built from this, an extra rule or a stray
// separator fails them too.
std::string BoldCss(const std::string& selector) {
    return selector + " {\r\n\tfont-weight: bold;\r\n}\r\n";
}

// Uses EXPECT rather than ASSERT because a function that returns a value cannot use a fatal
// assertion. After a failed export the caller therefore still compares the text, and both failures
// are reported. Use RunExport directly where a status other than Ok is wanted.
std::string CssOf(const StyleDataImage& image) {
    const ExportResult result = RunExport(image.bytes);
    EXPECT_EQ(result.status, Status(FilterStatus::Ok));
    EXPECT_TRUE(result.styleDataUnchanged);
    return result.css;
}

// The one section carries tag 5, which the next test shows to be refused when sections are walked.
// Getting a's rule proves that the auxiliary entries alone led to the table.
TEST(StyleTableLookup, BehindTheAuxEntriesTheSectionsAreNotWalked) {
    const StyleDataImage image = StyleDataBuilder()
                                     .Sections({SectionSpec{.tag = 5, .name = u"", .dataSize = 0}})
                                     .AddAuxEntry(10)
                                     .AddAuxEntry(0)
                                     .AddRecord(Bold("a"))
                                     .Build();
    // Each entry takes 36 bytes and is followed at once by its own data: 36 + 10 for the first and
    // 36 + 0 for the second, so the table lies 82 bytes behind the start of the first entry.
    EXPECT_EQ(image.tableOffset, image.auxOffsets.front() + 36 + 10 + 36);
    EXPECT_EQ(CssOf(image), BoldCss("a"));
}

TEST(StyleTableLookup, BehindTheSectionsEachMustBeTagged2) {
    // Only the tag of the second section varies. The first is tagged 2 in both images, so the
    // refusal further down shows that the walk checks every section it crosses and not just the
    // first.
    const auto build = [](std::uint16_t secondTag) {
        return StyleDataBuilder()
            .Sections({SectionSpec{.tag = 2, .name = u"Styles", .dataSize = 7},
                       SectionSpec{.tag = secondTag, .name = u"x", .dataSize = 0}})
            .AddRecord(Bold("a"))
            .Build();
    };
    EXPECT_EQ(CssOf(build(2)), BoldCss("a"));
    const ExportResult refused = RunExport(build(5).bytes);
    EXPECT_EQ(refused.status, Status(FilterStatus::InvalidInput));
    // A refused export hands nothing to its caller: neither the output block nor its count may
    // have been stored.
    EXPECT_FALSE(refused.storedBlock || refused.storedCount);
}

TEST(StyleTableLookup, RecordsStartBehindTheHeaderAndBothBlocks) {
    // The first record lies 40 + 3 + 5 = 48 bytes behind the start of the table header. Three
    // different sizes are used so that leaving one out, or counting one twice, would miss the
    // record.
    EXPECT_EQ(CssOf(StyleDataBuilder().TableHeaderSize(40).TableBlocks(3, 5).AddRecord(Bold("a")).Build()),
              BoldCss("a"));
}

TEST(StyleTableLookup, SmallOrEmptyTablesGiveNoText) {
    // 48 and 49 are the two sides of the limit: a table of 48 bytes counts as empty although a
    // record is there, while 49 bytes are enough for it to be read. An empty table is a success
    // with empty text, not an error, as CssOf checks.
    EXPECT_EQ(CssOf(StyleDataBuilder().TableSize(48).AddRecord(Bold("a")).Build()), "");
    EXPECT_EQ(CssOf(StyleDataBuilder().TableSize(49).StyleCount(0).AddRecord(Bold("a")).Build()), "");
    EXPECT_EQ(CssOf(StyleDataBuilder().TableSize(49).AddRecord(Bold("a")).Build()), BoldCss("a"));
    // The size is unsigned: a size with its top bit set is a large table, not a small one.
    EXPECT_EQ(CssOf(StyleDataBuilder().TableSize(0x80000000u).AddRecord(Bold("a")).Build()), BoldCss("a"));
    // Without records, where the first would start does not matter, even beyond the block.
    StyleDataImage noRecords = StyleDataBuilder().TableSize(49).StyleCount(0).Build();
    // The same change is refused as invalid input in the malformed cases below, where the style
    // count is not zero. The start of the records may therefore be checked only once there is a
    // record to read.
    noRecords.Set<StyleTableHeader::BlockSize2>(noRecords.tableHeaderOffset, 0xFFFF);
    EXPECT_EQ(CssOf(noRecords), "");
}

// The name is matched without regard to case, so "[Normal]" in front is the one left out. A later
// "[NORMAL]" is an ordinary style and gets its rule, even with other styles between the two.
TEST(StyleChoice, OnlyTheFirstNormalStyleIsLeftOut) {
    StyleDataBuilder builder;
    builder.AddRecord(Bold("[Normal]"));
    for (const char* name : {"b", "c", "d"}) {
        builder.AddRecord(Bold(name));
    }
    builder.AddRecord(Bold("[NORMAL]"));
    EXPECT_EQ(CssOf(builder.Build()), BoldCss("b") + BoldCss("c") + BoldCss("d") + BoldCss("[NORMAL]"));
}

// The record of kind None does not use up the exception, so "[normal]" is the first that counts
// and is left out. The last name differs by its trailing blank, which becomes an underscore in the
// selector.
TEST(StyleChoice, NormalCountsOnlyAmongParagraphAndCharacterStyles) {
    const StyleDataImage image = StyleDataBuilder()
                                     .AddRecord(StyleRecordBuilder(StyleKind::None, "[NORMAL]"))
                                     .AddRecord(Bold("[normal]"))
                                     .AddRecord(Bold("[NORMAL]"))
                                     .AddRecord(Bold("[NORMAL] "))
                                     .Build();
    EXPECT_EQ(CssOf(image), BoldCss("[NORMAL]") + BoldCss("[NORMAL]_"));
}

// Passing over a record is not an error: the walk goes on, and b is still written. Both skipped
// records are otherwise bold styles, so a rule for either would show up in the text.
TEST(StyleChoice, OtherKindsAndNamelessRecordsArePassedOver) {
    const StyleDataImage image = StyleDataBuilder()
                                     .AddRecord(Bold("a"))
                                     .AddRecord(Bold("kind3").Set<StyleRecord::Kind>(3))
                                     .AddRecord(Bold("").Set<StyleRecord::NameLength>(2))
                                     .AddRecord(Bold("b"))
                                     .Build();
    EXPECT_EQ(CssOf(image), BoldCss("a") + BoldCss("b"));
}

TEST(StyleChoice, ARefusedNameStopsTheExportBeforeAnyText) {
    StyleDataBuilder builder;
    // These 60 rules come to about 8150 bytes, more than the 6000 at which text is flushed. If
    // names were checked only while writing, some text would already have been handed on before
    // the bad name at the end was reached.
    for (int i = 0; i < 60; ++i) {
        builder.AddRecord(Bold("style " + std::to_string(i) + std::string(100, 'x')));
    }
    builder.AddRecord(StyleRecordBuilder(StyleKind::Character, "A/B"));
    const Bytes bytes = builder.Build().bytes;
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        // The file begins with old content so that an empty result can only come from truncation.
        // With a file that was empty from the start, the check below would prove nothing.
        const ExportResult result = RunExport(bytes, ExportOptions().Mode(mode).FileStartsWith("old"));
        EXPECT_EQ(result.status, Status(FilterStatus::InvalidStyleName));
        EXPECT_FALSE(result.storedBlock || result.storedCount);
        if (mode == OutputMode::File) {
            EXPECT_EQ(result.css, "");  // truncated at its start, nothing written
        }
    }
}

// Records may carry items behind their names: the next record starts RecordSize bytes on, whether this one
// was converted or passed over.
TEST(StyleChoice, TheWalkStepsByRecordSizeOverItemsOfEveryRecord) {
    // Nonzero item bytes matter here: a walk that stepped to the end of the name instead of by
    // RecordSize would take them for the start of a record. The skipped records carry them as
    // well, since each way of passing over a record has to make the same step.
    const Bytes items(10, 0x41);
    const StyleDataImage image = StyleDataBuilder()
                                     .AddRecord(Bold("a").Trailing(items))
                                     .AddRecord(Bold("kind3").Set<StyleRecord::Kind>(3).Trailing(items))
                                     .AddRecord(Bold("").Set<StyleRecord::NameLength>(2).Trailing(items))
                                     .AddRecord(Bold("[NORMAL]").Trailing(items))
                                     .AddRecord(Bold("b").Trailing(Bytes(3, 0)))
                                     .AddRecord(Bold("c").Trailing(items))
                                     .Build();
    EXPECT_EQ(CssOf(image), BoldCss("a") + BoldCss("b") + BoldCss("c"));
}

// The strip works on a copy: the host's records stay as they were, and a parent is compared as already
// stripped.
TEST(StyleChoice, StylesAreStrippedInACopyInTableOrder) {
    const auto style = [](const std::string& name, std::int16_t parent) {
        return StyleRecordBuilder(StyleKind::Character, name)
            .Set<StyleRecord::CharMask>(CharMask::FontSize)
            .Set<StyleRecord::FontSize>(-240)
            .Set<StyleRecord::ParentIndex>(parent);
    };
    const StyleDataImage image = StyleDataBuilder()
                                     .AddRecord(Bold("first"))
                                     .AddRecord(style("two", 1))
                                     .AddRecord(style("three", 2))
                                     .AddRecord(style("four", 3))
                                     .AddRecord(style("orphan", 99))
                                     .Build();
    const std::string size = " {\r\n\tfont-size: 12pt;\r\n}\r\n";
    EXPECT_EQ(CssOf(image), BoldCss("first") + "two" + size + "four" + size + "orphan" + size);
}

#if !defined(_WIN32)

// What every export must leave behind, whichever platform call fails.
void ExpectCleanFailure(const ExportResult& result, std::size_t liveBefore, const std::string& what) {
    // Only failure as such is checked here; callers that know which status belongs to the failed
    // call compare it themselves.
    EXPECT_NE(result.status, Status(FilterStatus::Ok)) << what;
    EXPECT_FALSE(result.storedBlock) << what;
    EXPECT_FALSE(result.storedCount) << what;
    EXPECT_TRUE(result.styleDataUnchanged) << what;
    // Live blocks are compared with a count taken before the run, so blocks that already existed
    // do not matter. Locks need no such count: none may be held once the export has returned.
    EXPECT_EQ(PlatformLiveBlocks(), liveBefore) << what;
    EXPECT_EQ(PlatformLockedBlocks(), 0u) << what;
}

// Enough styles for several flushes, so resizes, locks and writes happen more than once.
Bytes ManyStyles() {
    // The rules come to 14,870 bytes: 10 of 185 and 70 of 186. That is more than twice the 6000
    // bytes at which text is flushed, which the resize test below relies on when it asks for at
    // least two.
    StyleDataBuilder builder;
    for (int i = 0; i < 80; ++i) {
        builder.AddRecord(Bold("style " + std::to_string(i) + std::string(150, 'n')));
    }
    return builder.Build().bytes;
}

// Ties one kind of platform call to the status the export must return when such a call fails.
struct FaultKind {
    // A bit mask, not an index: kinds can be joined with | where several are to be counted or made
    // to fail.
    unsigned calls;
    const char* name;
    // The status of the n-th failing call of this kind; the first lock is the style data's.
    FilterStatus (*expected)(unsigned long n, OutputMode mode);
};

const FaultKind FaultKinds[] = {
    {PlatformCallAlloc, "alloc", [](unsigned long, OutputMode) { return FilterStatus::NoMemory; }},
    {PlatformCallResize, "resize", [](unsigned long, OutputMode) { return FilterStatus::NoMemory; }},
    {PlatformCallLock, "lock",
     [](unsigned long n, OutputMode) {
         // If the style data cannot be locked there is no input to read, so that failure is
         // reported as bad input. Any later lock that fails is reported as lack of memory.
         return n == 1 ? FilterStatus::InvalidInput : FilterStatus::NoMemory;
     }},
    {PlatformCallTruncate, "truncate", [](unsigned long, OutputMode) { return FilterStatus::OutputError; }},
    {PlatformCallWrite, "write", [](unsigned long, OutputMode) { return FilterStatus::OutputError; }},
};

class PlatformFailures : public ::testing::Test {
  protected:
    // The armed fault is state of the platform layer, not of the fixture, so it would outlive a
    // test that ended early and make calls fail in the next one.
    void TearDown() override { PlatformResetFaults(); }

    // Runs the export with the n-th call of `calls` failing, for n = 1, 2, ... until it succeeds.
    template <typename Check>
    unsigned long FailEachCallInTurn(unsigned calls, OutputMode mode, Check check) {
        const Bytes bytes = ManyStyles();
        PlatformResetFaults();
        // A run without faults gives the text that a successful run must reproduce, and shows that
        // the styles can be exported at all before failures are read as results of the fault.
        const ExportResult reference = RunExport(bytes, ExportOptions().Mode(mode));
        EXPECT_EQ(reference.status, Status(FilterStatus::Ok));
        unsigned long n = 1;
        for (;; ++n) {
            const std::size_t liveBefore = PlatformLiveBlocks();
            // The fault is armed directly before the export and cleared directly after it, so
            // preparing the input and collecting the result are neither counted nor made to fail.
            const ExportResult result =
                RunExport(bytes, ExportOptions().Mode(mode).Around([&] { PlatformFailNthCall(calls, n); },
                                                                   [] { PlatformResetFaults(); }));
            // Success is expected once n is larger than the number of matching calls, so that none
            // failed. Comparing the text and the live blocks with the reference catches an export
            // that met a failure, ignored it and reported Ok.
            if (result.status == Status(FilterStatus::Ok)) {
                EXPECT_EQ(result.css, reference.css);
                EXPECT_EQ(PlatformLiveBlocks(), liveBefore);
                break;
            }
            check(n, result, liveBefore);
            // Ends the loop for an export that fails however late the fault comes; without this
            // bound the test would hang instead of failing.
            if (n > 1000) {
                ADD_FAILURE() << "the export never succeeded";
                break;
            }
        }
        // One more than the number of failed runs, so 1 means that no call of this kind was made
        // to fail.
        return n;
    }
};

TEST_F(PlatformFailures, EveryCallFailingInTurnFailsCleanly) {
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        const unsigned long runs = FailEachCallInTurn(
            PlatformCallAny, mode, [&](unsigned long n, const ExportResult& result, std::size_t live) {
                ExpectCleanFailure(result, live, "call " + std::to_string(n));
            });
        // A result above 4 means that at least four different calls failed in turn. Without this
        // check the test would also pass if the faults never reached the export.
        EXPECT_GT(runs, 4u);
    }
}

TEST_F(PlatformFailures, EachKindOfCallGivesItsStatus) {
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        for (const FaultKind& kind : FaultKinds) {
            // The returned count is not checked: a mode that never makes this kind of call
            // succeeds at n = 1, and the check is then never run for that pair.
            FailEachCallInTurn(
                kind.calls, mode, [&](unsigned long n, const ExportResult& result, std::size_t live) {
                    const std::string what = std::string(kind.name) + " " + std::to_string(n) +
                                             (mode == OutputMode::File ? " (file)" : " (memory)");
                    ExpectCleanFailure(result, live, what);
                    EXPECT_EQ(result.status, Status(kind.expected(n, mode))) << what;
                });
        }
    }
}

// The block at least doubles whenever it grows and gets its exact size once at the end, so a platform that
// moves a block on each resize copies the text a bounded number of times; the file still gets one write per
// flush of 6000 bytes or more.
TEST_F(PlatformFailures, MemoryModeGrowsItsBlockGeometrically) {
    StyleDataBuilder builder;
    for (int i = 0; i < 2000; ++i) {
        builder.AddRecord(Bold("style " + std::to_string(i) + std::string(150, 'n')));
    }
    const Bytes bytes = builder.Build().bytes;
    unsigned long resizes = 0;
    unsigned long writes = 0;
    const ExportResult memory =
        RunExport(bytes, ExportOptions().Around([] { PlatformResetFaults(); },
                                                [&] { resizes = PlatformCallCount(PlatformCallResize); }));
    const ExportResult file = RunExport(
        bytes, ExportOptions().ToFile().Around([] { PlatformResetFaults(); },
                                               [&] { writes = PlatformCallCount(PlatformCallWrite); }));
    ASSERT_EQ(memory.status, Status(FilterStatus::Ok));
    ASSERT_EQ(file.status, Status(FilterStatus::Ok));
    EXPECT_EQ(file.css, memory.css);
    EXPECT_EQ(memory.blockSize, memory.count + 1);
    EXPECT_GE(writes, memory.count / (CssFlushThreshold + 2000));
    EXPECT_LE(writes, memory.count / CssFlushThreshold + 1);
    // One growth to the first flush, a doubling for each time the text doubles, the final fit.
    EXPECT_GE(resizes, 2u);
    EXPECT_LE(resizes, std::bit_width(writes) + 2);
}

// An export without text has nothing to flush: the block stays the one zero byte, the file is not written to.
TEST_F(PlatformFailures, NothingToFlushMakesNoResizeOrWrite) {
    // A table without records still exports successfully, with empty text.
    const Bytes bytes = StyleDataBuilder().Build().bytes;
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        unsigned long calls = 0;
        const ExportResult result =
            RunExport(bytes, ExportOptions().Mode(mode).Around(
                                 [] { PlatformResetFaults(); },
                                 [&] { calls = PlatformCallCount(PlatformCallResize | PlatformCallWrite); }));
        EXPECT_EQ(result.status, Status(FilterStatus::Ok));
        EXPECT_EQ(calls, 0u);
    }
}

#else

// Takes the place of the whole group on Windows, so that a test run reports these checks as
// skipped instead of silently lacking them.
TEST(PlatformFailures, NeedTheLinuxStandIn) {
    GTEST_SKIP() << "platform calls can be made to fail only in the Linux stand-in";
}

#endif

}  // namespace
}  // namespace cssfilter::test
