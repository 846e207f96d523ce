// A canonical text dump of one style record, so tests and the host program print the same readable text:
//
//   kind 1 name "h1"
//     FontWeight 700
//     CharMask 0x4
//
// The first line gives the kind and the name; then every integer field that differs from a record without
// declarations follows, one per line (colours, flags and masks in hexadecimal), then the face names when set.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/style_record.h"
#include "vocabulary/byte_view.h"

namespace cssfilter::dump {

// One field of the fixed part of a style record, by its name.
struct StyleRecordFieldInfo {
    std::string_view name;
    std::size_t offset;
    std::size_t width;
    bool isSigned;
};

// Every integer field of the fixed part in offset order (the face names and reserved bytes are not in it).
std::span<const StyleRecordFieldInfo> StyleRecordFields();
// The field of that name; throws std::invalid_argument for an unknown name.
const StyleRecordFieldInfo& StyleRecordField(std::string_view name);

// The fixed part that the import writes for a name without declarations: every byte 0 except TextColor
// (TextColorNotSet), TextBackColor and ParaBackColor (BackColorNotSet) and FrameFlags (ColorSet). The dump
// leaves out what equals it; NameLength and RecordSize are still 0 here.
std::vector<unsigned char> RecordWithoutDeclarations();

// The dump of one record, as in the picture above. A record whose size is not its fixed part and name alone
// ends with a line "  RecordSize N NameLength M".
std::string DumpStyleRecord(ConstStyleRecordView record);

}  // namespace cssfilter::dump
