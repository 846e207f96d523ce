#include "import/import_context.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "frame/filter_status.h"
#include "platform/block_lock.h"

namespace cssfilter {

namespace {

// The record name's bytes as they are stored: little-endian units, then the zero unit.
std::u16string::size_type NameUnits(std::uint32_t nameBytes) {
    return nameBytes / 2;
}

// Whether the record has the name of `nameW`, terminator included, byte for byte.
bool HasName(ConstStyleRecordView record, const std::u16string& nameW, std::uint32_t nameBytes) {
    if (record.Get<StyleRecord::NameLength>() != nameBytes) {
        return false;
    }
    const ConstByteView bytes = record.bytes();
    if (!bytes.Contains(StyleRecord::NameOffset, nameBytes)) {
        return false;
    }
    const std::u16string::size_type units = NameUnits(nameBytes);
    for (std::u16string::size_type i = 0; i < units; ++i) {
        const char16_t expected = i < nameW.size() ? nameW[i] : u'\0';
        if (bytes.Read<std::uint16_t>(StyleRecord::NameOffset + 2 * i) != expected) {
            return false;
        }
    }
    return true;
}

// Walks at most `remaining` records of `records` from its start, counting off each that does not match;
// a walk that leaves the bytes (which our own records never do) ends there.
bool FindName(ConstByteView records, const std::u16string& nameW, std::uint32_t nameBytes,
              std::uint32_t& remaining) {
    std::uint64_t offset = 0;
    while (remaining != 0 && offset < records.size()) {
        const std::optional<ConstStyleRecordView> record = ConstStyleRecordView::At(records, offset);
        if (!record) {
            return false;
        }
        if (HasName(*record, nameW, nameBytes)) {
            return true;
        }
        --remaining;
        offset += record->bytes().size();
    }
    return false;
}

// The name as a record stores it: `nameBytes` bytes of little-endian UTF-16 units, zero-filled behind the
// name.
std::string StoredName(const std::u16string& nameW, std::uint32_t nameBytes) {
    std::string stored(nameBytes, '\0');
    const ByteView storedView(stored.data(), stored.size());
    for (std::u16string::size_type i = 0; i < nameW.size() && 2 * i + 2 <= stored.size(); ++i) {
        storedView.Write<std::uint16_t>(2 * i, nameW[i]);
    }
    return stored;
}

// Adds the stored names of the records that fill `records` to `names`.
void AddRecordNames(ConstByteView records, std::unordered_set<std::string>& names) {
    std::uint64_t offset = 0;
    while (offset < records.size()) {
        const std::optional<ConstStyleRecordView> record = ConstStyleRecordView::At(records, offset);
        if (!record) {
            return;
        }
        const std::uint16_t nameLength = record->Get<StyleRecord::NameLength>();
        if (record->bytes().Contains(StyleRecord::NameOffset, nameLength)) {
            const ConstByteView stored = record->bytes().Sub(StyleRecord::NameOffset, nameLength);
            names.emplace(reinterpret_cast<const char*>(stored.data()), stored.size());
        }
        offset += record->bytes().size();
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
    if (header.styleCount == 0) {
        return false;
    }
    std::uint32_t remaining = header.styleCount;
    // The newest records are in the buffer; the names of those in the block were noted as they moved there,
    // so the block itself is never read.
    if (buffer != nullptr && FindName(ConstByteView(buffer.get(), bufferUsed), nameW, nameBytes, remaining)) {
        return true;
    }
    return remaining != 0 && blockNames.contains(StoredName(nameW, nameBytes));
}

void ImportContext::BeginRecord() {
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

    Append(record.data(), static_cast<std::uint32_t>(record.size()));

    const std::string stored = StoredName(nameW, nameBytes);
    Append(stored.data(), nameBytes);
}

void ImportContext::Append(const void* bytes, std::uint32_t count) {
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
    if (count != 0) {
        std::memcpy(buffer.get() + openRecord + openRecordBytes, bytes, count);
    }
    const StyleRecordView fixed = RecordView();
    fixed.Set<StyleRecord::RecordSize>(fixed.Get<StyleRecord::RecordSize>() + count);
    openRecordBytes += count;
    bufferUsed += count;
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
        const SIZE_T grown = GrownSize(blockSize, static_cast<SIZE_T>(size));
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
        std::memcpy(lock.Bytes().Sub(header.totalSize, moved).data(), buffer.get(), moved);
        header.totalSize = static_cast<std::uint32_t>(size);
        AddRecordNames(ConstByteView(buffer.get(), moved), blockNames);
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
    if (context.declarations == nullptr) {
        return std::string();
    }
    return context.declarations->Value(property);
}

KeywordId PropertyKeyword(const ImportContext& context, PropertyId property) {
    const std::string text = PropertyText(context, property);
    if (text.empty()) {
        return KeywordId::NotFound;
    }
    return GetKeywordId(text.c_str());
}

void AddNumberItem(ImportContext& context, int number, ItemTag tag, ItemUnit unit) {
    const ByteView item = context.ItemHeaderView();
    item.Set<StyleItem::ItemSize>(StyleItem::NumberItemSize);
    item.Set<StyleItem::Tag>(static_cast<std::uint32_t>(tag));
    item.Set<StyleItem::Value>(static_cast<std::uint32_t>(unit));
    item.Set<StyleItem::PayloadKind>(static_cast<std::uint32_t>(ItemPayload::Int32));
    context.Append(context.itemHeader.data(), static_cast<std::uint32_t>(context.itemHeader.size()));

    std::array<unsigned char, 4> payload{};
    ByteView(payload.data(), payload.size()).Write<std::int32_t>(0, number);
    context.Append(payload.data(), static_cast<std::uint32_t>(payload.size()));
}

}  // namespace cssfilter
