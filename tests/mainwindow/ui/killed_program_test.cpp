// The program ended during a test, against the simulated indicator: killed
// outright (kill -9) or asked to end by the system (SIGTERM). The program
// runs as a child process (this test program again, running the child test
// below on a prepared folder) that prints every point it records; the next
// start, in this process, stops the crosshead and offers what was left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/folder_probe.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/file_worker.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/leftover_files.h"
#include "core/loaded_samples.h"
#include "core/pc_time.h"
#include "core/recording.h"
#include "core/recording_journal.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/ui/file_work_qt.h"
#include "machine/live_readings.h"
#include "machine/manual_motion.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/reading_dispatch.h"
#include "machine/test_run.h"
#include "machine/ui/end_signals.h"
#include "machine/ui/sim_process.h"
#include "machine/ui/start_up_stop.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/file_commands_qt.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/start_up_wait.h"
#include "mainwindow/ui/test_column_panel.h"
#include "support/blocked_disk.h"
#include "support/folder_files.h"
#include "support/killed_at_rename.h"
#include "support/sanitized.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;
using test::SimProcess;

using test::kSanitized;
using test::WaitFor;

constexpr const char* kChildFolderVariable = "QIREL_CHILD_PROGRAM_FOLDER";

// The signals the C library keeps below its first real-time signal: the
// first (32) has no handler of the library's unless a thread is cancelled,
// the second (33) has one, which ends nothing.
constexpr int kLibrarySignal = __SIGRTMIN;
constexpr int kLibraryHandledSignal = __SIGRTMIN + 1;

// A program folder for a tension test against the simulator at `simPath`:
// the simulator's units, each reading as it came, no break detection (the
// simulated specimen does not break either), a test speed of 200 mm/min.
void PrepareProgramFolder(const fs::path& folder, const std::string& simPath) {
    fs::create_directories(folder);
    std::string map = "COM1=" + simPath + "\n";
    for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (folder / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(folder / "ports.map", map));
    SetSettingsDefaults(folder);
    tSettings().Language = 1;
    tSettings().TestKind = 0;
    tSettings().Units.Load = tSettings().IndUnits.Load;
    tSettings().Units.Length = tSettings().IndUnits.Length;
    tSettings().LotGeometry.Mode = 0;
    tSettings().Break.LoadOn[0] = 0;
    ASSERT_TRUE(SaveSettings(folder));
    SetCalibrationDefaults();
    tMachineSetup().TestSpeed = 200;
    tMachineSetup().FilterOn[0] = 0;
    ASSERT_TRUE(SaveCalibration(folder));
    tSettings() = SettingsRecord{};
    SetCalibrationDefaults();
}

void ResetProgramState() {
    ::unsetenv("QIREL_PORTS_MAP");
    LoadedSamples().Clear();
}

// The program on `folder`, started as main() starts it: its operator
// scripted, or (no prompts) the screen's boxes. `endSignals`: the system's
// end signals end it as they end the program, from the moment it holds its
// lock; `withoutPipe`: the pipe of their orderly end cannot be made then
// (no file can be opened at that moment).
struct Program {
    Program(const fs::path& folder, ScriptedPrompts* prompts, bool endSignals = false, bool withoutPipe = false)
        : parts((ResetProgramState(), prompts ? MakeProgramParts(folder, *prompts) : MakeProgramParts(folder))) {
        MainWindowServices s = parts.Services(folder);
        window = std::make_unique<FrmMain>(s);
        parts.AttachTo(*window);
        loaded = window->Load([&] {
            if (!endSignals) return;
            rlimit saved{};
            ::getrlimit(RLIMIT_NOFILE, &saved);
            if (withoutPipe) {
                const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                ::close(lowestFree);
                rlimit full = saved;
                full.rlim_cur = static_cast<rlim_t>(lowestFree);
                ::setrlimit(RLIMIT_NOFILE, &full);
            }
            ends = std::make_unique<EndSignals>([this] { window->EndBySignal(); });
            ::setrlimit(RLIMIT_NOFILE, &saved);
        });
    }
    void Start() {
        window->show();
        window->Activate();
        // What a killed write left is offered once the start-up's sweep,
        // on the file-work thread, is done.
        EXPECT_TRUE(WaitFor([this] { return window->StartUpSweepDone(); }));
    }
    ~Program() {
        ends.reset();
        window.reset();
        parts.testRun.reset();
        parts = ProgramParts{};
        LoadedSamples().Clear();
        tSettings() = SettingsRecord{};
        SetCalibrationDefaults();
    }
    ProgramParts parts;
    std::unique_ptr<FrmMain> window;
    std::unique_ptr<EndSignals> ends;
    bool loaded = false;
};

// What the child does once it runs (kChildModeVariable): "test" (the
// default) starts a test; "jog" holds the fast up jog; "return" jogs up to
// 1 mm, lets go and sends it back to the
// stroke zero; "idle" moves nothing; "port-error" starts with its port
// missing and stays in the start-up's port message. With the screen's own
// message boxes: "close-no" holds the fast up jog with the mouse and is
// asked to close, as a window manager asks, and answers No; "exit-save"
// loads a sample, edits its information, jogs up to 1 mm, starts a return and chooses File >
// Exit, Yes, and stays in the question whether to save the edits. Ends that
// skip the window's end: "jog-crash" holds the jog, for a crash signal;
// "jog-exit" holds the jog and calls exit(1) as Qt does when the display
// goes away; "jog-null-write", "jog-divide-by-zero" and "jog-stack-overflow"
// hold the jog and then fault so on the main thread; "jog-without-pipe"
// holds the jog with its end signals' orderly end not to be had. "file-limit" runs a test into a file-size limit, then saves it.
// "save-as-killed" saves a loaded sample as the existing out/E.dat beside
// the program folder and is killed at the rename that puts the copy in
// place; "save-erp-fails" runs a test, stops it and saves it under its
// automatic name, its ERP line failing, and stays in the box that says so.
constexpr const char* kChildModeVariable = "QIREL_CHILD_PROGRAM_MODE";

// The file the "save-as-killed" child saves its sample as.
fs::path SaveAsTarget(const fs::path& programFolder) { return programFolder.parent_path() / "out" / "E.dat"; }

// The sample the "exit-save" child loads, in the program's data folder.
constexpr const char* kLoadedSampleName = "Loaded.dat";

// Prints a line for the parent at once.
void Tell(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Real faults of the running code, as a fault of the program's own would
// come (the sanitizers' checks of the undefined behaviour left out, so that
// the processor faults).
__attribute__((no_sanitize("undefined"))) void WriteThroughNull() {
    volatile int* volatile p = nullptr;
    *p = 1;
}
__attribute__((no_sanitize("undefined"))) int DivideByZero(int n) {
    volatile int dividend = n;
    volatile int zero = 0;
    return dividend / zero;
}
// Calls itself until the thread's stack is gone (a negative depth, which
// never comes, would end it).
__attribute__((noinline)) int Recurse(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) return frame[0];
    return Recurse(depth + 1) + frame[0];
}

// The FIFO the "jog-held-up" and "test-held-up" children write to, beside
// the program folder; the parent holds its reading end open.
fs::path HoldingFifo(const fs::path& programFolder) { return programFolder.parent_path() / "hold.fifo"; }

// "jog-held-up" and "test-held-up": the jog held or the test running (the
// machine's thread goes on and its watch has no cause to stop the crosshead:
// only a signal is to stop it here), the child, from its event loop, tells "HELD UP" and holds its
// main thread up in a write to the FIFO that the parent reads only once it
// has seen what it waits for, with every signal blocked meanwhile, as a wait
// in a hung file system takes none; then it tells "GOES ON".
void HoldUpInAWrite(Program& program, const fs::path& folder) {
    (void)program;
    const std::string fifo = HoldingFifo(folder).string();
    QTimer::singleShot(0, [fifo] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        sigset_t all, before;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &before);
        Tell("HELD UP");
        // More than the FIFO holds.
        const std::string bytes(1 << 20, 'x');
        for (std::size_t written = 0; fd >= 0 && written < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EINTR) break;
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (fd >= 0) ::close(fd);
        Tell("GOES ON");
    });
}

// The "close-no" and "exit-save" children, with the screen's own boxes.
void RunWithScreenBoxes(const fs::path& folder, const QByteArray& mode) {
    Program program(folder, nullptr, true);
    ASSERT_TRUE(program.loaded);
    program.Start();
    const LiveReadings& live = *program.parts.live;
    ASSERT_TRUE(WaitFor([&live] { return live.tFrameHandover.Count > 5; }));
    const auto sent = [&live] { return live.link.tCommBuf.QueueCount == 0; };
    FrmMain& window = *program.window;
    if (mode == "close-no") {
        QTest::mousePress(window.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
        ASSERT_TRUE(WaitFor(sent));
        WhenShown<QMessageBox>([&live](QMessageBox* box) {
            Tell(("BOX " + box->text().toStdString()).c_str());
            // The box has taken the jog's release: the stop goes out while it shows.
            if (WaitFor([&live] { return !live.link.bCrossheadMayMove && live.link.tCommBuf.QueueCount == 0; }))
                Tell("STOPPED WHILE ASKED");
            box->button(QMessageBox::No)->click();
        });
        // What the window manager's close button does.
        QTimer::singleShot(0, &window, [&window] {
            window.close();
            Tell("READY");
        });
    } else {
        const std::string sample = (folder / "Data" / kLoadedSampleName).string();
        DataInfoRecord info = tDataInfo();
        info.Title[1].assign("Operator");
        ASSERT_TRUE(WriteDataFile(sample, info, ResultRecord{}, std::vector<CurvePoint>(3)));
        ASSERT_TRUE(program.parts.files->Commands().LoadDataFile(sample));
        tDataInfo().Title[1].assign("Inspector");
        aInfoChanged().fill(false);
        aInfoChanged()[1] = true;
        // A return under way: up from the stroke zero first (a return there
        // is over as soon as the stroke reads its zero), then back.
        QTest::mousePress(window.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&live] { return live.recording.aCurValue[1] >= 0.99; }));
        QTest::mouseRelease(window.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
        window.Motion().ReturnClick();
        ASSERT_TRUE(WaitFor(sent));
        // Whatever the end writes is written again from here on.
        fs::remove(folder / "SetCh.cfg");
        fs::remove(folder / "Datainfo.cfg");
        WhenShown<QMessageBox>([](QMessageBox* exit) {
            Tell(("BOX " + exit->text().toStdString()).c_str());
            WhenShown<QMessageBox>([](QMessageBox* save) { Tell(("BOX " + save->text().toStdString()).c_str()); });
            exit->button(QMessageBox::Yes)->click();
        });
        QTimer::singleShot(0, &window, [&window] { window.menuItems["mnuExit"]->trigger(); });
    }
    QApplication::exec();
    Tell("ENDED");
}

// The "file-limit" child, its test started: once its recording file has
// points, no file may grow; the child tells what the status bar says
// ("STATUS <text>") and how many points were recorded then ("LIMITED
// <n>"), lifts the limit once ten more points came, stops the test and
// tells how many points the test recorded ("SAVED <n>"); it answers the
// save question Yes.
void RunIntoAFileSizeLimit(Program& program) {
    const LiveReadings& live = *program.parts.live;
    const TestRun& run = program.parts.testRun->Run();
    const fs::path journal = program.window->Folder() / "ANALOG.$$$";
    // Points counted and some of them already in the recording file (the
    // file-work thread writes it a little after the points come).
    ASSERT_TRUE(WaitFor([&] {
        std::error_code error;
        return live.recording.nLiveCount > 10 && fs::file_size(journal, error) > 0 && !error;
    }));
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(fs::file_size(journal));
    ::setrlimit(RLIMIT_FSIZE, &full);
    ASSERT_TRUE(WaitFor([&] { return program.window->StatusBar().Text(2).contains("cannot be written"); }));
    const std::int32_t told = live.recording.nLiveCount;
    Tell(("STATUS " + program.window->StatusBar().Text(2).toStdString()).c_str());
    Tell(("LIMITED " + std::to_string(told)).c_str());
    ASSERT_TRUE(WaitFor([&] { return live.recording.nLiveCount > told + 10; }));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_EQ(run.TestState(), kTestRunning);
    // The end of the test asks whether to save it: Yes.
    WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    program.window->TestColumn().ForTests().cmdTestStop->click();
    std::int32_t recorded = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (run.TestState() != kTestIdle) recorded = live.recording.nLiveCount;
        return run.TestState() == kTestIdle;
    }));
    Tell(("SAVED " + std::to_string(recorded)).c_str());
    Tell("READY");
    QApplication::exec();
    Tell("ENDED");
}

// The "save-as-killed" child: a sample loaded, File > Save As ..., Yes, the
// target's name, Yes to the overwrite; from that answer on, the rename that
// would put the copy in place kills the program ("KILL AT THE RENAME" before).
void SaveAsKilledAtItsRename(Program& program, const fs::path& folder) {
    const std::string sample = (folder / "Data" / kLoadedSampleName).string();
    DataInfoRecord info = tDataInfo();
    info.Value[0].assign("2024-05-06 07:08:09");
    FillSegmentIndex(info, 40);
    ASSERT_TRUE(WriteDataFile(sample, info, ResultRecord{}, std::vector<CurvePoint>(40, CurvePoint{1, 2, 0, 0, 3})));
    ASSERT_TRUE(program.parts.files->Commands().LoadDataFile(sample));
    const QString target = QString::fromStdString(SaveAsTarget(folder).string());
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("qirelAnswered").toBool()) return;
        modal->setProperty("qirelAnswered", true);
        if (auto* d = qobject_cast<QFileDialog*>(modal)) {
            d->selectFile(target);
            QMetaObject::invokeMethod(d, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Tell(("BOX " + box->text().toStdString()).c_str());
            if (box->text().contains("OVERWRITE")) {
                Tell("KILL AT THE RENAME");
                if (!test::KillAtTheNextRename()) Tell("NO KILL");
            }
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
            else box->reject();
        }
    });
    answer.start(5);
    QTimer::singleShot(0, program.window.get(), [&program] { program.window->RunCommand(Command::SaveAs); });
    QApplication::exec();
    Tell("ENDED");
}

// The "save-erp-fails" child, its test started: once it has points, Stop;
// Yes to the save question ("BOX <text>" for each box), and the box that says
// the ERP line failed stays until the program is ended.
void RunASaveWhoseErpLineFails(Program& program) {
    const LiveReadings& live = *program.parts.live;
    ASSERT_TRUE(WaitFor([&] { return live.recording.nLiveCount > 20; }));
    WhenShown<QMessageBox>([](QMessageBox* save) {
        Tell(("BOX " + save->text().toStdString()).c_str());
        WhenShown<QMessageBox>([](QMessageBox* failed) { Tell(("BOX " + failed->text().toStdString()).c_str()); });
        save->button(QMessageBox::Yes)->click();
    });
    program.window->TestColumn().ForTests().cmdTestStop->click();
    QApplication::exec();
    Tell("ENDED");
}

// "held-folder": the start-up as main() begins it, its look at the serial
// settings held in the opening of the FIFO beside the program folder, which
// the parent opens only once it has seen what it waits for, as a share
// that stalls holds it. The child tells "WAITING" and the waiting window's
// text (its lines joined by '|') each time that text changes, and
// "READINGS" once the window shows a reply of the indicator.
bool StartUpHeldAtItsSerialSettings(const fs::path& folder) {
    const std::string fifo = HoldingFifo(folder).string();
    std::string told;
    bool readingsTold = false;
    QTimer tell;
    QObject::connect(&tell, &QTimer::timeout, [&told, &readingsTold] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != kStartUpWaitName || !w->isVisible()) continue;
            const auto* readings = w->findChild<QLabel*>(kStartUpReadingsName);
            if (!readingsTold && readings && readings->text().contains("Indicator: L0")) {
                readingsTold = true;
                Tell("READINGS");
            }
            const auto* label = w->findChild<QLabel*>(kStartUpWaitTextName);
            std::string text = label ? label->text().toStdString() : std::string();
            std::replace(text.begin(), text.end(), '\n', '|');
            if (text.empty() || text == told) continue;
            told = text;
            Tell(("WAITING " + text).c_str());
        }
    });
    tell.start(5);
    return StartUpBeforeTheLock(folder, {}, [fifo, settings = folder / kCommFileName](const fs::path& path) {
        if (path == settings) {
            const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
        FolderProbe::LookAt(path);
    });
}

// The child: the program on the folder it is given, doing what its mode says,
// until the program is ended; "READY" once its orders have gone out. A test
// prints every recorded point ("POINT <index> <load> <disp> <time>", exact
// hex numbers).
TEST(ProgramChild, RunsATestUntilItIsEnded) {
    const QByteArray folder = qgetenv(kChildFolderVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "the program of the KilledProgram tests, which run it as a child process";
    const QByteArray mode = qgetenv(kChildModeVariable);
    // As main() does.
    InstallEndSignals();
    if (mode == "close-no" || mode == "exit-save") {
        RunWithScreenBoxes(fs::path(folder.toStdString()), mode);
        return;
    }
    if (mode == "port-error") {
        // The screen's own boxes: the signal comes while the port message shows.
        WhenShown<QMessageBox>([](QMessageBox* box) { Tell(("BOX " + box->windowTitle().toStdString()).c_str()); });
        Program program(fs::path(folder.toStdString()), nullptr, true);
        Tell("LOADED");  // not reached: the signal ends the program in the box
        return;
    }
    if (mode == "held-folder") {
        ASSERT_TRUE(StartUpHeldAtItsSerialSettings(fs::path(folder.toStdString())));
    }
    WindowOperator prompts;
    Program program(fs::path(folder.toStdString()), &prompts, true, mode == "jog-without-pipe");
    ASSERT_TRUE(program.loaded);
    program.Start();
    const LiveReadings& live = *program.parts.live;
    ASSERT_TRUE(WaitFor([&live] { return live.tFrameHandover.Count > 5; }));
    const auto sent = [&live] { return live.link.tCommBuf.QueueCount == 0; };
    if (mode == "save-as-killed") {
        SaveAsKilledAtItsRename(program, fs::path(folder.toStdString()));
        return;
    }
    if (mode == "message-hung" || mode == "folder-hung") {
        // The disk of "Message" (or of the whole folder) stops answering
        // and never answers again in this process: its threads stay held
        // (reachable from here) until the process ends.
        [[maybe_unused]] static test::BlockedDisk* held[2] = {};
        FileWorkQt& work = *program.parts.fileWork;
        held[0] = new test::BlockedDisk(work.HistoryWorker(), HistoryFilePath(fs::path(folder.toStdString()), LocalNow()));
        if (mode == "folder-hung") held[1] = new test::BlockedDisk(work.Worker());
        Tell("READY");
        QApplication::exec();
        Tell("ENDED");
        return;
    }
    if (mode != "" && mode != "test" && mode != "test-held-up" && mode != "file-limit" && mode != "save-erp-fails") {
        const TestColumnPanel::Widgets& column = program.window->TestColumn().ForTests();
        const bool fault = mode == "jog-null-write" || mode == "jog-divide-by-zero" || mode == "jog-stack-overflow";
        if (mode.startsWith("jog") || mode == "return") {
            QTest::mousePress(column.cmdUpFast, Qt::LeftButton);
            ASSERT_TRUE(WaitFor(sent));
        }
        if (mode == "jog-crash" || fault) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        }
        if (mode == "jog-exit") QTimer::singleShot(0, [] { std::exit(1); });
        if (mode == "jog-null-write") QTimer::singleShot(0, [] { WriteThroughNull(); });
        if (mode == "jog-divide-by-zero") QTimer::singleShot(0, [] { Tell(std::to_string(DivideByZero(1)).c_str()); });
        if (mode == "jog-stack-overflow") QTimer::singleShot(0, [] { Tell(std::to_string(Recurse(1)).c_str()); });
        if (mode == "jog-held-up") HoldUpInAWrite(program, fs::path(folder.toStdString()));
        if (mode == "return") {
            // The simulator returns slowly: from 1 mm the return stays under
            // way until the end.
            ASSERT_TRUE(WaitFor([&live] { return live.recording.aCurValue[1] >= 0.99; }));
            QTest::mouseRelease(column.cmdUpFast, Qt::LeftButton);
            program.window->Motion().ReturnClick();
            ASSERT_TRUE(WaitFor(sent));
        }
        Tell("READY");
        QApplication::exec();
        Tell("ENDED");
        return;
    }
    program.window->TestColumn().ForTests().cmdTestStart->click();
    if (mode == "test-held-up") {
        ASSERT_TRUE(WaitFor([&live] { return live.recording.nLiveCount > 20; }));
        HoldUpInAWrite(program, fs::path(folder.toStdString()));
        Tell("READY");
        QApplication::exec();
        Tell("ENDED");
        return;
    }
    if (mode == "file-limit") {
        RunIntoAFileSizeLimit(program);
        return;
    }
    if (mode == "save-erp-fails") {
        RunASaveWhoseErpLineFails(program);
        return;
    }
    std::int32_t printed = 0;
    QTimer print;
    QObject::connect(&print, &QTimer::timeout, [&] {
        for (; printed < live.recording.nLiveCount; ++printed) {
            const CurvePoint& p = live.recording.aLivePoints[static_cast<std::size_t>(printed)];
            std::printf("POINT %d %a %a %a\n", printed, p.Load, p.Disp, p.Time);
        }
        std::fflush(stdout);
    });
    print.start(5);
    QApplication::exec();
    std::printf("ENDED\n");
    std::fflush(stdout);
}

// This test program run as the child on `folder`.
class ChildProgram {
public:
    // `ownGroup`: the child runs in a process group of its own, whose parent
    // (this process) is in another group of the same session, as a job a
    // shell started; the system drops the signals that suspend a process
    // for a group with no such parent.
    explicit ChildProgram(const fs::path& folder, const QString& mode = "test", bool ownGroup = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildFolderVariable, QString::fromStdString(folder.string()));
        env.insert(kChildModeVariable, mode);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("QIREL_PORTS_MAP");
        // The child runs its one test whatever share of the tests this
        // process was given.
        env.remove("GTEST_TOTAL_SHARDS");
        env.remove("GTEST_SHARD_INDEX");
        proc_.setProcessEnvironment(env);
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        if (ownGroup) proc_.setChildProcessModifier([] { ::setpgid(0, 0); });
        proc_.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ProgramChild.RunsATestUntilItIsEnded"});
        proc_.waitForStarted(10000);
    }
    ~ChildProgram() {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
    // The points printed so far.
    std::vector<CurvePoint> Points() {
        out_ += proc_.readAllStandardOutput().toStdString();
        std::vector<CurvePoint> points;
        std::istringstream lines(out_);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("POINT ", 0) != 0 || lines.eof()) continue;  // a line still being written
            std::istringstream f(line.substr(6));
            std::string index, load, disp, time;
            f >> index >> load >> disp >> time;
            points.push_back({std::strtod(load.c_str(), nullptr), std::strtod(disp.c_str(), nullptr), 0, 0,
                              std::strtod(time.c_str(), nullptr)});
        }
        return points;
    }
    // What the child has printed so far.
    const std::string& Output() {
        out_ += proc_.readAllStandardOutput().toStdString();
        return out_;
    }
    // Whether the child has printed the line `line`.
    bool Told(const std::string& line) {
        out_ += proc_.readAllStandardOutput().toStdString();
        return out_.find(line + "\n") != std::string::npos;
    }
    // Waits for an end that comes by itself (it may have come already, while
    // the event loop read the child's output).
    bool Finished(int ms = 30000) { return proc_.state() == QProcess::NotRunning || proc_.waitForFinished(ms); }
    // Sends `sig` and waits for the end.
    bool End(int sig) {
        const auto pid = static_cast<pid_t>(proc_.processId());
        if (pid <= 0) return false;  // not running
        ::kill(pid, sig);
        return proc_.waitForFinished(30000);
    }
    QProcess& Process() { return proc_; }
    std::string Errors() { return proc_.readAllStandardError().toStdString(); }

private:
    QProcess proc_;
    std::string out_;
};

// The sample the recording file holds, and its points.
struct Journal {
    Bytes bytes;
    std::vector<CurvePoint> points;
};
std::optional<Journal> ReadJournal(const fs::path& folder, bool exact) {
    const auto file = ReadWholeFile(folder / "ANALOG.$$$");
    if (!file) return std::nullopt;
    const auto bytes = RecoverableSampleBytes(*file, exact);
    if (!bytes) return std::nullopt;
    Journal j{*bytes, {}};
    DataInfoRecord info;
    ResultRecord result;
    DecodeDataFile(j.bytes, info, result, j.points);
    return j;
}

// The commands without their frame bytes (the log writes them escaped).
std::string Bare(std::string c) {
    for (const char* frame : {"\\x02", "\\x03"})
        for (std::size_t at; (at = c.find(frame)) != std::string::npos;) c.erase(at, 4);
    return c;
}
bool IsRangeCommand(const std::string& c) {
    const std::string b = Bare(c);
    return b.size() == 2 && (b[0] == 'L' || b[0] == 'S') && b[1] >= 'A' && b[1] <= 'D';
}

class KilledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulated specimen takes load and never breaks.
        sim = std::make_unique<SimProcess>(dir.path(), QStringList{"--noise", "0", "--break", "1000"});
        ASSERT_FALSE(sim->Path().empty());
        PrepareProgramFolder(folder, sim->Path());
    }
    // Runs the child until it has printed `n` points.
    std::unique_ptr<ChildProgram> RunChildFor(std::size_t n) {
        auto child = std::make_unique<ChildProgram>(folder);
        const bool recorded = WaitFor([&] { return child->Points().size() >= n; });
        EXPECT_TRUE(recorded) << child->Errors();
        return child;
    }
    // The program started again on the folder: the commands the simulator
    // received from it up to its stop. The offer of what was left is
    // answered (`saveAs` empty: No) and its text kept in `asked`.
    std::vector<std::string> CommandsAfterTheNextStart(std::size_t commandsBefore, const fs::path& saveAs,
                                                       std::vector<std::string>& asked) {
        WhenShown<QMessageBox>([&asked, saveAs](QMessageBox* box) {
            asked.push_back(box->text().toStdString());
            if (!saveAs.empty()) {
                WhenShown<QFileDialog>([saveAs](QFileDialog* d) {
                    d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(saveAs.string()));
                    QMetaObject::invokeMethod(d, "accept");
                });
            }
            box->button(saveAs.empty() ? QMessageBox::No : QMessageBox::Yes)->click();
        });
        WindowOperator prompts;
        Program program(folder, &prompts);
        EXPECT_TRUE(program.loaded);
        program.Start();
        // The queued commands go out once the poll timer runs.
        auto stopped = [&] {
            const auto c = sim->Lines("CMD");
            return std::find_if(c.begin() + static_cast<std::ptrdiff_t>(std::min(commandsBefore, c.size())), c.end(),
                                [](const std::string& x) { return Bare(x) == "ST"; }) != c.end();
        };
        EXPECT_TRUE(WaitFor(stopped));
        const auto all = sim->Lines("CMD");
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(commandsBefore, all.size())), all.end()};
    }

    // The program started again on the folder, until it has sent the
    // start-up's stop: the texts of the message boxes it showed (each
    // answered No).
    std::vector<std::string> BoxesOfTheNextStart() {
        std::vector<std::string> boxes;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&boxes] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("qirelAnswered").toBool()) return;
            box->setProperty("qirelAnswered", true);
            boxes.push_back(box->text().toStdString());
            if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
            else box->reject();
        });
        answer.start(5);
        const std::size_t before = sim->CommandsSoFar();
        WindowOperator prompts;
        Program program(folder, &prompts);
        EXPECT_TRUE(program.loaded);
        program.Start();
        EXPECT_TRUE(WaitFor([&] {
            const auto c = sim->Lines("CMD");
            return std::any_of(c.begin() + static_cast<std::ptrdiff_t>(std::min(before, c.size())), c.end(),
                               [](const std::string& x) { return Bare(x) == "ST"; });
        }));
        return boxes;
    }

    // A simulator of its own (`args`), and the program folder made again for it.
    void UseSimulator(const QStringList& args) {
        sim.reset();
        fs::create_directories(dir.path() / "sim2");
        sim = std::make_unique<SimProcess>(dir.path() / "sim2", args);
        ASSERT_FALSE(sim->Path().empty());
        PrepareProgramFolder(folder, sim->Path());
    }
    // The commands the simulator received, without their framing.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const std::string& c : sim->Lines("CMD")) out.push_back(Bare(c));
        return out;
    }
    // Runs the child in `mode` until it has sent its orders ("READY"), then
    // ends it with `sig`: true when it ended by itself, with status 0.
    void RunChildThenEnd(const QString& mode, int sig, const std::string& lastOrder = {}) {
        const std::size_t before = sim->Lines("CMD").size();
        ChildProgram child(folder, mode);
        ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Errors();
        if (!lastOrder.empty()) {
            // The order has reached the simulator.
            ASSERT_TRUE(WaitFor([&] {
                const auto c = Commands();
                return std::find(c.begin() + static_cast<std::ptrdiff_t>(std::min(before, c.size())), c.end(),
                                 lastOrder) != c.end();
            }));
        }
        commandsAtEnd = sim->Lines("CMD").size();
        // A signal that ends nothing (SIGPIPE, the C library's own 33), then the end.
        const bool endsNothing = sig == SIGPIPE || sig == kLibraryHandledSignal;
        if (endsNothing) ::kill(static_cast<pid_t>(child.Process().processId()), sig);
        ASSERT_TRUE(child.End(endsNothing ? SIGTERM : sig));
        EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
        EXPECT_FALSE(fs::exists(folder / "qirel.lock"));
    }
    // Whether the simulator's last change of speed was to 0.
    bool Stands() const {
        const auto m = sim->Lines("MOTION");
        return !m.empty() && m.back() == "0.0 mm/min";
    }
    // The history of this start: from its last "Program Begin" on.
    std::string LastRunsHistory() const {
        const auto bytes = ReadWholeFile(HistoryFilePath(folder, LocalNow()));
        if (!bytes) return {};
        const std::string h(bytes->begin(), bytes->end());
        const std::size_t begin = h.rfind("Program Begin");
        return begin == std::string::npos ? h : h.substr(begin);
    }

    // After the last command `motion` the simulator received, besides the
    // polls: the stop, "ST" with the speed 0, and nothing else.
    void ExpectStopsAfterIt(const std::string& motion) {
        const auto orders = [&] {
            const auto commands = Commands();
            const auto last = std::find(commands.rbegin(), commands.rend(), motion);
            std::vector<std::string> after(last.base(), commands.end());
            std::erase_if(after, [](const std::string& c) { return c == "L0" || c == "S0"; });
            // A jog's order goes with its speed.
            if (motion != "SU" && !after.empty() && after.front().rfind("SC", 0) == 0 && after.front() != "SC00000")
                after.erase(after.begin());
            return after;
        };
        // The bytes the program wrote before it ended may still be on their way.
        WaitFor([&] { return orders().size() >= 2; });
        EXPECT_EQ(orders(), (std::vector<std::string>{"ST", "SC00000"}));
    }
    // The same, and the program's history shows both as sent commands after
    // the motion and before its end.
    void ExpectStoppedAfter(const std::string& motion) {
        ExpectStopsAfterIt(motion);
        const std::string history = LastRunsHistory();
        const std::size_t moved = history.rfind("  " + motion + "\r\n");
        const std::size_t stop = history.find("  ST\r\n", moved);
        const std::size_t zero = history.find("  SC00000\r\n", stop);
        const std::size_t end = history.find("Program End");
        ASSERT_NE(moved, std::string::npos) << history;
        EXPECT_LT(stop, zero) << history;
        EXPECT_LT(zero, end) << history;
    }

    TempDir dir;
    fs::path folder = dir.path() / "program";
    std::unique_ptr<SimProcess> sim;
    std::size_t commandsAtEnd = 0;  // what the simulator had received when the signal went
};


// kill -9 during a test: the recording file holds the points up to the last
// second as the save would have written them; the next start stops the
// crosshead before anything moves it, and offers the test for saving.
TEST_F(KilledProgram, AKilledTestIsOfferedAtTheNextStartWithItsPointsUpToTheLastSecond) {
    auto child = RunChildFor(150);
    ASSERT_TRUE(child->End(SIGKILL));
    EXPECT_EQ(child->Process().exitStatus(), QProcess::CrashExit);
    const std::vector<CurvePoint> printed = child->Points();
    // Every command the killed program wrote, the last poll too.
    const std::size_t commandsBefore = sim->CommandsSoFar();

    const auto journal = ReadJournal(folder, false);
    ASSERT_TRUE(journal.has_value());
    const auto& kept = journal->points;
    ASSERT_FALSE(kept.empty());
    for (std::size_t i = 0; i < std::min(kept.size(), printed.size()); ++i) {
        ASSERT_EQ(kept[i].Load, printed[i].Load) << i;
        ASSERT_EQ(kept[i].Disp, printed[i].Disp) << i;
        ASSERT_EQ(kept[i].Time, printed[i].Time) << i;
    }
    // Every point recorded up to a second before the last one it printed.
    EXPECT_GE(kept.back().Time, printed.back().Time - 1.0)
        << kept.size() << " of " << printed.size() << " points kept";

    const fs::path saved = folder / "Data" / "Recovered.dat";
    std::vector<std::string> asked;
    const std::vector<std::string> commands = CommandsAfterTheNextStart(commandsBefore, saved, asked);
    // The stop, preceded at most by the range commands of the start-up.
    const auto stop = std::find_if(commands.begin(), commands.end(), [](const auto& c) { return Bare(c) == "ST"; });
    ASSERT_NE(stop, commands.end());
    EXPECT_TRUE(std::all_of(commands.begin(), stop, IsRangeCommand)) << commands.front();

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("did not end"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find(std::to_string(kept.size()) + " points"), std::string::npos) << asked[0];
    EXPECT_EQ(ReadWholeFile(saved), journal->bytes);
    EXPECT_FALSE(fs::exists(folder / "ANALOG.$$$"));
    const auto history = ReadWholeFile(HistoryFilePath(folder, LocalNow()));
    ASSERT_TRUE(history.has_value());
    EXPECT_NE(std::string(history->begin(), history->end()).find("saved as " + saved.string()), std::string::npos);
}

// SIGTERM during a test: the program stops the crosshead, keeps every point
// it recorded, writes its settings and ends as File > Exit ends it, without
// a question; the next start offers the test, and No removes it.
TEST_F(KilledProgram, SigtermDuringATestKeepsItsPoints) {
    auto child = RunChildFor(100);
    const std::size_t commandsBefore = sim->Lines("CMD").size();
    ASSERT_TRUE(child->End(SIGTERM));
    EXPECT_EQ(child->Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->Process().exitCode(), 0) << child->Errors();
    const std::vector<CurvePoint> printed = child->Points();

    // The last thing that moved the crosshead was the stop.
    const auto commands = sim->Lines("CMD");
    const std::vector<std::string> after(commands.begin() + static_cast<std::ptrdiff_t>(commandsBefore), commands.end());
    const auto lastMove = std::find_if(after.rbegin(), after.rend(), [](const std::string& c) {
        const std::string b = Bare(c);
        return b == "SH" || b == "SL" || b == "ST";
    });
    ASSERT_NE(lastMove, after.rend());
    EXPECT_EQ(Bare(*lastMove), "ST");

    // All of it, and whole: the journal ended with the last point.
    const auto journal = ReadJournal(folder, true);
    ASSERT_TRUE(journal.has_value());
    ASSERT_GE(journal->points.size(), printed.size());
    for (std::size_t i = 0; i < printed.size(); ++i) ASSERT_EQ(journal->points[i].Time, printed[i].Time) << i;
    const auto history = ReadWholeFile(HistoryFilePath(folder, LocalNow()));
    ASSERT_TRUE(history.has_value());
    const std::string h(history->begin(), history->end());
    EXPECT_NE(h.find(std::string(kHistoryTestKept.In(kLanguageEnglish))), std::string::npos);
    EXPECT_NE(h.find("Program End"), std::string::npos);

    std::vector<std::string> asked;
    CommandsAfterTheNextStart(sim->CommandsSoFar(), {}, asked);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(std::to_string(journal->points.size()) + " points"), std::string::npos) << asked[0];
    EXPECT_FALSE(fs::exists(folder / "ANALOG.$$$"));
    EXPECT_NE(sHistory().find("found at start-up: removed"), std::string::npos);
}

// A jog held when the system ends the program (SIGTERM, SIGHUP, Ctrl+C, and
// every other signal whose default ends a program, 32, which the C library
// keeps for itself, included): the crosshead gets the stop the Stop button
// sends, after the jog's last order and before the port closes; the program
// ends in order. SIGPIPE (a write to a pipe whose reader went away) ends
// nothing, nor does 33, which the C library answers: the program goes on,
// its jog held, until SIGTERM ends it.
// An end signal while the disk of "Message", or of the whole folder, does
// not answer: the process is gone within the end's bound and a second, what
// it could not write is said on standard error, and the next start's
// history says how many of its lines were lost.
TEST_F(KilledProgram, AnEndWhoseDiskDoesNotAnswerEndsTheProcessAndTheNextStartTellsTheLinesLost) {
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
    for (const char* mode : {"message-hung", "folder-hung"}) {
        SCOPED_TRACE(mode);
        {
            ChildProgram child(folder, mode);
            ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Errors();
            const auto began = std::chrono::steady_clock::now();
            ASSERT_TRUE(child.End(SIGTERM));
            const auto took = std::chrono::steady_clock::now() - began;
            // It gives up on the disk after its wait, not when the disk
            // answers; the margin is for a busy machine's slow end.
            EXPECT_LT(took, FileWorker::kEndWait + std::chrono::seconds(10));
            EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
            const std::string said = child.Errors();
            EXPECT_EQ(child.Process().exitCode(), 0) << said;
            EXPECT_NE(said.find("held up by " + HistoryFilePath(folder, LocalNow()).string()), std::string::npos)
                << said;
            EXPECT_NE(said.find("lines of the message history were not written"), std::string::npos) << said;
        }
        EXPECT_TRUE(fs::exists(UnwrittenHistoryLinesRecord(folder)));
        BoxesOfTheNextStart();
        const std::string history = LastRunsHistory();
        EXPECT_NE(history.find(" lines of the last run were not written"), std::string::npos) << history;
        EXPECT_FALSE(fs::exists(UnwrittenHistoryLinesRecord(folder)));
    }
}

TEST_F(KilledProgram, AnEndSignalStopsAHeldJog) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGIO, SIGPWR,
                          SIGRTMIN + 3, kLibrarySignal, SIGPIPE, kLibraryHandledSignal}) {
        SCOPED_TRACE(sig);
        RunChildThenEnd("jog", sig, "SH");
        ExpectStoppedAfter("SH");
        // The simulator's crosshead stands.
        WaitFor([&] { return Stands(); });
        const auto motion = sim->Lines("MOTION");
        ASSERT_FALSE(motion.empty());
        EXPECT_EQ(std::stod(motion.back()), 0.0) << motion.back();
    }
}

// SIGTERM while the program's main thread is held up where no handler runs
// (a save to a hung network folder; here a write to a FIFO this test reads
// only later, every signal blocked meanwhile), with a jog held or during a
// test: the stop goes out at once, from the signal thread, while the main
// thread is still held up (the child has turned the watch on its event loop
// off, so that nothing else could send it). Once the main thread goes on,
// the program ends in order; the stop, sent once, is in its history, and a
// test's points stay for the next start.
TEST_F(KilledProgram, AnEndSignalStopsTheCrossheadWhileTheMainThreadIsHeldUp) {
    for (const char* mode : {"jog-held-up", "test-held-up"}) {
        SCOPED_TRACE(mode);
        const fs::path fifo = HoldingFifo(folder);
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const std::size_t before = Commands().size();
        ChildProgram child(folder, mode);
        ASSERT_TRUE(WaitFor([&] { return child.Told("HELD UP"); })) << child.Errors();
        // Whether this child's SH has reached the simulator, and a stop after it.
        const auto received = [&](bool stop) {
            const auto c = Commands();
            const auto from = c.begin() + static_cast<std::ptrdiff_t>(std::min(before, c.size()));
            const auto moved = std::find(from, c.end(), "SH");
            return moved != c.end() && (!stop || std::find(moved, c.end(), "ST") != c.end());
        };
        ASSERT_TRUE(WaitFor([&] { return received(false); }));
        ASSERT_FALSE(received(true));
        QElapsedTimer sent;
        sent.start();
        ASSERT_EQ(::kill(static_cast<pid_t>(child.Process().processId()), SIGTERM), 0);
        EXPECT_TRUE(WaitFor([&] { return received(true); }));
        // How long the stop took, for whoever reads the test's record (a
        // write from the signal thread: well under 0.1 s on a machine that is
        // not busy).
        RecordProperty(std::string(mode) + "_stop_received_after_ms", static_cast<int>(sent.elapsed()));
        EXPECT_FALSE(child.Told("GOES ON"));
        EXPECT_FALSE(child.Told("ENDED"));

        // The folder answers again.
        char buf[1 << 16];
        EXPECT_TRUE(WaitFor([&] {
            while (::read(reader, buf, sizeof buf) > 0) {
            }
            return child.Told("GOES ON");
        }));
        ASSERT_TRUE(child.Finished());
        ::close(reader);
        EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
        EXPECT_FALSE(fs::exists(folder / "qirel.lock"));
        if (std::string_view(mode) == "jog-held-up") {
            ExpectStoppedAfter("SH");
        } else {
            // The last order that moved the crosshead was the stop, and the
            // test's points stay for the next start.
            const auto c = Commands();
            const auto lastMove = std::find_if(c.rbegin(), c.rend(), [](const std::string& x) {
                return x == "SH" || x == "SL" || x == "ST";
            });
            ASSERT_NE(lastMove, c.rend());
            EXPECT_EQ(*lastMove, "ST");
            EXPECT_NE(LastRunsHistory().find(std::string(kHistoryTestKept.In(kLanguageEnglish))), std::string::npos) << LastRunsHistory();
            fs::remove(folder / "ANALOG.$$$");
        }
    }
}

// A start whose note of the folders that hold temporary files
// (qirel.temporaries) hangs, as a note on a share that stalls does, after a
// program killed with the crosshead moving: the stop goes out before the
// start reads the note. The note is large (4 MiB of empty entries), and the
// child is stopped the moment it opens it, as a read of a hung share would
// hold it; the simulator has the stop all the same. Then the start goes on,
// and the program ends in order.
TEST_F(KilledProgram, AStartSendsTheStopBeforeItReadsItsNotes) {
    const fs::path notes = folder / kTemporaryNotesFileName;
    {
        const int fd = ::open(notes.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 4 << 20), 0);
        ::close(fd);
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, notes.c_str(), IN_OPEN), 0);
    ChildProgram child(folder, "idle");
    const auto pid = static_cast<pid_t>(child.Process().processId());
    // Held at its first look at the note (a start that does not open a note
    // this large goes on without being held).
    bool opened = false, held = false;
    ASSERT_TRUE(WaitFor([&] {
        alignas(inotify_event) char event[4096];
        if (!opened && ::read(watch, event, sizeof event) > 0) {
            opened = true;
            held = ::kill(pid, SIGSTOP) == 0;
        }
        return opened || child.Told("READY");
    })) << child.Errors();
    ::close(watch);
    const auto stopped = [&] {
        const auto c = Commands();
        return std::find(c.begin(), c.end(), "ST") != c.end();
    };
    EXPECT_TRUE(WaitFor(stopped));
    if (held) {
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
    }
    ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Errors();
    ASSERT_TRUE(child.End(SIGTERM));
    EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
    // The stop's lines follow "Program Begin" in the history.
    const std::string history = LastRunsHistory();
    EXPECT_NE(history.find("  ST\r\n"), std::string::npos) << history;
}

// kill -9 during a jog, then a start whose program folder hangs (its look
// at the serial settings held, as a share that stalls holds it): the start
// sends the stop from its last-stop record first, before its lock and its
// files, and shows a window that names what it waits for, while the folder
// still hangs; meanwhile it polls the indicator (nothing else) and shows its
// replies. Once the folder answers the start goes on; its opening of
// the port takes that stop as its own (the indicator gets it once, the
// history has its lines). The times from the start to the stop and to the
// window are kept in the test's record (well under 0.5 s and 2 s on a
// machine that is not busy).
TEST_F(KilledProgram, AStartAfterAKillStopsTheCrossheadFirstWhileItsFolderHangs) {
    {
        ChildProgram killed(folder, "jog");
        ASSERT_TRUE(WaitFor([&] { return killed.Told("READY"); })) << killed.Errors();
        ASSERT_TRUE(WaitFor([&] {
            const auto c = Commands();
            return std::find(c.begin(), c.end(), "SH") != c.end() && !Stands();
        }));
        ASSERT_TRUE(killed.End(SIGKILL));
    }
    const fs::path fifo = HoldingFifo(folder);
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::size_t before = Commands().size();
    const auto received = [&] {
        const auto c = Commands();
        return std::vector<std::string>(c.begin() + static_cast<std::ptrdiff_t>(std::min(before, c.size())), c.end());
    };
    QElapsedTimer started;
    started.start();
    ChildProgram child(folder, "held-folder");
    ASSERT_TRUE(WaitFor([&] { return received().size() >= 2; })) << child.Errors();
    const qint64 stopMs = started.elapsed();
    std::string waiting = "WAITING " + StartUpWaitText(folder / kCommFileName);
    std::replace(waiting.begin(), waiting.end(), '\n', '|');
    ASSERT_TRUE(WaitFor([&] { return child.Told(waiting); })) << child.Output() << child.Errors();
    const qint64 windowMs = started.elapsed();
    RecordProperty("stop_received_after_ms", static_cast<int>(stopMs));
    RecordProperty("window_shown_after_ms", static_cast<int>(windowMs));
    // The stop first, then nothing but polls while the folder hangs, whose
    // replies the window shows.
    ASSERT_TRUE(WaitFor([&] { return child.Told("READINGS"); })) << child.Output() << child.Errors();
    const auto held = received();
    ASSERT_GE(held.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(held.begin(), held.begin() + 2), (std::vector<std::string>{"ST", "SC00000"}));
    for (std::size_t i = 2; i < held.size(); ++i) EXPECT_TRUE(held[i] == "L0" || held[i] == "S0") << held[i];
    EXPECT_TRUE(WaitFor([&] { return Stands(); }));
    EXPECT_FALSE(child.Told("READY"));

    // The folder answers.
    // Opened once: the child lets go of its end as soon as this one opens,
    // so a second try would find no reader.
    int writer = -1;
    ASSERT_TRUE(WaitFor([&] {
        if (writer < 0) writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0;
    }));
    ::close(writer);
    ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Errors();
    ASSERT_TRUE(child.End(SIGTERM));
    EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
    const auto all = received();
    EXPECT_EQ(std::count(all.begin(), all.end(), "ST"), 1);
    const std::string history = LastRunsHistory();
    EXPECT_NE(history.find("  ST\r\n"), std::string::npos) << history;
}

// A second copy started while the first holds a jog: its start reaches for
// the port of the last-stop record, which the first copy holds exclusively,
// and writes nothing to it. The first copy's jog goes on until it is ended.
TEST_F(KilledProgram, ASecondCopysStartDoesNotReachTheRunningCopysPort) {
    ChildProgram first(folder, "jog");
    ASSERT_TRUE(WaitFor([&] { return first.Told("READY"); })) << first.Errors();
    ASSERT_TRUE(WaitFor([&] {
        const auto c = Commands();
        return std::find(c.begin(), c.end(), "SH") != c.end() && !Stands();
    }));
    const std::size_t before = Commands().size();
    TakeStartUpStop();
    EXPECT_TRUE(StartUpBeforeTheLock(folder));
    const std::optional<StartUpStop> second = TakeStartUpStop();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->outcome, StartUpStop::Outcome::Busy) << second->reason;
    EXPECT_EQ(StartUpStopText(*second), "Start-Up Stop Not Sent: " + second->port + " is in use by another program");
    // The first copy polls on; no stop among what the indicator received.
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= before + 20; }));
    const auto c = Commands();
    EXPECT_EQ(std::find(c.begin() + static_cast<std::ptrdiff_t>(before), c.end(), "ST"), c.end());
    EXPECT_FALSE(Stands());
    ASSERT_TRUE(first.End(SIGTERM));
    EXPECT_EQ(first.Process().exitCode(), 0) << first.Errors();
    ExpectStoppedAfter("SH");
}

// Ctrl+Z in the terminal that started the program, and a program started
// from a terminal and put in the background that reads or writes it
// (SIGTSTP, SIGTTIN, SIGTTOU), while a jog is held: the program is not
// suspended. It goes on polling the indicator, and so watching the
// readings, and its end stops the crosshead as ever.
TEST_F(KilledProgram, NoJobControlSignalSuspendsTheProgram) {
    ChildProgram child(folder, "jog", true);
    ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Errors();
    const auto pid = static_cast<pid_t>(child.Process().processId());
    for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        SCOPED_TRACE(sig);
        ASSERT_EQ(::kill(pid, sig), 0);
        const std::size_t before = sim->Lines("CMD").size();
        EXPECT_TRUE(WaitFor([&] { return sim->Lines("CMD").size() >= before + 10; }));
    }
    ASSERT_TRUE(child.End(SIGTERM));
    EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
    ExpectStoppedAfter("SH");
}

// The crosshead on its way back to the stroke zero ("Re") when the program
// is ended: the return is stopped the same way.
TEST_F(KilledProgram, AnEndSignalStopsAReturnUnderWay) {
    // The return is slow: from 1 mm it takes a minute.
    UseSimulator({"--noise", "0", "--break", "1000", "--return-speed", "1"});
    RunChildThenEnd("return", SIGTERM, "SU");
    ExpectStoppedAfter("SU");
    // The return was under way (the crosshead's speed towards the zero)
    // until the stop.
    WaitFor([&] { return Stands(); });
    const auto motion = sim->Lines("MOTION");
    ASSERT_GE(motion.size(), 2u);
    EXPECT_LT(std::stod(motion[motion.size() - 2]), 0.0) << motion[motion.size() - 2];
    EXPECT_EQ(std::stod(motion.back()), 0.0) << motion.back();
}

// Nothing moving when the program is ended: the indicator receives nothing
// more than its polls.
TEST_F(KilledProgram, AnEndSignalWithNothingMovingSendsNoOrder) {
    RunChildThenEnd("idle", SIGTERM);
    const std::size_t ended = commandsAtEnd;
    const std::string history = LastRunsHistory();
    EXPECT_EQ(history.find("  ST\r\n"), history.rfind("  ST\r\n"));  // the start-up's only
    // The next start's first order (its stop) comes after whatever the
    // ended program sent.
    RunChildThenEnd("idle", SIGTERM);
    const auto all = Commands();
    std::size_t i = ended;
    while (i < all.size() && (all[i] == "L0" || all[i] == "S0")) ++i;
    ASSERT_LT(i, all.size());
    EXPECT_EQ(all[i], "ST");
}

// A signal while the start-up's port message shows: the program ends as
// File > Exit ends it, with status 0; its lock goes, and the settings it
// read are written back unchanged.
TEST_F(KilledProgram, AnEndSignalDuringTheStartUpsPortMessageEndsCleanly) {
    PrepareProgramFolder(folder, (folder / "absent").string());
    const auto settings = ReadWholeFile(folder / "SetCh.cfg");
    const auto calibration = ReadWholeFile(folder / "Calibrat.cfg");
    ASSERT_TRUE(settings && calibration);
    ChildProgram child(folder, "port-error");
    ASSERT_TRUE(WaitFor([&] { return child.Told("BOX Port Error"); })) << child.Errors();
    ASSERT_TRUE(child.End(SIGTERM));
    EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
    EXPECT_FALSE(child.Told("LOADED"));
    EXPECT_FALSE(fs::exists(folder / "qirel.lock"));
    EXPECT_EQ(ReadWholeFile(folder / "SetCh.cfg"), settings);
    EXPECT_EQ(ReadWholeFile(folder / "Calibrat.cfg"), calibration);
    EXPECT_EQ(fs::file_size(folder / "Datainfo.cfg"), DataInfoRecord::kFileSize);
    const std::string history = LastRunsHistory();
    EXPECT_NE(history.find("Program End"), std::string::npos) << history;
}

// A jog held with the mouse when the window is asked to close (a window
// manager's close button, a logout): the exit question takes the mouse, so
// the jog ends with the stop while the question shows; No keeps the program
// running with the crosshead stopped, and its end sends nothing more.
TEST_F(KilledProgram, AJogHeldWithTheMouseStopsWhenTheCloseQuestionShows) {
    ChildProgram child(folder, "close-no");
    ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Errors();
    EXPECT_TRUE(child.Told("BOX Do you want to EXIT this program?"));
    EXPECT_TRUE(child.Told("STOPPED WHILE ASKED"));
    ExpectStopsAfterIt("SH");
    ASSERT_TRUE(child.End(SIGTERM));
    EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
    // The crosshead stood already: the end sent no stop of its own. The
    // history has the start-up's stop and the jog's, no third.
    ExpectStopsAfterIt("SH");
    const std::string history = LastRunsHistory();
    std::size_t stops = 0;
    for (std::size_t at = 0; (at = history.find("  ST\r\n", at)) != std::string::npos; ++at) ++stops;
    EXPECT_EQ(stops, 2u) << history;
}

// A signal while the end's own question shows (File > Exit, Yes, then
// whether to save the edited information of the loaded sample), a return
// under way: the stop went out before the question, no file was written
// before it either; the signal ends the program as it does elsewhere, the
// edits unsaved, the settings written, "Program End" in the history and the
// lock removed.
TEST_F(KilledProgram, ASignalDuringTheEndsQuestionEndsAsASignalDoes) {
    // The return is slow: from 1 mm it takes a minute.
    UseSimulator({"--noise", "0", "--break", "1000", "--return-speed", "1"});
    ChildProgram child(folder, "exit-save");
    ASSERT_TRUE(WaitFor([&] { return child.Told("BOX Do you want to SAVE this data?"); })) << child.Errors();
    EXPECT_TRUE(child.Told("BOX Do you want to EXIT this program?"));
    // Before the question: the return's stop, and no file work.
    ASSERT_TRUE(WaitFor([&] {
        const auto c = Commands();
        return std::find(std::find(c.begin(), c.end(), "SU"), c.end(), "SC00000") != c.end();
    }));
    ExpectStopsAfterIt("SU");
    EXPECT_FALSE(fs::exists(folder / "SetCh.cfg"));
    EXPECT_FALSE(fs::exists(folder / "Datainfo.cfg"));
    EXPECT_EQ(LastRunsHistory().find("Program End"), std::string::npos);

    ASSERT_TRUE(child.End(SIGTERM));
    EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
    EXPECT_FALSE(child.Told("ENDED"));
    EXPECT_FALSE(fs::exists(folder / "qirel.lock"));
    EXPECT_EQ(fs::file_size(folder / "SetCh.cfg"), kSettingsFileBytes);
    EXPECT_EQ(fs::file_size(folder / "Datainfo.cfg"), DataInfoRecord::kFileSize);
    const std::string history = LastRunsHistory();
    EXPECT_NE(history.find("Program End"), std::string::npos) << history;
    // The edits were not written into the loaded file.
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
    const auto bytes = ReadWholeFile(folder / "Data" / kLoadedSampleName);
    ASSERT_TRUE(bytes && DecodeDataFile(*bytes, info, result, points));
    EXPECT_EQ(info.Title[1].clean(), "Operator");
    // Nothing more went to the indicator than the stop.
    ExpectStopsAfterIt("SU");
}

// Ends that skip the window's end while a jog is held: a crash (SIGSEGV sent,
// and real faults on the main thread: a write through a null pointer, an
// integer division by zero, a stack overflow), an exit() past the shutdown,
// as Qt ends the program whose display went away, and SIGTERM when the pipe
// of the orderly end could not be made. The last stop goes to the port
// every time.
//
// The display's loss is the exit(1) Qt calls when its connection to the
// display breaks (xkill, a dropped remote session); the child calls it from
// its event loop as Qt does, since the tests run offscreen, without a
// display to lose.
TEST_F(KilledProgram, ACrashOrAnExitPastTheShutdownStopsAHeldJog) {
    struct Case {
        const char* mode;
        int signal;  // sent once the jog's orders went out (0: none)
        QProcess::ExitStatus status;
        int code;
    };
    const Case cases[] = {
        {"jog-crash", SIGSEGV, QProcess::CrashExit, SIGSEGV},
        {"jog-exit", 0, QProcess::NormalExit, 1},
        {"jog-null-write", 0, QProcess::CrashExit, SIGSEGV},
        {"jog-divide-by-zero", 0, QProcess::CrashExit, SIGFPE},
        {"jog-stack-overflow", 0, QProcess::CrashExit, SIGSEGV},
        // The orderly end not to be had: the last stop.
        {"jog-without-pipe", SIGTERM, QProcess::CrashExit, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ChildProgram child(folder, c.mode);
        ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Errors();
        if (c.signal) ASSERT_TRUE(child.End(c.signal));
        else ASSERT_TRUE(child.Finished());
        if (kSanitized) {
            // The sanitizer reports the crash (and what the exit leaves) and
            // ends the program with its own status.
            EXPECT_NE(child.Process().exitCode(), 0);
        } else {
            EXPECT_EQ(child.Process().exitStatus(), c.status);
            EXPECT_EQ(child.Process().exitCode(), c.code);
        }
        EXPECT_FALSE(child.Told("ENDED"));
        WaitFor([&] {
            const auto m = sim->Lines("MOTION");
            return !m.empty() && m.back() == "0.0 mm/min";
        });
        ExpectStopsAfterIt("SH");
        // The lock of a program that did not end stays; the next start takes it over.
        fs::remove(folder / "qirel.lock");
    }
}

// A file-size limit during a test: the program lives, the status bar says
// that the recording file cannot be written, the test goes on and its
// sample is saved whole once the limit is gone.
TEST_F(KilledProgram, AFileSizeLimitDuringATestIsToldAndTheTestGoesOn) {
    ChildProgram child(folder, "file-limit");
    ASSERT_TRUE(WaitFor([&] { return child.Told("READY"); })) << child.Output() << child.Errors();
    EXPECT_TRUE(child.Told("STATUS The recording file ANALOG.$$$ cannot be written: the test is kept in memory only "
                           "and a crash would lose it."));
    const std::string out = child.Output();
    const std::size_t limited = out.find("LIMITED "), saved = out.find("SAVED ");
    ASSERT_NE(limited, std::string::npos);
    ASSERT_NE(saved, std::string::npos);
    const long told = std::stol(out.substr(limited + 8));
    const long recorded = std::stol(out.substr(saved + 6));
    EXPECT_GT(recorded, told + 10);
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
    const auto bytes = ReadWholeFile(folder / "Data" / "Noname_001.dat");
    ASSERT_TRUE(bytes && DecodeDataFile(*bytes, info, result, points));
    EXPECT_EQ(static_cast<long>(points.size()), recorded);
    ASSERT_TRUE(child.End(SIGTERM));
    EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.Process().exitCode(), 0) << child.Errors();
}

}  // namespace
}  // namespace qirel

namespace qirel {
namespace {

// Save As onto an existing sample in a folder of the operator's choice,
// killed at the rename that would put the copy in place: the old file is
// whole, and the complete copy left beside it under a temporary name is gone
// after the next start, which asks nothing about it.
TEST_F(KilledProgram, ASaveAsKilledAtItsRenameLeavesNothingAfterTheNextStart) {
    const fs::path out = SaveAsTarget(folder).parent_path();
    fs::create_directories(out);
    DataInfoRecord info;
    FillSegmentIndex(info, 3);
    ASSERT_TRUE(WriteDataFile(SaveAsTarget(folder).string(), info, ResultRecord{}, std::vector<CurvePoint>(3)));
    const auto before = ReadWholeFile(SaveAsTarget(folder));
    ASSERT_TRUE(before.has_value());

    ChildProgram child(folder, "save-as-killed");
    ASSERT_TRUE(child.Finished(test::kPatienceMs)) << child.Errors();
    EXPECT_TRUE(child.Told("KILL AT THE RENAME")) << child.Output() << child.Errors();
    EXPECT_FALSE(child.Told("NO KILL"));
    EXPECT_EQ(child.Process().exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(child.Process().exitCode(), SIGKILL);
    EXPECT_FALSE(child.Told("ENDED"));
    // What the kill left: the old file whole, the new copy complete beside it.
    EXPECT_EQ(ReadWholeFile(SaveAsTarget(folder)), before);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(out)) left.push_back(e.path().filename().string());
    ASSERT_EQ(left.size(), 2u);
    const std::string copy = left[0] == "E.dat" ? left[1] : left[0];
    EXPECT_TRUE(IsTemporaryFileOfEndedWrite(copy)) << copy;
    EXPECT_EQ(ReadWholeFile(out / copy), ReadWholeFile(folder / "Data" / kLoadedSampleName));

    EXPECT_EQ(BoxesOfTheNextStart(), std::vector<std::string>{});
    left.clear();
    for (const auto& e : fs::directory_iterator(out)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"E.dat"});
    EXPECT_EQ(ReadWholeFile(SaveAsTarget(folder)), before);
    // Nothing is noted any more, and the history names the copy removed.
    EXPECT_EQ(NotedTemporaryFiles(folder / kTemporaryNotesFileName), std::vector<std::string>{});
    EXPECT_NE(LastRunsHistory().find("Leftover Removed: " + (fs::canonical(out) / copy).string() +
                                     " (a write that was killed)"),
              std::string::npos)
        << LastRunsHistory();
}

// kill -9 after the test's data file was written and before the rest of its
// save (while the box says its ERP line failed: its graph picture and lot
// line not yet made): the next start does not offer the saved test again; it
// does what the save had left, each once: the ERP line (its folder there by
// then), the graph picture and the lot line, and lets the recording go. The
// start after does nothing more.
TEST_F(KilledProgram, ATestKilledBetweenItsDataFileAndItsLotLineIsCompletedWholeAndNotOfferedAgain) {
    const fs::path erp = folder / "ERP later";
    SetSettingsDefaults(folder);
    LoadSettings(folder);
    tSettings().Folders.ErpOn = -1;
    tSettings().Folders.Erp.assign(erp.string());
    tSettings().Print.SaveGraphBmp = -1;
    ASSERT_TRUE(SaveSettings(folder));
    tSettings() = SettingsRecord{};

    ChildProgram child(folder, "save-erp-fails");
    ASSERT_TRUE(WaitFor([&] { return child.Output().find("BOX Cannot save the file.") != std::string::npos; }))
        << child.Output() << child.Errors();
    EXPECT_NE(child.Output().find("BOX Do you want to SAVE this data?"), std::string::npos);
    ASSERT_TRUE(child.End(SIGKILL));
    const fs::path data = folder / "Data";
    const fs::path saved = data / "Noname_001.dat", lot = data / "Noname.lot", picture = data / "Noname_001.bmp";
    const auto sample = ReadWholeFile(saved);
    ASSERT_TRUE(sample.has_value());
    // The recording file holds the same sample; no lot line, no picture yet.
    const auto journal = ReadJournal(folder, true);
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->bytes, *sample);
    EXPECT_GT(journal->points.size(), 20u);
    EXPECT_FALSE(fs::exists(lot));
    EXPECT_FALSE(fs::exists(picture));

    fs::create_directories(erp);
    EXPECT_EQ(BoxesOfTheNextStart(), std::vector<std::string>{});
    const auto listed = ReadWholeFile(lot);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(std::string(listed->begin(), listed->end()), "Noname_001.dat\r\n");
    EXPECT_EQ(ReadWholeFile(saved), sample);
    // One ERP file, of the save's moment, with the test's line.
    const std::vector<std::string> erpFiles = FolderNames(erp);
    ASSERT_EQ(erpFiles.size(), 1u);
    EXPECT_EQ(erpFiles[0].size(), 16u) << erpFiles[0];
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
    ASSERT_TRUE(DecodeDataFile(*sample, info, result, points));
    EXPECT_EQ(FileText(erp / erpFiles[0]).rfind(info.Value[0].clean() + ",\"Noname_001\"", 0), 0u)
        << FileText(erp / erpFiles[0]);
    ASSERT_TRUE(fs::is_regular_file(picture));
    const auto pictureTime = fs::last_write_time(picture);
    EXPECT_FALSE(fs::exists(folder / "ANALOG.$$$"));
    EXPECT_FALSE(fs::exists(RecordingSaveNoteFile(folder / "ANALOG.$$$")));
    EXPECT_NE(LastRunsHistory().find("found at start-up already saved as " + saved.string() + ", loaded, its ERP line "
                                     "written to " + (erp / erpFiles[0]).string() + ", its graph picture written to " +
                                     picture.string() + ", its line added to " + lot.string()),
              std::string::npos)
        << LastRunsHistory();
    // Nor at the start after.
    EXPECT_EQ(BoxesOfTheNextStart(), std::vector<std::string>{});
    EXPECT_EQ(ReadWholeFile(lot), listed);
    EXPECT_EQ(FolderNames(erp), erpFiles);
    EXPECT_EQ(fs::last_write_time(picture), pictureTime);
}

}  // namespace
}  // namespace qirel
