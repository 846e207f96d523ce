#include "cssfilter/cssfilter.h"
#include "import/guarded_entry.h"

namespace cssfilter {
namespace {

// Stands in for the export context until the export is built: it never reports work it has not done.
class PendingExportContext {
public:
    PendingExportContext(void* /*styleData*/, void* /*outputFile*/, void** /*outputBlock*/,
                         std::uint32_t* /*bytesWritten*/) {}
    void Run() { ThrowStatus(FilterStatus::ConversionFailed); }
};

}  // namespace
}  // namespace cssfilter

extern "C" uint16_t QL_Export(void* styleData, void* outputFile, void** outputBlock, void* /*reserved4*/,
                              uint32_t* bytesWritten) {
    return cssfilter::RunGuarded<cssfilter::PendingExportContext>(styleData, outputFile, outputBlock,
                                                                   bytesWritten);
}
