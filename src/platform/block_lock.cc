#include "platform/block_lock.h"

namespace cssfilter {

BlockLock::BlockLock(HGLOBAL handle) : handle_(handle), data_(GlobalLock(handle)) {}

BlockLock::~BlockLock() {
    if (data_ != nullptr) {
        GlobalUnlock(handle_);
    }
}

ByteView BlockLock::Bytes() const {
    // The size is asked only when the bytes are, so a lock that needs no view makes no further call.
    return data_ == nullptr ? ByteView() : ByteView(data_, GlobalSize(handle_));
}

}  // namespace cssfilter
