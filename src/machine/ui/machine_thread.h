// The machine's own thread: the indicator's port, the poll, the reading's
// conditioning, the limit, break, target and silence checks and every
// motion order run here, on a QThread with an event loop of its own, so that
// nothing the window does (a dialog, an assistive tool's call, a long Open,
// a disk that hangs) holds them up. The thread touches no file, no window
// and no assistive tool: what it has to tell (the readings, a trip, the
// history lines of the orders it sent, a return that is over) goes to the
// window by queued calls, and the window's commands come in through one
// entry, MachineCommands.
//
// What each side owns:
//   - the thread: the port, the command queue and the poll (CommLink), the
//     conditioning chain and its live values, the limit counts, the break
//     and target checks of the armed test, the silence watch, whether the
//     crosshead may move (the orders it sent and the readings it got back),
//     and the last stop while the crosshead may move. It works on copies of
//     the records it reads (MachineRecords), handed over by the window.
//   - the window: everything it shows and stores; it learns the machine's
//     state only from the reports.
//
// The watch on the thread (machine/ui/end_signals.h): the thread beats ten
// times a second; while the last stop is armed, a thread that has not beaten
// for 1 s (held, or left without a processor) gets its stop written from
// outside, and once it runs again it reports that the computer did not let
// the program watch the machine.
#pragma once

#include <QObject>
#include <QThread>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/settings_record.h"
#include "machine/frame_assembler.h"
#include "machine/indicator_commands.h"
#include "machine/test_end.h"

namespace qirel {

// The records the thread conditions and checks with: its own copies.
struct MachineRecords {
    SettingsRecord settings;
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables{};
    // Copies of the program's (tSettings(), tMachineSetup(), tRangeOutput(),
    // aLinearisation()), taken on the calling thread.
    static MachineRecords OfProgram();
};

// One reading as the thread conditioned it, for the window to show and record.
struct MachineReading {
    double t = 0;  // stopwatch seconds when its frame was handed over
    std::string frame;
    std::array<double, 3> raw{};
    std::array<double, 3> cur{};
    std::array<double, 3> unfiltered{};
    // The captions of the live value labels the frame brought (empty: none).
    std::array<std::string, 3> captions{};
    std::array<bool, 3> shown{};
    // The armed test's recording starts with this reading (its start load
    // was met): displacements count from here.
    bool recordStart = false;
    // The receive side's counts up to this reading.
    FrameStats stats;
    // The reading went into the live values (false: the frame's handling
    // ended before, and only its counts and captions are told).
    bool taken = true;
};

// The port as the thread drives it; made on the thread (MachinePortMaker).
class MachinePort {
public:
    virtual ~MachinePort() = default;
    virtual bool IsOpen() const = 0;
    // False when the port did not take the bytes.
    virtual bool Write(std::string_view bytes) = 0;
    // The descriptor the last stop is written to (-1: none).
    virtual int Handle() const = 0;
    // Bytes the port holds that the device has not yet taken.
    virtual std::int64_t BytesWaiting() const { return 0; }
    // Set by the thread: the bytes the device delivered.
    std::function<void(std::span<const std::uint8_t>)> Received;
    // Set by the thread: the device went away.
    std::function<void()> Lost;
};
using MachinePortMaker = std::function<std::unique_ptr<MachinePort>(QObject* parent)>;
// A port on an open, non-blocking descriptor (a terminal, a socket); the
// descriptor stays the caller's.
MachinePortMaker DescriptorPort(int fd);
// The serial port `device` with the line settings `lineSettings`
// ("9600,N,8,1"); a port that does not open is not open.
MachinePortMaker SerialDevicePort(std::string device, std::string lineSettings);

class MachineWorker;

// The thread and what it reports. Made and destroyed on the event thread;
// its signals come there.
class MachineThread : public QObject {
    Q_OBJECT

public:
    explicit MachineThread(MachineRecords records, QObject* parent = nullptr);
    ~MachineThread() override;
    MachineThread(const MachineThread&) = delete;
    MachineThread& operator=(const MachineThread&) = delete;

    // Starts the thread with the port `maker` makes there, and its poll;
    // returns once the port was made (true when it is open).
    bool Start(MachinePortMaker maker);

    // Called on the machine's thread after each reading's checks with the
    // stopwatch second the reply's bytes came in (a benchmark's and a test's
    // look at it; none in the program). Set before Start.
    std::function<void(double arrived)> CheckedOnThread;

    // The program's stopwatch (core/pc_time.h), which the window's records
    // of the readings count on too.
    double Stopwatch() const;

    // The descriptor of the thread's port (-1: none open).
    int PortHandle() const { return portHandle_.load(); }
    // Bytes the thread's port holds that the device has not yet taken
    // (asked on the thread).
    std::int64_t PortBytesWaiting();

    // The worker, for MachineCommands.
    MachineWorker* Worker() const { return worker_; }
    // The object whose queued calls run on the machine's thread.
    QObject* ThreadObject() const;

signals:
    void Reading(const qirel::MachineReading& reading);
    // Whether the crosshead may move, as the orders sent and the readings got
    // back say, how many orders the thread has taken (SendOrder, SendAnswer),
    // how many wait in its queue, and whether the indicator sends by itself,
    // each time one of them changes.
    void State(bool mayMove, qint64 ordersTaken, int queued, bool streaming);
    // The readings stopped for the silence watch's wait while the crosshead
    // was meant to move (`wait` seconds); the stop follows. Answers: a
    // reading came again after that.
    void Silent(double wait);
    void Answers();
    // The thread stopped the crosshead by itself for the armed test: a
    // limit, a break, a target, a silent indicator, the watch.
    void Stopped(const qirel::TestEnd& why);
    // A limit's status message and the alarm colours of a live value.
    void LimitMessage(const std::string& text);
    void LimitColors(int channel, bool tripped);
    // One history line (an order sent, a silence, the watch's stop).
    void History(const std::string& line);
    // The return is over as the stroke reads back: nothing moves any more.
    void ReturnOver();
    // The watch's stop cut a return short: the distance left to the stroke zero.
    void ReturnStoppedShort(double left);
    // The watch wrote the stop while the thread did not run (told once it
    // runs again, after the stop's history lines).
    void Unwatched();
    void PortLost();

private:
    friend class MachineWorker;
    QThread thread_;
    MachineWorker* worker_ = nullptr;
    std::atomic<int> portHandle_{-1};
};

// The one way the window's commands reach the machine: every order, the
// arming of a test's checks, the records the thread works with, and the
// last stop. What may act when is decided before a call comes here; each
// call is queued to the thread in the order made and returns at once (but
// LastStop, which waits for it).
class MachineCommands final : public CommandSink {
public:
    explicit MachineCommands(MachineThread& thread) : thread_(thread) {}

    // Any order (a jog's, Start's, Stop's, Re's, a range or a tare), as the
    // command queue takes it.
    void SendOrder(std::string_view Buffer) override;
    // Orders taken by the thread in one go: nothing goes out between them.
    void SendOrders(std::span<const std::string> orders) override;
    // The same order given by the window in answer to what the thread
    // reported (a reading's checks, a silence): a stop the thread's own
    // checks already sent for it since the last order that moves the
    // crosshead is not sent twice.
    void SendAnswer(std::string_view Buffer);
    void SendAnswers(std::span<const std::string> orders);
    // The stop (ST, speed 0), sent ahead of everything still queued.
    void Stop();
    // A test starts: its checks are armed with the records then in force
    // (`info` the sample's header), and `orders` (its motion) go out.
    void StartTest(std::vector<std::string> orders);
    void StartTest(MachineRecords records, DataInfoRecord info);
    // The test is over (its end, or a stop): its checks are disarmed.
    void EndTest();
    // New copies of the records (a setting changed).
    void Configure(MachineRecords records);
    // Whether the readings are shown on live value labels (their captions
    // made with each reading; a reading none can be made for ends there).
    void ShowCaptions(bool shown);
    // The poll starts, its first round after `firstIntervalMs`.
    void StartPolling(int firstIntervalMs);
    // The crosshead counts as moving (start-up after a program that may have
    // left it moving) until a stop has gone out.
    void AssumeMoving();
    // Every queued order goes out now; returns once it has.
    void SendQueueNow();
    // The port `maker` makes takes the place of the one open (closed first,
    // its last stop disarmed); true when it is open. When the crosshead may
    // have moved meanwhile, the stop goes out at once, before anything queued.
    bool OpenPort(MachinePortMaker maker);
    void ClosePort();
    // The indicator answers polls again: a link that took it for streaming polls.
    void PollAgain();
    // The port is given up to a second to put what it holds on the line;
    // returns after.
    void WaitForTheLine();
    // At the end of the program: every queued order goes out, then the stop
    // when the crosshead may move; returns once that is done.
    void LastStop();
    // The end of the program: the poll and the watches stop (the port and
    // the last stop stay); returns once they have.
    void Quiet();

private:
    MachineThread& thread_;
};

}  // namespace qirel

Q_DECLARE_METATYPE(qirel::MachineReading)
Q_DECLARE_METATYPE(qirel::TestEnd)
