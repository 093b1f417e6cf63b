// What the start-up does before its lock, with a program folder of which one
// part hangs (the look at it held by this test, as a share that stalls holds
// it): the stop from the last-stop record has gone out before, the window
// says what the start-up waits for while the event loop runs, and the start
// goes on once the part answers; closing the window ends the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string_view>
#include <thread>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/program_files.h"
#include "core/settings.h"
#include "machine/last_stop_record.h"
#include "machine/ui/start_up_stop.h"
#include "mainwindow/ui/start_up_wait.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// The waiting window when it shows, and its text.
QWidget* WaitWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == kStartUpWaitName && w->isVisible()) return w;
    return nullptr;
}
std::string WaitText(QWidget* window) {
    const auto* label = window->findChild<QLabel*>(kStartUpWaitTextName);
    return label ? label->text().toStdString() : std::string();
}
std::string ReadingsText(QWidget* window) {
    const auto* label = window->findChild<QLabel*>(kStartUpReadingsName);
    return label ? label->text().toStdString() : std::string();
}
// Whether `sent` is nothing but the indicator's polls.
bool OnlyPolls(std::string_view sent) {
    for (; sent.size() >= 2; sent.remove_prefix(2))
        if (sent.substr(0, 2) != "L0" && sent.substr(0, 2) != "S0") return false;
    return sent.empty();
}

class StartUpWait : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        // A program folder with every part a start-up reads.
        fs::create_directories(folder / "Message");
        fs::create_directories(folder / "Data");
        for (const char* name : {kLockFileName, kCommFileName, kSettingsFileName, kDataInfoFileName,
                                 kCalibrationFileName, kTemporaryNotesFileName, kTempDataFileName, "ports.map"})
            std::ofstream(folder / name) << "x";
        // The record of a port: a pseudo-terminal whose other end this test reads.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const std::string device = ::ptsname(master);
        slave = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        std::string stop;
        for (const std::string& c : StopButtonCommands()) stop += c;
        std::string reason;
        ASSERT_TRUE(WriteLastStopRecord(LastStopRecordFile(folder), {device, "9600,N,8,1", stop}, folder, reason))
            << reason;
        TakeStartUpStop();
    }
    void TearDown() override {
        TakeStartUpStop();
        if (saved) ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    std::string Received() const {
        std::string out;
        char buf[256];
        for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        return out;
    }
    static std::optional<std::string> Saved() {
        const char* v = std::getenv("XDG_RUNTIME_DIR");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }

    // A look that holds at `held` until released; the look itself outlives
    // the test when the start-up ends without it.
    struct Hold {
        std::atomic<bool> released{false};
        std::atomic<bool> reached{false};
    };
    static FolderProbe::Look HoldingAt(const fs::path& held, const std::shared_ptr<Hold>& hold) {
        return [held, hold](const fs::path& path) {
            if (path == held) {
                hold->reached = true;
                while (!hold->released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            FolderProbe::LookAt(path);
        };
    }

    std::optional<std::string> saved = Saved();
    TempDir dir;
    fs::path folder = dir.path() / "program";
    int master = -1;
    int slave = -1;
};

// Whichever part hangs, the stop is out before, and the window names the part.
TEST_F(StartUpWait, TheWindowSaysWhatTheStartUpWaitsForAfterTheStopWentOut) {
    std::string stop;
    for (const std::string& c : StopButtonCommands()) stop += c;
    for (const char* part : {kLockFileName, kCommFileName, "Message", kTempDataFileName, "Data",
                             kTemporaryNotesFileName, kSettingsFileName, kCalibrationFileName}) {
        SCOPED_TRACE(part);
        // What the last part's wait polled after this test's look is no part of this one.
        Received();
        const auto hold = std::make_shared<Hold>();
        std::string shown;
        std::string receivedWhileHeld;
        QTimer look;
        // Released once the window names the part (or, failing that, after
        // a long while, so that the test ends).
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [&] { hold->released = true; });
        giveUp.start(60000);
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* window = WaitWindow();
            if (!window || !hold->reached || WaitText(window) != StartUpWaitText(folder / part)) return;
            shown = WaitText(window);
            receivedWhileHeld = Received();
            hold->released = true;
            look.stop();
        });
        look.start(5);
        EXPECT_TRUE(StartUpBeforeTheLock(folder, {}, HoldingAt(folder / part, hold)));
        // The stop, then nothing but polls.
        EXPECT_EQ(receivedWhileHeld.substr(0, stop.size()), stop);
        EXPECT_TRUE(OnlyPolls(receivedWhileHeld.substr(std::min(stop.size(), receivedWhileHeld.size()))))
            << receivedWhileHeld;
        EXPECT_EQ(shown, StartUpWaitText(folder / part));
        EXPECT_NE(shown.find("Waiting for the program folder to answer:"), std::string::npos);
        // Gone once the folder has answered.
        EXPECT_EQ(WaitWindow(), nullptr);
        TakeStartUpStop();
    }
}

// A folder that answers: the start goes on after the stop, and no waiting
// window is left behind.
TEST_F(StartUpWait, AFolderThatAnswersLetsTheStartGoOn) {
    std::string stop;
    for (const std::string& c : StopButtonCommands()) stop += c;
    EXPECT_TRUE(StartUpBeforeTheLock(folder));
    EXPECT_EQ(Received(), stop);
    EXPECT_EQ(WaitWindow(), nullptr);
}

// While the window waits, the indicator of the last-stop record is polled
// (nothing else is sent) and its replies are shown as it sends them; once
// the folder answers, the port is let go for the program's own link.
TEST_F(StartUpWait, TheWindowPollsTheIndicatorWhileItWaits) {
    std::string stop;
    for (const std::string& c : StopButtonCommands()) stop += c;
    const auto hold = std::make_shared<Hold>();
    std::string sent;
    std::string shown;
    QTimer indicator;
    QObject::connect(&indicator, &QTimer::timeout, [&] {
        const std::string now = Received();
        sent += now;
        // The indicator answers each poll.
        for (std::size_t i = 0; i + 1 < now.size(); ++i) {
            const std::string poll = now.substr(i, 2);
            const std::string reply = poll == "L0" ? "\x02L0 +0012.34\x03" : poll == "S0" ? "\x02S0 +001.250\x03" : "";
            if (reply.empty()) continue;
            [[maybe_unused]] const ssize_t n = ::write(master, reply.data(), reply.size());
            ++i;
        }
        QWidget* window = WaitWindow();
        if (!window || !hold->reached) return;
        const std::string readings = ReadingsText(window);
        if (readings.find("L0 +0012.34") != std::string::npos && readings.find("S0 +001.250") != std::string::npos) {
            shown = readings;
            hold->released = true;
        }
    });
    indicator.start(5);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { hold->released = true; });
    giveUp.start(60000);
    EXPECT_TRUE(StartUpBeforeTheLock(folder, {}, HoldingAt(folder / kCommFileName, hold)));
    indicator.stop();
    EXPECT_EQ(shown, "인디케이터: / Indicator: L0 +0012.34   S0 +001.250");
    ASSERT_GE(sent.size(), stop.size());
    EXPECT_EQ(sent.substr(0, stop.size()), stop);
    EXPECT_TRUE(OnlyPolls(sent.substr(stop.size()))) << sent;
    // The port is free again: the program's link can open it.
    QSerialPort port;
    port.setPortName(QString::fromLocal8Bit(::ptsname(master)));
    EXPECT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
}

// The operator closes the waiting window: the program ends (false), the
// part still hanging.
TEST_F(StartUpWait, ClosingTheWindowEndsTheStart) {
    const auto hold = std::make_shared<Hold>();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* window = WaitWindow();
        if (window && WaitText(window) == StartUpWaitText(folder / kCommFileName)) window->close();
    });
    look.start(5);
    bool afterTheStop = false;
    EXPECT_FALSE(StartUpBeforeTheLock(folder, [&] { afterTheStop = true; }, HoldingAt(folder / kCommFileName, hold)));
    EXPECT_TRUE(afterTheStop);
    EXPECT_TRUE(hold->reached);
    hold->released = true;
}

}  // namespace
}  // namespace qirel
