// The golden fixtures: the checked-in style data is what the builder makes, and both outputs give exactly the
// checked-in CSS. With CSSFILTER_WRITE_EXPORT_FIXTURES set, the fixture files are written instead (review the
// CSS before checking it in).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "export/export_fixtures.h"
#include "export/export_harness.h"
#include "support/test_paths.h"

namespace cssfilter::test {
namespace {

std::filesystem::path FixtureDir() {
    return DataDir() / "export";
}

// Reads in binary mode, so line ends reach the comparison as they stand in the file. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ExportGolden : public ::testing::TestWithParam<ExportFixture> {};

TEST_P(ExportGolden, BothOutputsGiveTheExpectedCss) {
    const ExportFixture& fixture = GetParam();
    const std::filesystem::path bin = FixtureDir() / (fixture.name + ".bin");
    const std::filesystem::path css = FixtureDir() / (fixture.name + ".css");
    // Write mode compares nothing: it stores the builder's bytes and the CSS of one default run
    // (memory, in process), then skips so the run does not count as passed.
    if (std::getenv("CSSFILTER_WRITE_EXPORT_FIXTURES") != nullptr) {
        WriteStyleDataFile(bin, fixture.image.bytes);
        const ExportResult result = RunExport(fixture.image.bytes);
        ASSERT_EQ(result.status, 0);
        std::ofstream(css, std::ios::binary) << result.css;
        GTEST_SKIP() << "wrote " << bin << " and " << css;
    }
    // The checked-in file is held against the builder's bytes first, because the exports below
    // read the builder's bytes and not the file.
    ASSERT_EQ(ReadStyleDataFile(bin), fixture.image.bytes) << bin << " is not what the builder makes";
    const std::string expected = ReadText(css);
    // Catches a missing CSS file, which would otherwise look like an expected empty text.
    ASSERT_FALSE(expected.empty()) << css;
    for (const OutputMode mode : {OutputMode::Memory, OutputMode::File}) {
        for (const EntryPoint entry : {EntryPoint::InProcess, EntryPoint::Library}) {
            ExportOptions options;
            options.mode = mode;
            options.entry = entry;
            const ExportResult result = RunExport(fixture.image.bytes, options);
            ASSERT_EQ(result.status, 0);
            EXPECT_EQ(result.css, expected);
            // The count covers the CSS alone; in memory mode the zero byte behind the text is not
            // part of it.
            EXPECT_EQ(result.count, expected.size());
            EXPECT_TRUE(result.styleDataUnchanged);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ExportGolden, ::testing::ValuesIn(ExportFixtures()),
                         [](const ::testing::TestParamInfo<ExportFixture>& info) { return info.param.name; });

}  // namespace
}  // namespace cssfilter::test
