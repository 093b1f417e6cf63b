#include "machine/ui/serial_link.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "core/language.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "machine/comm_link.h"
#include "machine/frame_assembler.h"
#include "machine/indicator_commands.h"
#include "machine/port_error.h"
#include "machine/ui/end_signals.h"

namespace qirel {

namespace {

// The port's state on the status bar; the port's name goes before the text.
constexpr LanguageText kPortLost{" 통신포트 연결이 끊어졌습니다", " Serial Port Lost"};
constexpr LanguageText kNotAnswering{" 인디케이터 응답 없음", " Indicator Not Answering"};
constexpr LanguageText kNotConnected{" 인디케이터 연결 안 됨", " Indicator Not Connected"};
// The computer did not let the program watch the machine while the crosshead
// may have moved, and the watch stopped it.
constexpr LanguageText kHeldUp{"프로그램 지연: 크로스헤드 정지", "Program Held Up: Crosshead Stopped"};
// The port's and the indicator's events in the message history, in the
// language of the moment; the port's name follows each.
constexpr LanguageText kHistoryPortOpen{"통신포트 열림: ", "Port Open: "};
constexpr LanguageText kHistoryPortLost{"통신포트 연결 끊김: ", "Port Lost: "};
constexpr LanguageText kHistoryAnswers{"인디케이터 응답: ", "Indicator Answers: "};
// "Indicator Silent: <port>, no reading for <s> s".
constexpr LanguageText kHistorySilent{"인디케이터 응답 없음: ", "Indicator Silent: "};
constexpr LanguageText kHistorySilentFor{", 측정값 없음 ", ", no reading for "};
constexpr LanguageText kHistorySeconds{"초", " s"};
// "Program Held Up: the computer did not let the program watch the machine for
// <s> s while the crosshead may move, stop sent to <port>".
constexpr LanguageText kHistoryHeldUp{"프로그램 지연: 크로스헤드가 움직일 수 있는 동안 컴퓨터가 프로그램에 장비를 감시할 틈을 주지 않음 ",
                                      "Program Held Up: the computer did not let the program watch the machine for "};
constexpr LanguageText kHistoryHeldUpStop{"초, 정지 명령 보냄: ", " s while the crosshead may move, stop sent to "};

// The poll timer's view of the port control.
class QtCommandPort final : public CommandPort {
public:
    // `took` runs after each command that went out, before anything else.
    QtCommandPort(QSerialPort& port, QElapsedTimer& lastWrite, SerialLink::ArmedStop& armed, std::function<void()> took)
        : port_(port), lastWrite_(lastWrite), armed_(armed), took_(std::move(took)) {}
    bool IsOpen() const override { return port_.isOpen(); }
    void Took() override {
        if (took_) took_();
    }
    bool Write(std::string_view bytes) override {
        const bool written = WriteBytes(bytes);
        // A handler's stop taken before this write ended may have gone
        // out before it.
        if (EffectOnCrosshead(bytes) == CrossheadEffect::MayMove &&
            (LastStopsWritten() != armed_.takenBefore || port_.bytesToWrite() > 0))
            armed_.motionAfter = true;
        return written;
    }

private:
    bool WriteBytes(std::string_view bytes) {
        if (bytes.empty()) return true;
        lastWrite_.start();
        // Straight to the device while nothing else waits to go out: one
        // system call, and no write notifications to wake the event loop.
        // Whatever the device does not take at once goes through the port's
        // own buffer.
        if (port_.bytesToWrite() == 0 && port_.handle() >= 0) {
            const ssize_t n = ::write(port_.handle(), bytes.data(), bytes.size());
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
            if (bytes.empty()) return true;
            // The device is gone: nothing of it went out.
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        }
        return port_.write(bytes.data(), static_cast<qint64>(bytes.size())) >= 0;
    }

    QSerialPort& port_;
    QElapsedTimer& lastWrite_;
    SerialLink::ArmedStop& armed_;
    std::function<void()> took_;
};

bool DeviceExists(const std::string& device) {
    std::error_code ec;
    return !device.empty() && std::filesystem::exists(device, ec);
}

}  // namespace

bool ApplyLineSettings(QSerialPort& port, std::string_view settingsText) {
    const auto s = ParseLineSettings(settingsText);
    if (!s) return false;
    bool ok = port.setBaudRate(s->Baud);
    ok = port.setParity(s->Parity == 'E'   ? QSerialPort::EvenParity
                        : s->Parity == 'O' ? QSerialPort::OddParity
                                           : QSerialPort::NoParity) && ok;
    ok = port.setDataBits(static_cast<QSerialPort::DataBits>(s->DataBits)) && ok;
    ok = port.setStopBits(s->StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

SerialLink::SerialLink(std::filesystem::path folder, LiveReadings& live, QObject* parent)
    : QObject(parent), Language([] { return tSettings().Language; }), folder_(std::move(folder)), live_(live) {
    tmrGetValue_.setTimerType(Qt::PreciseTimer);
    connect(&tmrGetValue_, &QTimer::timeout, this, &SerialLink::tmrGetValue_Timer);
    connect(&comIND_, &QSerialPort::readyRead, this, &SerialLink::comIND_OnComm);
    connect(&comIND_, &QSerialPort::errorOccurred, this, &SerialLink::comIND_Error);
    connect(&tmrWatch_, &QTimer::timeout, this, &SerialLink::tmrWatch_Timer);
    connect(&tmrBeat_, &QTimer::timeout, this, [] { EventLoopBeats(); });
    live_.link.services.Wake = [this] { WakePollTimer(); };
    loopStopsTold_ = LoopWatchStops();
}

SerialLink::~SerialLink() {
    live_.link.services.Wake = nullptr;
    tmrGetValue_.stop();
    tmrWatch_.stop();
    WatchTheEventLoop(false);
    tmrBeat_.stop();
    if (held_) live_.link.services.History = std::move(held_->write);
    ClosePort();
    if (comPortChk_.isOpen()) comPortChk_.close();
}

void SerialLink::CommPortScan() {
    const PortDevices devices = PortDeviceTable();
    for (int n = 1; n <= kPortCount; ++n) {
        bool& available = live_.link.aPortAvailable[static_cast<std::size_t>(n - 1)];
        const std::string& device = devices[static_cast<std::size_t>(n - 1)];
        if (!DeviceExists(device)) {
            available = false;
            continue;
        }
        available = true;
        comPortChk_.setPortName(QString::fromStdString(device));
        if (!ApplyLineSettings(comPortChk_, "9600,N,8,1")) available = false;
        if (!comPortChk_.open(QIODevice::ReadWrite)) {
            available = false;
        } else if (!comPortChk_.setRequestToSend(false) &&
                   comPortChk_.error() != QSerialPort::UnsupportedOperationError) {
            // A device without modem-control lines (a pseudo-terminal) cannot
            // switch RTS; it still opened, so it counts as available.
            available = false;
        }
        if (comPortChk_.isOpen()) comPortChk_.close();
        comPortChk_.clearError();
    }
}

bool SerialLink::CommOpen() { return Open(true); }

bool SerialLink::CommOpenQuietly() { return Open(false); }

bool SerialLink::Open(bool tell) {
    bool ok = false;
    ClosePort();
    comIND_.clearError();
    if (tComm().Port >= 1 && tComm().Port <= kPortCount) {
        const std::string device = PortDeviceTable()[static_cast<std::size_t>(tComm().Port - 1)];
        device_ = device;
        comIND_.setPortName(QString::fromStdString(device));
        ok = !device.empty() && ApplyLineSettings(comIND_, LineSettingsText(tComm())) &&
             comIND_.open(QIODevice::ReadWrite);
    }
    if (ok) {
        tComm().PortOpen = -1;
        live_.link.bReplyReceived = true;
        // The indicator runs its last order while the port is away (lost, or
        // closed to be opened again): a crosshead that may have kept moving
        // gets the stop before anything else, and before the history is
        // written.
        std::vector<std::string> stopLines;
        if (live_.link.bCrossheadMayMove)
            WithPort([&](CommandPort& port) { stopLines = live_.link.SendAtOnce(port, StopCommands()); });
        if (lost_) {
            lost_ = false;
            History(InLanguage(kHistoryPortOpen) + PortName());
            ShowState({});
        }
        for (const std::string& line : stopLines) History(line);
        if (std::exchange(notConnectedShown_, false)) ShowState({});
        WakePollTimer();
        KeepLastStop();
        return true;
    }
    ClosePort();
    tComm().PortOpen = 0;
    // No value may look live without a port, as after a lost one.
    live_.ShowReadingsStopped();
    if (prompts_ && tell) ShowPortError(*prompts_, Language ? Language() : kLanguageEnglish, tComm().Port);
    return false;
}

void SerialLink::CommClose() {
    if (tComm().PortOpen != -1) return;
    tComm().PortOpen = 0;
    ClosePort();
    comIND_.clearError();
}

bool SerialLink::PortOpen() const { return tComm().PortOpen == -1 && comIND_.isOpen(); }

void SerialLink::ShowNotConnected() {
    notConnectedShown_ = true;
    ShowStateIn("Com" + std::to_string(tComm().Port), kNotConnected);
}

void SerialLink::SendOrder(std::string_view Buffer) { live_.link.SendOrder(Buffer); }

void SerialLink::AssumeCrossheadMoving() {
    live_.link.bCrossheadMayMove = true;
    KeepLastStop();
}

void SerialLink::SendQueueNow() {
    WithPort([&](CommandPort& port) { live_.link.SendQueueAtOnce(port); });
    KeepLastStop();
}

void SerialLink::HoldHistory() {
    if (held_) return;
    held_ = std::make_unique<HeldHistory>();
    held_->write = std::move(live_.link.services.History);
    live_.link.services.History = [this](std::string_view line) { held_->lines.emplace_back(line); };
}

void SerialLink::ReleaseHistory() {
    if (!held_) return;
    const std::unique_ptr<HeldHistory> held = std::move(held_);
    live_.link.services.History = std::move(held->write);
    for (const std::string& line : held->lines) History(line);
}

void SerialLink::StartPolling(int firstIntervalMs) {
    started_ = false;
    tmrGetValue_.start(firstIntervalMs);
    tmrWatch_.start(kWatchTickMs);
    WatchTheEventLoop(true);
}

void SerialLink::WatchTheEventLoop(bool on) {
    if (on == watchingLoop_) return;
    watchingLoop_ = on;
    if (on) {
        EventLoopBeats();
        tmrBeat_.start(kWatchTickMs);
    } else {
        tmrBeat_.stop();
    }
    WatchEventLoop(on);
}

void SerialLink::DrainQueue() {
    KeepLastStop();
    SendQueuedCommands();
    StopAMovingCrosshead();
    WaitForTheLine();
    KeepLastStop();
}

void SerialLink::SendQueuedCommands() {
    WithPort([&](CommandPort& port) { live_.link.DrainCommandQueue(port); });
}

void SerialLink::StopAMovingCrosshead() {
    WithPort([&](CommandPort& port) { live_.link.StopAtExit(port, StopCommands()); });
}

void SerialLink::WithPort(const std::function<void(CommandPort&)>& use) {
    // The last stop is looked at again after every command that goes out,
    // before anything else follows it.
    QtCommandPort port(comIND_, lastWrite_, armedStop_, [this] { KeepLastStop(); });
    use(port);
}

void SerialLink::WaitForTheLine() {
    if (!comIND_.isOpen()) return;
    // First the port's own buffer, then the device's: a second at most each.
    for (int i = 0; i < 20 && comIND_.bytesToWrite() > 0; ++i) comIND_.waitForBytesWritten(50);
    for (int i = 0; i < 100 && BytesInDevice() > 0; ++i) ::usleep(10'000);
}

int SerialLink::BytesInDevice() const {
    int pending = 0;
    const int fd = comIND_.handle();
    if (fd < 0 || ::ioctl(fd, TIOCOUTQ, &pending) != 0) return -1;
    return pending;
}

std::vector<std::string> SerialLink::StopCommands() {
    CollectedCommands stop;
    StopOrder(ProgramCommandSources(), stop, nullptr);
    return std::move(stop.commands);
}

void SerialLink::ClosePort() {
    // The last stop goes first: once closed, the port's number may be given
    // to the next file the program opens, which the stop must never reach.
    DisarmLastStop(lastStopPort_);
    lastStopPort_ = -1;
    if (comIND_.isOpen()) comIND_.close();
}

bool SerialLink::TakeAHandlersStop() {
    if (lastStopPort_ < 0 || LastStopsWritten() == armedStop_.takenBefore) return false;
    if (!armedStop_.motionAfter) {
        live_.link.bCrossheadMayMove = false;
        // A return under way stopped short of the stroke zero.
        if (live_.link.tReturn.Returning()) returnCutShort_ = true;
        live_.link.tReturn.Ended();
    }
    // Taken: nothing is armed any more.
    lastStopPort_ = -1;
    return true;
}

void SerialLink::KeepLastStop() {
    const bool handlersStop = TakeAHandlersStop();
    // A command the port control still holds has not reached the device,
    // though the link counts it as sent: a stop there stops nothing yet.
    const bool mayMove = live_.link.bCrossheadMayMove || comIND_.bytesToWrite() > 0;
    const int port = comIND_.isOpen() && mayMove ? static_cast<int>(comIND_.handle()) : -1;
    if (port != lastStopPort_) {
        DisarmLastStop(lastStopPort_);
        lastStopPort_ = port;
        if (port >= 0) {
            std::string bytes;
            for (const std::string& command : StopCommands()) bytes += command;
            // Bytes still waiting in the port control may go out after a handler's stop.
            armedStop_ = {LastStopsWritten(), comIND_.bytesToWrite() > 0};
            ArmLastStop(port, bytes);
        }
    }
    // The crosshead moves again: the status bar no longer says it was stopped.
    if (heldUpShown_ && live_.link.bCrossheadMayMove) ShowState({});
    // Only now, with the stop armed again where it must be, the file work.
    if (handlersStop)
        for (const std::string& command : StopCommands()) History(CommandHistoryText(command));
}

void SerialLink::WakePollTimer() {
    // Only a running timer that sleeps is woken (the first tick keeps its
    // start-up delay).
    if (!tmrGetValue_.isActive() || tmrGetValue_.interval() <= 1 || !started_) return;
    if (live_.link.PollTickIdleSeconds() != 0.0) return;
    // The next tick comes as soon as the event loop is free, but never within
    // 1 ms of the last write, so that two commands stay a tick apart.
    tmrGetValue_.start(lastWrite_.isValid() && lastWrite_.nsecsElapsed() < 1'000'000 ? 1 : 0);
}

void SerialLink::tmrGetValue_Timer() {
    started_ = true;
    TellAHeldUpLoop();
    try {
        const double lastPoll = live_.link.dLastPollTime;
        WithPort([&](CommandPort& port) { live_.link.PollTick(port); });
        KeepLastStop();
        if (live_.link.dLastPollTime != lastPoll && !live_.link.bStreaming && comIND_.isOpen())
            watch_.Polled(live_.link.dLastPollTime);
    } catch (...) {
        // A failing tick ends quietly; the next tick goes on.
    }
    // Every 1 ms while there is work; otherwise sleep towards the fallback poll.
    const double idle = live_.link.PollTickIdleSeconds();
    int ms = 1;
    if (idle > 0.0) ms = idle >= kIdleTickMs / 1000.0 ? kIdleTickMs : std::max(1, static_cast<int>(idle * 1000.0 + 0.999));
    if (tmrGetValue_.interval() != ms) tmrGetValue_.setInterval(ms);
}

void SerialLink::comIND_OnComm() {
    try {
        const QByteArray data = comIND_.readAll();
        const LinkServices& services = live_.link.services;
        const std::int16_t commType = services.CommType ? services.CommType() : std::int16_t{kIndicatorPolled};
        const std::int64_t framesBefore = live_.tFrameHandover.Count;
        live_.Receive(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                                    static_cast<std::size_t>(data.size())),
                      commType);
        if (live_.tFrameHandover.Count != framesBefore && watch_.Reading(Now())) {
            // The indicator answers again after a silence.
            History(InLanguage(kHistoryAnswers) + PortName());
            ShowState({});
        }
        WakePollTimer();  // a handled reply lets the next poll go
    } catch (...) {
        // A failure outside the frame handler ends this batch quietly.
    }
}

void SerialLink::comIND_Error(QSerialPort::SerialPortError error) {
    // The device went away (unplugged adapter, simulator ended): the port is
    // closed and counts as closed, so that nothing more is written to it and
    // its notifier does not spin, and the history and the status bar say so.
    // The port dialog's OK opens it again.
    if (error != QSerialPort::ResourceError || !comIND_.isOpen()) return;
    ClosePort();
    tComm().PortOpen = 0;
    lost_ = true;
    History(InLanguage(kHistoryPortLost) + PortName());
    ShowStateIn("Com" + std::to_string(tComm().Port), kPortLost);
    live_.ShowReadingsStopped();
    // A test under way ends as a stop does.
    if (PortLost) PortLost();
}

double SerialLink::Now() const {
    const LinkServices& services = live_.link.services;
    return services.Stopwatch ? services.Stopwatch() : 0.0;
}

void SerialLink::TellAHeldUpLoop(bool toTheProgram) {
    const unsigned stops = LoopWatchStops();
    if (stops == loopStopsTold_) return;
    loopStopsTold_ = stops;
    try {
        // The stop counts as sent first, with its history lines.
        KeepLastStop();
        History(InLanguage(kHistoryHeldUp) + FormatNumber(LoopWatchLimitSeconds(), "#0.0") +
                InLanguage(kHistoryHeldUpStop) + PortName());
        if (!toTheProgram) return;
        ShowStateIn({}, kHeldUp, true);
        if (ProgramHeldUp) ProgramHeldUp();
        if (std::exchange(returnCutShort_, false) && ReturnStoppedShort)
            ReturnStoppedShort(live_.link.tReturn.Left());
    } catch (...) {
        // A failing telling ends quietly; the stop has gone out.
    }
}

void SerialLink::EndWatching() {
    tmrGetValue_.stop();
    tmrWatch_.stop();
    WatchTheEventLoop(false);
    // Told without calling the program: the end stops the test or the jog
    // itself, and asks nothing.
    TellAHeldUpLoop(false);
}

void SerialLink::ShowState(const std::string& text, bool heldUp) {
    heldUpShown_ = heldUp;
    if (ShowPortState) ShowPortState(text);
}

void SerialLink::ShowStateIn(const std::string& prefix, const LanguageText& text, bool heldUp) {
    if (!ShowPortStateIn) {
        const std::int16_t language = Language ? Language() : kLanguageEnglish;
        ShowState(prefix + std::string(text.In(language)), heldUp);
        return;
    }
    heldUpShown_ = heldUp;
    ShowPortStateIn({prefix + std::string(text.korean), prefix + std::string(text.english)});
}

void SerialLink::tmrWatch_Timer() {
    // A loop held up long enough is told first, so that a test it stopped
    // is no longer watched for a silence.
    TellAHeldUpLoop();
    try {
        // A tick long after the one before: the link's own thread did not
        // run meanwhile (held up, or left without a processor), and a reply
        // may wait unread. The indicator is not judged on that: the next tick
        // does, and the watch on the thread stops a crosshead left unwatched.
        const double now = Now();
        const bool late = lastWatchTick_ >= 0.0 && now - lastWatchTick_ > kLateWatchTickSeconds;
        lastWatchTick_ = now;
        const auto watching = [this] { return comIND_.isOpen() && WatchReadings && WatchReadings(); };
        const Answers answers = live_.link.bStreaming ? Answers::OnItsOwn : Answers::ToPolls;
        if (late || !watch_.Due(watching(), Now(), answers)) return;
        // Bytes that came while the program was busy elsewhere are readings
        // too: they are taken before the indicator counts as silent.
        comIND_.waitForReadyRead(0);
        if (comIND_.error() == QSerialPort::TimeoutError) comIND_.clearError();
        if (!watch_.Due(watching(), Now(), answers)) return;
        watch_.Found();
        History(InLanguage(kHistorySilent) + PortName() + InLanguage(kHistorySilentFor) +
                FormatNumber(watch_.Wait(), "#0.0") + InLanguage(kHistorySeconds));
        ShowStateIn("Com" + std::to_string(tComm().Port), kNotAnswering);
        live_.ShowReadingsStopped();
        if (IndicatorSilent) IndicatorSilent();
    } catch (...) {
        // A failing look ends quietly; the next one goes on.
    }
}

std::string SerialLink::InLanguage(const LanguageText& text) const {
    return std::string(text.In(Language ? Language() : kLanguageEnglish));
}

void SerialLink::History(const std::string& line) const {
    if (live_.link.services.History) live_.link.services.History(line);
}

std::string SerialLink::PortName() const {
    return "Com" + std::to_string(tComm().Port) + " (" + device_ + ")";
}

}  // namespace qirel
