// Where the tests find their fixtures and the optional real-world corpus.
#pragma once

#include <filesystem>
#include <string>

namespace cssfilter::test {

inline std::filesystem::path DataDir() {
    return CSSFILTER_TEST_DATA_DIR;
}

// The corpus lives beside the repository and is absent from a user's clone; callers skip when this is empty.
inline std::filesystem::path CorpusDir() {
    std::error_code error;
    const std::filesystem::path dir = CSSFILTER_CORPUS_DIR;
    return std::filesystem::is_directory(dir, error) ? dir : std::filesystem::path();
}

}  // namespace cssfilter::test
