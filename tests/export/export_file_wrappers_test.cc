// The file and path wrappers on the platform they pass through to: results and out-arguments as it gives
// them.
#include <gtest/gtest.h>

#include "export/file_wrappers.h"

#if defined(_WIN32)
#include <filesystem>
#include <string>
#endif

namespace cssfilter::test {
namespace {

#if defined(_WIN32)

// What FileGetAttributes returns on failure. All its bits are set, the directory bit included, so
// it must be ruled out before single attributes are tested.
constexpr DWORD NoAttributes = 0xFFFFFFFF;

// Gives each test an empty directory of its own below the temporary one. The process id in the
// name keeps test processes running at the same time apart.
class FileWrappers : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("cssfilter-wrappers-" + std::to_string(GetCurrentProcessId()));
        // A run that was broken off may have left a directory of this name, and DirectoryCreate
        // fails on one that exists.
        std::filesystem::remove_all(dir_);
        ASSERT_NE(DirectoryCreate(dir_.c_str()), 0);
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing, so a file that is
        // still open cannot turn the cleanup into a test failure.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path dir_;
};

TEST_F(FileWrappers, WriteSeekTruncateAndReadBack) {
    const std::filesystem::path path = dir_ / "data.txt";
    HANDLE file = FileCreateW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_NE(FileWrite(file, "hello world", 11, &written), 0);
    EXPECT_EQ(written, 11u);
    // Preset to a value that is not zero, so the check for 0 shows that the call really stored the
    // high half.
    DWORD high = 0xDEAD;
    EXPECT_EQ(FileGetSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);

    LONG distanceHigh = 0;
    EXPECT_EQ(FileSeek(file, 5, &distanceHigh, FILE_BEGIN), 5u);
    EXPECT_EQ(distanceHigh, 0);
    // Cuts the file at the current position, so the seek to 5 has to come first; "hello" remains.
    EXPECT_NE(FileSetEnd(file), 0);
    EXPECT_EQ(FileGetSize(file, nullptr), 5u);
    // Moves back from 5 to 3. The distance may be negative here because no high half is passed,
    // which makes the low half a signed number by itself.
    EXPECT_EQ(FileSeek(file, -2, nullptr, FILE_CURRENT), 3u);

    char bytes[8] = {};
    DWORD read = 0;
    // Asks for 8 bytes with only 2 left: a short read is a success, and the count says how many
    // bytes are valid.
    EXPECT_NE(FileRead(file, bytes, sizeof bytes, &read), 0);
    EXPECT_EQ(std::string(bytes, read), "lo");
    // Opened without sharing, so it must be closed before the file can be opened again below.
    EXPECT_NE(FileClose(file), 0);

    // The 8-bit path opens the same file.
    file = FileCreateA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileGetSize(file, nullptr), 5u);
    EXPECT_NE(FileClose(file), 0);
}

TEST_F(FileWrappers, AttributesAndDirectories) {
    const std::filesystem::path file = dir_ / "plain.txt";
    const std::filesystem::path sub = dir_ / "sub";
    const std::filesystem::path missing = dir_ / "missing";
    HANDLE handle =
        FileCreateW(file.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FileClose(handle);
    ASSERT_NE(DirectoryCreate(sub.c_str()), 0);
    EXPECT_EQ(DirectoryCreate(sub.c_str()), 0);  // already there

    DWORD error = 12345;
    EXPECT_NE(FileGetAttributes(file.c_str(), &error), NoAttributes);
    EXPECT_EQ(error, 12345u);  // only a failure stores a code
    EXPECT_EQ(FileGetAttributes(missing.c_str(), &error), NoAttributes);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_TRUE(IsDirectory(sub.c_str()));
    EXPECT_FALSE(IsDirectory(file.c_str()));
    // A missing path must give false, although the failure value of the attributes has the
    // directory bit set.
    EXPECT_FALSE(IsDirectory(missing.c_str()));
    EXPECT_NE(DirectoryRemove(sub.c_str()), 0);
    EXPECT_FALSE(IsDirectory(sub.c_str()));
    EXPECT_EQ(DirectoryRemove(sub.c_str()), 0);
}

TEST(PathWrappers, FullPathAndItsParts) {
    wchar_t full[MAX_PATH] = {};
    wchar_t* filePart = nullptr;
    // The path is worked out from its text alone, so none of these directories has to exist.
    const DWORD count = GetFullPath(L"C:\\base\\dir\\..\\name.ext", MAX_PATH, full, &filePart);
    EXPECT_EQ(std::wstring(full), L"C:\\base\\name.ext");
    // On success the count leaves out the terminating zero, 16 here; with too small a buffer it is
    // 17.
    EXPECT_EQ(count, std::wstring(full).size());
    ASSERT_NE(filePart, nullptr);
    EXPECT_EQ(std::wstring(filePart), L"name.ext");
    // Too small a buffer: the units needed, terminating zero included.
    EXPECT_EQ(GetFullPath(L"C:\\base\\name.ext", 4, full, nullptr), count + 1);

    // The path is shortened in place, so the wrappers need a writable array and not a literal.
    wchar_t noExtension[] = L"C:\\base\\name.ext";
    RemoveExtension(noExtension);
    EXPECT_EQ(std::wstring(noExtension), L"C:\\base\\name");
    wchar_t noFile[] = L"C:\\base\\name.ext";
    EXPECT_NE(RemoveFileSpec(noFile), 0);
    EXPECT_EQ(std::wstring(noFile), L"C:\\base");
    wchar_t root[] = L"C:\\";
    EXPECT_EQ(RemoveFileSpec(root), 0);  // nothing to remove
}

#else

TEST(FileWrappers, OnlyTruncationAndWritesExistHere) {
    GTEST_SKIP() << "the path and other file wrappers exist only on Windows; the export's two are tested "
                    "through the export";
}

#endif

}  // namespace
}  // namespace cssfilter::test
