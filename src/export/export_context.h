// The working object of one export: it opens and checks the host's style data, turns each style into a rule
// and writes it as CSS text at once, and hands the text to the host's file or to a new block of movable
// global memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "export/style_rule.h"
#include "format/style_data.h"
#include "platform/block_lock.h"
#include "platform/global_block.h"
#include "platform/platform.h"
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

    // Finds the style table, checks the names of the styles it exports, then turns each of those into its
    // rule and writes it into the buffer.
    void ConvertStyles();

    // Turns one style record (a view of exactly its RecordSize bytes) into the context's rule; true when the
    // style gives one, which is when it has declarations. An empty view stands for no record and gives none.
    // The name must have passed RequireSelectorName, as ConvertStyles checks every name before the first
    // rule.
    bool StyleToRuleset(ConstByteView bytes);
    const StyleRule& Rule() const { return rule_; }

    // Writes the rule as CSS text, then hands the buffer on once it holds CssFlushThreshold bytes or more.
    void WriteRule(const StyleRule& styleRule);

    // Appends a piece of CSS text behind the buffered text. The buffer is never overrun: a piece that does
    // not fit is preceded by a flush, and one larger than the whole buffer goes to the output directly.
    void AppendText(std::string_view text);

    // Hands the buffered text to the output.
    void Flush();
    // Flushes the text left and gives the memory block its final size: the text and one zero byte.
    void CompleteOutput();

    // What tests and the driver look at.
    std::uint32_t TotalBytes() const { return totalBytes_; }
    std::uint32_t BufferedBytes() const { return bufferedBytes_; }
    std::string_view BufferedText() const { return std::string_view(buffer_.data(), bufferedBytes_); }
    HGLOBAL OwnedBlock() const { return block_.Handle(); }
    bool MemoryMode() const { return outputFile_ == INVALID_HANDLE_VALUE; }

  private:
    // Gives `count` bytes to the file or appends them to the memory block, and counts them.
    void HandOn(const char* data, std::uint32_t count);
    void WriteToFile(const char* data, std::uint32_t count);
    void AppendToBlock(const char* data, std::uint32_t count);
    void PrepareOutput();

    HGLOBAL styleData_;
    HANDLE outputFile_;
    HGLOBAL* outputBlock_;
    [[maybe_unused]] void* reserved4_;  // never read
    std::uint32_t* bytesWritten_;
    std::array<unsigned char, StyleDataHeader::Size> header_{};
    // The style data, locked from Open on for as long as the context lives, and its bytes: as many as the
    // platform reports for it; every read stays inside.
    std::optional<BlockLock> sourceLock_;
    const unsigned char* source_ = nullptr;
    std::size_t sourceSize_ = 0;
    // The output block in memory mode until it is handed to the host; freed with the context otherwise. It
    // is grown ahead of the text, to `blockSize_` bytes.
    GlobalBlock block_;
    SIZE_T blockSize_ = 0;
    std::uint32_t totalBytes_ = 0;
    std::uint32_t bufferedBytes_ = 0;
    CssTextBuffer buffer_;
    // Kept from one style to the next, so that their storage is reused: the rule of the current style, the
    // units of its name and the escaped text of its face name.
    StyleRule rule_;
    std::u16string nameUnits_;
    std::string escaped_;
};

}  // namespace cssfilter
