/*
 * Lays out style data byte by byte and reads it back as text. The builders gather values; their
 * `Build` calls append the parts in order, then write lengths, counts and sizes into the finished
 * bytes, where an override changes the stored number but not the layout. The dump goes the other
 * way: it finds each part from the offsets and sizes stored before it, checks that the part's
 * fields lie inside the block, and only then reads them.
 */
#include "support/style_data_builder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "vocabulary/unicode.h"

namespace cssfilter::test {
namespace {

// The bounds follow from the field's width and sign: two signed bytes hold -32768 to 32767, two
// unsigned ones 0 to 65535. They are formed in 64 bits, so the width must stay below 8. A value
// out of range throws before any byte is written.
void StoreField(Bytes& bytes, std::uint64_t base, const StyleRecordFieldInfo& field, std::int64_t value) {
    const int bits = static_cast<int>(8 * field.width);
    const std::int64_t low = field.isSigned ? -(std::int64_t{1} << (bits - 1)) : 0;
    const std::int64_t high =
        field.isSigned ? (std::int64_t{1} << (bits - 1)) - 1 : (std::int64_t{1} << bits) - 1;
    if (value < low || value > high) {
        throw std::invalid_argument("value out of range for style record field " + std::string(field.name));
    }
    const ByteView view(bytes.data(), bytes.size());
    // As unsigned, a negative value keeps its two's complement bits, and the shifts give the low
    // byte first: -2 in two bytes is stored as FE FF.
    const auto bitsValue = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < field.width; ++i) {
        view.Write<std::uint8_t>(base + field.offset + i, static_cast<std::uint8_t>(bitsValue >> (8 * i)));
    }
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Shifts instead of copying memory, so the low byte comes first on any host: 0x1234 is appended as
// 34 12.
template <typename T>
void AppendLe(Bytes& out, T value) {
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
}

std::u16string Widen(std::string_view text) {
    return Utf8ToUtf16(std::string(text));
}

}  // namespace

StyleRecordBuilder::StyleRecordBuilder(std::uint16_t kind, std::u16string name)
    : fixed_(dump::RecordWithoutDeclarations()), name_(std::move(name)) {
    Set<StyleRecord::Kind>(kind);
}

StyleRecordBuilder::StyleRecordBuilder(std::uint16_t kind, std::string_view utf8Name)
    : StyleRecordBuilder(kind, Widen(utf8Name)) {}

StyleRecordBuilder& StyleRecordBuilder::Set(std::string_view field, std::int64_t value) {
    const StyleRecordFieldInfo& info = StyleRecordField(field);
    // These two fields are kept apart from `fixed_` because `Build` writes them last and would
    // replace anything stored there.
    if (info.offset == StyleRecord::NameLength::Offset || info.offset == StyleRecord::RecordSize::Offset) {
        Bytes scratch(StyleRecord::FixedSize, 0);
        // Without this check the casts below would cut the value silently: 70000 would become a
        // name length of 4464.
        StoreField(scratch, 0, info, value);  // range check only
        if (info.offset == StyleRecord::NameLength::Offset) {
            nameLength_ = static_cast<std::uint16_t>(value);
        } else {
            recordSize_ = static_cast<std::uint32_t>(value);
        }
        return *this;
    }
    StoreField(fixed_, 0, info, value);
    return *this;
}

StyleRecordBuilder& StyleRecordBuilder::FontName(std::string_view name) {
    FontName8(name);
    const StyleRecordView view(ByteView(fixed_.data(), fixed_.size()));
    std::u16string wide;
    for (const char c : name) {
        // The step through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not
        // 0xFFE9. UTF-8 is not decoded here, so a two-byte character gives two units.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    view.SetFontNameW(wide);
    return *this;
}

StyleRecordBuilder& StyleRecordBuilder::FontName8(std::string_view name) {
    StyleRecordView(ByteView(fixed_.data(), fixed_.size())).SetFontName(name);
    return *this;
}

StyleRecordBuilder& StyleRecordBuilder::Name(std::u16string name) {
    name_ = std::move(name);
    return *this;
}

StyleRecordBuilder& StyleRecordBuilder::Trailing(Bytes bytes) {
    trailing_ = std::move(bytes);
    return *this;
}

// Works on a copy of the fixed part, so a builder can be built again or changed afterwards.
Bytes StyleRecordBuilder::Build() const {
    Bytes out = fixed_;
    for (const char16_t unit : name_) {
        AppendLe<std::uint16_t>(out, unit);
    }
    AppendLe<std::uint16_t>(out, 0);
    Append(out, trailing_);
    // Taken after the last append, since growing the vector can move its bytes and leave an
    // earlier view dangling.
    const ByteView view(out.data(), out.size());
    // Counted in bytes with the zero unit: a name of 2 units gives 2 * 2 + 2 = 6. The result fits
    // 16 bits for names of up to 32766 units.
    const auto computedNameLength = static_cast<std::uint16_t>(2 * name_.size() + 2);
    view.Set<StyleRecord::NameLength>(nameLength_.value_or(computedNameLength));
    view.Set<StyleRecord::RecordSize>(recordSize_.value_or(static_cast<std::uint32_t>(out.size())));
    return out;
}

Bytes BuildRecords(const std::vector<StyleRecordBuilder>& records) {
    Bytes out;
    for (const StyleRecordBuilder& record : records) {
        Append(out, record.Build());
    }
    return out;
}

StyleDataBuilder::StyleDataBuilder() : sections_{SectionSpec{}} {}

StyleDataBuilder& StyleDataBuilder::Version(std::uint16_t version) {
    version_ = version;
    return *this;
}

StyleDataBuilder& StyleDataBuilder::Sections(std::vector<SectionSpec> sections) {
    sections_ = std::move(sections);
    return *this;
}

StyleDataBuilder& StyleDataBuilder::AddAuxEntry(std::uint32_t dataSize) {
    auxEntries_.push_back(dataSize);
    return *this;
}

// Changes the layout as well as the stored number: `Build` reserves this many bytes before the
// blocks and the first record. The same holds for `TableBlocks`, whereas `TableSize` and
// `StyleCount` change the number alone.
StyleDataBuilder& StyleDataBuilder::TableHeaderSize(std::uint16_t size) {
    tableHeaderSize_ = size;
    return *this;
}

StyleDataBuilder& StyleDataBuilder::TableBlocks(std::uint16_t size1, std::uint16_t size2) {
    blockSize1_ = size1;
    blockSize2_ = size2;
    return *this;
}

StyleDataBuilder& StyleDataBuilder::TableSize(std::uint32_t size) {
    tableSize_ = size;
    return *this;
}

StyleDataBuilder& StyleDataBuilder::StyleCount(std::uint16_t count) {
    styleCount_ = count;
    return *this;
}

StyleDataBuilder& StyleDataBuilder::AddRecord(StyleRecordBuilder record) {
    records_.push_back(std::move(record));
    return *this;
}

// Each offset is noted just before its part is appended. With the defaults the 14-byte header is
// followed by a section of 2 + 2 + 2 + 4 = 10 bytes, so the table starts at 24.
StyleDataImage StyleDataBuilder::Build() const {
    StyleDataImage image;
    Bytes& out = image.bytes;
    out.resize(StyleDataHeader::Size, 0);

    for (const SectionSpec& section : sections_) {
        image.sectionOffsets.push_back(out.size());
        // The name length is in UTF-16 units, not bytes, and the name has no closing zero unit,
        // unlike the name of a style record.
        AppendLe<std::uint16_t>(out, static_cast<std::uint16_t>(section.name.size()));
        AppendLe<std::uint16_t>(out, section.tag);
        AppendLe<std::uint16_t>(out, 0);
        for (const char16_t unit : section.name) {
            AppendLe<std::uint16_t>(out, unit);
        }
        AppendLe<std::uint32_t>(out, section.dataSize);
        out.resize(out.size() + section.dataSize, 0xA5);
    }
    for (const std::uint32_t dataSize : auxEntries_) {
        image.auxOffsets.push_back(out.size());
        const std::size_t start = out.size();
        // The filler also covers the entry's fixed part, where only DataSize is then given a value
        // of its own.
        out.resize(start + AuxEntry::FixedSize + dataSize, 0x5A);
        ByteView(out.data(), out.size()).Set<AuxEntry::DataSize>(dataSize, start);
    }

    image.tableOffset = out.size();
    image.tableHeaderOffset = image.tableOffset + StyleTable::HeaderOffset;
    out.resize(out.size() + StyleTable::HeaderOffset, 0);
    // With a 34-byte header and blocks of 4 and 6 bytes, the first record starts 44 bytes after
    // the table header's start.
    const std::size_t headerBytes = std::size_t{tableHeaderSize_} + blockSize1_ + blockSize2_;
    out.resize(out.size() + headerBytes, 0);
    image.firstRecordOffset = out.size();
    for (const StyleRecordBuilder& record : records_) {
        image.recordOffsets.push_back(out.size());
        Append(out, record.Build());
    }
    // A header shorter than its own fields overlaps the first record, whose bytes its fields then replace.
    if (out.size() < image.tableHeaderOffset + StyleTableHeader::StyleCount::End) {
        // Reached when the records do not fill the gap either, as with a header size of 0 and no
        // records. The padding counts in the computed table size.
        out.resize(image.tableHeaderOffset + StyleTableHeader::StyleCount::End, 0);
    }

    // The fields go in once all the bytes are in place, because the sizes depend on the final
    // length and further growth could move the storage under the view.
    const ByteView view(out.data(), out.size());
    view.Set<StyleDataHeader::Version>(version_);
    view.Set<StyleDataHeader::SectionCount>(static_cast<std::uint16_t>(sections_.size()));
    view.Set<StyleDataHeader::SectionOffset>(StyleDataHeader::Size);
    view.Set<StyleDataHeader::AuxCount>(static_cast<std::uint16_t>(auxEntries_.size()));
    view.Set<StyleDataHeader::AuxOffset>(
        auxEntries_.empty() ? 0u : static_cast<std::uint32_t>(image.auxOffsets.front()));

    const auto computedTableSize = static_cast<std::uint32_t>(out.size() - image.tableOffset);
    view.Set<StyleTable::TableSize>(tableSize_.value_or(computedTableSize), image.tableOffset);
    const std::uint64_t th = image.tableHeaderOffset;
    view.Set<StyleTableHeader::HeaderSize>(tableHeaderSize_, th);
    view.Set<StyleTableHeader::BlockSize1>(blockSize1_, th);
    view.Set<StyleTableHeader::BlockSize2>(blockSize2_, th);
    view.Set<StyleTableHeader::StyleCount>(styleCount_.value_or(static_cast<std::uint16_t>(records_.size())),
                                           th);
    return image;
}

// Offsets are relative to the first record, not to the block. A record's own size leads to the
// next one, so the dump stops at the first record that cannot be read, even if `count` promises
// more.
std::string DumpStyleRecords(ConstByteView records, std::uint32_t count) {
    std::ostringstream out;
    std::uint64_t offset = 0;
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::optional<ConstStyleRecordView> record = ConstStyleRecordView::At(records, offset);
        if (!record) {
            out << "record " << i << " at " << offset << ": outside the table\n";
            break;
        }
        out << "record " << i << ": " << DumpStyleRecord(*record);
        offset += record->Bytes().Size();
    }
    return out.str();
}

std::string DumpStyleData(ConstByteView data) {
    std::ostringstream out;
    // Returns the text gathered so far with the closing line added, so a malformed block still
    // shows every part read before the bad one.
    const auto fail = [&out](const std::string& what) {
        out << what << ": outside the block\n";
        return out.str();
    };
    if (!data.Contains(0, StyleDataHeader::Size)) {
        return fail("header");
    }
    const auto sections = data.Get<StyleDataHeader::SectionCount>();
    const auto auxCount = data.Get<StyleDataHeader::AuxCount>();
    out << "version " << data.Get<StyleDataHeader::Version>() << ", " << sections << " sections at "
        << data.Get<StyleDataHeader::SectionOffset>() << ", " << auxCount << " aux entries at "
        << data.Get<StyleDataHeader::AuxOffset>() << "\n";
    // Ends up at the table's start. When there are auxiliary entries the table follows the last of
    // them, so the sections are counted in the header line but not walked.
    std::uint64_t p = 0;
    if (auxCount != 0) {
        p = data.Get<StyleDataHeader::AuxOffset>();
        for (unsigned i = 0; i < auxCount; ++i) {
            if (!data.Contains(p, AuxEntry::FixedSize)) {
                return fail("aux entry " + std::to_string(i + 1));
            }
            const auto size = data.Get<AuxEntry::DataSize>(p);
            out << "aux entry " << i + 1 << " at " << p << ": " << size << " data bytes\n";
            // Added in 64 bits, so a size of 0xFFFFFFFF moves `p` past the block, where the next
            // bounds check stops the dump, instead of wrapping back to an earlier offset.
            p += AuxEntry::FixedSize + std::uint64_t{size};
        }
    } else {
        p = data.Get<StyleDataHeader::SectionOffset>();
        for (unsigned i = 0; i < sections; ++i) {
            if (!data.Contains(p, StyleDataSection::NameOffset)) {
                return fail("section " + std::to_string(i + 1));
            }
            const auto nameLength = data.Get<StyleDataSection::NameLength>(p);
            // The data size lies behind a name of variable length, hence two checks: one before
            // the name length is read, one before the size. A name of 3 units puts the size 6 + 2
            // * 3 = 12 bytes into the section.
            const std::uint64_t sizeAt = p + StyleDataSection::DataSizeOffset(nameLength);
            if (!data.Contains(sizeAt, 4)) {
                return fail("section " + std::to_string(i + 1));
            }
            const auto size = data.Read<std::uint32_t>(sizeAt);
            out << "section " << i + 1 << " at " << p << ": tag " << data.Get<StyleDataSection::Tag>(p)
                << ", " << size << " data bytes\n";
            // The data bytes themselves are not checked here; if they overrun the block, the check
            // of the next section or of the table fails.
            p = sizeAt + 4 + std::uint64_t{size};
        }
    }
    const std::uint64_t th = p + StyleTable::HeaderOffset;
    // The bytes from `p` up to `th` come before the checked range, so they are inside the block
    // too.
    if (!data.Contains(th, StyleTableHeader::StyleCount::End)) {
        return fail("table at " + std::to_string(p));
    }
    const auto count = data.Get<StyleTableHeader::StyleCount>(th);
    // The records are found by the header and block sizes alone; the stored table size is printed
    // but does not limit the dump.
    const std::uint64_t first = th + std::uint64_t{data.Get<StyleTableHeader::HeaderSize>(th)} +
                                data.Get<StyleTableHeader::BlockSize1>(th) +
                                data.Get<StyleTableHeader::BlockSize2>(th);
    out << "table at " << p << ": size " << data.Get<StyleTable::TableSize>(p) << ", header "
        << data.Get<StyleTableHeader::HeaderSize>(th) << ", blocks "
        << data.Get<StyleTableHeader::BlockSize1>(th) << " " << data.Get<StyleTableHeader::BlockSize2>(th)
        << ", " << count << " styles\n";
    // Equality is allowed: a table without records may end exactly at the block's end. Beyond it,
    // the subtraction below would wrap.
    if (first > data.Size()) {
        return fail("first record at " + std::to_string(first));
    }
    out << DumpStyleRecords(data.Sub(first, data.Size() - first), count);
    return out.str();
}

void WriteStyleDataFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Covers a failed open as well, since writing to a stream that did not open leaves it in a
    // failed state.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Bytes ReadStyleDataFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Stream buffer iterators take every byte as it is, whereas formatted reading would skip bytes
    // that look like white space. An empty file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace cssfilter::test
