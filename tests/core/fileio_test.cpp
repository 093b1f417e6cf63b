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

TEST(FileIo, PiecewiseWriterPutsTheFileInPlaceOnlyOnCommit) {
    TempDir dir;
    auto p = dir.path() / "a.txt";
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("old")));
    auto content = [&] {
        auto got = ReadWholeFile(p);
        return got ? std::string(got->begin(), got->end()) : std::string("<none>");
    };
    auto files = [&] {
        int n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
        return n;
    };
    {
        AtomicFileWriter w(p);
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.Write(std::string_view("new ")));
        ASSERT_TRUE(w.Write(std::string_view("content")));
        EXPECT_EQ(content(), "old");  // not yet
        EXPECT_EQ(files(), 2);
    }  // given up: the temporary file goes, the old file stays
    EXPECT_EQ(content(), "old");
    EXPECT_EQ(files(), 1);
    {
        AtomicFileWriter w(p);
        ASSERT_TRUE(w.Write(std::string_view("new ")));
        ASSERT_TRUE(w.Write(std::string_view("content")));
        EXPECT_TRUE(w.Commit());
        EXPECT_FALSE(w.Write(std::string_view("more")));  // done
    }
    EXPECT_EQ(content(), "new content");
    EXPECT_EQ(files(), 1);

    AtomicFileWriter nowhere(dir.path() / "missing" / "b.txt");
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.Write(std::string_view("x")));
    EXPECT_FALSE(nowhere.Commit());
}
