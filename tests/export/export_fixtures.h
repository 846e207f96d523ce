// The golden style-data fixtures of the export: each is built here field by field, checked in as
// tests/data/export/NAME.bin beside its expected CSS, NAME.css.
#pragma once

#include <string>
#include <vector>

#include "support/style_data_builder.h"

namespace cssfilter::test {

struct ExportFixture {
    std::string name;
    std::string what;
    StyleDataImage image;
};

std::vector<ExportFixture> ExportFixtures();

}  // namespace cssfilter::test
