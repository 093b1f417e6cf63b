#include "machine/ui/serial_link.h"

#include <QCoreApplication>

#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "core/language.h"
#include "core/data_info.h"
#include "core/numfmt.h"
#include "core/settings.h"
#include "core/settings_record.h"
#include "machine/comm_link.h"
#include "machine/indicator_commands.h"
#include "machine/port_error.h"
#include "machine/ui/end_signals.h"
#include "machine/ui/machine_thread.h"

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
    live_.followsMachine = true;
    connect(&tmrRecords_, &QTimer::timeout, this, [this] { HandRecords(); });
}

SerialLink::~SerialLink() {
    tmrRecords_.stop();
    if (held_) live_.link.services.History = std::move(held_->write);
    ending_ = true;
    ClosePort();
    commands_.reset();
    machine_.reset();
    live_.followsMachine = false;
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

void SerialLink::EnsureThread() {
    if (machine_) return;
    machine_ = std::make_unique<MachineThread>(MachineRecords::OfProgram());
    handed_ = std::make_unique<MachineRecords>(MachineRecords::OfProgram());
    handedSettings_ = EncodeSettings(handed_->settings);
    commands_ = std::make_unique<MachineCommands>(*machine_);
    ordersHanded_ = 0;
    MachineThread* m = machine_.get();
    connect(m, &MachineThread::State, this, [this](bool mayMove, qint64 taken, int queued, bool streaming) {
        live_.link.bStreaming = streaming;
        // The orders handed and not yet taken count as queued.
        live_.link.tCommBuf.QueueCount = static_cast<std::int32_t>(ordersHanded_ - taken + queued);
        live_.link.bCrossheadMayMove = mayMove;
        // The crosshead moves again: the status bar no longer says it was stopped.
        if (heldUpShown_ && mayMove) ShowState({});
    });
    connect(m, &MachineThread::Reading, this, [this](const MachineReading& r) { OnReading(r); });
    connect(m, &MachineThread::History, this, [this](const std::string& line) { History(line); });
    connect(m, &MachineThread::Silent, this, [this](double wait) { OnSilent(wait); });
    connect(m, &MachineThread::Answers, this, [this] { OnAnswers(); });
    connect(m, &MachineThread::Unwatched, this, [this] { OnUnwatched(); });
    connect(m, &MachineThread::PortLost, this, [this] { OnPortLost(); });
    connect(m, &MachineThread::Stopped, this, [this](const TestEnd& why) {
        if (ending_ || !MachineStopped) return;
        ++answering_;
        MachineStopped(why);
        --answering_;
    });
    connect(m, &MachineThread::ReturnStoppedShort, this, [this](double left) {
        if (!ending_ && ReturnStoppedShort) ReturnStoppedShort(left);
    });
    captions_ = false;
    HandRecords();
    machine_->Start([](QObject*) { return std::unique_ptr<MachinePort>(); });
    if (polling_) commands_->StartPolling(0);
}

bool SerialLink::Open(bool tell) {
    bool ok = false;
    EnsureThread();
    HandRecords();
    ClosePort();
    if (tComm().Port >= 1 && tComm().Port <= kPortCount) {
        const std::string device = PortDeviceTable()[static_cast<std::size_t>(tComm().Port - 1)];
        device_ = device;
        if (!device.empty()) ok = commands_->OpenPort(SerialDevicePort(device, LineSettingsText(tComm())));
    }
    if (ok) {
        portOpen_ = true;
        tComm().PortOpen = -1;
        if (lost_) {
            lost_ = false;
            History(InLanguage(kHistoryPortOpen) + PortName());
            ShowState({});
        }
        // The stop the thread sent at once, when the crosshead may have kept
        // moving, is written after.
        TakeReports();
        // The poll goes on once the opening's own commands are queued
        // (ResumePolling), at the latest a moment later.
        if (polling_) QTimer::singleShot(kResumePollMs, this, [this] { ResumePolling(); });
        if (std::exchange(notConnectedShown_, false)) ShowState({});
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
}

bool SerialLink::PortOpen() const { return tComm().PortOpen == -1 && portOpen_; }

std::string SerialLink::PortControlName() const {
    QSerialPort port;
    port.setPortName(QString::fromStdString(device_));
    return port.portName().toStdString();
}

void SerialLink::ShowNotConnected() {
    notConnectedShown_ = true;
    ShowStateIn("Com" + std::to_string(tComm().Port), kNotConnected);
}

int SerialLink::PortHandle() const { return machine_ ? machine_->PortHandle() : -1; }

std::int64_t SerialLink::PortBytesWaiting() const { return machine_ ? machine_->PortBytesWaiting() : 0; }

void SerialLink::SendOrder(std::string_view Buffer) {
    EnsureThread();
    HandRecords();
    ++ordersHanded_;
    ++live_.link.tCommBuf.QueueCount;
    if (answering_ > 0) commands_->SendAnswer(Buffer);
    else commands_->SendOrder(Buffer);
}

void SerialLink::SendOrders(std::span<const std::string> orders) {
    EnsureThread();
    HandRecords();
    for (std::size_t i = 0; i < orders.size(); ++i) {
        ++ordersHanded_;
        ++live_.link.tCommBuf.QueueCount;
    }
    if (answering_ > 0) commands_->SendAnswers(orders);
    else commands_->SendOrders(orders);
}

void SerialLink::ArmTest(bool armed) {
    EnsureThread();
    if (!armed) {
        commands_->EndTest();
        return;
    }
    HandRecords();
    commands_->StartTest(MachineRecords::OfProgram(), tDataInfo());
}

void SerialLink::AssumeCrossheadMoving() {
    EnsureThread();
    live_.link.bCrossheadMayMove = true;
    commands_->AssumeMoving();
}

void SerialLink::SendQueueNow() {
    EnsureThread();
    commands_->SendQueueNow();
    TakeReports();
}

void SerialLink::HoldHistory() {
    if (held_) return;
    held_ = std::make_unique<HeldHistory>();
    held_->write = std::move(live_.link.services.History);
    live_.link.services.History = [this](std::string_view line) { held_->lines.emplace_back(line); };
}

void SerialLink::ReleaseHistory() {
    if (!held_) return;
    TakeReports();
    const std::unique_ptr<HeldHistory> held = std::move(held_);
    live_.link.services.History = std::move(held->write);
    for (const std::string& line : held->lines) History(line);
}

void SerialLink::StartPolling(int firstIntervalMs) {
    polling_ = true;
    EnsureThread();
    HandRecords();
    commands_->StartPolling(firstIntervalMs);
    tmrRecords_.start(kRecordsTickMs);
}

void SerialLink::PollAgain() {
    EnsureThread();
    HandRecords();
    commands_->PollAgain();
}

void SerialLink::ResumePolling() {
    if (polling_ && commands_) commands_->StartPolling(0);
}

void SerialLink::StopPolling() {
    polling_ = false;
    tmrRecords_.stop();
    if (commands_) commands_->Quiet();
}

void SerialLink::DrainQueue() {
    if (!commands_) return;
    commands_->LastStop();
    TakeReports();
}

void SerialLink::ClosePort() {
    // The last stop is disarmed first: once closed, the port's number may be
    // given to the next file the program opens, which the stop must never
    // reach.
    if (commands_) commands_->ClosePort();
    TakeReports();
    portOpen_ = false;
}

void SerialLink::TakeReports() {
    if (machine_) QCoreApplication::sendPostedEvents(machine_.get(), QEvent::MetaCall);
}

void SerialLink::HandRecords() {
    if (!commands_ || !handed_) return;
    if (live_.HasLiveLabels() != captions_) {
        captions_ = live_.HasLiveLabels();
        commands_->ShowCaptions(captions_);
    }
    MachineRecords now = MachineRecords::OfProgram();
    Bytes settings = EncodeSettings(now.settings);
    if (settings == handedSettings_ && now.setup == handed_->setup && now.ranges == handed_->ranges &&
        now.tables == handed_->tables)
        return;
    handedSettings_ = std::move(settings);
    *handed_ = now;
    commands_->Configure(std::move(now));
}

void SerialLink::OnReading(const MachineReading& r) {
    live_.tFrameStats = r.stats;
    ++answering_;
    live_.TakeConditioned(r.t, r.frame, r.raw, r.cur, r.unfiltered, r.captions, r.shown, r.recordStart, r.taken);
    --answering_;
}

void SerialLink::OnSilent(double wait) {
    silent_ = true;
    History(InLanguage(kHistorySilent) + PortName() + InLanguage(kHistorySilentFor) + FormatNumber(wait, "#0.0") +
            InLanguage(kHistorySeconds));
    if (ending_) return;
    ShowStateIn("Com" + std::to_string(tComm().Port), kNotAnswering);
    live_.ShowReadingsStopped();
    ++answering_;
    if (IndicatorSilent) IndicatorSilent();
    --answering_;
}

void SerialLink::OnAnswers() {
    if (!std::exchange(silent_, false)) return;
    // The indicator answers again after a silence.
    History(InLanguage(kHistoryAnswers) + PortName());
    if (!ending_) ShowState({});
}

void SerialLink::OnUnwatched() {
    History(InLanguage(kHistoryHeldUp) + FormatNumber(LoopWatchLimitSeconds(), "#0.0") + InLanguage(kHistoryHeldUpStop) +
            PortName());
    // Told without calling the program at the end: the end stops the test
    // or the jog itself, and asks nothing.
    if (ending_) return;
    ShowStateIn({}, kHeldUp, true);
    ++answering_;
    if (ProgramHeldUp) ProgramHeldUp();
    --answering_;
}

void SerialLink::OnPortLost() {
    // The device went away (unplugged adapter, simulator ended): the port
    // counts as closed, so that nothing more is written to it, and the
    // history and the status bar say so. The port dialog's OK opens it again.
    if (!portOpen_) return;
    portOpen_ = false;
    tComm().PortOpen = 0;
    lost_ = true;
    History(InLanguage(kHistoryPortLost) + PortName());
    if (ending_) return;
    ShowStateIn("Com" + std::to_string(tComm().Port), kPortLost);
    live_.ShowReadingsStopped();
    // A test under way ends as a stop does.
    if (PortLost) PortLost();
}

void SerialLink::EndWatching() {
    ending_ = true;
    tmrRecords_.stop();
    if (commands_) commands_->Quiet();
    TakeReports();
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
