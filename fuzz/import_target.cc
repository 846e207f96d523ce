// Fuzz target of the import: arbitrary bytes become the CSS text of QL_Import, followed by three zero bytes,
// so that 8-bit text ends and UTF-16 text ends in a zero unit whatever the parity of its length (a host must
// end its text so; without a length the filter cannot tell where it would stop otherwise). Besides the
// sanitizers' checks it holds the import to its contract: a failure hands nothing over, and a success hands
// over an unlocked block whose header and records add up.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cssfilter/cssfilter.h"
#include "platform/block_lock.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "vocabulary/byte_view.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The block holds its 12-byte header {total size, 12, record count} and then the records back to back, each
// as long as its first 32-bit field says.
void CheckRecordBlock(HGLOBAL handed) {
    Require(handed != nullptr);
    const cssfilter::GlobalBlock block(handed);
    const cssfilter::BlockLock lock(block);
    const cssfilter::ConstByteView view = lock.Bytes();
    const SIZE_T size = view.Size();
    Require(static_cast<bool>(lock) && size >= 12);
    Require(view.Read<std::uint32_t>(0) == size);
    Require(view.Read<std::uint32_t>(4) == 12);
    const std::uint32_t count = view.Read<std::uint32_t>(8);
    std::uint64_t offset = 12;
    for (std::uint32_t i = 0; i < count; ++i) {
        Require(view.Contains(offset, 4));
        const std::uint32_t recordSize = view.Read<std::uint32_t>(offset);
        Require(recordSize >= 4 && view.Contains(offset, recordSize));
        offset += recordSize;
    }
    Require(offset == size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> text(data, data + size);
    text.insert(text.end(), 3, 0);
    void* block = nullptr;
    const std::uint16_t status = QL_Import(nullptr, nullptr, text.data(), &block, nullptr, nullptr);
    if (status == FILTER_STATUS_OK) {
        CheckRecordBlock(static_cast<HGLOBAL>(block));
    } else {
        Require(block == nullptr);
    }
    return 0;
}
