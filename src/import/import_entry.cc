#include "cssfilter/cssfilter.h"
#include "import/guarded_entry.h"

namespace cssfilter {
namespace {

// Stands in for the import context until the import is built: it never reports work it has not done.
class PendingImportContext {
  public:
    PendingImportContext(void* /*cssText*/, void** /*resultBlock*/) {}
    void Run() { ThrowStatus(FilterStatus::ConversionFailed); }
};

}  // namespace
}  // namespace cssfilter

extern "C" uint16_t QL_Import(void* /*reserved1*/, void* /*reserved2*/, const void* cssText,
                              void** resultBlock, void* /*reserved5*/, void* /*reserved6*/) {
    return cssfilter::RunGuarded<cssfilter::PendingImportContext>(const_cast<void*>(cssText), resultBlock);
}
