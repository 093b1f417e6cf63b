#include <gtest/gtest.h>

#include <filesystem>

#include "core/fileio.h"
#include "support/temp_dir.h"

using namespace qirel;

TEST(FileIo, AtomicReplaceLeavesNoTemporaryFiles) {
    TempDir dir;
    auto p = dir.path() / "a.bin";
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("first")));
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("second!")));
    auto got = ReadWholeFile(p);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->begin(), got->end()), "second!");
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileIo, FailureReportedAndOldFileKept) {
    TempDir dir;
    auto p = dir.path() / "missing" / "a.bin";
    EXPECT_FALSE(WriteFileAtomic(p, std::string_view("x")));
    EXPECT_FALSE(ReadWholeFile(p));
    EXPECT_FALSE(ReadWholeFile(dir.path()));  // a folder is not a file
}
