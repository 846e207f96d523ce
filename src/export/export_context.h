// The working object of one export: it opens and checks the host's style data, converts its styles into the
// rules of a style sheet, writes them as CSS text and hands the text to the host's file or to a new block of
// movable global memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "format/style_data.h"
#include "platform/block_lock.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "stylesheet/stylesheet.h"
#include "vocabulary/byte_view.h"

namespace cssfilter {

inline constexpr std::size_t CssTextBufferSize = 8000;
// After a rule, a buffer holding this much or more is handed on.
inline constexpr std::uint32_t CssFlushThreshold = 6000;

using CssTextBuffer = std::array<char, CssTextBufferSize>;

class ExportContext {
  public:
    // The arguments of QL_Export, in its order. `outputFile` INVALID_HANDLE_VALUE selects output to memory.
    ExportContext(HGLOBAL styleData, HANDLE outputFile, HGLOBAL* outputBlock, void* reserved4,
                  std::uint32_t* bytesWritten);
    ExportContext(const ExportContext&) = delete;
    ExportContext& operator=(const ExportContext&) = delete;

    // The whole export: open, convert, flush, then store the block handle and the byte count for the host.
    void Run();

    // Locks and checks the style data and prepares the output; raises a FilterStatus on failure.
    void Open();

    // Finds the style table, turns its styles into rules of the sheet and writes them into the buffer.
    void ConvertStyles();

    // Turns one style record (a view of exactly its RecordSize bytes) into at most one rule of the sheet.
    // An empty view stands for no record and does nothing. Raises FilterStatus::InvalidStyleName for a
    // name that cannot be a selector.
    void StyleToRuleset(ConstByteView record);

    // Writes every rule of the sheet as CSS text, handing the buffer on after a rule once it is full enough.
    void WriteRules();
    void WriteRule(const Ruleset& rule);

    // Appends a piece of CSS text behind the buffered text. The buffer is never overrun: a piece that does
    // not fit is preceded by a flush, and one larger than the whole buffer goes to the output directly.
    void AppendText(std::string_view text);

    // Hands the buffered text to the output.
    void Flush();

    // What tests and the driver look at.
    std::uint32_t TotalBytes() const { return totalBytes; }
    std::uint32_t BufferedBytes() const { return bufferedBytes; }
    std::string_view BufferedText() const { return std::string_view(buffer.data(), bufferedBytes); }
    HGLOBAL OwnedBlock() const { return block.Handle(); }
    bool MemoryMode() const { return outputFile == INVALID_HANDLE_VALUE; }
    Stylesheet& Sheet() { return sheet; }

  private:
    // Gives `count` bytes to the file or appends them to the memory block, and counts them.
    void HandOn(const char* data, std::uint32_t count);
    void WriteToFile(const char* data, std::uint32_t count);
    void AppendToBlock(const char* data, std::uint32_t count);
    void PrepareOutput();

    HGLOBAL styleData;
    HANDLE outputFile;
    HGLOBAL* outputBlock;
    [[maybe_unused]] void* reserved4;  // never read
    std::uint32_t* bytesWritten;
    std::array<unsigned char, StyleDataHeader::Size> header{};
    // The style data, locked from Open on for as long as the context lives, and its bytes: as many as the
    // platform reports for it; every read stays inside.
    std::optional<BlockLock> sourceLock;
    const unsigned char* source = nullptr;
    std::size_t sourceSize = 0;
    // The output block in memory mode until it is handed to the host; freed with the context otherwise.
    GlobalBlock block;
    std::uint32_t totalBytes = 0;
    std::uint32_t bufferedBytes = 0;
    CssTextBuffer buffer;
    Stylesheet sheet;
};

}  // namespace cssfilter
