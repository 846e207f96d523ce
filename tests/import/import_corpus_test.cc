// Real-world style sheets through the shared library: each sheet with a rule imports, and its block adds up:
// the header is consistent, every record lies inside the block and its items walk exactly to its size, the
// records walk exactly to TotalSize, and no name has two records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cssfilter/cssfilter.h"
#include "dump/record_block_dump.h"
#include "format/style_items.h"
#include "format/style_record.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "support/test_paths.h"

namespace cssfilter::test {
namespace {

using Bytes = std::vector<unsigned char>;

// Returns the sheets in a fixed order, or an empty list when there is no corpus directory, which
// the test turns into a skip. The extension match is exact, so a file ending in ".CSS" is left
// out.
std::vector<std::filesystem::path> CorpusSheets() {
    std::vector<std::filesystem::path> sheets;
    const std::filesystem::path dir = CorpusDir();
    if (dir.empty()) {
        return sheets;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".css") {
            sheets.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting keeps runs and their failure output
    // comparable.
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

// What is wrong with the block, or nothing.
std::string CheckBlock(ConstByteView block) {
    // Has to come first, since the header fields are read from these bytes.
    if (!block.Contains(0, StyleRecordBlockHeader::Size)) {
        return "block shorter than its header";
    }
    const std::uint32_t total = block.Get<StyleRecordBlockHeader::TotalSize>();
    // Equality is required, so spare bytes after the block fail as surely as missing ones.
    if (total != block.Size()) {
        return "TotalSize " + std::to_string(total) + " but the block holds " + std::to_string(block.Size());
    }
    if (block.Get<StyleRecordBlockHeader::HeaderSize>() != StyleRecordBlockHeader::Size) {
        return "HeaderSize is not 12";
    }
    const std::uint32_t count = block.Get<StyleRecordBlockHeader::StyleCount>();
    std::set<std::u16string> names;
    // Offsets are 64-bit, so adding 32-bit sizes from the block cannot wrap round and land back
    // inside it.
    std::uint64_t offset = StyleRecordBlock::FirstRecordOffset;
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::optional<ConstStyleRecordView> record = ConstStyleRecordView::At(block, offset);
        if (!record) {
            return "record " + std::to_string(i) + " lies outside the block";
        }
        const ConstByteView bytes = record->Bytes();
        // Items start right after the name. In a 100-byte record whose name ends at 40, items of
        // 24 and 36 bytes move this offset to 64 and then 100, which equals the record size and
        // ends the walk cleanly.
        std::uint64_t item = StyleRecord::NameOffset + std::uint64_t{record->Get<StyleRecord::NameLength>()};
        while (item < bytes.Size()) {
            if (!bytes.Contains(item, StyleItem::HeaderSize)) {
                return "record " + std::to_string(i) + " ends inside an item header";
            }
            const std::uint32_t size = bytes.Get<StyleItem::ItemSize>(item);
            // The lower bound also guarantees progress: an item of size 0 would otherwise keep the
            // loop on the same offset forever.
            if (size < StyleItem::HeaderSize || !bytes.Contains(item, size)) {
                return "record " + std::to_string(i) + " has an item outside it";
            }
            item += size;
        }
        // Each item was checked to fit, so the walk itself cannot overshoot; only a name length
        // that starts the offset beyond the record gets here.
        if (item != bytes.Size()) {
            return "record " + std::to_string(i) + ": its name runs past RecordSize";
        }
        if (!names.insert(record->Name()).second) {
            return "record " + std::to_string(i) + " repeats an earlier name";
        }
        offset += bytes.Size();
    }
    // Catches bytes left over after the last counted record, for example when StyleCount is too
    // low.
    if (offset != total) {
        return "the records end at " + std::to_string(offset) + ", not at TotalSize";
    }
    return {};
}

TEST(ImportCorpus, EverySheetImportsIntoABlockThatAddsUp) {
    const std::vector<std::filesystem::path> sheets = CorpusSheets();
    if (sheets.empty()) {
        GTEST_SKIP() << "no corpus of style sheets beside the repository";
    }
    for (const std::filesystem::path& sheet : sheets) {
        SCOPED_TRACE(sheet.filename().string());
        std::ifstream in(sheet, std::ios::binary);
        Bytes text(std::istreambuf_iterator<char>(in), {});
        // The size test guards the two index reads for empty and one-byte files.
        const bool utf16 = text.size() >= 2 &&
                           ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
        // A sheet without a single "{" (one of @import lines only) holds no rule, which the import refuses.
        const bool hasBlock = std::find(text.begin(), text.end(), '{') != text.end();
        // The import receives a pointer and no length, so the text needs a terminator as wide as
        // its code unit: two zero bytes after a UTF-16 byte order mark, otherwise one.
        text.insert(text.end(), utf16 ? 2 : 1, 0);
        void* handle = nullptr;
        const std::uint16_t status = QL_Import(nullptr, nullptr, text.data(), &handle, nullptr, nullptr);
        if (!hasBlock) {
            EXPECT_EQ(status, FILTER_STATUS_CONVERSION_FAILED);
            continue;
        }
        // A failure here leaves the whole test, so later sheets are not tried, whereas a bad block
        // below is reported and the loop goes on.
        ASSERT_EQ(status, FILTER_STATUS_OK);
        const GlobalBlock handed(handle);
        const Bytes block = dump::CopyGlobalBlock(handed.Handle());
        EXPECT_EQ(CheckBlock(ConstByteView(block.data(), block.size())), "");
    }
}

}  // namespace
}  // namespace cssfilter::test
