// Fuzz target of the export: arbitrary bytes become the host's style data, exported to memory. Besides the
// sanitizers' checks it holds the export to its contract: the host's block is left as it was, a failure hands
// nothing over, and a success hands over exactly the text and one zero byte.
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

void CheckHandedOverText(HGLOBAL handed, std::uint32_t count) {
    Require(handed != nullptr);
    const cssfilter::GlobalBlock text(handed);
    Require(text.Size() == SIZE_T{count} + 1);
    const cssfilter::BlockLock lock(text);
    Require(static_cast<bool>(lock));
    Require(lock.Bytes().Read<std::uint8_t>(count) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A block of no bytes is handed over as it is, unlocked: KERNEL32 cannot lock it.
    const cssfilter::GlobalBlock styleData =
        cssfilter::CopyToGlobalBlock(cssfilter::ConstByteView(data, size));
    if (!styleData) {
        return 0;
    }
    void* text = nullptr;
    std::uint32_t count = 0xDEADBEEF;
    const std::uint16_t status = QL_Export(styleData.Handle(), INVALID_HANDLE_VALUE, &text, nullptr, &count);
    if (status == FILTER_STATUS_OK) {
        CheckHandedOverText(static_cast<HGLOBAL>(text), count);
    } else {
        Require(text == nullptr && count == 0xDEADBEEF);
    }
    Require(styleData.Size() == size);
    if (size != 0) {
        const cssfilter::BlockLock after(styleData);
        Require(static_cast<bool>(after) && std::memcmp(after.Bytes().Data(), data, size) == 0);
    }
    return 0;
}
