// Builds the host's style data for tests and fixtures: the header, sections or auxiliary entries, the style
// table header and style records set field by field by name. A malformed input is a good image with one
// field changed (`StyleDataImage::Set`). Also a canonical text dump of a style table, so tests compare
// readable texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dump/style_record_dump.h"
#include "format/style_data.h"
#include "format/style_record.h"
#include "vocabulary/byte_view.h"

namespace cssfilter::test {

using Bytes = std::vector<unsigned char>;

// The record field table and the record dump live with the dumps that the host program shares; the builder
// sets fields by the same names.
using dump::DumpStyleRecord;
using dump::StyleRecordField;
using dump::StyleRecordFieldInfo;
using dump::StyleRecordFields;

// One style record. It starts as the import writes a record without declarations: every byte 0 except
// TextColor (TextColorNotSet), TextBackColor and ParaBackColor (BackColorNotSet) and FrameFlags (ColorSet),
// with NameLength and RecordSize following the name. NumberingType starts at 0, which the export reads as a
// bullet list, so paragraph styles meant to carry no list set NumberingType::None.
class StyleRecordBuilder {
  public:
    StyleRecordBuilder(std::uint16_t kind, std::u16string name);
    // A UTF-8 name, converted unit by unit (tests use it for ASCII and for plain BMP texts).
    StyleRecordBuilder(std::uint16_t kind, std::string_view utf8Name);

    // Sets a field by its name; throws std::invalid_argument for an unknown name or a value that the field
    // cannot hold. Setting NameLength or RecordSize overrides the value computed from the name and items.
    StyleRecordBuilder& Set(std::string_view field, std::int64_t value);

    template <typename F>
    StyleRecordBuilder& Set(typename F::Type value) {
        if constexpr (F::Offset == StyleRecord::NameLength::Offset) {
            nameLength_ = value;
        } else if constexpr (F::Offset == StyleRecord::RecordSize::Offset) {
            recordSize_ = value;
        } else {
            ByteView(fixed_.data(), fixed_.size()).Set<F>(value);
        }
        return *this;
    }

    // Sets both face names, the UTF-16 one unit per byte; setting CharMask::FontName is the caller's part.
    StyleRecordBuilder& FontName(std::string_view name);
    // Sets the 8-bit face name alone, byte for byte (up to 32 bytes).
    StyleRecordBuilder& FontName8(std::string_view name);
    StyleRecordBuilder& Name(std::u16string name);
    // Raw bytes behind the name (items), counted in RecordSize.
    StyleRecordBuilder& Trailing(Bytes bytes);

    // The record's bytes: fixed part, name with its zero unit, trailing bytes.
    Bytes Build() const;

  private:
    Bytes fixed_;
    std::u16string name_;
    Bytes trailing_;
    std::optional<std::uint16_t> nameLength_;
    std::optional<std::uint32_t> recordSize_;
};

// Records back to back, as the export's copy of a table holds them.
Bytes BuildRecords(const std::vector<StyleRecordBuilder>& records);

// A built image and where its parts start, so that a test can change one field.
struct StyleDataImage {
    Bytes bytes;
    std::vector<std::uint64_t> sectionOffsets;
    std::vector<std::uint64_t> auxOffsets;
    std::uint64_t tableOffset = 0;
    std::uint64_t tableHeaderOffset = 0;
    std::uint64_t firstRecordOffset = 0;
    std::vector<std::uint64_t> recordOffsets;

    // Changes one field at `base` + the field's offset.
    template <typename F>
    StyleDataImage& Set(std::uint64_t base, typename F::Type value) {
        ByteView(bytes.data(), bytes.size()).Set<F>(value, base);
        return *this;
    }
    // Changes one field of the record at `index` (0-based).
    template <typename F>
    StyleDataImage& SetRecord(std::size_t index, typename F::Type value) {
        return Set<F>(recordOffsets.at(index), value);
    }
    ConstByteView View() const { return ConstByteView(bytes.data(), bytes.size()); }
};

struct SectionSpec {
    std::uint16_t tag = StyleDataSection::StyleTag;
    std::u16string name;
    std::uint32_t dataSize = 0;
};

// A whole style data block. By default: version 1200, one section (tag 2, no name, no data) at offset 14,
// no auxiliary entry, a 34-byte table header without blocks, and the records added.
class StyleDataBuilder {
  public:
    StyleDataBuilder();

    StyleDataBuilder& Version(std::uint16_t version);
    // Replaces the sections; an empty list gives a header with no sections.
    StyleDataBuilder& Sections(std::vector<SectionSpec> sections);
    // Adds an auxiliary entry with `dataSize` bytes behind its 36-byte fixed part; the table then follows the
    // last entry, which comes after the sections.
    StyleDataBuilder& AddAuxEntry(std::uint32_t dataSize);
    StyleDataBuilder& TableHeaderSize(std::uint16_t size);
    StyleDataBuilder& TableBlocks(std::uint16_t size1, std::uint16_t size2);
    // Overrides the computed table size (the bytes from the table's start to the end of the last record).
    StyleDataBuilder& TableSize(std::uint32_t size);
    // Overrides the style count (by default the number of records added).
    StyleDataBuilder& StyleCount(std::uint16_t count);
    StyleDataBuilder& AddRecord(StyleRecordBuilder record);

    StyleDataImage Build() const;

  private:
    std::uint16_t version_ = 1200;
    std::vector<SectionSpec> sections_;
    std::vector<std::uint32_t> auxEntries_;
    std::uint16_t tableHeaderSize_ = StyleTableHeader::StyleCount::End;
    std::uint16_t blockSize1_ = 0;
    std::uint16_t blockSize2_ = 0;
    std::optional<std::uint32_t> tableSize_;
    std::optional<std::uint16_t> styleCount_;
    std::vector<StyleRecordBuilder> records_;
};

// The records of a table copy, numbered from 1.
std::string DumpStyleRecords(ConstByteView records, std::uint32_t count);
// The whole block: header, how the table was reached, the table header and its records. A part that lies
// outside the block ends the dump with a line that says so.
std::string DumpStyleData(ConstByteView styleData);

// Writes the image as a binary fixture file (the plain bytes of the block); throws on failure.
void WriteStyleDataFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadStyleDataFile(const std::filesystem::path& path);

}  // namespace cssfilter::test
