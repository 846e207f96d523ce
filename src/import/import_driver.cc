#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "frame/filter_status.h"
#include "import/import_context.h"
#include "import/record_writer.h"
#include "platform/block_lock.h"
#include "stylesheet/parser.h"
#include "vocabulary/unicode.h"

namespace cssfilter {

namespace {

// The byte-order marks of UTF-16 input, read as one little-endian unit from the text's first two bytes.
constexpr std::uint16_t LittleEndianMark = 0xFEFF;  // bytes FF FE
constexpr std::uint16_t BigEndianMark = 0xFFFE;     // bytes FE FF

std::uint16_t ReadUnit(const unsigned char* bytes, bool bigEndian) {
    return bigEndian ? static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1])
                     : static_cast<std::uint16_t>(bytes[1] << 8 | bytes[0]);
}

// The units after the mark up to the first zero unit, in the machine's order. The text is read byte by
// byte, since the host's text need not lie at an even address.
std::u16string UnitsAfterMark(const unsigned char* text, bool bigEndian) {
    std::u16string units;
    for (const unsigned char* unit = text + 2;; unit += 2) {
        const std::uint16_t value = ReadUnit(unit, bigEndian);
        if (value == 0) {
            return units;
        }
        units.push_back(static_cast<char16_t>(value));
    }
}

// The UTF-16 form of a selector's text into `units`, reusing its storage. Text of ASCII bytes alone (no zero
// among them) is widened unit for unit, which is what the full conversion gives it; any other text goes
// through the conversion. The widening pass notes high bits and the smallest byte as it goes, so plain text
// is read once; both are reductions the compiler turns into vector code, as it does the widening.
void AssignRecordName(const std::string& text, std::u16string& units) {
    // The bounds are read once: a store through the units could otherwise be taken to change the text.
    const std::size_t count = text.size();
    units.resize(count);
    const char* const bytes = text.data();
    char16_t* const wide = units.data();
    unsigned char highBits = 0;
    unsigned char smallest = 0xFF;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        wide[i] = static_cast<char16_t>(byte);
        highBits |= byte;
        smallest = std::min(smallest, byte);
    }
    if ((highBits & 0x80U) != 0 || smallest == 0) {
        units = Utf8ToUtf16(text);
    }
}

// Writes the header at the block's start, the block locked for just that.
void WriteBlockHeader(const GlobalBlock& block, const ImportBlockHeader& header) {
    const BlockLock lock(block);
    if (!lock) {
        ThrowStatus(FilterStatus::NoMemory);
    }
    const ByteView fields = lock.Bytes();
    fields.Set<StyleRecordBlockHeader::TotalSize>(header.totalSize);
    fields.Set<StyleRecordBlockHeader::HeaderSize>(header.headerSize);
    fields.Set<StyleRecordBlockHeader::StyleCount>(header.styleCount);
}

}  // namespace

void ImportContext::Run() {
    PrepareInput();
    // The parser refuses an empty text (a byte-order mark alone) and an HTML document; a sheet without a
    // rule gives no record to hand over either.
    if (ParseStylesheet(cssText, sheet) != 0 || sheet.rules.empty()) {
        ThrowStatus(FilterStatus::ConversionFailed);
    }
    ImportRules();
    HandOverBlock();
}

void ImportContext::PrepareInput() {
    if (cssText == nullptr || cssText[0] == '\0') {
        ThrowStatus(FilterStatus::InvalidInput);
    }
    // Without a place for the handle a finished import could hand nothing over; refuse it before any work
    // rather than report success for a block that would be freed.
    if (resultBlock == nullptr) {
        ThrowStatus(FilterStatus::InvalidInput);
    }
    // The first byte is not 0, so the second one exists: it is at worst the terminator.
    const auto* bytes = reinterpret_cast<const unsigned char*>(cssText);
    const std::uint16_t mark = ReadUnit(bytes, false);
    if (mark == LittleEndianMark || mark == BigEndianMark) {
        // The units live in a local copy, freed on every path, the failing conversion's included.
        const std::u16string units = UnitsAfterMark(bytes, mark == BigEndianMark);
        utf8Copy = Utf16ToUtf8(units, static_cast<std::int32_t>(units.size()));
        cssText = utf8Copy.c_str();
    } else if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        // A UTF-8 mark is an encoding mark, not part of the first selector. Each byte is tested only once the
        // one before it is known not to be the terminator.
        cssText += 3;
    }
    // Every byte of the buffer is written before it is read, so it is not zero-filled.
    buffer = std::make_unique_for_overwrite<unsigned char[]>(ImportBufferInitialSize);
    bufferCapacity = ImportBufferInitialSize;
    bufferUsed = 0;
    openRecord = 0;
    openRecordBytes = 0;
}

void ImportContext::ReserveForRecords() {
    // Each distinct selector text names at most one record, of its fixed part and its name in UTF-16 (never
    // more units than the name's bytes) at least; the items add a tenth or a fifth on the sheets we measured.
    const std::uint64_t texts = sheet.SelectorTextCount();
    recordNames.reserve(texts, sheet.SelectorTextBytes());
    const std::uint64_t leastRecords =
        texts * (StyleRecord::FixedSize + 2) + 2 * std::uint64_t{sheet.SelectorTextBytes()};
    const std::uint64_t expected = StyleRecordBlockHeader::Size + leastRecords + leastRecords / 4;
    expectedBlockSize =
        static_cast<SIZE_T>(std::min<std::uint64_t>(expected, std::numeric_limits<std::uint32_t>::max()));
}

void ImportContext::ImportRules() {
    ReserveForRecords();
    if (recordNames.OutgrowsTheCache()) {
        ImportRulesNamingAhead();
        return;
    }
    for (const std::shared_ptr<Ruleset>& rule : sheet.rules) {
        for (const std::shared_ptr<Selector>& selector : rule->selectors) {
            ImportSelector(selector);
        }
    }
}

// A large sheet's names are mostly new and land all over a table beyond the cache: each selector's name is
// made, and its place in the table loaded, while the selector before it makes its record.
void ImportContext::ImportRulesNamingAhead() {
    std::string aheadName;
    std::u16string aheadUnits;
    std::optional<SelectorKind> pending;
    for (const std::shared_ptr<Ruleset>& rule : sheet.rules) {
        for (const std::shared_ptr<Selector>& selector : rule->selectors) {
            if (selector == nullptr) {
                continue;
            }
            aheadName = selector->Text();
            AssignRecordName(aheadName, aheadUnits);
            recordNames.PrefetchSlotOf(aheadUnits);
            if (pending) {
                ImportNamedSelector(*pending);
            }
            std::swap(name, aheadName);
            std::swap(nameW, aheadUnits);
            pending = selector->Kind();
        }
    }
    if (pending) {
        ImportNamedSelector(*pending);
    }
}

void ImportContext::ImportSelector(const std::shared_ptr<Selector>& selector) {
    if (selector == nullptr) {
        return;
    }
    name = selector->Text();
    AssignRecordName(name, nameW);
    ImportNamedSelector(selector->Kind());
}

void ImportContext::ImportNamedSelector(SelectorKind kind) {
    // NameLength is 16 bits: a longer name could not be stored whole, and a record whose NameLength
    // disagreed with its name would misplace its items for the host. Such a selector makes no record.
    if (nameW.size() > MaxRecordNameUnits) {
        return;
    }
    nameBytes = static_cast<std::uint32_t>(2 * nameW.size() + 2);
    // Noting the name answers HasRecordNamed too, with one lookup instead of two.
    if (!recordNames.insert(nameW)) {
        return;
    }
    OpenRecord();
    if (kind == SelectorKind::Contextual) {
        AppendItemHeader(*this, StyleItem::CodeItemSize, ItemTag::Contextual, 0, ItemPayload::None);
    } else {
        BuildRecord();
    }
    // Appends may have moved the open record to the buffer's start; its fixed part is written where it now
    // lies.
    WriteFixedPart();
}

void ImportContext::HandOverBlock() {
    if (header.styleCount != 0) {
        Flush(true);
    }
    if (!block) {
        block = GlobalBlock::Allocate(StyleRecordBlockHeader::Size);
        if (!block) {
            ThrowStatus(FilterStatus::NoMemory);
        }
        blockSize = StyleRecordBlockHeader::Size;
    }
    // The block was grown ahead of the records; the host gets it at exactly their size.
    if (blockSize != header.totalSize) {
        if (!block.Resize(header.totalSize)) {
            ThrowStatus(FilterStatus::NoMemory);
        }
        blockSize = header.totalSize;
    }
    WriteBlockHeader(block, header);
    *resultBlock = block.Release();
}

}  // namespace cssfilter
