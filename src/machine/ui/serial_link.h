// The indicator's serial port, wired to Qt. The port, the poll, the
// conditioning of the readings, the checks that stop the crosshead and the
// last stop live on the machine's own thread (machine/ui/machine_thread.h),
// which the link makes when it opens the port and asks nothing of the window;
// the link is the window's side of it. It hands the thread the operator's
// orders and the records it works with (again whenever they change), shows
// what the thread reports (every reading goes into the window's live
// readings and to the test run there, as the thread conditioned it; a silent
// indicator, a lost port, a stop the watch wrote while the thread was held
// up), and says so in the history and the status bar. The port control
// `comPortChk` is used only by the start-up scan.
//
// The main window owns one of these and calls, at start-up, before any file
// work but the serial settings, HoldHistory, CommPortScan and
// CommOpenQuietly, and when the port opened AssumeCrossheadMoving, queues
// the stop and sends the queue at once; then, once the history has begun,
// ReleaseHistory (when the port did not open, CommOpen tells why later, in
// the language of the settings); at its first activation StartPolling; and
// at the end of the program DrainQueue first, EndWatching and CommClose
// after the file work. While the port is open and the crosshead may move,
// the thread keeps the last stop armed (machine/ui/end_signals.h), and the
// watch on that thread writes it when the thread does not run for a second.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/prompts.h"
#include "machine/live_readings.h"
#include "machine/port_map.h"
#include "machine/test_end.h"

namespace qirel {

struct LanguageText;
class MachineThread;
class MachineCommands;

class SerialLink : public QObject {
    Q_OBJECT

public:
    // How often the records the thread works with are compared with the
    // program's, and handed over when they changed.
    static constexpr int kRecordsTickMs = 100;

    // `folder` is the program folder (for "ports.map"); `live` the readings
    // the link serves: its command queue and poll, and the frames it hands over.
    SerialLink(std::filesystem::path folder, LiveReadings& live, QObject* parent = nullptr);
    ~SerialLink() override;

    // The language of the messages: 0 Korean, 1 English, any other value
    // shows no message. The settings' language unless a test says otherwise.
    std::function<std::int16_t()> Language;

    // Where the link tells the operator what went wrong (none: nowhere).
    void SetPrompts(Prompts* prompts) { prompts_ = prompts; }

    // Shows the state of a port that went away in the status bar: the text
    // when the device was lost, an empty text when the port opened again.
    std::function<void(const std::string&)> ShowPortState;
    // Where set, takes the texts of ShowPortState that are not empty in
    // Korean and in English (in that order) instead, for a window that
    // shows them again in the language chosen later.
    std::function<void(const std::array<std::string, 2>&)> ShowPortStateIn;
    // Called once the indicator's device has gone away while its port was
    // open (unplugged adapter, simulator ended), after the port was closed.
    std::function<void()> PortLost;
    // Whether the crosshead is meant to move: a test runs or a jog moves it
    // (none: never). The thread watches the readings by what it sent; the
    // file work asks this.
    std::function<bool()> WatchReadings;
    // Called once the watched readings have stopped for the watch's wait
    // while the port stays open, after the history, the status bar and the
    // live values have said so (the thread has stopped the crosshead).
    std::function<void()> IndicatorSilent;
    // A silence was found and no reading has come since.
    bool Silent() const { return silent_; }
    // Called once the machine's thread, held up while the last stop was
    // armed, runs again after the watch wrote the stop, after the history and
    // the status bar have said so.
    std::function<void()> ProgramHeldUp;
    // Called when the thread's checks stopped the armed test (a limit, a
    // break, a target), after the reading that tripped them was handed over.
    std::function<void(const TestEnd&)> MachineStopped;
    // Called after ProgramHeldUp when the watch's stop cut a return short,
    // with the distance left to the stroke zero at the last stroke reading
    // (display length unit): the return button finishes it.
    std::function<void(double)> ReturnStoppedShort;

    const std::filesystem::path& Folder() const { return folder_; }

    // The device of each COM port, from the default table and the port map.
    PortDevices PortDeviceTable() const { return LoadPortDevices(folder_); }

    LiveReadings& Live() { return live_; }

    // Probes COM1 to COM16 once at "9600,N,8,1" and fills the link's aPortAvailable.
    // Ports whose device does not exist are marked unavailable without trying.
    void CommPortScan();

    // Opens the indicator's port with tComm(): true when it opened, false after
    // telling the operator; the live values then show that they are not live
    // until a reading comes. An open port is closed first. When the crosshead
    // may still move (the port was lost or closed while it may have moved),
    // the stop the Stop button sends goes out at once, before any other
    // command, with its history lines.
    bool CommOpen();
    // The same, but a port that does not open is told nowhere (the start-up
    // opens the port before it has read the settings that choose the
    // language, and opens it again with CommOpen when this failed).
    bool CommOpenQuietly();

    // Closes the indicator's port when tComm() says it is open.
    void CommClose();
    // The end of the program, before its port closes: a held-up loop the
    // watch found and not yet told is told in the history (its stop went
    // out), and the link's timers stop, so that nothing of the link comes
    // after the end's last history line.
    void EndWatching();
    // Whether the indicator's port is open (tComm() says so and the thread's port is).
    bool PortOpen() const;
    // The name the port control gives the port last opened ("ttyUSB0").
    std::string PortControlName() const;
    // The device of the port last opened ("/dev/ttyUSB0").
    const std::string& PortDevice() const { return device_; }
    // A jog or a Start found the port not open: the status bar shows that
    // the indicator is not connected, until the port opens.
    void ShowNotConnected();

    // Queues one command (see CommLink::SendOrder in machine/comm_link.h).
    // Given while the window takes what the thread reported, it is that
    // report's answer: a stop the thread's checks already sent is not sent
    // twice.
    void SendOrder(std::string_view Buffer);
    // Commands that go out back to back, handed to the machine's thread as one.
    void SendOrders(std::span<const std::string> orders);
    // A test starts (`armed`): the thread's checks take it with the records
    // and the sample's header now in force; or it has ended.
    void ArmTest(bool armed);

    // At start-up, once the port is open: a program killed while the
    // crosshead moved may have left it moving. The link counts it as moving
    // (and so keeps the last stop armed) until a stop has gone out.
    void AssumeCrossheadMoving();
    // Every queued command goes out now, without waiting for the poll
    // timer, then their history lines (CommLink::SendQueueAtOnce).
    void SendQueueNow();
    // From HoldHistory until ReleaseHistory the link's history lines wait,
    // in their order (the start-up's stop goes out before the history has
    // begun).
    void HoldHistory();
    void ReleaseHistory();

    // Starts the poll: first round after `firstIntervalMs`, then as the
    // command queue asks.
    void StartPolling(int firstIntervalMs = 1000);
    // Stops the poll (a test's look at a link that stands still).
    void StopPolling();
    // After the port opened while the link polls: the commands the opening
    // sends first are queued, and the poll goes on (without this call, a
    // moment after the opening).
    void ResumePolling();
    // The indicator was set to answer polls: the thread, with the records now
    // in force, polls it again where it took it for streaming.
    void PollAgain();
    static constexpr int kResumePollMs = 200;
    // StartPolling was called.
    bool Polling() const { return polling_; }

    // At the end of the program, before anything else: every queued command
    // goes out while the port is open; then, when the crosshead may still
    // move (a jog held, a return under way), the stop the Stop button sends,
    // with its history lines; and the port is given a moment to put the
    // bytes on the line. The port stays open.
    void DrainQueue();

    QSerialPort& comPortChk() { return comPortChk_; }
    // The machine's thread (none before the first order or opening).
    MachineThread* Machine() const { return machine_.get(); }
    // The descriptor of the indicator's open port (-1: none), and the bytes
    // its port control holds that the device has not taken.
    int PortHandle() const;
    std::int64_t PortBytesWaiting() const;

private:
    // The thread, made when there is none (with no port).
    void EnsureThread();
    // Closes the indicator's port on the thread, its last stop disarmed first.
    void ClosePort();
    // CommOpen, telling a failure or not.
    bool Open(bool tell);
    // What the thread told and the window has not yet taken, taken now.
    void TakeReports();
    // The records the thread works with, handed over when they changed.
    void HandRecords();
    // What the thread reports.
    void OnReading(const struct MachineReading& r);
    void OnSilent(double wait);
    void OnAnswers();
    void OnUnwatched();
    void OnPortLost();
    // Panel 1 of the status bar (`heldUp`: the text that says the program
    // was held up, which the next order that moves the crosshead takes away).
    void ShowState(const std::string& text, bool heldUp = false);
    // The same for a state of the port: `prefix` (the port's name, or
    // nothing) before the text in the language of the moment, or both
    // languages to ShowPortStateIn where that is set.
    void ShowStateIn(const std::string& prefix, const LanguageText& text, bool heldUp = false);
    void History(const std::string& line) const;
    // A text in the language of the moment.
    std::string InLanguage(const LanguageText& text) const;
    // "Com1 (/dev/ttyUSB0)" for the history.
    std::string PortName() const;

    std::filesystem::path folder_;
    LiveReadings& live_;
    Prompts* prompts_ = nullptr;
    QSerialPort comPortChk_;
    std::unique_ptr<MachineThread> machine_;
    std::unique_ptr<MachineCommands> commands_;
    QTimer tmrRecords_;
    bool portOpen_ = false;  // the thread's port is open
    bool polling_ = false;   // StartPolling was called (a new thread polls at once)
    bool silent_ = false;    // a silence was found and no reading has come since
    bool ending_ = false;    // EndWatching: the reports go to the history only
    int answering_ = 0;      // the window takes a report of the thread
    qint64 ordersHanded_ = 0;  // orders handed to the thread
    bool captions_ = false;    // the thread makes the labels' captions
    bool lost_ = false;      // the device went away while the port was open
    bool notConnectedShown_ = false;  // the status bar says the indicator is not connected
    std::string device_;    // the device of the port last opened
    bool heldUpShown_ = false;      // the status bar says the program was held up
    // The records last handed to the thread.
    std::vector<std::uint8_t> handedSettings_;
    std::unique_ptr<struct MachineRecords> handed_;
    // The history lines held back (HoldHistory), and where they go.
    struct HeldHistory {
        std::function<void(std::string_view)> write;
        std::vector<std::string> lines;
    };
    std::unique_ptr<HeldHistory> held_;
};

// Applies a settings text ("9600,N,8,1") to a port control; false when the
// text is not valid.
bool ApplyLineSettings(QSerialPort& port, std::string_view settingsText);

}  // namespace qirel
