#include "machine/ui/machine_thread.h"

#include <QByteArray>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

#include "core/numfmt.h"
#include "core/pc_time.h"
#include "core/recording.h"
#include "core/result_record.h"
#include "core/data_info.h"
#include "core/test_kinds.h"
#include "machine/break_detection.h"
#include "machine/comm_link.h"
#include "machine/limit_checks.h"
#include "machine/live_readings.h"
#include "machine/reading_watch.h"
#include "machine/test_run.h"
#include "machine/ui/end_signals.h"
#include "machine/ui/serial_link.h"

namespace qirel {

namespace {


// A port on a descriptor: read when it has bytes, written straight.
class DescriptorMachinePort final : public MachinePort {
public:
    DescriptorMachinePort(int fd, QObject* parent) : fd_(fd), notifier_(fd, QSocketNotifier::Read, parent) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, parent, [this] { ReadAll(); });
    }
    bool IsOpen() const override { return fd_ >= 0 && !lost_; }
    bool Write(std::string_view bytes) override {
        int waits = 0;
        while (!bytes.empty() && IsOpen()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN && waits++ < 5) {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 100);
            } else {
                return false;
            }
        }
        return bytes.empty();
    }
    int Handle() const override { return IsOpen() ? fd_ : -1; }

private:
    void ReadAll() {
        std::uint8_t buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) {
                if (Received) Received(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return;
            // The other end went away.
            lost_ = true;
            notifier_.setEnabled(false);
            if (Lost) Lost();
            return;
        }
    }

    int fd_;
    QSocketNotifier notifier_;
    bool lost_ = false;
};

// The indicator's serial port.
class SerialMachinePort final : public MachinePort {
public:
    SerialMachinePort(const std::string& device, const std::string& lineSettings, QObject* parent) : port_(parent) {
        port_.setPortName(QString::fromStdString(device));
        open_ = !device.empty() && ApplyLineSettings(port_, lineSettings) && port_.open(QIODevice::ReadWrite);
        QObject::connect(&port_, &QSerialPort::readyRead, parent, [this] {
            const QByteArray data = port_.readAll();
            if (Received)
                Received(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                                       static_cast<std::size_t>(data.size())));
        });
        QObject::connect(&port_, &QSerialPort::errorOccurred, parent, [this](QSerialPort::SerialPortError e) {
            if (e != QSerialPort::ResourceError || !open_) return;
            open_ = false;
            if (Lost) Lost();
        });
    }
    ~SerialMachinePort() override {
        if (port_.isOpen()) port_.close();
    }
    bool IsOpen() const override { return open_ && port_.isOpen(); }
    bool Write(std::string_view bytes) override {
        if (!IsOpen()) return false;
        if (port_.bytesToWrite() == 0 && port_.handle() >= 0) {
            const ssize_t n = ::write(port_.handle(), bytes.data(), bytes.size());
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
            if (bytes.empty()) return true;
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        }
        return port_.write(bytes.data(), static_cast<qint64>(bytes.size())) >= 0;
    }
    int Handle() const override { return IsOpen() ? static_cast<int>(port_.handle()) : -1; }
    std::int64_t BytesWaiting() const override { return port_.bytesToWrite(); }

private:
    QSerialPort port_;
    bool open_ = false;
};


}  // namespace

MachinePortMaker DescriptorPort(int fd) {
    return [fd](QObject* parent) { return std::make_unique<DescriptorMachinePort>(fd, parent); };
}

MachinePortMaker SerialDevicePort(std::string device, std::string lineSettings) {
    return [device = std::move(device), lineSettings = std::move(lineSettings)](QObject* parent) {
        return std::make_unique<SerialMachinePort>(device, lineSettings, parent);
    };
}

MachineRecords MachineRecords::OfProgram() {
    MachineRecords r;
    r.settings = tSettings();
    r.setup = tMachineSetup();
    r.ranges = tRangeOutput();
    r.tables = aLinearisation();
    return r;
}

// Everything that lives on the machine's thread.
//
// The armed test's checks follow the test run's pass of a reading
// (machine/test_run.h) step for step, on the same readings: the start load,
// then, while recording, the maximum, the break and the targets with their
// hold times, and the limits on every reading. The window runs the same pass
// on the readings it is told and answers with the same stops; a stop the
// thread has sent already is not sent again (SendAnswer).
class MachineWorker final : public QObject, private LimitHost, private ReadingTaker, private LiveLabels {
public:
    MachineWorker(MachineThread& face, MachineRecords records)
        : face_(face),
          records_(std::move(records)),
          live_(ConditionSources{&records_.settings, &records_.setup, &records_.ranges, &records_.tables},
                LinkServices{}),
          limits_(LimitSources{&records_.settings, &records_.ranges, &live_.aUnfilteredValue}, *this) {
        live_.link.services.Stopwatch = [this] { return face_.Stopwatch(); };
        live_.link.services.History = [this](std::string_view line) { History(std::string(line)); };
        live_.link.services.CommType = [this] { return records_.setup.CommType; };
        live_.link.services.Language = [this] { return records_.settings.Language; };
        live_.link.services.Wake = [this] { WakePoll(); };
        live_.SetTestRun(this);
        live_.FrameHandled = [this](bool taken) { FrameHandled(taken); };
    }

    // On the thread: the port and the watch (the poll starts with StartPolling).
    bool Begin(const MachinePortMaker& maker) {
        poll_ = new QTimer(this);
        poll_->setTimerType(Qt::PreciseTimer);
        poll_->setSingleShot(true);
        connect(poll_, &QTimer::timeout, this, [this] { PollTick(); });
        watchTimer_ = new QTimer(this);
        connect(watchTimer_, &QTimer::timeout, this, [this] { WatchTick(); });
        loopStopsTold_ = LoopWatchStops();
        watchTimer_->start(kWatchTickMs);
        EventLoopBeats();
        WatchEventLoop(true);
        return OpenPort(maker);
    }

    bool OpenPort(const MachinePortMaker& maker) {
        ClosePort();
        port_ = maker(this);
        if (port_) {
            port_->Received = [this](std::span<const std::uint8_t> bytes) { Bytes(bytes); };
            port_->Lost = [this] { Lost(); };
        }
        const bool open = port_ && port_->IsOpen();
        if (!open) port_.reset();
        face_.portHandle_ = open ? port_->Handle() : -1;
        if (!open) return false;
        live_.link.bReplyReceived = true;
        // The indicator runs its last order while the port is away (lost, or
        // closed to be opened again): a crosshead that may have kept moving
        // gets the stop before anything else.
        if (live_.link.bCrossheadMayMove) {
            Writer w(*this);
            for (std::string& line : live_.link.SendAtOnce(w, StopCommandsText())) History(std::move(line));
        }
        KeepLastStop();
        Told();
        // The poll waits for what the opening queues to go first
        // (StartPolling again).
        if (poll_) poll_->stop();
        pollHeld_ = true;
        return true;
    }

    void PollAgain() {
        live_.link.ResumePolling();
        Told();
    }

    void ClosePort() {
        DisarmLastStop(armedPort_);
        armedPort_ = -1;
        face_.portHandle_ = -1;
        port_.reset();
    }

    void End() {
        Quiet();
        ClosePort();
        live_.SetTestRun(nullptr);
        live_.SetLiveLabels(nullptr);
    }

    // ---- The commands (MachineCommands), on the thread ----

    std::int64_t BytesWaiting() const { return port_ ? port_->BytesWaiting() : 0; }

    void Order(const std::string& command, bool answer) {
        ++ordersTaken_;
        if (answer && !sentByChecks_.empty() && sentByChecks_.front() == command) {
            // The thread's checks sent this stop already.
            sentByChecks_.pop_front();
            Told();
            return;
        }
        if (EffectOnCrosshead(command) == CrossheadEffect::MayMove) sentByChecks_.clear();
        // A tare starts the channel's average again here, where it is taken.
        if (command == kCmdLoadTare) {
            prev_[kChannelLoad] = 0.0;
            live_.conditioner.ClearWindow(kChannelLoad);
        } else if (command == kCmdDispTare) {
            prev_[kChannelDisp] = prev_[kChannelExt] = 0.0;
            live_.conditioner.ClearWindow(kChannelDisp);
            live_.conditioner.ClearWindow(kChannelExt);
        }
        live_.link.SendOrder(command);
        Told();
    }

    void Stop() {
        for (const std::string& c : StopCommandsText()) live_.link.SendOrder(c);
    }

    void StartTest(const std::vector<std::string>& orders) {
        Arm();
        for (const std::string& c : orders) Order(c, false);
    }

    void StartTest(MachineRecords records, DataInfoRecord info) {
        records_ = std::move(records);
        info_ = std::move(info);
        Arm();
    }

    void EndTest() {
        testArmed_ = false;
        phase_ = kPhaseIdle;
        hold_ = kNoTarget;
        records_.settings.DispOffset = 0;
    }

    void Configure(MachineRecords records) {
        // The displacement's zero is the armed test's own.
        const double offset = records_.settings.DispOffset;
        records_ = std::move(records);
        if (testArmed_) records_.settings.DispOffset = offset;
    }

    void ShowCaptions(bool shown) { live_.SetLiveLabels(shown ? this : nullptr); }

    void StartPolling(int firstIntervalMs) {
        polling_ = true;
        pollHeld_ = false;
        sleeping_ = false;
        if (poll_) poll_->start(std::max(0, firstIntervalMs));
    }

    void AssumeMoving() {
        live_.link.bCrossheadMayMove = true;
        KeepLastStop();
        Told();
    }

    void SendQueueNow() {
        Writer w(*this);
        live_.link.SendQueueAtOnce(w);
        KeepLastStop();
        Told();
    }

    void WaitForTheLine() {
        if (!port_ || !port_->IsOpen()) return;
        for (int i = 0; i < 100 && port_->BytesWaiting() > 0; ++i) ::usleep(10'000);
        int pending = 0;
        const int fd = port_->Handle();
        for (int i = 0; i < 100 && fd >= 0 && ::ioctl(fd, TIOCOUTQ, &pending) == 0 && pending > 0; ++i)
            ::usleep(10'000);
    }

    void LastStop() {
        KeepLastStop();
        Writer w(*this);
        live_.link.DrainCommandQueue(w);
        live_.link.StopAtExit(w, StopCommandsText());
        WaitForTheLine();
        KeepLastStop();
        Told();
    }

    void Quiet() {
        if (poll_) poll_->stop();
        if (watchTimer_) watchTimer_->stop();
        polling_ = false;
        WatchEventLoop(false);
        TellUnwatched();
    }

private:
    static constexpr int kWatchTickMs = 100;
    static constexpr int kIdleTickMs = 20;

    // The port as the command queue writes to it.
    class Writer final : public CommandPort {
    public:
        explicit Writer(MachineWorker& w) : w_(w) {}
        bool IsOpen() const override { return w_.port_ && w_.port_->IsOpen(); }
        bool Write(std::string_view bytes) override {
            if (bytes.empty()) return true;
            w_.lastWrite_ = w_.face_.Stopwatch();
            const bool written = w_.port_ && w_.port_->Write(bytes);
            if (EffectOnCrosshead(bytes) == CrossheadEffect::MayMove &&
                (LastStopsWritten() != w_.stopsAtArming_ || (w_.port_ && w_.port_->BytesWaiting() > 0)))
                w_.motionAfterStop_ = true;
            return written;
        }
        void Took() override { w_.KeepLastStop(); }

    private:
        MachineWorker& w_;
    };

    CommandSources Sources() const { return {&records_.settings, &records_.setup, &records_.ranges}; }

    // What goes to the window: a call on the event thread, in the order made.
    template <typename F>
    void Tell(F&& what) {
        QMetaObject::invokeMethod(&face_, [face = &face_, what = std::forward<F>(what)] { what(*face); },
                                  Qt::QueuedConnection);
    }
    void History(std::string line) {
        Tell([line = std::move(line)](MachineThread& f) { emit f.History(line); });
    }
    // Whether the crosshead may move and the queue, told when they changed.
    void Told() {
        const bool mayMove = live_.link.bCrossheadMayMove;
        const int queued = live_.link.tCommBuf.QueueCount;
        const bool streaming = live_.link.bStreaming;
        if (mayMove == toldMayMove_ && ordersTaken_ == toldTaken_ && queued == toldQueued_ &&
            streaming == toldStreaming_)
            return;
        toldMayMove_ = mayMove;
        toldTaken_ = ordersTaken_;
        toldQueued_ = queued;
        toldStreaming_ = streaming;
        Tell([mayMove, taken = ordersTaken_, queued, streaming](MachineThread& f) {
            emit f.State(mayMove, taken, queued, streaming);
        });
    }

    // ---- LiveLabels: the captions go with the reading ----
    void ShowLive(int channel, std::string_view caption) override {
        if (channel < 0 || channel > 2) return;
        const auto c = static_cast<std::size_t>(channel);
        reading_.captions[c] = std::string(caption);
        reading_.shown[c] = true;
    }
    void ShowNotLive() override {}

    // ---- LimitHost: the stop only; the window shows the alarm ----
    void Moving_Cancel() override {}
    void MotorControl(std::int16_t, std::int16_t nCourse) override {
        if (nCourse == 0) StopByChecks();
    }
    void SetStatusMessage(std::string_view) override {}
    void ShowLimitColors(int, bool) override {}

    // ---- The readings ----

    void Bytes(std::span<const std::uint8_t> bytes) {
        arrived_ = face_.Stopwatch();
        const bool returning = live_.link.bCrossheadMayMove && live_.link.tReturn.Returning();
        live_.Receive(bytes, records_.setup.CommType);
        if (returning && !live_.link.bCrossheadMayMove) {
            // The stroke read back its zero, or stands: the return is over.
            KeepLastStop();
            Tell([](MachineThread& f) { emit f.ReturnOver(); });
        }
        Told();
        WakePoll();
    }

    // Every conditioned reading: the window is told it, then the checks
    // run (what they stop is told after the reading, as the window's own
    // pass of the same reading finds it).
    void OnReading(double t) override {
        if (silence_.Reading(t)) Tell([](MachineThread& f) { emit f.Answers(); });
        MachineReading r = std::move(reading_);
        r.t = t;
        r.frame = live_.lastFrame;
        r.raw = live_.aRawValue;
        r.cur = live_.recording.aCurValue;
        r.unfiltered = live_.aUnfilteredValue;
        r.stats = live_.tFrameStats;
        pending_.clear();
        if (testArmed_) {
            if (phase_ == kPhaseStartLoad) r.recordStart = StartLoadCheck(t);
            else if (phase_ == kPhaseRecording) RecordChecks(t);
        }
        const std::int16_t trip = limits_.CheckLimits(testArmed_ ? kTestRunning : kTestIdle);
        if (trip != 0 && testArmed_ && phase_ != kPhaseStopping) StopTest(LimitTripEnd(records_.settings, records_.ranges, trip));
        if (phase_ == kPhaseRecording) {
            prev_ = live_.recording.aCurValue;
            prevTime_ = t - startTime_;
        }
        if (face_.CheckedOnThread) face_.CheckedOnThread(arrived_);
        reading_ = std::move(r);
    }

    // Each frame, once handled: the window is told its reading (or only
    // its counts and captions), then what the checks stopped.
    void FrameHandled(bool taken) {
        MachineReading r = std::move(reading_);
        reading_ = MachineReading{};
        r.taken = taken;
        if (!taken) {
            r.frame = live_.lastFrame;
            r.stats = live_.tFrameStats;
        }
        Tell([r = std::move(r)](MachineThread& f) { emit f.Reading(r); });
        for (const TestEnd& why : pending_) Tell([why](MachineThread& f) { emit f.Stopped(why); });
        pending_.clear();
    }

    // The start load met: displacements count from this reading.
    bool StartLoadCheck(double t) {
        const auto& cond = records_.settings.TestCond;
        auto& cur = live_.recording.aCurValue;
        if (cond.StartLoadOn != 0 && std::fabs(cur[0]) < cond.StartLoad) return false;
        records_.settings.DispOffset = cur[RecordedDispChannel(records_.settings)];
        prev_[0] = cur[0];
        cur[1] = cur[2] = 0;
        live_.aUnfilteredValue[1] = live_.aUnfilteredValue[2] = 0;
        prev_[1] = prev_[2] = 0;
        startTime_ = t;
        prevTime_ = 0;
        phase_ = kPhaseRecording;
        ExtTare(live_.conditioner, prev_);
        return true;
    }

    // The maximum, the break and the targets of the recording test.
    void RecordChecks(double t) {
        const SettingsRecord& s = records_.settings;
        const std::size_t load = RecordedLoadChannel(s);
        const std::size_t disp = RecordedDispChannel(s);
        const auto& cur = live_.recording.aCurValue;
        const double time = t - startTime_;
        TrackMaximum(result_, info_, cur[load], cur[disp], time);
        const BreakReadings r{prev_[load], cur[load], prev_[disp], cur[disp], prevTime_};
        if (const BreakCheck found = DetectBreak(BreakRuleOf(s, s.TestKind), r, result_, info_, breakArmed_))
            StopTest(BreakCheckEnd(records_.settings, found));
        const auto& cond = s.TestCond;
        switch (hold_) {
            case kNoTarget:
                if (cond.LoadTargetOn == -1 && cur[0] >= cond.LoadTarget) {
                    StopByChecks();
                    hold_ = kHoldingLoad;
                    holdStart_ = t;
                    pending_.push_back({TestEndReason::LoadTarget, cond.LoadTarget});
                }
                if (cond.DispTargetOn == -1 && cur[disp] >= cond.DispTarget) {
                    StopByChecks();
                    hold_ = kHoldingDisp;
                    holdStart_ = t;
                    pending_.push_back({TestEndReason::DispTarget, cond.DispTarget});
                }
                break;
            case kHoldingLoad:
                if (t - holdStart_ >= cond.LoadHoldTime) {
                    hold_ = kHoldOver;
                    StopTest({TestEndReason::LoadTarget, cond.LoadTarget});
                }
                break;
            case kHoldingDisp:
                if (t - holdStart_ >= cond.DispHoldTime) {
                    hold_ = kHoldOver;
                    StopTest({TestEndReason::DispTarget, cond.DispTarget});
                }
                break;
            default:
                break;
        }
    }

    void Arm() {
        testArmed_ = true;
        phase_ = kPhaseStartLoad;
        hold_ = kNoTarget;
        breakArmed_ = false;
        result_ = ResultRecord{};
        prev_ = {};
        prevTime_ = 0;
        startTime_ = 0;
    }

    // What the Stop button does for the armed test: the stop, each time;
    // the window is told the first reason.
    void StopTest(const TestEnd& why) {
        if (phase_ != kPhaseStopping) pending_.push_back(why);
        phase_ = kPhaseStopping;
        StopByChecks();
    }

    // The stop the checks send, behind whatever is queued (a motion order
    // queued before it must not come after it), and the queue out now; the
    // window's answer with the same stop is not sent again.
    void StopByChecks() {
        const std::vector<std::string> stop = StopCommandsText();
        for (const std::string& c : stop) {
            live_.link.SendOrder(c);
            sentByChecks_.push_back(c);
        }
        Writer w(*this);
        live_.link.SendQueueAtOnce(w);
        KeepLastStop();
        Told();
    }

    // ---- The poll and the watches ----

    void WakePoll() {
        if (!poll_ || !polling_ || pollHeld_ || !sleeping_) return;
        if (live_.link.PollTickIdleSeconds() != 0.0) return;
        sleeping_ = false;
        // Two commands stay at least 1 ms apart.
        poll_->start(face_.Stopwatch() - lastWrite_ < 0.001 ? 1 : 0);
    }

    void PollTick() {
        if (!polling_ || pollHeld_) return;
        TellUnwatched();
        Writer w(*this);
        const double lastPoll = live_.link.dLastPollTime;
        live_.link.PollTick(w);
        KeepLastStop();
        Told();
        if (live_.link.dLastPollTime != lastPoll && !live_.link.bStreaming && w.IsOpen())
            silence_.Polled(live_.link.dLastPollTime);
        const double idle = live_.link.PollTickIdleSeconds();
        int ms = 1;
        if (idle > 0.0)
            ms = idle >= kIdleTickMs / 1000.0 ? kIdleTickMs : std::max(1, static_cast<int>(idle * 1000.0 + 0.999));
        sleeping_ = idle > 0.0;
        poll_->start(ms);
    }

    void WatchTick() {
        EventLoopBeats();
        TellUnwatched();
        const bool jogging = live_.link.bCrossheadMayMove && !live_.link.tReturn.Returning();
        const bool watching = port_ && port_->IsOpen() && ((testArmed_ && phase_ != kPhaseStopping) || jogging);
        const Answers answers = live_.link.bStreaming ? Answers::OnItsOwn : Answers::ToPolls;
        if (!silence_.Due(watching, face_.Stopwatch(), answers)) return;
        silence_.Found();
        const double wait = silence_.Wait();
        Tell([wait](MachineThread& f) { emit f.Silent(wait); });
        if (testArmed_ && phase_ != kPhaseStopping) {
            // As the window's test run: the Stop button's stop.
            phase_ = kPhaseStopping;
        }
        StopByChecks();
    }

    // The watch wrote the stop while this thread did not run: told once it runs.
    void TellUnwatched() {
        const unsigned stops = LoopWatchStops();
        if (stops == loopStopsTold_) return;
        loopStopsTold_ = stops;
        KeepLastStop();
        Told();
        const bool taken = std::exchange(stopTaken_, false);
        const bool returning = std::exchange(returnCutShort_, false);
        // The window answers with the Stop button's stop.
        if (taken)
            for (const std::string& c : StopCommandsText()) sentByChecks_.push_back(c);
        if (testArmed_ && phase_ != kPhaseStopping) phase_ = kPhaseStopping;
        Tell([](MachineThread& f) { emit f.Unwatched(); });
        if (returning && taken) {
            const double left = live_.link.tReturn.Left();
            Tell([left](MachineThread& f) { emit f.ReturnStoppedShort(left); });
        }
    }

    std::vector<std::string> StopCommandsText() const {
        CollectedCommands stop;
        StopOrder(Sources(), stop, nullptr);
        return std::move(stop.commands);
    }

    void Lost() {
        DisarmLastStop(armedPort_);
        armedPort_ = -1;
        face_.portHandle_ = -1;
        if (testArmed_) phase_ = kPhaseStopping;
        Tell([](MachineThread& f) { emit f.PortLost(); });
    }

    // The last stop armed exactly while the port is open and the crosshead
    // may move (or the port holds bytes the device has not taken). A stop
    // a handler or the watch wrote meanwhile counts as sent, with its
    // history lines (written once the stop is armed again where it must
    // be); true when there was one.
    bool KeepLastStop() {
        bool handlersStop = false;
        if (armedPort_ >= 0 && LastStopsWritten() != stopsAtArming_) {
            // The crosshead stands unless a motion order can have come after.
            if (!motionAfterStop_) {
                live_.link.bCrossheadMayMove = false;
                // A return under way stopped short of the stroke zero.
                if (live_.link.tReturn.Returning()) returnCutShort_ = true;
                live_.link.tReturn.Ended();
            }
            armedPort_ = -1;
            handlersStop = true;
            stopTaken_ = true;
        }
        const bool mayMove = live_.link.bCrossheadMayMove || (port_ && port_->BytesWaiting() > 0);
        const int port = port_ && port_->IsOpen() && mayMove ? port_->Handle() : -1;
        if (port != armedPort_) {
            DisarmLastStop(armedPort_);
            armedPort_ = port;
            if (port >= 0) {
                std::string bytes;
                for (const std::string& c : StopCommandsText()) bytes += c;
                stopsAtArming_ = LastStopsWritten();
                motionAfterStop_ = port_->BytesWaiting() > 0;
                ArmLastStop(port, bytes);
            }
        }
        if (handlersStop)
            for (const std::string& c : StopCommandsText()) History(CommandHistoryText(c));
        return handlersStop;
    }

    MachineThread& face_;
    MachineRecords records_;
    LiveReadings live_;
    LimitChecks limits_;
    ReadingWatch silence_;
    std::unique_ptr<MachinePort> port_;
    QTimer* poll_ = nullptr;
    QTimer* watchTimer_ = nullptr;
    bool polling_ = false;
    bool pollHeld_ = false;  // a port just opened: the poll waits for StartPolling
    bool sleeping_ = false;
    double arrived_ = 0.0;
    double lastWrite_ = -1.0;
    bool toldMayMove_ = false;
    qint64 ordersTaken_ = 0;
    qint64 toldTaken_ = 0;
    int toldQueued_ = 0;
    bool toldStreaming_ = false;
    MachineReading reading_;
    // The stops the checks sent since the last order that moves the crosshead.
    std::deque<std::string> sentByChecks_;
    // The last stop.
    int armedPort_ = -1;
    unsigned stopsAtArming_ = 0;
    bool motionAfterStop_ = false;
    unsigned loopStopsTold_ = 0;
    bool stopTaken_ = false;       // a handler's or the watch's stop was taken (not yet told)
    bool returnCutShort_ = false;  // it cut a return short
    // The armed test, as the window's test run keeps it.
    bool testArmed_ = false;
    std::int16_t phase_ = kPhaseIdle;
    std::int16_t hold_ = kNoTarget;
    double holdStart_ = 0.0;
    double startTime_ = 0.0;
    bool breakArmed_ = false;
    std::array<double, 3> prev_{};
    double prevTime_ = 0.0;
    ResultRecord result_;
    DataInfoRecord info_;
    std::vector<TestEnd> pending_;  // the stops of this reading, told after it
};

MachineThread::MachineThread(MachineRecords records, QObject* parent) : QObject(parent) {
    thread_.setObjectName("qirel-machine");
    worker_ = new MachineWorker(*this, std::move(records));
    worker_->moveToThread(&thread_);
}

MachineThread::~MachineThread() {
    if (thread_.isRunning()) {
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->End(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    delete worker_;
}

bool MachineThread::Start(MachinePortMaker maker) {
    thread_.start();
    bool open = false;
    QMetaObject::invokeMethod(worker_, [&] { open = worker_->Begin(maker); }, Qt::BlockingQueuedConnection);
    return open;
}

QObject* MachineThread::ThreadObject() const { return worker_; }

std::int64_t MachineThread::PortBytesWaiting() {
    std::int64_t n = 0;
    QMetaObject::invokeMethod(worker_, [&] { n = worker_->BytesWaiting(); }, Qt::BlockingQueuedConnection);
    return n;
}

double MachineThread::Stopwatch() const { return ReadStopwatch(1); }

namespace {
// A call on the machine's thread, in the order made; `wait` returns once it ran.
template <typename F>
void OnThread(MachineThread& thread, F&& what, bool wait = false) {
    MachineWorker* w = thread.Worker();
    QMetaObject::invokeMethod(w, [w, what = std::forward<F>(what)]() mutable { what(*w); },
                              wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}
}  // namespace

void MachineCommands::SendOrder(std::string_view Buffer) {
    OnThread(thread_, [c = std::string(Buffer)](MachineWorker& w) { w.Order(c, false); });
}

void MachineCommands::SendAnswer(std::string_view Buffer) {
    OnThread(thread_, [c = std::string(Buffer)](MachineWorker& w) { w.Order(c, true); });
}

void MachineCommands::SendOrders(std::span<const std::string> orders) {
    OnThread(thread_, [c = std::vector<std::string>(orders.begin(), orders.end())](MachineWorker& w) {
        for (const std::string& o : c) w.Order(o, false);
    });
}

void MachineCommands::SendAnswers(std::span<const std::string> orders) {
    OnThread(thread_, [c = std::vector<std::string>(orders.begin(), orders.end())](MachineWorker& w) {
        for (const std::string& o : c) w.Order(o, true);
    });
}

void MachineCommands::Stop() {
    OnThread(thread_, [](MachineWorker& w) { w.Stop(); });
}

void MachineCommands::StartTest(std::vector<std::string> orders) {
    OnThread(thread_, [orders = std::move(orders)](MachineWorker& w) { w.StartTest(orders); });
}

void MachineCommands::StartTest(MachineRecords records, DataInfoRecord info) {
    OnThread(thread_, [r = std::move(records), i = std::move(info)](MachineWorker& w) mutable {
        w.StartTest(std::move(r), std::move(i));
    });
}

void MachineCommands::EndTest() {
    OnThread(thread_, [](MachineWorker& w) { w.EndTest(); });
}

void MachineCommands::Configure(MachineRecords records) {
    OnThread(thread_, [r = std::move(records)](MachineWorker& w) mutable { w.Configure(std::move(r)); });
}

void MachineCommands::ShowCaptions(bool shown) {
    OnThread(thread_, [shown](MachineWorker& w) { w.ShowCaptions(shown); });
}

void MachineCommands::StartPolling(int firstIntervalMs) {
    OnThread(thread_, [firstIntervalMs](MachineWorker& w) { w.StartPolling(firstIntervalMs); });
}

void MachineCommands::AssumeMoving() {
    OnThread(thread_, [](MachineWorker& w) { w.AssumeMoving(); }, true);
}

void MachineCommands::SendQueueNow() {
    OnThread(thread_, [](MachineWorker& w) { w.SendQueueNow(); }, true);
}

bool MachineCommands::OpenPort(MachinePortMaker maker) {
    bool open = false;
    MachineWorker* w = thread_.Worker();
    QMetaObject::invokeMethod(w, [&] { open = w->OpenPort(maker); }, Qt::BlockingQueuedConnection);
    return open;
}

void MachineCommands::PollAgain() {
    OnThread(thread_, [](MachineWorker& w) { w.PollAgain(); });
}

void MachineCommands::ClosePort() {
    OnThread(thread_, [](MachineWorker& w) { w.ClosePort(); }, true);
}

void MachineCommands::WaitForTheLine() {
    OnThread(thread_, [](MachineWorker& w) { w.WaitForTheLine(); }, true);
}

void MachineCommands::LastStop() {
    OnThread(thread_, [](MachineWorker& w) { w.LastStop(); }, true);
}

void MachineCommands::Quiet() {
    OnThread(thread_, [](MachineWorker& w) { w.Quiet(); }, true);
}

}  // namespace qirel
