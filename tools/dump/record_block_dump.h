// A canonical text dump of the block of style records that an import hands over, so tests compare readable
// texts and a failure shows a diff, and the host program prints the very text a test expects:
//
//   block TotalSize 330 HeaderSize 12 StyleCount 1
//   record 1: kind 1 name "h1"
//     FontWeight 700
//     CharMask 0x4
//     item Display Block
//     item ZIndex 5
//     item Opacity 128
//     item MarginLeft 720 Twips
//
// A record's fields are those of DumpStyleRecord (only the ones that differ from a record without
// declarations). Items follow, one per line, as "item <Tag> <value>": a code item shows its code by name, a
// number item its number and unit, a byte item its byte; a display item with a frame shows the frame's
// values on the lines after it. Anything that does not add up (an item or record outside its bounds, sizes
// that disagree, bytes left over) is said on a line of its own, and the dump goes on where it safely can.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "vocabulary/byte_view.h"

namespace cssfilter::dump {

// The items of one record: the bytes behind its name, up to RecordSize.
std::string DumpStyleItems(ConstByteView items);
// The 84-byte frame record of a table-like display item, as indented lines.
std::string DumpFrameRecord(ConstByteView frame);
// A whole block: header, then every record with its items. Read through the bounds-checked views only.
std::string DumpStyleRecordBlock(ConstByteView block);

// The bytes of a global-memory block, locked only for the copy; empty for a null handle or a failed lock.
std::vector<unsigned char> CopyGlobalBlock(HGLOBAL block);
// The dump of the block behind a handle, as an import hands it over.
std::string DumpStyleRecordBlock(HGLOBAL block);

}  // namespace cssfilter::dump
