// The start-up's stop from the last-stop record, against a pseudo-terminal
// whose other end this test reads: the record's bytes go out as they are,
// a port another program holds gets nothing, and the record kept for an
// open port names it with the stop the Stop button sends.
#include <gtest/gtest.h>

#include <QSerialPort>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "machine/last_stop_record.h"
#include "machine/ui/serial_link.h"
#include "machine/ui/start_up_stop.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal: the device a port opens, and what reaches its other end.
class StopPty {
public:
    StopPty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) device_ = ::ptsname(master_);
        // Held open, so that what a port wrote stays readable after it closed.
        if (!device_.empty()) slave_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~StopPty() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Device() const { return device_; }
    // Everything the device has been given so far.
    std::string Received() {
        std::string out;
        char buf[256];
        for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        return out;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string device_;
};

class StartUpStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.Device().empty());
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        TakeStartUpStop();
    }
    void TearDown() override {
        if (saved) ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        TakeStartUpStop();
    }
    void Record(const LastStopRecord& r) {
        std::string reason;
        ASSERT_TRUE(WriteLastStopRecord(LastStopRecordFile(folder), r, folder, reason)) << reason;
    }
    static std::optional<std::string> Saved() {
        const char* v = std::getenv("XDG_RUNTIME_DIR");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }

    std::optional<std::string> saved = Saved();
    TempDir dir;
    fs::path folder = dir.path() / "program";
    StopPty pty;
};

// The stop the Stop button sends: "ST", then the speed 0, each framed.
std::string StopButtonBytes() {
    std::string bytes;
    for (const std::string& c : StopButtonCommands()) bytes += c;
    return bytes;
}

TEST_F(StartUpStopTest, TheRecordsStopGoesOutAsItIs) {
    EXPECT_EQ(StopButtonBytes(), "\x02ST\x03\x02SC00000\x03");
    for (const std::string& stop : {StopButtonBytes(), std::string("\x02ST\x03")}) {
        Record({pty.Device(), "9600,N,8,1", stop});
        const StartUpStop sent = SendStartUpStop(folder);
        EXPECT_EQ(sent.outcome, StartUpStop::Outcome::Sent) << sent.reason;
        EXPECT_EQ(sent.port, pty.Device());
        EXPECT_EQ(pty.Received(), stop);
        EXPECT_EQ(StartUpStopText(sent), "");
        // Taken once, by the start-up's later opening of the port.
        const auto taken = TakeStartUpStop();
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(taken->stop, stop);
        EXPECT_FALSE(TakeStartUpStop().has_value());
    }
}

TEST_F(StartUpStopTest, APortThatAnotherProgramHoldsGetsNothing) {
    Record({pty.Device(), "9600,N,8,1", StopButtonBytes()});
    QSerialPort holder;
    holder.setPortName(QString::fromStdString(pty.Device()));
    ASSERT_TRUE(ApplyLineSettings(holder, "9600,N,8,1"));
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite)) << holder.errorString().toStdString();
    const StartUpStop busy = SendStartUpStop(folder);
    EXPECT_EQ(busy.outcome, StartUpStop::Outcome::Busy) << busy.reason;
    EXPECT_EQ(StartUpStopText(busy), "Start-Up Stop Not Sent: " + pty.Device() + " is in use by another program");
    EXPECT_EQ(pty.Received(), "");
    // Let go, the port takes it.
    holder.close();
    EXPECT_EQ(SendStartUpStop(folder).outcome, StartUpStop::Outcome::Sent);
    EXPECT_EQ(pty.Received(), StopButtonBytes());
}

TEST_F(StartUpStopTest, WithoutAUsableRecordNothingIsWritten) {
    const struct {
        const char* what;
        LastStopRecord record;
        StartUpStop::Outcome outcome;
    } cases[] = {
        {"a device that is gone", {(dir.path() / "gone").string(), "9600,N,8,1", "ST"}, StartUpStop::Outcome::NotOpened},
        {"line settings that are none", {pty.Device(), "9600,X,8,1", "ST"}, StartUpStop::Outcome::NotOpened},
    };
    EXPECT_EQ(SendStartUpStop(folder).outcome, StartUpStop::Outcome::NoRecord);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record(c.record);
        const StartUpStop s = SendStartUpStop(folder);
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_NE(StartUpStopText(s).find(c.record.port), std::string::npos) << StartUpStopText(s);
        EXPECT_FALSE(s.reason.empty());
    }
    // Another program folder's record is not this one's.
    Record({pty.Device(), "9600,N,8,1", "ST"});
    EXPECT_EQ(SendStartUpStop(dir.path() / "other").outcome, StartUpStop::Outcome::NoRecord);
    EXPECT_EQ(pty.Received(), "");
}

TEST_F(StartUpStopTest, TheRecordOfAnOpenPortNamesItAndTheStopButtonsStop) {
    QSerialPort port;
    port.setPortName(QString::fromStdString(pty.Device()));
    ASSERT_TRUE(ApplyLineSettings(port, "19200,E,7,2"));
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    std::string reason;
    ASSERT_TRUE(KeepLastStopRecord(folder, port.portName().toStdString(), "19200,E,7,2", reason)) << reason;
    port.close();
    const auto record = ReadLastStopRecord(LastStopRecordFile(folder), folder);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->lineSettings, "19200,E,7,2");
    EXPECT_EQ(record->stop, StopButtonBytes());
    // The next start reaches the same device with it.
    EXPECT_EQ(SendStartUpStop(folder).outcome, StartUpStop::Outcome::Sent);
    EXPECT_EQ(pty.Received(), StopButtonBytes());
}

}  // namespace
}  // namespace qirel
