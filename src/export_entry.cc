/*
 * The C-linkage export entry: it casts the host's untyped arguments to Windows handle types and
 * runs an ExportContext on them through RunGuarded.
 */
#include "cssfilter/cssfilter.h"
#include "export/export_context.h"
#include "frame/guarded_entry.h"

extern "C" uint16_t QL_Export(void* styleData, void* outputFile, void** outputBlock, void* reserved4,
                              uint32_t* bytesWritten) {
    return cssfilter::RunGuarded<cssfilter::ExportContext>(
        static_cast<HGLOBAL>(styleData), static_cast<HANDLE>(outputFile),
        reinterpret_cast<HGLOBAL*>(outputBlock), reserved4, bytesWritten);
}
