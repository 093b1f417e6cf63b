#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/history.h"
#include "support/temp_dir.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

class History : public ::testing::Test {
protected:
    void SetUp() override {
        sHistory().clear();
        SetHistorySink({});
        fs::create_directory(tmp.path() / "Message");
        SetHistoryFolder(tmp.path());
    }
    void TearDown() override {
        SetHistorySink({});
        SetHistoryFolder({});
        sHistory().clear();
    }

    std::string FileText(const DateTime& when) const {
        auto bytes = ReadWholeFile(HistoryFilePath(tmp.path(), when));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<no file>");
    }

    TempDir tmp;
    const DateTime july4{2019, 7, 4, 9, 5, 3};
};

std::size_t CountChars(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

TEST_F(History, OneLineByteForByte) {
    WriteHistoryAt("Test Begin", july4);
    EXPECT_EQ(HistoryFilePath(tmp.path(), july4).filename(), "HistoryTester(201907).log");
    EXPECT_EQ(FileText(july4), "2019-07-04 09:05:03  Test Begin\r\n");
    EXPECT_EQ(sHistory(), "2019-07-04 09:05:03  Test Begin\r\n");

    // Further events are appended; Korean texts go out in code page 949.
    WriteHistoryAt("시험 시작", DateTime{2019, 7, 31, 23, 59, 59});
    EXPECT_EQ(FileText(july4),
              "2019-07-04 09:05:03  Test Begin\r\n"
              "2019-07-31 23:59:59  \xBD\xC3\xC7\xE8\x20\xBD\xC3\xC0\xDB\r\n");
    EXPECT_EQ(sHistory(),
              "2019-07-04 09:05:03  Test Begin\r\n"
              "2019-07-31 23:59:59  시험 시작\r\n");
}

TEST_F(History, AnEmptyTextIsAnEmptyLineWithoutStamp) {
    WriteHistoryAt("Program End", july4);
    WriteHistoryAt("", july4);
    EXPECT_EQ(FileText(july4), "2019-07-04 09:05:03  Program End\r\n\r\n");
    EXPECT_EQ(sHistory(), "2019-07-04 09:05:03  Program End\r\n\r\n");
}

TEST_F(History, EachMonthHasItsOwnFile) {
    const DateTime lastOfJuly{2019, 7, 31, 23, 59, 59};
    const DateTime firstOfAugust{2019, 8, 1, 0, 0, 0};
    const DateTime january{2020, 1, 15, 12, 0, 0};
    WriteHistoryAt("a", lastOfJuly);
    WriteHistoryAt("b", firstOfAugust);
    WriteHistoryAt("c", january);
    EXPECT_EQ(FileText(lastOfJuly), "2019-07-31 23:59:59  a\r\n");
    EXPECT_EQ(FileText(firstOfAugust), "2019-08-01 00:00:00  b\r\n");
    EXPECT_TRUE(fs::exists(tmp.path() / "Message" / "HistoryTester(202001).log"));
}

TEST_F(History, BufferKeepsTheLast4096Characters) {
    std::string last;
    for (int i = 0; i < 300; ++i) {
        last = "명령 " + std::to_string(i);  // two Hangul syllables: characters, not bytes
        WriteHistoryAt(last, july4);
    }
    EXPECT_EQ(CountChars(sHistory()), kHistoryChars);
    EXPECT_TRUE(sHistory().ends_with("2019-07-04 09:05:03  " + last + "\r\n"));
    // The first line is cut in the middle, and never inside a character.
    EXPECT_NE(sHistory().substr(0, 4), "2019");
    EXPECT_NE(static_cast<unsigned char>(sHistory()[0]) & 0xC0, 0x80);
    // The file keeps every line.
    const std::string file = FileText(july4);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 300);
}

TEST_F(History, BoxShowsTheWholeBufferOnlyOnceItIsJoined) {
    std::vector<std::string> shown;
    WriteHistoryAt("Program Begin", july4);  // before the window's first activation
    SetHistorySink([&](const std::string& h) { shown.push_back(h); });
    EXPECT_TRUE(shown.empty());
    WriteHistoryAt("Test Begin", july4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "2019-07-04 09:05:03  Program Begin\r\n"
              "2019-07-04 09:05:03  Test Begin\r\n");
}

TEST_F(History, WithoutTheMessageFolderTheBoxStillShowsTheLine) {
    fs::remove(tmp.path() / "Message");
    std::string shown;
    SetHistorySink([&](const std::string& h) { shown = h; });
    EXPECT_NO_THROW(WriteHistoryAt("Test End", july4));
    EXPECT_EQ(shown, "2019-07-04 09:05:03  Test End\r\n");
    EXPECT_EQ(sHistory(), shown);
    EXPECT_FALSE(fs::exists(tmp.path() / "Message"));  // not made here
}

TEST_F(History, FailuresEndQuietly) {
    // A failing sink does not keep the line out of the buffer or the file.
    SetHistorySink([](const std::string&) { throw std::runtime_error("box gone"); });
    EXPECT_NO_THROW(WriteHistoryAt("Test Begin", july4));
    EXPECT_EQ(FileText(july4), "2019-07-04 09:05:03  Test Begin\r\n");
    EXPECT_EQ(sHistory(), "2019-07-04 09:05:03  Test Begin\r\n");
    SetHistorySink({});

    // A folder where the file should be: the write fails, the buffer keeps it.
    fs::create_directory(HistoryFilePath(tmp.path(), DateTime{2019, 9, 1, 0, 0, 0}));
    EXPECT_NO_THROW(WriteHistoryAt("x", DateTime{2019, 9, 1, 0, 0, 0}));
    EXPECT_TRUE(sHistory().ends_with("2019-09-01 00:00:00  x\r\n"));

    // No program folder set: nothing is written anywhere.
    SetHistoryFolder({});
    EXPECT_NO_THROW(WriteHistory("Program End"));
    EXPECT_TRUE(sHistory().ends_with("  Program End\r\n"));
}

TEST_F(History, WriteHistoryStampsThePresent) {
    WriteHistory("Program Begin");
    ASSERT_EQ(sHistory().size(), 19u + 2 + 13 + 2);
    EXPECT_EQ(sHistory().substr(19), "  Program Begin\r\n");
    // The line lands in the file of the month of its stamp.
    DateTime stamp{std::stoi(sHistory().substr(0, 4)), std::stoi(sHistory().substr(5, 2)), 1, 0, 0, 0};
    EXPECT_EQ(FileText(stamp), sHistory());
}
