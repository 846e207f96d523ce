// The golden fixtures: every tests/data/import/NAME.css, imported through the shared library as a host calls
// it, gives exactly the record-block dump in NAME.txt, the same text that "cssfilter import" prints. The
// UTF-16 fixtures are the transcodings of a UTF-8 source kept here, and give the dump of that source.
//
// After a deliberate change of the import, rewrite the expected dumps (and the UTF-16 files) with
//   CSSFILTER_WRITE_IMPORT_FIXTURES=1 build/gcc/bin/import_golden_test
// and review the diff before checking it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cssfilter/cssfilter.h"
#include "dump/record_block_dump.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "support/test_paths.h"

namespace cssfilter::test {
namespace {

using Bytes = std::vector<unsigned char>;

std::filesystem::path FixtureDir() {
    return DataDir() / "import";
}

bool Writing() {
    return std::getenv("CSSFILTER_WRITE_IMPORT_FIXTURES") != nullptr;
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

bool IsUtf16(const Bytes& text) {
    return text.size() >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
}

struct Imported {
    std::uint16_t status = 0;
    std::string dump;
};

// The file's bytes with the terminator of their kind, through QL_Import; the block is dumped and freed.
Imported Import(Bytes text) {
    text.insert(text.end(), IsUtf16(text) ? 2 : 1, 0);
    Imported result;
    void* block = nullptr;
    result.status = QL_Import(nullptr, nullptr, text.data(), &block, nullptr, nullptr);
    if (result.status == 0) {
        const GlobalBlock handed(block);
        result.dump = dump::DumpStyleRecordBlock(handed.Handle());
    }
    return result;
}

// Every NAME.css of the fixture folder, sorted, so that a new pair of files is picked up without a list.
std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir(), error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".css") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs before the dumps are compared, so that one writing run also rewrites the UTF-16 files first.
// UTF-16 with a byte-order mark in either byte order, written here from UTF-8 without the filter's own
// transcoder, so that a fault there cannot hide in the fixture. Astral characters become surrogate pairs.
Bytes Utf16WithMark(const std::string& utf8, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1Fu
                      : length == 3 ? lead & 0x0Fu
                                    : lead & 0x07u;
        for (std::size_t k = 1; k < length; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8.at(i + k)) & 0x3Fu);
        }
        i += length;
        if (cp >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    Bytes bytes = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
    for (const char16_t unit : units) {
        const auto high = static_cast<unsigned char>(unit >> 8);
        const auto low = static_cast<unsigned char>(unit & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
}

// Non-ASCII selector names (kept by the scanner), a font family, a border, a list and items: the text must
// arrive as it would in UTF-8.
constexpr const char* Utf16Source =
    "/* written in UTF-16 */\r\n"
    "p.caf\xC3\xA9 { display: block; font-family: 'Courier New', monospace; color: #00f; margin: 1pt 2pt "
    "}\r\n"
    "h2.\xE2\x82\xAC, td.\xF0\x9D\x84\x9E { border-left: 2pt solid red; z-index: 3 }\r\n"
    "li.\xE6\x97\xA5 { display: list-item; list-style-type: lower-roman; direction: rtl }\r\n";

struct Utf16Fixture {
    const char* name;
    bool bigEndian;
};

class ImportUtf16Fixture : public ::testing::TestWithParam<Utf16Fixture> {};

TEST_P(ImportUtf16Fixture, IsTheSourceTranscodedAndImportsLikeIt) {
    const std::filesystem::path css = FixtureDir() / (std::string(GetParam().name) + ".css");
    const Bytes expected = Utf16WithMark(Utf16Source, GetParam().bigEndian);
    if (Writing()) {
        WriteBytes(css, expected);
        GTEST_SKIP() << "wrote " << css;
    }
    EXPECT_EQ(ReadBytes(css), expected) << css << " is not the transcoded source";
    const std::string source = Utf16Source;
    const Imported fromUtf8 = Import(Bytes(source.begin(), source.end()));
    const Imported fromUtf16 = Import(expected);
    ASSERT_EQ(fromUtf8.status, 0);
    ASSERT_EQ(fromUtf16.status, 0);
    EXPECT_EQ(fromUtf16.dump, fromUtf8.dump);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportUtf16Fixture,
                         ::testing::Values(Utf16Fixture{"utf16_le", false}, Utf16Fixture{"utf16_be", true}),
                         [](const ::testing::TestParamInfo<Utf16Fixture>& info) { return info.param.name; });

class ImportGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(ImportGolden, TheDumpIsTheExpectedOne) {
    const std::filesystem::path css = FixtureDir() / (GetParam() + ".css");
    const std::filesystem::path txt = FixtureDir() / (GetParam() + ".txt");
    const Imported imported = Import(ReadBytes(css));
    ASSERT_EQ(imported.status, 0) << css;
    if (Writing()) {
        WriteBytes(txt, Bytes(imported.dump.begin(), imported.dump.end()));
        GTEST_SKIP() << "wrote " << txt;
    }
    const std::string expected = ReadText(txt);
    ASSERT_FALSE(expected.empty()) << txt << " is missing or empty";
    EXPECT_EQ(imported.dump, expected) << css;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportGolden, ::testing::ValuesIn(FixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ImportGoldenFixtures, TheFolderHoldsFixtures) {
    EXPECT_FALSE(FixtureNames().empty()) << FixtureDir();
}

// A refused file gives its status and no block, as "cssfilter import" reports it.
TEST(ImportGoldenFixtures, AnHtmlDocumentIsRefused) {
    const Imported imported = Import(ReadBytes(FixtureDir() / "refused" / "html_document.css"));
    EXPECT_EQ(imported.status, FILTER_STATUS_CONVERSION_FAILED);
    EXPECT_TRUE(imported.dump.empty());
}

}  // namespace
}  // namespace cssfilter::test
