/*
 * Throws the bare 32-bit integer, the type RunGuarded's first handler catches.
 */
#include "frame/filter_status.h"

namespace cssfilter {

void ThrowStatus(std::int32_t code) {
    throw code;
}

}  // namespace cssfilter
