#include "machine/ui/machine_thread.h"

#include <QByteArray>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "core/numfmt.h"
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

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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

// The history line of the watch's stop.
std::string UnwatchedHistory() {
    return "Program Held Up: the computer did not let the program watch the machine for " +
           FormatNumber(LoopWatchLimitSeconds(), "#0.0") + " s while the crosshead may move, stop sent";
}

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
class MachineWorker final : public QObject, private LimitHost, private ReadingTaker {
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
        live_.link.services.Wake = [this] { WakePoll(); };
        live_.SetTestRun(this);
    }

    // On the thread: the port, the poll, the watch.
    bool Begin(const MachinePortMaker& maker) {
        poll_ = new QTimer(this);
        poll_->setTimerType(Qt::PreciseTimer);
        connect(poll_, &QTimer::timeout, this, [this] { PollTick(); });
        watchTimer_ = new QTimer(this);
        connect(watchTimer_, &QTimer::timeout, this, [this] { WatchTick(); });
        port_ = maker(this);
        if (port_) {
            port_->Received = [this](std::span<const std::uint8_t> bytes) { Bytes(bytes); };
            port_->Lost = [this] { Lost(); };
        }
        live_.link.bReplyReceived = true;
        loopStopsTold_ = LoopWatchStops();
        poll_->start(0);
        watchTimer_->start(kWatchTickMs);
        EventLoopBeats();
        WatchEventLoop(true);
        return port_ && port_->IsOpen();
    }

    void End() {
        WatchEventLoop(false);
        delete poll_;
        delete watchTimer_;
        poll_ = watchTimer_ = nullptr;
        DisarmLastStop(armedPort_);
        armedPort_ = -1;
        port_.reset();
        live_.SetTestRun(nullptr);
    }

    // ---- The commands (MachineCommands), on the thread ----

    void Order(const std::string& command) { live_.link.SendOrder(command); }

    void Stop() {
        CollectedCommands stop;
        StopOrder(Sources(), stop, nullptr);
        for (const std::string& c : stop.commands) live_.link.SendOrder(c);
    }

    void StartTest(const std::vector<std::string>& orders) {
        testArmed_ = true;
        testStopped_ = false;
        const SettingsRecord& s = records_.settings;
        recording_ = s.TestCond.StartLoadOn != -1;
        breakArmed_ = false;
        targetReached_ = false;
        result_ = ResultRecord{};
        prev_ = live_.recording.aCurValue;
        prevTime_ = face_.Stopwatch();
        for (const std::string& c : orders) live_.link.SendOrder(c);
    }

    void EndTest() { testArmed_ = false; }

    void Configure(MachineRecords records) { records_ = std::move(records); }

    void LastStop() {
        Writer w(*this);
        live_.link.DrainCommandQueue(w);
        CollectedCommands stop;
        StopOrder(Sources(), stop, nullptr);
        live_.link.StopAtExit(w, stop.commands);
        KeepLastStop();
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

    // What goes to the window: a call on the event thread (dropped once the
    // window's side is gone).
    template <typename F>
    void Tell(F&& what) {
        QMetaObject::invokeMethod(&face_, [face = &face_, what = std::forward<F>(what)] { what(*face); },
                                  Qt::QueuedConnection);
    }
    void History(std::string line) {
        Tell([line = std::move(line)](MachineThread& f) { emit f.History(line); });
    }

    // ---- LimitHost ----
    void Moving_Cancel() override {}
    void MotorControl(std::int16_t, std::int16_t) override {
        StopAtOnce();
        limitStopped_ = true;
    }
    void SetStatusMessage(std::string_view text) override {
        Tell([text = std::string(text)](MachineThread& f) { emit f.LimitMessage(text); });
    }
    void ShowLimitColors(int channel, bool tripped) override {
        const auto c = static_cast<std::size_t>(channel & 1);
        if (colours_[c] == static_cast<int>(tripped)) return;
        colours_[c] = static_cast<int>(tripped);
        Tell([channel, tripped](MachineThread& f) { emit f.LimitColors(channel, tripped); });
    }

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
        WakePoll();
    }

    // Every conditioned reading: the checks first, then the window is told.
    void OnReading(double t) override {
        if (silence_.Reading(t)) History("Indicator Answers");
        limitStopped_ = false;
        const std::int16_t trip = limits_.CheckLimits(testArmed_ ? kTestRunning : kTestIdle);
        limits_.ShowLimitAlarm();
        if (trip != 0 && testArmed_) TestStopped(LimitEnd(trip));
        if (testArmed_ && !testStopped_) TestChecks(t);
        if (face_.CheckedOnThread) face_.CheckedOnThread(arrived_);
        MachineReading r;
        r.t = t;
        r.raw = live_.aRawValue;
        r.cur = live_.recording.aCurValue;
        r.unfiltered = live_.aUnfilteredValue;
        Tell([r = std::move(r)](MachineThread& f) { emit f.Reading(r); });
    }

    // The break and the targets of the armed test.
    void TestChecks(double t) {
        const SettingsRecord& s = records_.settings;
        const std::size_t load = RecordedLoadChannel(s);
        const std::size_t disp = RecordedDispChannel(s);
        const auto& cur = live_.recording.aCurValue;
        if (!recording_) {
            recording_ = cur[load] >= s.TestCond.StartLoad;
        } else {
            TrackMaximum(result_, info_, cur[load], cur[disp], t);
            const BreakReadings r{prev_[load], cur[load], prev_[disp], cur[disp], prevTime_};
            if (const BreakCheck found = DetectBreak(BreakRuleOf(s, s.TestKind), r, result_, info_, breakArmed_))
                TestStopped(BreakEnd(found));
            if (!testStopped_ && !targetReached_) {
                if (s.TestCond.LoadTargetOn == -1 && cur[0] >= s.TestCond.LoadTarget)
                    Halt({TestEndReason::LoadTarget, s.TestCond.LoadTarget});
                else if (s.TestCond.DispTargetOn == -1 && cur[disp] >= s.TestCond.DispTarget)
                    Halt({TestEndReason::DispTarget, s.TestCond.DispTarget});
            }
        }
        prev_ = cur;
        prevTime_ = t;
    }

    TestEnd LimitEnd(std::int16_t trip) const {
        const SettingsRecord& s = records_.settings;
        const LimitSetup& l = s.Limit[KindPlace(s.TestKind)];
        const auto range = static_cast<std::size_t>(std::clamp<int>(records_.ranges.LoadRange, 0, 3));
        switch (trip) {
            case kLoadMinTrip: return {TestEndReason::LoadMinLimit, l.LoadMin[range]};
            case kDispMaxTrip: return {TestEndReason::DispMaxLimit, l.DispMax};
            case kDispMinTrip: return {TestEndReason::DispMinLimit, l.DispMin};
            default: return {TestEndReason::LoadMaxLimit, l.LoadMax[range]};
        }
    }

    TestEnd BreakEnd(int check) const {
        const BreakRule rule = BreakRuleOf(records_.settings, records_.settings.TestKind);
        switch (check) {
            case kLoadFallBreak: return {TestEndReason::LoadFall, rule.dropRatio};
            case kDispJumpBreak: return {TestEndReason::DispJump, rule.dispJump};
            default: return {TestEndReason::LoadStep, rule.loadDrop};
        }
    }

    // A target reached: the crosshead holds there (the hold and the end are
    // the window's).
    void Halt(const TestEnd& target) {
        targetReached_ = true;
        StopAtOnce();
        Tell([target](MachineThread& f) { emit f.Stopped(target); });
    }

    // The armed test stopped by the thread (once).
    void TestStopped(const TestEnd& why) {
        if (testStopped_) return;
        testStopped_ = true;
        // A limit's trip has sent its stop already.
        if (!limitStopped_) StopAtOnce();
        Tell([why](MachineThread& f) { emit f.Stopped(why); });
    }

    // The stop, behind whatever is queued (a motion order queued before it
    // must not come after it), and the queue out now.
    void StopAtOnce() {
        Stop();
        Writer w(*this);
        live_.link.SendQueueAtOnce(w);
        KeepLastStop();
    }

    // ---- The poll and the watches ----

    void WakePoll() {
        if (!poll_ || !sleeping_) return;
        if (live_.link.PollTickIdleSeconds() != 0.0) return;
        sleeping_ = false;
        poll_->start(0);
    }

    void PollTick() {
        TellUnwatched();
        Writer w(*this);
        const double lastPoll = live_.link.dLastPollTime;
        live_.link.PollTick(w);
        KeepLastStop();
        if (live_.link.dLastPollTime != lastPoll && !live_.link.bStreaming && w.IsOpen())
            silence_.Polled(live_.link.dLastPollTime);
        const double idle = live_.link.PollTickIdleSeconds();
        int ms = 1;
        if (idle > 0.0)
            ms = idle >= kIdleTickMs / 1000.0 ? kIdleTickMs : std::max(1, static_cast<int>(idle * 1000.0 + 0.999));
        sleeping_ = idle > 0.0;
        if (poll_->interval() != ms || !poll_->isActive()) poll_->start(ms);
    }

    void WatchTick() {
        EventLoopBeats();
        TellUnwatched();
        const bool jogging = live_.link.bCrossheadMayMove && !live_.link.tReturn.Returning();
        const bool watching = port_ && port_->IsOpen() && ((testArmed_ && !testStopped_) || jogging);
        const Answers answers = live_.link.bStreaming ? Answers::OnItsOwn : Answers::ToPolls;
        if (!silence_.Due(watching, face_.Stopwatch(), answers)) return;
        silence_.Found();
        History("Indicator Silent: no reading for " + FormatNumber(silence_.Wait(), "#0.0") + " s");
        if (testArmed_ && !testStopped_) {
            TestStopped({TestEndReason::IndicatorSilent});
        } else {
            StopAtOnce();
            Tell([](MachineThread& f) { emit f.IndicatorSilent(); });
        }
    }

    // The watch wrote the stop while this thread did not run: told once it runs.
    void TellUnwatched() {
        const unsigned stops = LoopWatchStops();
        if (stops == loopStopsTold_) return;
        loopStopsTold_ = stops;
        const bool returning = live_.link.tReturn.Returning();
        KeepLastStop();
        for (const std::string& c : StopCommandsText()) History(CommandHistoryText(c));
        History(UnwatchedHistory());
        if (testArmed_ && !testStopped_) {
            testStopped_ = true;
            Tell([](MachineThread& f) { emit f.Stopped({TestEndReason::ProgramStalled}); });
        } else {
            Tell([](MachineThread& f) { emit f.Unwatched(); });
        }
        if (returning) {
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
        History("Port Lost");
        if (testArmed_ && !testStopped_) {
            testStopped_ = true;
            Tell([](MachineThread& f) { emit f.Stopped({TestEndReason::PortLost}); });
        }
        Tell([](MachineThread& f) { emit f.PortLost(); });
    }

    // The last stop armed exactly while the port is open and the crosshead
    // may move (or the port holds bytes the device has not taken).
    void KeepLastStop() {
        if (armedPort_ >= 0 && LastStopsWritten() != stopsAtArming_) {
            // A handler or the watch wrote it: the crosshead stands unless
            // a motion order can have come after.
            if (!motionAfterStop_) live_.link.bCrossheadMayMove = false;
            live_.link.tReturn.Ended();
            armedPort_ = -1;
        }
        const bool mayMove = live_.link.bCrossheadMayMove || (port_ && port_->BytesWaiting() > 0);
        const int port = port_ && port_->IsOpen() && mayMove ? port_->Handle() : -1;
        if (port == armedPort_) return;
        DisarmLastStop(armedPort_);
        armedPort_ = port;
        if (port < 0) return;
        std::string bytes;
        for (const std::string& c : StopCommandsText()) bytes += c;
        stopsAtArming_ = LastStopsWritten();
        motionAfterStop_ = port_->BytesWaiting() > 0;
        ArmLastStop(port, bytes);
    }

    MachineThread& face_;
    MachineRecords records_;
    LiveReadings live_;
    LimitChecks limits_;
    ReadingWatch silence_;
    std::unique_ptr<MachinePort> port_;
    QTimer* poll_ = nullptr;
    QTimer* watchTimer_ = nullptr;
    bool sleeping_ = false;
    double arrived_ = 0.0;
    // The last stop.
    int armedPort_ = -1;
    unsigned stopsAtArming_ = 0;
    bool motionAfterStop_ = false;
    unsigned loopStopsTold_ = 0;
    std::array<int, 2> colours_{-1, -1};
    // The armed test.
    bool testArmed_ = false;
    bool testStopped_ = false;
    bool recording_ = false;
    bool breakArmed_ = false;
    bool targetReached_ = false;
    bool limitStopped_ = false;  // this reading's limit trip stopped the crosshead
    std::array<double, 3> prev_{};
    double prevTime_ = 0.0;
    ResultRecord result_;
    DataInfoRecord info_;
};

MachineThread::MachineThread(MachineRecords records, QObject* parent) : QObject(parent), origin_(SteadySeconds()) {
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

double MachineThread::Stopwatch() const { return SteadySeconds() - origin_; }

void MachineCommands::SendOrder(std::string_view Buffer) {
    MachineWorker* w = thread_.Worker();
    QMetaObject::invokeMethod(w, [w, c = std::string(Buffer)] { w->Order(c); }, Qt::QueuedConnection);
}

void MachineCommands::Stop() {
    MachineWorker* w = thread_.Worker();
    QMetaObject::invokeMethod(w, [w] { w->Stop(); }, Qt::QueuedConnection);
}

void MachineCommands::StartTest(std::vector<std::string> orders) {
    MachineWorker* w = thread_.Worker();
    QMetaObject::invokeMethod(w, [w, orders = std::move(orders)] { w->StartTest(orders); }, Qt::QueuedConnection);
}

void MachineCommands::EndTest() {
    MachineWorker* w = thread_.Worker();
    QMetaObject::invokeMethod(w, [w] { w->EndTest(); }, Qt::QueuedConnection);
}

void MachineCommands::Configure(MachineRecords records) {
    MachineWorker* w = thread_.Worker();
    QMetaObject::invokeMethod(w, [w, r = std::move(records)]() mutable { w->Configure(std::move(r)); },
                              Qt::QueuedConnection);
}

void MachineCommands::LastStop() {
    MachineWorker* w = thread_.Worker();
    QMetaObject::invokeMethod(w, [w] { w->LastStop(); }, Qt::BlockingQueuedConnection);
}

}  // namespace qirel
