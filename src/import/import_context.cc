#include "import/import_context.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "frame/filter_status.h"
#include "platform/block_lock.h"

namespace cssfilter {

namespace {

// The name as a record stores it: `nameBytes` bytes of little-endian UTF-16 units, zero-filled behind the
// name. A little-endian machine holds the units in that form already, so they are appended as they lie; the
// rest goes a stack chunk at a time, so that no name needs an allocation of its own.
void AppendStoredName(ImportContext& context) {
    std::array<unsigned char, 512> chunk;
    const std::u16string& units = context.nameW;
    std::uint32_t done = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The string keeps a zero unit behind its units, so a name stored with just its terminator goes in
        // one Append.
        if (context.nameBytes == 2 * units.size() + 2) {
            context.Append(units.c_str(), context.nameBytes);
            return;
        }
        done = static_cast<std::uint32_t>(std::min<std::size_t>(2 * units.size(), context.nameBytes & ~1U));
        context.Append(units.data(), done);
    }
    while (done < context.nameBytes) {
        const auto count =
            static_cast<std::uint32_t>(std::min<std::size_t>(chunk.size(), context.nameBytes - done));
        for (std::uint32_t i = 0; i + 1 < count; i += 2) {
            const std::size_t unit = (done + i) / 2;
            const std::uint16_t value = unit < units.size() ? units[unit] : 0;
            chunk[i] = static_cast<unsigned char>(value & 0xFFu);
            chunk[i + 1] = static_cast<unsigned char>(value >> 8);
        }
        // An odd last byte holds no unit.
        if (count % 2 != 0) {
            chunk[count - 1] = 0;
        }
        context.Append(chunk.data(), count);
        done += count;
    }
}

// Makes the first block or resizes the one there is. A failed resize leaves the old block valid and owned
// here, so the context still frees it.
bool AllocateOrResize(GlobalBlock& block, SIZE_T size) {
    if (block) {
        return block.Resize(size);
    }
    block = GlobalBlock::Allocate(size);
    return static_cast<bool>(block);
}

// The size a block grows to when it must hold `needed` bytes: at least double what it had, so that a
// platform that moves a block to resize it (as KERNEL32 does) copies the records a bounded number of times,
// not once per flush; never beyond what the 32-bit TotalSize can describe.
SIZE_T GrownSize(SIZE_T held, SIZE_T needed) {
    return std::max(needed, std::min<SIZE_T>(2 * held, std::numeric_limits<std::uint32_t>::max()));
}

// The colour of `property`'s cascaded value; InvalidColor, with `alpha` left alone, when it has none.
RgbColor CascadedColor(const ImportContext& context, PropertyId property, std::string& alpha) {
    const std::string_view text = PropertyView(context, property);
    if (text.empty()) {
        return InvalidColor;
    }
    return ParseColor(text, alpha);
}

}  // namespace

ImportContext::ImportContext(void* reservedArg1, void* reservedArg2, const char* text, HGLOBAL* resultPlace,
                             void* reservedArg5, void* reservedArg6)
    : cssText(text),
      resultBlock(resultPlace),
      reserved1(reservedArg1),
      reserved2(reservedArg2),
      reserved5(reservedArg5),
      reserved6(reservedArg6) {}

bool ImportContext::HasRecordNamed() {
    // Every name begun is noted, whether its record is still in the buffer or already in the block, so
    // neither is read.
    return recordNames.contains(nameW);
}

void ImportContext::BeginRecord() {
    recordNames.insert(nameW);
    OpenRecord();
    WriteFixedPart();
}

void ImportContext::WriteFixedPart() {
    std::memcpy(buffer.get() + openRecord, record.data(), record.size());
}

void ImportContext::OpenRecord() {
    openRecord = bufferUsed;
    openRecordBytes = 0;
    ++header.styleCount;

    record.fill(0);
    const StyleRecordView fixed = RecordView();
    fixed.Set<StyleRecord::TextBackColor>(BackColorNotSet);
    fixed.Set<StyleRecord::FrameFlags>(FrameFlags::ColorSet);
    fixed.Set<StyleRecord::NameLength>(static_cast<std::uint16_t>(nameBytes & 0xFFFFu));
    fixed.Set<StyleRecord::TextColor>(TextColorNotSet);
    fixed.Set<StyleRecord::FrameColor>(0);
    fixed.Set<StyleRecord::ParaBackColor>(BackColorNotSet);

    // Its bytes are written once the record is finished, from `record`.
    Extend(static_cast<std::uint32_t>(record.size()));

    AppendStoredName(*this);
}

DeclarationList ImportContext::DeclarationsForCurrent() {
    return sheet.DeclarationsFor(name);
}

std::span<const Declaration* const> ImportContext::CurrentDeclarations() {
    const bool stale =
        !currentDeclarationsPinned && (!currentDeclarationsGathered || currentDeclarationsName != name ||
                                       currentDeclarationsRules != sheet.rules.size());
    if (stale) {
        sheet.CollectDeclarationsFor(name, currentDeclarations);
        currentDeclarationProperties.Clear();
        for (const Declaration* declaration : currentDeclarations) {
            const auto property = static_cast<int>(declaration->Property());
            if (property >= 0 && property < PropertyCount) {
                currentDeclarationProperties.Add(declaration->Property());
            }
        }
        currentDeclarationsName = name;
        currentDeclarationsRules = sheet.rules.size();
        currentDeclarationsGathered = true;
    }
    return currentDeclarations;
}

void ImportContext::GatherCurrentCascade() {
    declarations.reset();
    if (cascadeStorage == nullptr || cascadeStorage.use_count() != 1) {
        cascadeStorage = std::make_shared<DeclarationMap>(std::string());
    }
    // The sheet outlives the import's use of each cascade, so the values need not be copied.
    sheet.CascadeViewsInto(name, *cascadeStorage, currentDeclarations);
    // Every known property of the declarations has an entry in the cascade, and no other.
    currentDeclarationProperties = cascadeStorage->views.Present();
    currentDeclarationsName = name;
    currentDeclarationsRules = sheet.rules.size();
    currentDeclarationsGathered = true;
    declarations = cascadeStorage;
}

RgbColor ImportContext::BackgroundColorWithAlpha(std::string& alpha) {
    return CascadedColor(*this, PropertyId::BackgroundColor, alpha);
}

RgbColor ImportContext::BackgroundColor() {
    std::string alpha;
    return BackgroundColorWithAlpha(alpha);
}

RgbColor ImportContext::TextColorWithAlpha(std::string& alpha) {
    return CascadedColor(*this, PropertyId::Color, alpha);
}

RgbColor ImportContext::TextColor() {
    std::string alpha;
    return TextColorWithAlpha(alpha);
}

void ImportContext::Append(const void* bytes, std::uint32_t count) {
    unsigned char* const place = Extend(count);
    if (count != 0) {
        std::memcpy(place, bytes, count);
    }
}

unsigned char* ImportContext::Extend(std::uint32_t count) {
    if (std::uint64_t{bufferUsed} + count > bufferCapacity) {
        if (openRecord != 0) {
            Flush(false);
        }
        const std::uint64_t needed = std::uint64_t{bufferUsed} + count;
        if (needed > bufferCapacity) {
            // A record's size is 32 bits; one that would outgrow it cannot be described to the host.
            if (needed > std::numeric_limits<std::uint32_t>::max()) {
                throw std::length_error("style record too large");
            }
            auto grown = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(needed));
            if (bufferUsed != 0) {
                std::memcpy(grown.get(), buffer.get(), bufferUsed);
            }
            buffer = std::move(grown);
            bufferCapacity = static_cast<std::uint32_t>(needed);
        }
    }
    unsigned char* const place = buffer.get() + openRecord + openRecordBytes;
    const StyleRecordView fixed = RecordView();
    fixed.Set<StyleRecord::RecordSize>(fixed.Get<StyleRecord::RecordSize>() + count);
    openRecordBytes += count;
    bufferUsed += count;
    return place;
}

void ImportContext::Flush(bool final) {
    const std::uint32_t moved = final ? bufferUsed : bufferUsed - openRecordBytes;
    if (moved == 0) {
        return;
    }
    // The header's TotalSize is 32 bits: a block beyond it cannot be described to the host.
    const std::uint64_t size = std::uint64_t{header.totalSize} + moved;
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        ThrowStatus(FilterStatus::NoMemory);
    }
    if (size > blockSize) {
        // The last flush knows the exact size; an earlier first one makes room for what is expected.
        const SIZE_T wanted = blockSize == 0 && !final ? std::max<SIZE_T>(expectedBlockSize, size) : size;
        const SIZE_T grown = GrownSize(blockSize, wanted);
        if (!AllocateOrResize(block, grown)) {
            ThrowStatus(FilterStatus::NoMemory);
        }
        blockSize = grown;
    }
    {
        const BlockLock lock(block);
        if (!lock) {
            ThrowStatus(FilterStatus::NoMemory);
        }
        std::memcpy(lock.Bytes().Sub(header.totalSize, moved).Data(), buffer.get(), moved);
        header.totalSize = static_cast<std::uint32_t>(size);
    }
    if (moved != bufferUsed) {
        std::memmove(buffer.get(), buffer.get() + moved, openRecordBytes);
        bufferUsed = openRecordBytes;
    } else {
        bufferUsed = 0;
        openRecordBytes = 0;
    }
    openRecord = 0;
}

std::string PropertyText(const ImportContext& context, PropertyId property) {
    return std::string(PropertyView(context, property));
}

// The text holds no zero byte, so matching its bytes is matching it as a zero-terminated keyword; a length
// beyond any keyword's matches none.
KeywordId CascadedKeyword(std::string_view text) {
    const auto length = static_cast<std::uint32_t>(
        std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
    const KeywordEntry* entry = FindKeywordEntry(text.data(), length);
    return entry == nullptr ? KeywordId::NotFound : static_cast<KeywordId>(entry->Id);
}

}  // namespace cssfilter
