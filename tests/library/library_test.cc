// The library as a host links it: the public header from C and C++, and the three exports.
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "cssfilter/cssfilter.h"
#include "frame/filter_status.h"

// These are defined in a unit compiled as C, so they need C linkage here; with C++ name mangling
// the link would fail.
extern "C" size_t CssfilterHeaderFilterInfoSizeInC(void);
extern "C" size_t CssfilterHeaderFormatCodeOffsetInC(void);
extern "C" int CssfilterHeaderInvalidStyleNameInC(void);

namespace {

using cssfilter::FilterStatus;

TEST(PublicHeaderTest, CAndCxxSeeTheSameLayoutAndCodes) {
    // The size is pinned to a literal, so a change that both languages agree on still fails here;
    // the offset is only compared between C and C++.
    EXPECT_EQ(CssfilterHeaderFilterInfoSizeInC(), 56u);
    EXPECT_EQ(CssfilterHeaderFormatCodeOffsetInC(), offsetof(FilterInfo, FormatCode));
    EXPECT_EQ(CssfilterHeaderInvalidStyleNameInC(), 11);
    // Checked while compiling: a public code that drifts from its internal enumerator stops the
    // build.
    static_assert(FILTER_STATUS_OK == static_cast<int>(FilterStatus::Ok));
    static_assert(FILTER_STATUS_INVALID_INPUT == static_cast<int>(FilterStatus::InvalidInput));
    static_assert(FILTER_STATUS_NO_MEMORY == static_cast<int>(FilterStatus::NoMemory));
    static_assert(FILTER_STATUS_OUTPUT_ERROR == static_cast<int>(FilterStatus::OutputError));
    static_assert(FILTER_STATUS_CONVERSION_FAILED == static_cast<int>(FilterStatus::ConversionFailed));
    static_assert(FILTER_STATUS_UNSUPPORTED_VERSION == static_cast<int>(FilterStatus::UnsupportedVersion));
    static_assert(FILTER_STATUS_INVALID_STYLE_NAME == static_cast<int>(FilterStatus::InvalidStyleName));
}

TEST(LibraryExportsTest, GetFilterInfoAnswersThroughTheSharedLibrary) {
    FilterInfo info{};
    // The caller states the structure's size before the call. The rest starts at zero, so the
    // versions read below must come from the export.
    info.Size = sizeof info;
    GetFilterInfo(&info);
    EXPECT_EQ(info.MinVersion, 900u);
    EXPECT_EQ(info.MaxVersion, 1800u);
}

}  // namespace
