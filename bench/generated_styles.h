// The style data the export benchmarks convert, also written to a file for the host program (the
// instruction count and the timing under Wine).
#pragma once

#include <vector>

namespace cssfilter::bench {

// A table in the shape of a real document's: paragraph styles with layout and fonts and character styles;
// with `parents`, every fourth style is a child of the one before it, so the strip has work to do.
std::vector<unsigned char> GeneratedStyleData(int styles, bool parents);

}  // namespace cssfilter::bench
