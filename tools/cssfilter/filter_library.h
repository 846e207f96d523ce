// Loads the filter library at run time, as a host does, and finds its three entry points.
#pragma once

#include <string>

#include "cssfilter/cssfilter.h"

namespace cssfilter::host {

class FilterLibrary {
  public:
    FilterLibrary() = default;
    FilterLibrary(const FilterLibrary&) = delete;
    FilterLibrary& operator=(const FilterLibrary&) = delete;
    ~FilterLibrary();

    // Loads the library at `path`, or the one beside this program when `path` is empty. On failure returns
    // false and sets `error` to a one-line reason.
    bool Load(const std::string& path, std::string& error);

    GetFilterInfoFunction getFilterInfo = nullptr;
    QL_ImportFunction import = nullptr;
    QL_ExportFunction exportStyles = nullptr;

  private:
    void* module_ = nullptr;
};

}  // namespace cssfilter::host
