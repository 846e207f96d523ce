// The host program's "import" command: hands a CSS file to QL_Import and shows the record block's dump or
// writes the block's bytes.
#pragma once

#include <string>
#include <vector>

#include "filter_library.h"

namespace cssfilter::host {

// `args` are the words after "import": STYLE.css [-o OUT.bin]. Returns the process exit code.
int RunImport(const FilterLibrary& library, const std::vector<std::string>& args);

}  // namespace cssfilter::host
