// The host program's "export" command: hands a style-data file to QL_Export and shows or writes the CSS.
#pragma once

#include <string>
#include <vector>

#include "filter_library.h"

namespace cssfilter::host {

// `args` are the words after "export": STYLEDATA [-o OUT.css]. Returns the process exit code.
int RunExport(const FilterLibrary& library, const std::vector<std::string>& args);

}  // namespace cssfilter::host
