// Start-up and exit of the main window on a temporary program folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/fileio.h"
#include "core/file_work.h"
#include "core/file_worker.h"
#include "core/recording.h"
#include "core/history.h"
#include "core/pc_time.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/live_readings.h"
#include "machine/ui/end_signals.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/single_copy_lock.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "support/blocked_disk.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"
#include "support/write_failures.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    auto bytes = ReadWholeFile(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The lock call of a file system that gives no locks.
int NoLocks(int, int) {
    errno = ENOLCK;
    return -1;
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Another running copy of the program: a process that holds the lock of
// `file` as the program does, until it is ended.
class RunningCopy {
public:
    explicit RunningCopy(const fs::path& file) {
        int ready[2] = {-1, -1};
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        const std::string path = file.string();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Nothing but system calls in the child of a process with threads.
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = '0';
        if (pid_ > 0 && ::read(ready[0], &held, 1) != 1) held = '0';
        ::close(ready[0]);
        holds_ = held == '1';
    }
    ~RunningCopy() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;
    bool Holds() const { return holds_; }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

}  // namespace

TEST(StartUp, FreshStartMakesFoldersWritesSettingsAndQueuesTheLoadRange) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    const fs::path& f = rig.dir.path();
    EXPECT_TRUE(fs::is_directory(f / "Message"));
    EXPECT_TRUE(fs::is_directory(f / "Data"));
    EXPECT_FALSE(fs::exists(f / "ERP"));  // the ERP export is off by default
    ASSERT_TRUE(fs::exists(f / "SetCh.cfg"));
    EXPECT_EQ(fs::file_size(f / "SetCh.cfg"), kSettingsFileBytes);
    for (int k = 0; k < kTestKindCount; ++k)
        EXPECT_EQ(tSettings().Folders.Data[static_cast<std::size_t>(k)].clean(), (f / "Data").string());
    // The "Message" folder is made before "Program Begin": the file begins
    // with it.
    EXPECT_NE(sHistory().find("Program Begin"), std::string::npos);
    const std::string file = ReadText(HistoryFilePath(f, LocalNow()));
    EXPECT_EQ(file.substr(19, 17), "  Program Begin\r\n") << file;
    // The port is tried first, quietly; with the extension channel chosen
    // (the default) only the load range is queued: once by its option, once
    // after the port was opened again, its failure told (here nowhere: the
    // link is a fake).
    const std::vector<std::string> link = [&] {
        std::vector<std::string> v;
        for (const auto& c : rig.log.calls)
            if (c.rfind("Comm", 0) == 0 || c.rfind("SendOrder", 0) == 0 || c == "OpenAndStopFirst") v.push_back(c);
        return v;
    }();
    EXPECT_EQ(link, (std::vector<std::string>{"CommPortScan", "OpenAndStopFirst", "SendOrder(LA)", "CommOpen",
                                              "SendOrder(LA)"}));
    EXPECT_EQ(w->windowTitle().toStdString(), "Qirel (Velbrix) (ver 2019/07/04)");
    EXPECT_TRUE(rig.messages.shown.empty());
}

// The port is opened, and a port that opens gets the stop of the Stop
// button, right after the lock and before any other file work (the history
// has not begun): a crosshead that a program ended by force left moving
// stops before anything else moves it, whatever the folder does. The
// history takes the stop's lines once its folder is there, and the port is
// not opened a second time.
TEST(StartUp, AnOpenPortGetsTheStopFirst) {
    WindowRig rig;
    rig.link.opens = true;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    std::vector<std::string> link;
    for (const auto& c : rig.log.calls)
        if (c.rfind("Comm", 0) == 0 || c.rfind("SendOrder", 0) == 0 || c == "StopCrosshead" ||
            c == "OpenAndStopFirst" || c == "HistoryBegun")
            link.push_back(c);
    EXPECT_EQ(link, (std::vector<std::string>{"CommPortScan", "OpenAndStopFirst", "HistoryBegun", "SendOrder(LA)",
                                              "SendOrder(LA)"}));
    EXPECT_EQ(rig.link.historyAtFirstOpen.find("Program Begin"), std::string::npos) << rig.link.historyAtFirstOpen;
    EXPECT_NE(sHistory().find("Program Begin"), std::string::npos);
}

TEST(StartUp, StrokeChannelQueuesTheDisplacementRangeTwiceToo) {
    WindowRig rig;
    SetCalibrationDefaults();
    tRangeOutput().ExtSelect = 0;
    tRangeOutput().DispRange = 1;
    ASSERT_TRUE(SaveCalibration(rig.dir.path()));
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(rig.log.Count("SendOrder(LA)"), 2);
    EXPECT_EQ(rig.log.Count("SendOrder(SB)"), 2);
    EXPECT_TRUE(w->Conditions().ForTests().optDisp[1]->isChecked());
}

TEST(StartUp, StoredCodesAreBroughtIntoRangeBeforeTheControlsUseThem) {
    WindowRig rig;
    SetSettingsDefaults(rig.dir.path());
    tSettings().TestKind = 42;
    tSettings().CurvesPerGraph = 30;
    tSettings().AutoName.MaxIndex = 50;
    tSettings().DispSource = -7;
    // Grid divisions the graph setup does not offer (1 to 19).
    tSettings().Graph[0].XLinesFixed = tSettings().Graph[0].YLinesFixed = 1;
    tSettings().Graph[0].XLines = 25;
    tSettings().Graph[0].YLines = 20;
    tSettings().Graph[3].YLines = -3;
    ASSERT_TRUE(SaveSettings(rig.dir.path()));
    SetCalibrationDefaults();
    tMachineSetup().JogPreset = {9, -1};
    tRangeOutput().LoadRange = 7;
    ASSERT_TRUE(SaveCalibration(rig.dir.path()));
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(tSettings().TestKind, 0);
    EXPECT_EQ(w->TestColumn().ForTests().cboSetKind->currentIndex(), 0);
    EXPECT_EQ(w->TestColumn().ForTests().cboSameFile->currentIndex(), 9);
    EXPECT_EQ(w->TestColumn().ForTests().cboLotFile->currentIndex(), 20);
    EXPECT_TRUE(w->TestColumn().ForTests().optSpeedUnit[2]->isChecked());
    EXPECT_TRUE(w->TestColumn().ForTests().optSpeedUnit[3]->isChecked());
    EXPECT_TRUE(w->Conditions().ForTests().optLoad[3]->isChecked());
    EXPECT_EQ(tSettings().Graph[0].XLines, 19);
    EXPECT_EQ(tSettings().Graph[0].YLines, 19);
    EXPECT_EQ(tSettings().Graph[3].YLines, 1);
    // The lot size list stores "999" as 998, and the file has it.
    SetSettingsDefaults(rig.dir.path());
    tSettings().AutoName.MaxIndex = 0;
    LoadSettings(rig.dir.path());
    EXPECT_EQ(tSettings().AutoName.MaxIndex, 998);
    EXPECT_EQ(tSettings().CurvesPerGraph, 9);
}

TEST(StartUp, SecondCopyIsRefusedAndWritesNothing) {
    WindowRig rig;
    RunningCopy running(rig.dir.path() / "qirel.lock");
    ASSERT_TRUE(running.Holds());
    const std::string historyBefore = sHistory();
    auto w = rig.Make();
    EXPECT_FALSE(w->Load());
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, "Run Error (Only One Program )     ");
    EXPECT_EQ(rig.messages.shown[0].title, "EXIT");
    EXPECT_EQ(rig.messages.shown[0].icon, PromptIcon::Warning);
    EXPECT_EQ(Entries(rig.dir.path()), std::vector<std::string>{"qirel.lock"});
    EXPECT_EQ(sHistory(), historyBefore);
    EXPECT_TRUE(rig.log.calls.empty());
    // Closing the refused copy asks nothing and writes nothing.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(rig.messages.asked.empty());
    EXPECT_EQ(Entries(rig.dir.path()), std::vector<std::string>{"qirel.lock"});
}

// A program folder that cannot be written: no other copy is blamed; the
// message names the folder and the system's reason, and nothing is written.
TEST(StartUp, AProgramFolderThatCannotBeWrittenIsToldWithItsReason) {
    WindowRig rig;
    const fs::path& f = rig.dir.path();
    const std::string historyBefore = sHistory();
    ReadOnlyFolder locked(f);
    auto w = rig.Make();
    EXPECT_FALSE(w->Load());
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    const std::string& text = rig.messages.shown[0].text;
    EXPECT_EQ(text, "프로그램 폴더에 쓸 수 없어 프로그램을 시작할 수 없습니다.\r\n"
                    "The program cannot start: its folder cannot be written.\r\n" +
                        f.string() + "\r\nPermission denied");
    EXPECT_EQ(rig.messages.shown[0].icon, PromptIcon::Critical);
    EXPECT_TRUE(fs::is_empty(f));
    EXPECT_EQ(sHistory(), historyBefore);
    EXPECT_TRUE(rig.log.calls.empty());
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(rig.messages.asked.empty());
    EXPECT_TRUE(fs::is_empty(f));
}

// Each start-up that cannot take the lock tells its true reason: "Only One
// Program" only when a running copy holds the lock; a program folder that
// cannot be made or written says why; a lock file that is no file says
// what it is, at once (a named pipe does not hold the start-up up).
TEST(StartUp, ALockThatCannotBeTakenIsToldWithItsTrueReason) {
    constexpr char kFolderText[] =
        "프로그램 폴더에 쓸 수 없어 프로그램을 시작할 수 없습니다.\r\n"
        "The program cannot start: its folder cannot be written.\r\n";
    constexpr char kLockText[] =
        "잠금 파일을 사용할 수 없어 프로그램을 시작할 수 없습니다.\r\n"
        "The program cannot start: its lock file cannot be used.\r\n";
    struct Case {
        const char* name;
        // Prepares the program folder (inside `dir`) and returns it, with
        // whatever keeps it so until the start-up is over.
        std::function<fs::path(const fs::path& dir, std::vector<std::shared_ptr<void>>& keep)> prepare;
        std::function<std::string(const fs::path& folder)> text;
        PromptIcon icon;
    };
    const auto lockIn = [](const fs::path& folder) { return (folder / "qirel.lock").string(); };
    const auto held = [&](const fs::path& dir, auto& keep) {
        auto running = std::make_shared<RunningCopy>(lockIn(dir));
        EXPECT_TRUE(running->Holds());
        keep.push_back(running);
    };
    const auto onlyOne = [](const fs::path&) { return std::string("Run Error (Only One Program )     "); };
    const auto unusable = [&](const char* what) {
        return [&, what](const fs::path& folder) { return kLockText + lockIn(folder) + "\r\n" + what; };
    };
    const Case cases[] = {
        {"a running copy holds the lock",
         [&](const fs::path& dir, auto& keep) {
             held(dir, keep);
             return dir;
         },
         onlyOne, PromptIcon::Warning},
        {"a running copy holds the lock of a folder that cannot be written",
         [&](const fs::path& dir, auto& keep) {
             held(dir, keep);
             keep.push_back(std::make_shared<ReadOnlyFolder>(dir));
             return dir;
         },
         onlyOne, PromptIcon::Warning},
        {"the folder's parent cannot be written",
         [&](const fs::path& dir, auto& keep) {
             keep.push_back(std::make_shared<ReadOnlyFolder>(dir / "parent"));
             return dir / "parent" / "Qirel";
         },
         [&](const fs::path& folder) { return kFolderText + folder.string() + "\r\nPermission denied"; },
         PromptIcon::Critical},
        {"a lock nobody holds in a folder that cannot be written",
         [&](const fs::path& dir, auto& keep) {
             std::ofstream(lockIn(dir)) << "4194305\nqirel\nhost\n";
             keep.push_back(std::make_shared<ReadOnlyFolder>(dir));
             return dir;
         },
         [&](const fs::path& folder) { return kFolderText + folder.string() + "\r\nPermission denied"; },
         PromptIcon::Critical},
        {"the lock is a named pipe",
         [&](const fs::path& dir, auto&) {
             EXPECT_EQ(::mkfifo(lockIn(dir).c_str(), 0644), 0);
             return dir;
         },
         unusable("Is a named pipe, not a file"), PromptIcon::Critical},
        {"the lock is a folder",
         [&](const fs::path& dir, auto&) {
             fs::create_directory(lockIn(dir));
             return dir;
         },
         unusable("Is a directory, not a file"), PromptIcon::Critical},
        {"the lock is a link to nothing",
         [&](const fs::path& dir, auto&) {
             fs::create_symlink(dir / "gone", lockIn(dir));
             return dir;
         },
         unusable("Is a symbolic link, not a file"), PromptIcon::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WindowOperator messages;
        const std::string historyBefore = sHistory();
        std::vector<std::shared_ptr<void>> keep;
        const fs::path folder = c.prepare(dir.path(), keep);
        MainWindowServices s;
        s.folder = folder;
        s.prompts = &messages;
        FrmMain w(s);
        EXPECT_FALSE(w.Load());
        while (!keep.empty()) keep.pop_back();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.text(folder));
        EXPECT_EQ(messages.shown[0].title, "EXIT");
        EXPECT_EQ(messages.shown[0].icon, c.icon);
        EXPECT_EQ(sHistory(), historyBefore);
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(messages.asked.empty());
    }
}

// A lock file nobody holds is taken over whatever it holds: one left by a
// copy that was killed, or any bytes. The copy that took it holds it (a
// second start is refused) until its end removes it.
TEST(StartUp, ALockFileNobodyHoldsIsTakenOverWhateverItHolds) {
    std::string random(4096, '\0');
    std::uint32_t x = 12345;
    for (char& c : random) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    const std::pair<const char*, std::string> cases[] = {
        {"left by a copy that no longer runs", "4194305\nqirel\nhost\n"},
        {"an empty file", ""},
        {"4 KB of random bytes", random},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        WindowRig rig;
        const fs::path lock = rig.dir.path() / "qirel.lock";
        std::ofstream(lock, std::ios::binary) << content;
        auto w = rig.Make();
        EXPECT_TRUE(w->Load());
        EXPECT_TRUE(rig.messages.shown.empty());
        RunningCopy second(lock);
        EXPECT_FALSE(second.Holds());
        EXPECT_EQ(ReadText(lock), SingleCopyLock::OwnContent());
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(fs::exists(lock));
    }
}

// A program folder on a file system that gives no locks (a network home
// without a lock service: flock fails with ENOLCK): the program starts and
// its history says that a second copy is found by the lock file's content
// only. The file names this copy (process, program, host, start), so a second
// start is refused as one refused by the lock; the end removes it. A file
// left by a copy that no longer runs (or whose number another program, or
// this copy, has now), or by a copy killed before it wrote it, is taken over
// without a question.
TEST(StartUp, WithoutFileLocksTheLockFilesContentFindsASecondCopy) {
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    struct Case {
        const char* name;
        std::optional<std::string> content;  // of the lock file found (none: no file)
    };
    const Case cases[] = {
        {"no lock file", std::nullopt},
        {"left by a copy that no longer runs", "4194305\nqirel\n" + std::string(host) + "\n"},
        {"its number now another program's", "1\nqirel\n" + std::string(host) + "\n"},
        // After a restart the program may run under the number it had.
        {"left by a copy that had this copy's number",
         std::to_string(::getpid()) + "\nqirel\n" + std::string(host) + "\n1\n"},
        {"left by a copy killed before it wrote it", ""},
    };
    const std::string noLockLine = " (" + std::string(std::strerror(ENOLCK)) +
                                   "): a second copy is detected by this file's host and process only";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRig rig;
        rig.lockFile = NoLocks;
        const fs::path lock = rig.dir.path() / "qirel.lock";
        if (c.content) std::ofstream(lock, std::ios::binary) << *c.content;
        const std::size_t historyBefore = sHistory().size();
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        EXPECT_TRUE(rig.messages.shown.empty());
        EXPECT_TRUE(rig.messages.asked.empty());
        const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
        EXPECT_NE(history.find("No File Lock: " + lock.string() + noLockLine), std::string::npos) << history;
        EXPECT_LT(history.find("Program Begin"), history.find("No File Lock"));
        EXPECT_EQ(ReadText(lock), SingleCopyLock::OwnContent());
        for (const auto& name : Entries(rig.dir.path())) EXPECT_EQ(name.find('~'), std::string::npos) << name;

        // A second start on the same folder.
        WindowOperator messages;
        MainWindowServices s;
        s.folder = rig.dir.path();
        s.prompts = &messages;
        s.lockFile = NoLocks;
        FrmMain second(s);
        EXPECT_FALSE(second.Load());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Run Error (Only One Program )     ");
        EXPECT_TRUE(second.close());
        EXPECT_EQ(ReadText(lock), SingleCopyLock::OwnContent());

        EXPECT_TRUE(w->close());
        EXPECT_FALSE(fs::exists(lock));
    }
}

// Without file locks, a lock file of a copy on another computer (which cannot
// be asked whether it runs) is told in a box that names the host, the
// process, the file and its time, with the warning that two copies on the
// same data corrupt its files, No the default. No ends the start and leaves
// the file as it was; Yes takes it over and the history says so. Where the
// file changes while the box shows (another copy took it over meanwhile), Yes
// takes nothing: the take-over is one step, only of the file read.
TEST(StartUp, ALockOfAnotherComputerIsToldAndTakenOverOnlyWhenTheOperatorSaysSo) {
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string other = "4242\nqirel\nother-" + std::string(host) + "\n12345\n";
    const std::string third = "4343\nqirel\nthird-" + std::string(host) + "\n12345\n";
    // The file's time: 2024-05-06 07:08:09 here.
    std::tm written{};
    written.tm_year = 124;
    written.tm_mon = 4;
    written.tm_mday = 6;
    written.tm_hour = 7;
    written.tm_min = 8;
    written.tm_sec = 9;
    written.tm_isdst = -1;
    const std::time_t when = std::mktime(&written);
    // The operator, who may find the file changed by the time of the answer.
    struct Operator : WindowOperator {
        std::function<void()> whileAsked;
        bool AskWarned(std::string_view text, std::string_view title) override {
            if (whileAsked) whileAsked();
            return WindowOperator::AskWarned(text, title);
        }
    };
    struct Case {
        const char* name;
        bool yes;
        bool changed;  // the file changes while the box shows
        bool starts;
    };
    for (const Case c : {Case{"No", false, false, false}, Case{"Yes", true, false, true},
                         Case{"Yes, the file changed meanwhile", true, true, false}}) {
        SCOPED_TRACE(c.name);
        WindowRig rig;
        const TempDir& dir = rig.dir;
        const fs::path lock = dir.path() / "qirel.lock";
        std::ofstream(lock, std::ios::binary) << other;
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);
        Operator messages;
        messages.answers.push_back(c.yes);
        if (c.changed) messages.whileAsked = [&] { std::ofstream(lock, std::ios::binary | std::ios::trunc) << third; };
        MainWindowServices s;
        s.folder = dir.path();
        s.prompts = &messages;
        s.lockFile = NoLocks;
        s.link = &rig.link;
        s.curves = &rig.curves;
        s.results = &rig.results;
        s.reports = &rig.reports;
        s.files = &rig.files;
        s.dialogs = &rig.dialogs;
        const std::size_t historyBefore = sHistory().size();
        FrmMain w(s);
        ASSERT_EQ(w.Load(), c.starts);
        ASSERT_GE(messages.asked.size(), 1u);
        const std::string& text = messages.asked[0].text;
        for (const std::string& told : {"Host: other-" + std::string(host), std::string("Process: 4242 (qirel)"),
                                        "File: " + lock.string(), std::string("Time: 2024-05-06 07:08:09"),
                                        std::string("two copies on the same data corrupt each other's files"),
                                        std::string("Take the lock over and start?")})
            EXPECT_NE(text.find(told), std::string::npos) << told << "\n" << text;
        EXPECT_EQ(messages.asked[0].icon, PromptIcon::Warning);
        EXPECT_EQ(messages.asked.size(), 1u);
        const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
        if (!c.starts) {
            EXPECT_EQ(ReadText(lock), c.changed ? third : other);
            EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"qirel.lock"});
            // Another copy was quicker: told as any running copy.
            if (c.changed) {
                ASSERT_EQ(messages.shown.size(), 1u);
                EXPECT_EQ(messages.shown[0].text, "Run Error (Only One Program )     ");
            } else {
                EXPECT_TRUE(messages.shown.empty());
            }
            EXPECT_TRUE(w.close());
            continue;
        }
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(ReadText(lock), SingleCopyLock::OwnContent());
        EXPECT_NE(history.find("Lock Taken Over: " + lock.string() + " of process 4242 on other-" + std::string(host) +
                               ", written 2024-05-06 07:08:09"),
                  std::string::npos)
            << history;
        for (const auto& name : Entries(dir.path())) EXPECT_EQ(name.find('~'), std::string::npos) << name;
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(fs::exists(lock));
    }
}

// Writes that were killed before they finished left temporary files in the
// program folder and in a data folder, noted before they were made: the
// start-up removes them, and only them, and the history names each. A file
// of that form that no note names (a sample saved under such a name) stays.
TEST(StartUp, TemporaryFilesOfKilledWritesAreRemoved) {
    WindowRig rig;
    const fs::path f = fs::canonical(rig.dir.path());
    const fs::path data = f / "elsewhere" / "Tension";
    fs::create_directories(data);
    SetSettingsDefaults(f);
    tSettings().Folders.Data[0].assign(data.string());
    ASSERT_TRUE(SaveSettings(f));
    // A process number above the system's limit never runs.
    const std::string gone = "~" + TemporaryNameHost() + "~4194305-00000000deadbeef.tmp";
    const fs::path settings = f / (".SetCh.cfg" + gone), half = data / (".Sample_001.dat" + gone);
    ASSERT_TRUE(WriteFileAtomic(settings, std::string_view("half")));
    ASSERT_TRUE(WriteFileAtomic(half, std::string_view("half")));
    ASSERT_TRUE(WriteFileAtomic(data / (".sample.dat" + gone), std::string_view("a sample")));
    ASSERT_TRUE(WriteFileAtomic(data / "Sample_002.dat", std::string_view("kept")));
    const std::string notes = settings.string() + '\0' + half.string() + '\0';
    ASSERT_TRUE(WriteFileAtomic(f / "qirel.temporaries", std::string_view(notes)));
    const std::size_t historyBefore = sHistory().size();
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    for (const auto& name : Entries(f)) EXPECT_FALSE(IsTemporaryFileName(name)) << name;
    EXPECT_EQ(Entries(data), (std::vector<std::string>{".sample.dat" + gone, "Sample_002.dat"}));
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    for (const fs::path& removed : {settings, half})
        EXPECT_NE(history.find("Leftover Removed: " + removed.string() + " (a write that was killed)"), std::string::npos)
            << history;
}

// A start in Korean writes its own history lines in Korean: the start
// without a file lock, the leftover of a killed write it removes. No English
// line of theirs.
TEST(StartUp, AStartInKoreanTellsItsHistoryLinesInKorean) {
    WindowRig rig;
    rig.lockFile = NoLocks;
    const fs::path f = rig.dir.path();
    SetSettingsDefaults(f);
    tSettings().Language = kLanguageKorean;
    ASSERT_TRUE(SaveSettings(f));
    const std::string gone = "~" + TemporaryNameHost() + "~4194305-00000000deadbeef.tmp";
    const fs::path half = f / (".SetCh.cfg" + gone);
    ASSERT_TRUE(WriteFileAtomic(half, std::string_view("half")));
    ASSERT_TRUE(WriteFileAtomic(f / "qirel.temporaries", std::string_view(half.string() + '\0')));
    const std::size_t historyBefore = sHistory().size();
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    ASSERT_EQ(tSettings().Language, kLanguageKorean);
    EXPECT_FALSE(fs::exists(half));
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    EXPECT_NE(history.find("파일 잠금 없음: " + (f / "qirel.lock").string() + " ("), std::string::npos) << history;
    EXPECT_NE(history.find("): 두 번째 실행은 이 파일의 호스트와 프로세스로만 알아냅니다"), std::string::npos) << history;
    EXPECT_NE(history.find("남은 파일 지움: " + half.string() + " (중단된 쓰기)"), std::string::npos) << history;
    for (const char* english : {"No File Lock", "a second copy", "Leftover", "a write that was killed"})
        EXPECT_EQ(history.find(english), std::string::npos) << english << " in " << history;
    tSettings().Language = kLanguageEnglish;
}

// The start-up's sweep runs on the file-work thread: while the disk it
// works on does not answer (the thread held as behind a hung network
// share), the window loads and runs; once it answers, the leftover goes,
// the history names it, and only then is what a killed save left offered.
TEST(StartUp, TheSweepOfLeftoversWaitsOnItsDiskWithoutHoldingTheWindow) {
    WindowRig rig;
    const fs::path f = fs::canonical(rig.dir.path());
    const std::string gone = "~" + TemporaryNameHost() + "~4194305-00000000deadbeef.tmp";
    const fs::path settings = f / (".SetCh.cfg" + gone);
    ASSERT_TRUE(WriteFileAtomic(settings, std::string_view("half")));
    ASSERT_TRUE(WriteFileAtomic(f / "qirel.temporaries", std::string_view(settings.string() + '\0')));
    FileWorker worker;
    SetFileWorker(&worker);
    struct Unset {
        ~Unset() { SetFileWorker(nullptr); }
    } unset;
    auto blocked = std::make_unique<test::BlockedDisk>(worker);
    const std::size_t historyBefore = sHistory().size();
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    w->show();
    w->Activate();
    EXPECT_TRUE(w->IsActivated());
    EXPECT_FALSE(w->StartUpSweepDone());
    EXPECT_TRUE(fs::exists(settings));
    EXPECT_EQ(rig.log.Count("OfferLeftSamples"), 0);

    blocked->Release();
    ASSERT_TRUE(worker.WaitIdle(std::chrono::seconds(60)));
    worker.RunCompletions();
    EXPECT_TRUE(w->StartUpSweepDone());
    EXPECT_FALSE(fs::exists(settings));
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    EXPECT_NE(history.find("Leftover Removed: " + settings.string() + " (a write that was killed)"), std::string::npos)
        << history;
    EXPECT_EQ(rig.log.Count("OfferLeftSamples"), 1);
    EXPECT_TRUE(w->close());
}

// Notes of temporary files that cannot be written (their place taken by a
// folder): the first write that would note its temporary file is told in the
// status bar and the history, and the write goes on. Notes larger than the
// program ever writes are told and not read.
TEST(StartUp, NotesOfTemporaryFilesThatCannotBeWrittenOrReadAreTold) {
    {
        WindowRig rig;
        const fs::path notes = fs::canonical(rig.dir.path()) / "qirel.temporaries";
        fs::create_directory(notes);
        const std::size_t historyBefore = sHistory().size();
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        QApplication::processEvents();
        EXPECT_EQ(w->StatusPanel(2).toStdString(),
                  "The notes of temporary files qirel.temporaries cannot be written: should the program end during a "
                  "save, its temporary file stays behind. (Is a directory)");
        const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
        EXPECT_NE(history.find("Cannot save the file: " + notes.string() + " (Is a directory)"), std::string::npos)
            << history;
        EXPECT_EQ(fs::file_size(rig.dir.path() / "SetCh.cfg"), kSettingsFileBytes);
        EXPECT_TRUE(w->close());
    }
    {
        WindowRig rig;
        const fs::path notes = rig.dir.path() / "qirel.temporaries";
        {
            std::ofstream big(notes, std::ios::binary);
            big.seekp(100 << 20);
            big << '\0';
        }
        const std::size_t historyBefore = sHistory().size();
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
        EXPECT_NE(history.find("Leftover Note Refused: " + notes.string() +
                               " (Is larger than the program's notes ever grow (1048576 bytes): nothing it names is "
                               "removed)"),
                  std::string::npos)
            << history;
        EXPECT_TRUE(w->close());
    }
}

// Twenty first starts in empty folders, the history written by its own
// thread as in the program: each file begins with "Program Begin",
// and none tells a history that cannot be written.
TEST(StartUp, EveryFirstStartsHistoryBeginsWithProgramBegin) {
    for (int start = 0; start < 20; ++start) {
        SCOPED_TRACE(start);
        WindowRig rig;
        // The file work's thread and the history's own, as in the program.
        FileWorker worker;
        FileWorker history;
        SetFileWorker(&worker);
        SetHistoryFileWorker(&history);
        struct Unset {
            ~Unset() {
                SetHistoryFileWorker(nullptr);
                SetFileWorker(nullptr);
            }
        } unset;
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        for (FileWorker* t : {&worker, &history}) {
            ASSERT_TRUE(t->WaitIdle(std::chrono::seconds(60)));
            t->RunCompletions();
        }
        const std::string file = ReadText(HistoryFilePath(rig.dir.path(), LocalNow()));
        ASSERT_GE(file.size(), 36u) << file;
        EXPECT_EQ(file.substr(19, 17), "  Program Begin\r\n") << file;
        EXPECT_EQ(file.find("cannot be written"), std::string::npos) << file;
        EXPECT_EQ(sHistory().find("cannot be written"), std::string::npos) << sHistory();
        w->EndWithoutQuestions();
    }
}

// The end with the disk of "Message" (or of the whole folder) not
// answering (the history's thread, or both threads, held up): after the
// stop and the bounded wait the end is over, nothing on the event thread
// waits on the disk; the lines given up are told on standard error and by
// the next start's history.
TEST(Exit, AnEndWhoseDiskDoesNotAnswerEndsWithinItsBoundAndTheNextStartTellsTheLinesLost) {
    WindowRig rig;
    TempDir runtime;
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    struct Restore {
        std::optional<std::string> value;
        ~Restore() {
            if (value) ::setenv("XDG_RUNTIME_DIR", value->c_str(), 1);
            else ::unsetenv("XDG_RUNTIME_DIR");
        }
    } restore{kept};
    // The whole folder, or only its "Message" folder (the history's own
    // thread held up, the end's other files written).
    for (const bool messageOnly : {false, true}) {
        SCOPED_TRACE(messageOnly ? "the Message folder" : "the whole folder");
        {
            FileWorker worker;
            FileWorker history;
            SetFileWorker(&worker);
            SetHistoryFileWorker(&history);
            struct Unset {
                ~Unset() {
                    SetHistoryFileWorker(nullptr);
                    SetFileWorker(nullptr);
                }
            } unset;
            auto w = rig.Make();
            ASSERT_TRUE(w->Load());
            for (FileWorker* t : {&worker, &history}) {
                ASSERT_TRUE(t->WaitIdle(std::chrono::seconds(60)));
                t->RunCompletions();
            }
            const fs::path messages = HistoryFilePath(rig.dir.path(), LocalNow());
            test::BlockedDisk hungHistory(history, messages);
            std::optional<test::BlockedDisk> hungFolder;
            if (!messageOnly) hungFolder.emplace(worker);
            testing::internal::CaptureStderr();
            const auto began = std::chrono::steady_clock::now();
            w->EndWithoutQuestions();
            const auto took = std::chrono::steady_clock::now() - began;
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_LT(took, FileWorker::kEndWait + std::chrono::seconds(1));
            EXPECT_NE(said.find("lines of the message history were not written"), std::string::npos) << said;
            // Each file is named for itself: the history's, never a file
            // whose disk answered.
            EXPECT_NE(said.find("held up by " + messages.string()), std::string::npos) << said;
            if (messageOnly) {
                EXPECT_EQ(worker.Pending(), 0u);
                EXPECT_EQ(said.find("SetCh.cfg"), std::string::npos) << said;
            }
            // The lock went with the given-up queue: the process's end frees it.
            if (hungFolder) hungFolder->Release();
            hungHistory.Release();
        }
        EXPECT_TRUE(fs::exists(UnwrittenHistoryLinesRecord(rig.dir.path())));
        // The next start, its disk answering again. (The lock given up stays
        // with this test's process, which goes on: the next start's lock call
        // passes it by.)
        rig.lockFile = +[](int, int) { return 0; };
        const std::size_t fileBefore = fs::exists(HistoryFilePath(rig.dir.path(), LocalNow()))
                                           ? ReadText(HistoryFilePath(rig.dir.path(), LocalNow())).size()
                                           : 0;
        auto next = rig.Make();
        ASSERT_TRUE(next->Load());
        const std::string file = ReadText(HistoryFilePath(rig.dir.path(), LocalNow())).substr(fileBefore);
        const std::size_t told = file.find(" lines of the last run were not written");
        ASSERT_NE(told, std::string::npos) << file;
        const std::size_t number = file.rfind("  ", told) + 2;
        EXPECT_GE(std::stoi(file.substr(number, told - number)), 2) << file;  // "Program End" and the blank line
        EXPECT_LT(file.rfind("Program Begin", told), told);
        EXPECT_FALSE(fs::exists(UnwrittenHistoryLinesRecord(rig.dir.path())));
        EXPECT_TRUE(next->close());
    }
}

// A temporary file noted by an earlier process of this very number (as in a
// container, where the program is process 1 at every run) with another
// start: swept and told, never taken for this process's own.
TEST(StartUp, ANoteOfThisProcessNumberWithAnotherStartIsSweptAndTold) {
    WindowRig rig;
    const fs::path f = fs::canonical(rig.dir.path());
    const fs::path left =
        f / (".SetCh.cfg~" + TemporaryNameHost() + "~" + std::to_string(::getpid()) + ".1b00000000-00000000deadbeef.tmp");
    ASSERT_TRUE(WriteFileAtomic(left, std::string_view("half")));
    ASSERT_TRUE(WriteFileAtomic(f / "qirel.temporaries", std::string_view(left.string() + '\0')));
    const std::size_t historyBefore = sHistory().size();
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    EXPECT_FALSE(fs::exists(left));
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    EXPECT_NE(history.find("Leftover Removed: " + left.string() + " (a write that was killed)"), std::string::npos)
        << history;
    EXPECT_TRUE(w->close());
}

TEST(Exit, WritesTheFilesRemovesEmptyDataFoldersAndLogsTheEnd) {
    WindowRig rig;
    const fs::path& f = rig.dir.path();
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    // Kind 1 keeps a sample in its own folder; kind 2's own folder is empty.
    const fs::path full = f / "full", empty = f / "empty";
    fs::create_directories(full);
    fs::create_directories(empty);
    { std::ofstream(full / "Noname_001.dat") << "x"; }
    tSettings().Folders.Data[1].assign(full.string());
    tSettings().Folders.Data[2].assign(empty.string());
    { std::ofstream(f / "ANALOG.$$$") << "temp"; }
    fs::remove(f / "SetCh.cfg");
    rig.messages.answers = {ScriptedPrompts::Yes};
    rig.log.calls.clear();

    EXPECT_TRUE(w->close());
    ASSERT_EQ(rig.messages.asked.size(), 1u);
    EXPECT_EQ(rig.messages.asked[0].text, "Do you want to EXIT this program?");
    EXPECT_EQ(rig.messages.asked[0].title, "EXIT");
    EXPECT_EQ(fs::file_size(f / "SetCh.cfg"), kSettingsFileBytes);
    EXPECT_EQ(fs::file_size(f / "Datainfo.cfg"), DataInfoRecord::kFileSize);
    EXPECT_FALSE(fs::exists(f / "ANALOG.$$$"));
    EXPECT_TRUE(fs::exists(full / "Noname_001.dat"));
    EXPECT_FALSE(fs::exists(empty));
    EXPECT_FALSE(fs::exists(f / "Data"));  // the other kinds' empty default folder
    const std::string history = ReadText(HistoryFilePath(f, LocalNow()));
    ASSERT_GE(history.size(), 4u);
    EXPECT_NE(history.find("  Program End\r\n\r\n"), std::string::npos);
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"FlushQueue", "CommClose"}));
}

TEST(Exit, TheStopGoesOutThenTheLoadedFilesAreReleasedThenTheFilesAreWritten) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    rig.files.samples = 2;
    rig.log.calls.clear();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(rig.log.calls,
              (std::vector<std::string>{"FlushQueue", "ReleaseAtExit", "RestoreAxisRanges", "CommClose"}));
}

// The end the system asks for (SIGTERM, a logout): nothing is asked, the
// running test is ended for the exit, the loaded files are released without
// the edit question, the record files are written, the queue goes out and
// the port is closed; a recording not yet saved or declined stays on disk.
TEST(Exit, TheEndTheSystemAsksForAsksNothingAndKeepsTheRecording) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    rig.files.samples = 2;
    const fs::path& f = rig.dir.path();
    fs::remove(f / "SetCh.cfg");
    w->Live().recording.ADsaveOpen(f);
    w->Live().recording.bRecording = true;
    for (int i = 0; i < 3; ++i) w->Live().recording.ADsaveWrite(tSettings(), tDataInfo(), tResult());
    w->Live().recording.bRecording = false;
    w->Live().recording.ADsaveKeepJournal(tDataInfo(), tResult());
    rig.log.calls.clear();

    w->EndWithoutQuestions();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(rig.messages.asked.empty());
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"StopTestForExit", "FlushQueue", "KeepTestForExit",
                                                        "ReleaseWithoutQuestions", "RestoreAxisRanges", "CommClose"}));
    EXPECT_EQ(fs::file_size(f / "SetCh.cfg"), kSettingsFileBytes);
    EXPECT_EQ(fs::file_size(f / "ANALOG.$$$"), 6000u + 3 * 40);
    EXPECT_NE(ReadText(HistoryFilePath(f, LocalNow())).find("Program End"), std::string::npos);
    w->Live().recording.ADsaveErase();
}

// Every end sends what is queued and the stop first (FlushQueue): no file
// has been written then, no question asked, and the loaded files are not
// yet released.
TEST(Exit, TheStopGoesOutBeforeAnyFileIsWritten) {
    struct Case {
        const char* name;
        std::function<void(FrmMain&)> end;
        std::vector<std::string> before;  // the calls before the stop
    };
    const Case cases[] = {
        {"File > Exit", [](FrmMain& w) { w.menuItems["mnuExit"]->trigger(); }, {}},
        {"closing the window", [](FrmMain& w) { w.close(); }, {}},
        {"a signal",
         [](FrmMain& w) {
             w.EndWithoutQuestions();
             w.close();
         },
         {"StopTestForExit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRig rig;
        const fs::path& f = rig.dir.path();
        auto w = rig.Make();
        ASSERT_TRUE(w->Load());
        rig.files.samples = 2;
        // A remark typed, its box never left: kept by the end, after the stop.
        w->show();
        QApplication::setActiveWindow(w.get());
        QPlainTextEdit* remark = w->Conditions().ForTests().txtRemark;
        w->Conditions().ForTests().sstInfo->setCurrentIndex(3);
        remark->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(remark, "typed before the end");
        fs::remove(f / "SetCh.cfg");
        fs::remove(f / "Datainfo.cfg");
        { std::ofstream(f / "ANALOG.$$$") << "temp"; }
        rig.messages.answers = {ScriptedPrompts::Yes};
        rig.log.calls.clear();
        bool looked = false;
        rig.link.onFlush = [&] {
            looked = true;
            EXPECT_TRUE(rig.messages.asked.size() <= 1u);  // the exit question only
            EXPECT_FALSE(fs::exists(f / "SetCh.cfg"));
            EXPECT_FALSE(fs::exists(f / "Datainfo.cfg"));
            EXPECT_TRUE(fs::exists(f / "ANALOG.$$$"));
            EXPECT_EQ(ReadText(HistoryFilePath(f, LocalNow())).find("Program End"), std::string::npos);
            std::vector<std::string> before = rig.log.calls;
            before.pop_back();
            EXPECT_EQ(before, c.before);
        };
        c.end(*w);
        EXPECT_TRUE(looked);
        rig.link.onFlush = nullptr;
        EXPECT_TRUE(fs::exists(f / "SetCh.cfg"));
        DataInfoRecord info;
        const auto bytes = ReadWholeFile(f / "Datainfo.cfg");
        ASSERT_TRUE(bytes && info.fromBytes(*bytes));
        EXPECT_EQ(info.Remark.clean(), "typed before the end");
        EXPECT_FALSE(fs::exists(f / "qirel.lock"));
    }
}

// A signal while the end's own question shows (the edited test information
// of the loaded files): the end goes on without questions from there, as a
// signal's end does, and the program ends with its settings written, "Program
// End" in the history and its lock removed.
TEST(Exit, ASignalDuringTheEndsQuestionEndsTheProgramAsASignalDoes) {
    WindowRig rig;
    const fs::path& f = rig.dir.path();
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    rig.files.samples = 2;
    fs::remove(f / "SetCh.cfg");
    rig.messages.answers = {ScriptedPrompts::Yes};
    rig.log.calls.clear();
    rig.files.onReleaseAtExit = [&] { w->EndWithoutQuestions(); };
    EXPECT_TRUE(w->close());
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"FlushQueue", "ReleaseAtExit", "ReleaseWithoutQuestions",
                                                        "RestoreAxisRanges", "CommClose"}));
    EXPECT_EQ(fs::file_size(f / "SetCh.cfg"), kSettingsFileBytes);
    const std::string history = ReadText(HistoryFilePath(f, LocalNow()));
    EXPECT_NE(history.find("Program End"), std::string::npos);
    EXPECT_EQ(history.find("Program End"), history.rfind("Program End"));
    EXPECT_FALSE(fs::exists(f / "qirel.lock"));
}

// A test left by a killed program and not yet answered (the end came while
// it was offered) stays for the next start; a recording file that holds no
// sample goes, as any leftover of that name does.
TEST(Exit, AnUnansweredLeftTestStays) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    const fs::path analog = rig.dir.path() / "ANALOG.$$$";
    DataInfoRecord info;
    FillSegmentIndex(info, 2);
    ASSERT_TRUE(WriteDataFile(analog.string(), info, ResultRecord{}, std::vector<CurvePoint>(2)));
    rig.messages.answers = {ScriptedPrompts::Yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(fs::file_size(analog), 6000u + 2 * 40);
}

TEST(Exit, NoKeepsTheWindowAndARunningTestRefusesSilently) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    fs::remove(rig.dir.path() / "SetCh.cfg");
    rig.messages.answers = {ScriptedPrompts::No};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(rig.messages.asked.size(), 1u);
    EXPECT_FALSE(fs::exists(rig.dir.path() / "SetCh.cfg"));

    rig.link.testState = 1;
    EXPECT_FALSE(w->close());
    EXPECT_EQ(rig.messages.asked.size(), 1u);  // nothing more asked
    rig.link.testState = 0;
}

TEST(Exit, MenuItemAsksOnceAndEndsKorean) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    tSettings().Language = 0;
    rig.messages.answers = {ScriptedPrompts::Yes};
    w->menuItems["mnuExit"]->trigger();
    ASSERT_EQ(rig.messages.asked.size(), 1u);
    EXPECT_EQ(rig.messages.asked[0].text, "작업을 종료하겠습니까?");
    EXPECT_EQ(rig.messages.asked[0].title, "종료 확인창");
    EXPECT_TRUE(fs::exists(rig.dir.path() / "Datainfo.cfg"));
    EXPECT_NE(ReadText(HistoryFilePath(rig.dir.path(), LocalNow())).find("Program End"), std::string::npos);
}

// No file can be opened when the end signals are to be caught in order (the
// process's open files at their limit): they take the last stop instead
// (their handler stays), and the history tells why, after the start-up's
// first line. (That such a signal stops a held jog runs in the
// KilledProgram tests.)
TEST(StartUp, EndSignalsWithoutTheirOrderlyEndAreToldInTheHistory) {
    WindowRig rig;
    auto w = rig.Make();
    ASSERT_TRUE(w->Load());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
    auto ends = std::make_unique<EndSignals>([&w] { w->EndBySignal(); });
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_FALSE(ends->Orderly());

    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_TRUE(now.sa_flags & SA_SIGINFO);
    const std::string line = std::string("End Signals Without Orderly End: ") + std::strerror(EMFILE);
    ASSERT_TRUE(test::WaitFor([&] { return sHistory().find(line) != std::string::npos; })) << sHistory();
    EXPECT_LT(sHistory().find("Program Begin"), sHistory().find(line));
    const auto file = ReadWholeFile(HistoryFilePath(rig.dir.path(), LocalNow()));
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(std::string(file->begin(), file->end()).find(line), std::string::npos);
    ends.reset();
}

TEST(StartUp, WithoutASerialLinkThePortIsReportedAsAbsent) {
    TempDir dir;
    WindowOperator messages;
    MainWindowServices s;
    s.folder = dir.path();
    s.prompts = &messages;
    FrmMain w(s);
    ASSERT_TRUE(w.Load());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Com1 Serial Port Error     ");
    EXPECT_EQ(messages.shown[0].title, "Port Error");
    EXPECT_FALSE(w.TestColumn().ForTests().cmdTestStart->isEnabled());
    EXPECT_FALSE(w.TestColumn().ForTests().cmdUpFast->isEnabled());
}

TEST(Exit, EditedInformationOfLoadedFilesIsOfferedAndTheEarlierInformationKept) {
    WindowRig rig;
    auto w = rig.Make(false);  // the window's own loaded set
    ASSERT_TRUE(w->Load());
    const std::string file = (rig.dir.path() / "Noname_001.dat").string();
    DataInfoRecord info = tDataInfo();
    info.Title[1].assign("Operator");
    ASSERT_TRUE(WriteDataFile(file, info, ResultRecord{}, std::vector<CurvePoint>(3)));
    // As the loading of a first file leaves it: the earlier information kept
    // aside, the file's information current.
    tDataInfo().Title[1].assign("Before");
    tDataInfoBackup() = tDataInfo();
    const int slot = LoadedSamples().Add(file);
    ASSERT_EQ(slot, 0);
    ASSERT_TRUE(ReadSample(file, LoadedSamples()[slot], CurrentReadConditions(slot)));
    tDataInfo() = aSampleInfo(0);
    tDataInfo().Title[1].assign("Inspector");
    aInfoChanged().fill(false);
    aInfoChanged()[1] = true;

    rig.messages.answers = {ScriptedPrompts::Yes, ScriptedPrompts::Yes};  // exit, then save the edits
    EXPECT_TRUE(w->close());
    ASSERT_EQ(rig.messages.asked.size(), 2u);
    EXPECT_EQ(rig.messages.asked[1].text, "Do you want to SAVE this data?");
    EXPECT_EQ(nSampleCount(), 0);
    DataInfoRecord back;
    auto bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes && back.fromBytes(*bytes));
    EXPECT_EQ(back.Title[1].clean(), "Inspector");
    LoadDataInfo(rig.dir.path());
    EXPECT_EQ(tDataInfo().Title[1].clean(), "Before");
}
