/*
 * Turns a block of style records into text by walking it in two nested steps: records by their own
 * size, then the items behind each record's name by theirs. The overload for a handle copies the
 * bytes under a lock and passes a view of the copy to the overload that does the walk. That one
 * gives the part up to the name's end to DumpStyleRecord and the rest to DumpStyleItems. Sizes are
 * checked before the bytes they cover are read, and a size that does not fit becomes a line of
 * text instead of an error. Constant tables turn the numbers into names.
 */
#include "dump/record_block_dump.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "dump/style_record_dump.h"
#include "format/style_items.h"
#include "format/style_record.h"
#include "platform/block_lock.h"

namespace cssfilter::dump {

namespace {

struct Named {
    std::uint32_t value;
    std::string_view name;
};

// Tags and codes need separate tables because their numbers overlap: 6 is MarginRight as a tag but
// Inline as a code. Numbers missing here, such as 3, print as "tag 3".
constexpr Named Tags[] = {
    {1, "Display"},
    {2, "FontSizeRelative"},
    {4, "MarginLeft"},
    {5, "MarginTop"},
    {6, "MarginRight"},
    {7, "MarginBottom"},
    {8, "WhiteSpace"},
    {9, "Width"},
    {10, "Contextual"},
    {12, "TextIndentRelative"},
    {13, "Position"},
    {14, "Top"},
    {15, "Left"},
    {16, "Right"},
    {17, "Bottom"},
    {18, "Height"},
    {19, "Float"},
    {20, "PageBreakAfter"},
    {21, "PageBreakBefore"},
    {22, "ZIndex"},
    {23, "Opacity"},
    {24, "BackgroundAlpha"},
    {25, "Direction"},
    {26, "VerticalAlign"},
    {27, "LetterSpacingRelative"},
};

constexpr Named Codes[] = {
    {6, "Inline"},
    {7, "Block"},
    {8, "RunIn"},
    {9, "Compact"},
    {10, "Marker"},
    {11, "Table"},
    {12, "InlineTable"},
    {13, "TableRowGroup"},
    {14, "TableHeaderGroup"},
    {15, "TableFooterGroup"},
    {16, "TableRow"},
    {17, "TableColumnGroup"},
    {18, "TableColumn"},
    {19, "TableCell"},
    {20, "TableCaption"},
    {21, "None"},
    {22, "Hidden"},
    {23, "ListItem"},
    {25, "Normal"},
    {26, "Pre"},
    {27, "NoWrap"},
    {28, "Static"},
    {29, "Relative"},
    {30, "Absolute"},
    {31, "Fixed"},
    {33, "Right"},
    {34, "Left"},
    {35, "Always"},
    {36, "Avoid"},
    {37, "Auto"},
    {38, "Rtl"},
    {39, "Ltr"},
};

// Has no entry for 0, since DumpItem prints no unit at all for that value.
constexpr Named Units[] = {{1, "EmHundredths"}, {4, "Twips"}, {5, "Percent"}};

// Searches the table in order and falls back to the prefix and the number, so an unknown value
// stays readable in the dump instead of being lost.
template <std::size_t N>
std::string NameOf(const Named (&table)[N], std::uint32_t value, std::string_view unknownPrefix) {
    for (const Named& entry : table) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::string(unknownPrefix) + std::to_string(value);
}

std::string Hex(std::uint64_t value) {
    // The longest text is "0x", 16 digits and the terminator, 19 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

bool AllZero(ConstByteView bytes) {
    for (std::size_t i = 0; i < bytes.Size(); ++i) {
        if (bytes.Data()[i] != 0) {
            return false;
        }
    }
    return true;
}

// Each value brings its own leading space, so callers write the label without one.
template <typename Slots>
std::string SlotValues(ConstByteView frame, bool hex) {
    std::string text;
    for (std::size_t i = 0; i < Slots::Count; ++i) {
        const auto value = frame.Read<typename Slots::Type>(Slots::OffsetOf(i));
        text += " " + (hex ? Hex(value) : std::to_string(value));
    }
    return text;
}

// The line of one item whose header lies inside `items` at `offset`; the frame of a display item follows.
std::string DumpItem(ConstByteView items, std::uint64_t offset, std::uint32_t size) {
    // The caller has already checked that the header and all `size` bytes lie inside `items`; the
    // reads behind the header below rely on that.
    const std::uint32_t tag = items.Get<StyleItem::Tag>(offset);
    const std::uint32_t value = items.Get<StyleItem::Value>(offset);
    const std::uint32_t payload = items.Get<StyleItem::PayloadKind>(offset);
    const std::string tagName = NameOf(Tags, tag, "tag ");
    std::ostringstream out;
    const auto payloadIs = [payload](ItemPayload kind) {
        return payload == static_cast<std::uint32_t>(kind);
    };
    // Size and payload kind must both match a known shape. Any other pairing ends in the last
    // branch, which prints the raw numbers.
    if (size == StyleItem::CodeItemSize && payloadIs(ItemPayload::None)) {
        // Zero is not in the code table and would otherwise print as "code 0".
        out << "  item " << tagName << " " << (value == 0 ? std::string("0") : NameOf(Codes, value, "code "))
            << "\n";
    } else if (size == StyleItem::DisplayWithFrameSize && payloadIs(ItemPayload::None) &&
               tag == static_cast<std::uint32_t>(ItemTag::Display)) {
        // The frame lies directly behind the item header, and its dump brings its own indentation
        // and line ends.
        out << "  item " << tagName << " " << NameOf(Codes, value, "code ") << " with frame\n"
            << DumpFrameRecord(items.Sub(offset + StyleItem::HeaderSize, FrameRecord::Size));
    } else if (size == StyleItem::NumberItemSize && payloadIs(ItemPayload::Int32)) {
        // A number item keeps its number behind the header and its unit in the header's value: 720
        // with value 4 prints "720 Twips".
        out << "  item " << tagName << " " << items.Read<std::int32_t>(offset + StyleItem::HeaderSize);
        if (value != 0) {
            out << " " << NameOf(Units, value, "unit ");
        }
        out << "\n";
    } else if (size == StyleItem::ByteItemSize && payloadIs(ItemPayload::Byte)) {
        // Widening to unsigned makes the stream print 128 as a number; a bare byte would come out
        // as a character.
        out << "  item " << tagName << " "
            << unsigned{items.Read<std::uint8_t>(offset + StyleItem::HeaderSize)};
        // The header's value is shown only when it is not 0, so an ordinary byte item stays short.
        if (value != 0) {
            out << " value " << value;
        }
        out << "\n";
    } else {
        out << "  item of unknown shape: size " << size << " " << tagName << " value " << value << " payload "
            << payload << "\n";
    }
    return out.str();
}

}  // namespace

std::string DumpFrameRecord(ConstByteView frame) {
    // Checked first because the reads below cover the whole frame record.
    if (frame.Size() < FrameRecord::Size) {
        return "    frame: " + std::to_string(frame.Size()) + " bytes, shorter than a frame record\n";
    }
    std::ostringstream out;
    out << "    frame Flags " << Hex(frame.Get<FrameRecord::Flags>()) << "\n"
        << "    frame BorderWidth" << SlotValues<FrameRecord::BorderWidth>(frame, false) << "\n"
        << "    frame BorderColor" << SlotValues<FrameRecord::BorderColor>(frame, true) << "\n"
        << "    frame Padding" << SlotValues<FrameRecord::Padding>(frame, false) << "\n"
        << "    frame BackColor " << Hex(frame.Get<FrameRecord::BackColor>()) << " VerticalAlign "
        << unsigned{frame.Get<FrameRecord::VerticalAlign>()} << "\n";
    // Reserved bytes stay out of the dump while they are zero, so a stray value there still shows
    // up as a difference between two dumps.
    if (!AllZero(frame.Sub(FrameRecord::Reserved21::Offset, FrameRecord::Reserved21::Width)) ||
        !AllZero(frame.Sub(FrameRecord::Reserved48::Offset, FrameRecord::Reserved48::Width))) {
        out << "    frame reserved bytes not zero\n";
    }
    return out.str();
}

std::string DumpStyleItems(ConstByteView items) {
    std::ostringstream out;
    // 64 bits wide, so adding 32-bit item sizes does not wrap around.
    std::uint64_t offset = 0;
    while (offset < items.Size()) {
        // The header must fit before its size can be read; one to a few leftover bytes end the
        // walk here.
        if (!items.Contains(offset, StyleItem::HeaderSize)) {
            out << "  " << items.Size() - offset
                << " bytes after the last item, too few for an item header\n";
            break;
        }
        const std::uint32_t size = items.Get<StyleItem::ItemSize>(offset);
        // A size below the header's is refused as well: with size 0 the offset would never advance
        // and the loop would not end. After a bad size the next item's position is unknown, so the
        // walk stops.
        if (size < StyleItem::HeaderSize || !items.Contains(offset, size)) {
            out << "  item at " << offset << " of size " << size << ": outside the record\n";
            break;
        }
        out << DumpItem(items, offset, size);
        offset += size;
    }
    return out.str();
}

std::string DumpStyleRecordBlock(ConstByteView block) {
    std::ostringstream out;
    if (!block.Contains(0, StyleRecordBlockHeader::Size)) {
        return "block of " + std::to_string(block.Size()) + " bytes, shorter than its header\n";
    }
    const std::uint32_t total = block.Get<StyleRecordBlockHeader::TotalSize>();
    const std::uint32_t headerSize = block.Get<StyleRecordBlockHeader::HeaderSize>();
    const std::uint32_t count = block.Get<StyleRecordBlockHeader::StyleCount>();
    out << "block TotalSize " << total << " HeaderSize " << headerSize << " StyleCount " << count << "\n";
    // A wrong total is only reported. The walk below is bounded by the bytes really present.
    if (total != block.Size()) {
        out << "block holds " << block.Size() << " bytes\n";
    }
    // Records are looked for at this fixed offset; the HeaderSize read above is printed but does
    // not steer the walk.
    std::uint64_t offset = StyleRecordBlock::FirstRecordOffset;
    for (std::uint32_t i = 1; i <= count; ++i) {
        // A StyleCount larger than the records present ends here, because the next offset depends
        // on this record's size.
        const std::optional<ConstStyleRecordView> record = ConstStyleRecordView::At(block, offset);
        if (!record) {
            out << "record " << i << " at " << offset << ": outside the block\n";
            return out.str();
        }
        const ConstByteView bytes = record->Bytes();
        // The sum is made in 64 bits, so a NameLength near the 32-bit limit cannot wrap to a small
        // value and pass the check below.
        const std::uint64_t nameEnd =
            StyleRecord::NameOffset + std::uint64_t{record->Get<StyleRecord::NameLength>()};
        // When the name runs past the record there is no item area to find, so the whole record
        // goes to DumpStyleRecord, which adds its line about the sizes.
        if (nameEnd > bytes.Size()) {
            out << "record " << i << ": " << DumpStyleRecord(*record);
        } else {
            // The view is cut at the name's end because DumpStyleRecord reports a record that is
            // longer than that; uncut, every record with items would get that line.
            out << "record " << i << ": " << DumpStyleRecord(ConstStyleRecordView(bytes.Sub(0, nameEnd)));
            out << DumpStyleItems(bytes.Sub(nameEnd, bytes.Size() - nameEnd));
        }
        // Steps by the record's own size, so a broken item does not disturb the records after it.
        offset += bytes.Size();
    }
    if (offset < block.Size()) {
        out << block.Size() - offset << " bytes after the last record\n";
    }
    return out.str();
}

std::vector<unsigned char> CopyGlobalBlock(HGLOBAL block) {
    if (block == nullptr) {
        return {};
    }
    // The lock lasts until the function returns, and the returned vector is filled before it is
    // released.
    const BlockLock lock(block);
    if (!lock) {
        return {};
    }
    const ConstByteView bytes = lock.Bytes();
    return std::vector<unsigned char>(bytes.Data(), bytes.Data() + bytes.Size());
}

std::string DumpStyleRecordBlock(HGLOBAL block) {
    // The copy must outlive the view made from it. A null handle or failed lock gives an empty
    // copy, which is reported as a block of 0 bytes.
    const std::vector<unsigned char> bytes = CopyGlobalBlock(block);
    return DumpStyleRecordBlock(ConstByteView(bytes.data(), bytes.size()));
}

}  // namespace cssfilter::dump
