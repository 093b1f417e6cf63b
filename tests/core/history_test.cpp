#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/file_work.h"
#include "core/file_worker.h"
#include "core/fileio.h"
#include "core/history.h"
#include "support/blocked_disk.h"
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

std::size_t CountOf(const std::string& s, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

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

    // No program folder set: nothing is written anywhere.
    SetHistoryFolder({});
    EXPECT_NO_THROW(WriteHistory("Program End"));
    EXPECT_TRUE(sHistory().ends_with("  Program End\r\n"));
}

// A file that cannot be appended to (a folder where it should be): the
// buffer keeps the line, and the failure is told once, in the history and on
// the status bar, until an append succeeds again; the same with the
// file-work thread, whose failure is told on the caller's thread.
TEST_F(History, AFileThatCannotBeWrittenIsToldOnceUntilItIsWrittenAgain) {
    const DateTime september{2019, 9, 1, 0, 0, 0};
    const std::string file = HistoryFilePath(tmp.path(), september).string();
    const std::string told = "Cannot save the file: " + file + " (Is a directory)";
    for (const bool thread : {false, true}) {
        SCOPED_TRACE(thread ? "file-work thread" : "at once");
        sHistory().clear();
        FileWork() = FileWorkRoute{};
        std::vector<std::string> notices;
        SetFileWorkNotice([&](std::string_view text) { notices.emplace_back(text); });
        std::optional<FileWorker> worker;
        if (thread) {
            worker.emplace();
            SetFileWorker(&*worker);
        }
        const auto settle = [&] {
            if (!worker) return;
            ASSERT_TRUE(worker->WaitIdle(std::chrono::seconds(30)));
            worker->RunCompletions();
        };
        fs::create_directory(file);
        WriteHistoryAt("x", september);
        settle();
        WriteHistoryAt("y", september);
        settle();
        EXPECT_TRUE(sHistory().starts_with("2019-09-01 00:00:00  x\r\n")) << sHistory();
        EXPECT_EQ(CountOf(sHistory(), told), 1u) << sHistory();
        EXPECT_TRUE(sHistory().ends_with("2019-09-01 00:00:00  y\r\n")) << sHistory();
        EXPECT_EQ(notices, (std::vector<std::string>{"The message history cannot be written: " + file + " (Is a directory)"}));
        // Written again, then failing again: told again.
        fs::remove(file);
        WriteHistoryAt("z", september);
        settle();
        EXPECT_EQ(FileText(september), "2019-09-01 00:00:00  z\r\n");
        fs::remove(file);
        fs::create_directory(file);
        WriteHistoryAt("w", september);
        settle();
        EXPECT_EQ(CountOf(sHistory(), told), 2u) << sHistory();
        EXPECT_EQ(notices.size(), 2u);
        fs::remove(file);
        SetFileWorker(nullptr);
        SetFileWorkNotice(nullptr);
    }
}

// With the file-work thread every line is appended there, in order, and
// the caller never waits: while the disk does not answer the lines are in
// the buffer and the box, and once it answers the file holds every one.
TEST_F(History, TheFileWorkThreadAppendsEveryLineInOrderWhileTheCallerGoesOn) {
    FileWorker worker;
    SetFileWorker(&worker);
    std::string expected;
    {
        test::BlockedDisk disk(worker);
        for (int i = 0; i < 200; ++i) {
            const std::string text = "ST " + std::to_string(i);
            WriteHistoryAt(text, july4);
            expected += "2019-07-04 09:05:03  " + text + "\r\n";
        }
        EXPECT_TRUE(sHistory().ends_with("  ST 199\r\n"));
        EXPECT_EQ(FileText(july4), "<no file>");
    }
    ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(FileText(july4), expected);
    SetFileWorker(nullptr);
}

// A queue that overflows while the disk does not answer: the lines it
// refuses stay in the buffer and the box, the first is told (the history and
// the status bar), and once it takes lines again the file first says how
// many it lost, then goes on in order.
TEST_F(History, AnOverflowingQueueIsToldAndTheFileSaysHowManyLinesItLost) {
    FileWorker worker(4);
    SetFileWorker(&worker);
    std::vector<std::string> notices;
    SetFileWorkNotice([&](std::string_view text) { notices.emplace_back(text); });
    const std::string file = HistoryFilePath(tmp.path(), july4).string();
    {
        test::BlockedDisk disk(worker);
        for (int i = 0; i < 10; ++i) WriteHistoryAt("line " + std::to_string(i), july4);
        EXPECT_EQ(notices, (std::vector<std::string>{
                               "The disk does not keep up: lines of the message history are not written to " + file}));
        EXPECT_EQ(CountOf(sHistory(), "Cannot save the file: " + file +
                                          " (the disk does not keep up: lines are not written)"),
                  1u)
            << sHistory();
        EXPECT_TRUE(sHistory().ends_with("  line 9\r\n"));
    }
    ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(30)));
    WriteHistoryAt("after", july4);
    ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(30)));
    // Lines 0 to 3 waited; 4 to 9 and the line that told of them were lost.
    EXPECT_EQ(FileText(july4),
              "2019-07-04 09:05:03  line 0\r\n"
              "2019-07-04 09:05:03  line 1\r\n"
              "2019-07-04 09:05:03  line 2\r\n"
              "2019-07-04 09:05:03  line 3\r\n"
              "2019-07-04 09:05:03  History Lines Not Saved: 7 (the disk did not keep up)\r\n"
              "2019-07-04 09:05:03  after\r\n");
    EXPECT_EQ(notices.size(), 1u);
    SetFileWorker(nullptr);
    SetFileWorkNotice(nullptr);
}

TEST_F(History, WriteHistoryStampsThePresent) {
    WriteHistory("Program Begin");
    ASSERT_EQ(sHistory().size(), 19u + 2 + 13 + 2);
    EXPECT_EQ(sHistory().substr(19), "  Program Begin\r\n");
    // The line lands in the file of the month of its stamp.
    DateTime stamp{std::stoi(sHistory().substr(0, 4)), std::stoi(sHistory().substr(5, 2)), 1, 0, 0, 0};
    EXPECT_EQ(FileText(stamp), sHistory());
}

// A line written under a stamp carries the stamp's time (and lands in that
// month's file); once the stamp is gone, the present again.
TEST_F(History, ALineUnderAStampCarriesTheTimeOfItsEvent) {
    {
        const HistoryStamp at(july4);
        WriteHistory("Cannot save the file: x");
    }
    EXPECT_EQ(FileText(july4), "2019-07-04 09:05:03  Cannot save the file: x\r\n");
    WriteHistory("after");
    EXPECT_EQ(sHistory().find("2019-07-04 09:05:03  after"), std::string::npos) << sHistory();
}

// An append that fails on the file-work thread is told when the event
// thread runs its completion, however much later: with the time it failed.
TEST_F(History, AFailureOfTheFileWorkThreadIsToldWithTheTimeItFailed) {
    FileWorker worker;
    SetFileWorker(&worker);
    const std::string failing = "Cannot save the file: ";
    DateTime failedBy;
    std::string present;
    for (;;) {
        // Within one month (the file of the present month is made to fail).
        const DateTime now = LocalNow();
        const fs::path file = HistoryFilePath(tmp.path(), now);
        fs::create_directory(file);
        WriteHistory("x");
        ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(60)));
        failedBy = LocalNow();
        if (failedBy.Month == now.Month) break;
        fs::remove(file);
    }
    const std::string by = FormatDateByName("yyyy-mm-dd hh:mm:ss", failedBy);
    // The clock moves on before the event thread tells it.
    while (FormatDateByName("yyyy-mm-dd hh:mm:ss", LocalNow()) == by) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(worker.RunCompletions(), 1u);
    const std::size_t told = sHistory().find(failing);
    ASSERT_NE(told, std::string::npos) << sHistory();
    const std::size_t start = sHistory().rfind("\r\n", told);
    const std::string stamp = sHistory().substr(start == std::string::npos ? 0 : start + 2, 19);
    EXPECT_LE(stamp, by) << sHistory();
    SetFileWorker(nullptr);
}

// After the run's last line the file takes no more: a line that comes
// after it reaches the buffer and standard error; the next start opens the
// file again.
TEST_F(History, AfterTheRunsLastLineTheFileTakesNoMoreUntilTheNextStart) {
    WriteHistoryAt("Program End", july4);
    CloseHistoryFile();
    ::testing::internal::CaptureStderr();
    WriteHistoryAt("Not Sent: ST", july4);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sHistory().ends_with("2019-07-04 09:05:03  Not Sent: ST\r\n")) << sHistory();
    EXPECT_NE(said.find("Not Sent: ST"), std::string::npos) << said;
    EXPECT_EQ(FileText(july4), "2019-07-04 09:05:03  Program End\r\n");
    OpenHistoryFile();
    WriteHistoryAt("Program Begin", july4);
    EXPECT_EQ(FileText(july4), "2019-07-04 09:05:03  Program End\r\n2019-07-04 09:05:03  Program Begin\r\n");
}

// The history's own thread: a "Message" folder that does not answer holds
// up no other file's write, the history's lines wait in order, and the end
// gives them up within its bound, naming the file its thread is held up by;
// their number waits for the next start.
TEST_F(History, AHungHistoryHoldsUpNoOtherFileAndTheEndNamesIt) {
    FileWorker worker;
    FileWorker history;
    SetFileWorker(&worker);
    SetHistoryFileWorker(&history);
    EXPECT_EQ(HistoryFileWorker(), &history);
    const fs::path file = HistoryFilePath(tmp.path(), july4);
    {
        test::BlockedDisk disk(history, file);
        WriteHistoryAt("a", july4);
        WriteHistoryAt("b", july4);
        // A record file goes on.
        const fs::path record = tmp.path() / "SetCh.cfg";
        ASSERT_TRUE(SaveRecordInBackground(record, [&] { return WriteFileAtomic(record, std::string_view("rec")); }));
        ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(60)));
        EXPECT_TRUE(fs::exists(record));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(FinishFileWork(std::chrono::milliseconds(100)), 3u);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("held up by " + file.string()), std::string::npos) << said;
        EXPECT_NE(said.find("2 lines of the message history were not written"), std::string::npos) << said;
        EXPECT_EQ(FileWork().historyLinesGivenUp, 2u);
    }
    SetHistoryFileWorker(nullptr);
    SetFileWorker(nullptr);
    EXPECT_EQ(HistoryFileWorker(), nullptr);
}
