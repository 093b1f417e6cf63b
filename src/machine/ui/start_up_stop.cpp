#include "machine/ui/start_up_stop.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "machine/indicator_commands.h"
#include "machine/last_stop_record.h"
#include "machine/ui/serial_link.h"

namespace qirel {

namespace {

std::mutex gTakenMutex;
std::optional<StartUpStop> gStartUpStop;

// The line's time to take the stop: at 1200 baud the stop's dozen bytes take
// about 0.1 s.
constexpr int kLineWaitMs = 500;

// Why a port control did not open: a port that another program holds (its
// lock file, or the terminal's exclusive mode) is busy; anything else is
// told in the system's words.
StartUpStop::Outcome WhyNotOpened(const QSerialPort& port, const std::string& name, std::string& reason) {
    reason = port.errorString().toStdString();
    if (port.error() != QSerialPort::PermissionError) return StartUpStop::Outcome::NotOpened;
    // The port control says "permission" for a device it may not open and
    // for one that another program has locked: the device itself tells which.
    // The device as the port control names it: a path as it is, a bare
    // name under /dev.
    const std::string device = name.rfind('/', 0) == 0 || name.rfind("./", 0) == 0 ? name : "/dev/" + name;
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);  // nothing is written: another program's lock holds it
    if (fd >= 0 || error == EBUSY) {
        reason = "in use by another program";
        return StartUpStop::Outcome::Busy;
    }
    return StartUpStop::Outcome::NotOpened;
}

StartUpStop Send(const std::filesystem::path& programFolder) {
    StartUpStop result;
    const auto record = ReadLastStopRecord(LastStopRecordFile(programFolder), programFolder);
    if (!record) return result;
    result.port = record->port;
    QSerialPort port;
    port.setPortName(QString::fromStdString(record->port));
    if (!ApplyLineSettings(port, record->lineSettings)) {
        result.outcome = StartUpStop::Outcome::NotOpened;
        result.reason = "line settings \"" + record->lineSettings + "\" not valid";
        return result;
    }
    if (!port.open(QIODevice::WriteOnly)) {
        result.outcome = WhyNotOpened(port, record->port, result.reason);
        return result;
    }
    // Straight to the device, as the link writes its commands.
    std::string_view bytes = record->stop;
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(port.handle(), bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            ::usleep(1000);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (error != 0) {
        result.outcome = StartUpStop::Outcome::NotWritten;
        result.reason = std::strerror(error);
        return result;
    }
    result.outcome = StartUpStop::Outcome::Sent;
    result.stop = record->stop;
    // The line takes the bytes before the port closes.
    QElapsedTimer waited;
    waited.start();
    for (int pending = 0; waited.elapsed() < kLineWaitMs; ::usleep(2000))
        if (::ioctl(port.handle(), TIOCOUTQ, &pending) != 0 || pending <= 0) break;
    port.close();
    return result;
}

}  // namespace

std::vector<std::string> StopButtonCommands() {
    CollectedCommands stop;
    StopOrder(ProgramCommandSources(), stop, nullptr);
    return std::move(stop.commands);
}

StartUpStop SendStartUpStop(const std::filesystem::path& programFolder) {
    StartUpStop result = Send(programFolder);
    const std::lock_guard<std::mutex> lock(gTakenMutex);
    gStartUpStop = result;
    return result;
}

std::optional<StartUpStop> TakeStartUpStop() {
    const std::lock_guard<std::mutex> lock(gTakenMutex);
    return std::exchange(gStartUpStop, std::nullopt);
}

std::string StartUpStopText(const StartUpStop& stop) {
    switch (stop.outcome) {
        case StartUpStop::Outcome::NoRecord:
        case StartUpStop::Outcome::Sent:
            return {};
        case StartUpStop::Outcome::Busy:
            return "Start-Up Stop Not Sent: " + stop.port + " is in use by another program";
        case StartUpStop::Outcome::NotOpened:
        case StartUpStop::Outcome::NotWritten:
            return "Start-Up Stop Not Sent: " + stop.port + " (" + stop.reason + ")";
    }
    return {};
}

bool KeepLastStopRecord(const std::filesystem::path& programFolder, const std::string& portName,
                        std::string_view lineSettings, std::string& reason) {
    LastStopRecord record;
    record.port = portName;
    record.lineSettings = std::string(lineSettings);
    for (const std::string& command : StopButtonCommands()) record.stop += command;
    return WriteLastStopRecord(LastStopRecordFile(programFolder), record, programFolder, reason);
}

}  // namespace qirel
