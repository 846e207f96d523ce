// Shared between the stand-in's services and its test controls.
#pragma once

#include "platform/standin/fault_injection.h"

namespace cssfilter::standin {

// Counts a call of the given kind and tells whether it is the one armed to fail.
bool ShouldFail(PlatformCall call);
// Tells whether this write is the one armed to come up short.
bool ShouldShortenWrite();
// Tells whether a resize that changes a block's size is to move it.
bool ResizesMove();

}  // namespace cssfilter::standin
