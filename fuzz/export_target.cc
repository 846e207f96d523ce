// Fuzz target of the export: arbitrary bytes become the host's style data, exported to memory. Besides the
// sanitizers' checks it holds the export to its contract: the host's block is left as it was, a failure hands
// nothing over, and a success hands over exactly the text and one zero byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cssfilter/cssfilter.h"
#include "platform/platform.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

HGLOBAL StyleDataBlock(const std::uint8_t* data, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == nullptr) {
        return nullptr;
    }
    // KERNEL32 cannot lock a movable block of no bytes, so an empty one is handed over as it is.
    if (size != 0) {
        void* bytes = GlobalLock(block);
        Require(bytes != nullptr);
        std::memcpy(bytes, data, size);
        GlobalUnlock(block);
    }
    return block;
}

void CheckHandedOverText(HGLOBAL text, std::uint32_t count) {
    Require(text != nullptr);
    Require(GlobalSize(text) == SIZE_T{count} + 1);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(text));
    Require(bytes != nullptr);
    Require(bytes[count] == 0);
    GlobalUnlock(text);
    GlobalFree(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HGLOBAL styleData = StyleDataBlock(data, size);
    if (styleData == nullptr) {
        return 0;
    }
    void* text = nullptr;
    std::uint32_t count = 0xDEADBEEF;
    const std::uint16_t status = QL_Export(styleData, INVALID_HANDLE_VALUE, &text, nullptr, &count);
    if (status == FILTER_STATUS_OK) {
        CheckHandedOverText(static_cast<HGLOBAL>(text), count);
    } else {
        Require(text == nullptr && count == 0xDEADBEEF);
    }
    Require(GlobalSize(styleData) == size);
    if (size != 0) {
        const auto* after = static_cast<const std::uint8_t*>(GlobalLock(styleData));
        Require(after != nullptr && std::memcmp(after, data, size) == 0);
        GlobalUnlock(styleData);
    }
    GlobalFree(styleData);
    return 0;
}
