/*
 * Exports the C entry point, which passes its six arguments on in order to RunGuarded with
 * ImportContext as the context.
 */
#include "cssfilter/cssfilter.h"
#include "frame/guarded_entry.h"
#include "import/import_context.h"

extern "C" uint16_t QL_Import(void* reserved1, void* reserved2, const void* cssText, void** resultBlock,
                              void* reserved5, void* reserved6) {
    return cssfilter::RunGuarded<cssfilter::ImportContext>(
        reserved1, reserved2, static_cast<const char*>(cssText), resultBlock, reserved5, reserved6);
}
