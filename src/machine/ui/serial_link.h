// The indicator's serial port, wired to Qt: the port control `comIND`, the
// second control `comPortChk` used only by the start-up scan, and the poll
// timer `tmrGetValue`. The main window owns one of these and calls, at
// start-up, before any file work but the serial settings, HoldHistory,
// CommPortScan and CommOpenQuietly, and when the port opened
// AssumeCrossheadMoving, queues the stop and sends the queue at once; then,
// once the history has begun, ReleaseHistory (when the port did not open,
// CommOpen tells why later, in the language of the settings); at its first
// activation StartPolling; and at the end of the program DrainQueue first
// and CommClose after the file work. While the port is open and the
// crosshead may move, or bytes still wait in the port control's own buffer,
// the link keeps the last stop armed (machine/ui/end_signals.h): it looks
// again after every command that goes out, before the command's history
// line, and at each tick of the poll timer.
//
// The poll timer ticks every 1 ms while a tick has something to do. While it
// has not (waiting for a reply, or streaming with nothing queued) it sleeps
// until the fallback poll is due, at most kIdleTickMs at a time, and a queued
// command or a handled reply wakes it: the next tick then comes as soon as
// the event loop is free, but at least 1 ms after the last write. The ticks
// send what 1 ms ticks would, without a thousand idle wake-ups a second.
//
// While the crosshead is meant to move, a second timer watches the readings
// (machine/reading_watch.h) every kWatchTickMs: an indicator found silent is
// told in the history and the status bar, the live values show that they are
// not live, and the program is called to stop the crosshead. A third timer,
// from StartPolling on, gives the event loop's beat every kWatchTickMs to the
// watch on the event loop (machine/ui/end_signals.h); it does nothing else,
// so that it ticks in every dialog's or box's own loop (Qt does not fire a
// timer again while its own handler waits in a loop). When the loop was held
// up long enough for that watch to write the armed stop, the next tick of
// the poll timer or of the readings' watch tells the history and the status
// bar and calls the program to end the test or the jog, as for a silent
// indicator.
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
#include <string>
#include <string_view>
#include <vector>

#include "core/prompts.h"
#include "machine/live_readings.h"
#include "machine/port_map.h"
#include "machine/reading_watch.h"

namespace qirel {

class CommandPort;
struct LanguageText;

class SerialLink : public QObject {
    Q_OBJECT

public:
    static constexpr int kIdleTickMs = 20;
    static constexpr int kWatchTickMs = 100;
    // A tick of the readings' watch this long after the one before finds
    // no silence (the link's thread itself did not run meanwhile).
    static constexpr double kLateWatchTickSeconds = 0.25;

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
    // Whether the readings are watched now: the crosshead is meant to move
    // (none: never).
    std::function<bool()> WatchReadings;
    // Called once the watched readings have stopped for the watch's wait
    // while the port stays open, after the history, the status bar and the
    // live values have said so.
    std::function<void()> IndicatorSilent;
    // A silence was found and no reading has come since.
    bool Silent() const { return watch_.Silent(); }
    // Called once the event loop, held up while the last stop was armed,
    // runs again after the watch on it wrote the stop, after the history and
    // the status bar have said so.
    std::function<void()> ProgramHeldUp;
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
    // Whether the indicator's port is open (tComm() says so and the port control is).
    bool PortOpen() const;
    // A jog or a Start found the port not open: the status bar shows that
    // the indicator is not connected, until the port opens.
    void ShowNotConnected();

    // Queues one command (see CommLink::SendOrder in machine/comm_link.h).
    void SendOrder(std::string_view Buffer);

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

    // Starts the poll timer: first tick after `firstIntervalMs`, then every
    // 1 ms; the watch on the readings; and the watch on the event loop.
    void StartPolling(int firstIntervalMs = 1000);
    // Turns the watch on the event loop on or off (StartPolling turns it
    // on; off, the loop may be held up for as long as it will).
    void WatchTheEventLoop(bool on);

    // At the end of the program, before anything else: every queued command
    // goes out while the port is open; then, when the crosshead may still
    // move (a jog held, a return under way), the stop the Stop button sends,
    // with its history lines; and the port is given a moment to put the
    // bytes on the line. The port stays open.
    void DrainQueue();

    QSerialPort& comIND() { return comIND_; }
    QSerialPort& comPortChk() { return comPortChk_; }
    QTimer& tmrGetValue() { return tmrGetValue_; }

    // The last stop while it is armed: how many stops the handlers had taken
    // then (LastStopsWritten), and whether an order that may move the
    // crosshead can have reached the device after a stop a handler wrote
    // (written after the count changed, or left in the port control's
    // buffer, whose bytes go out later).
    struct ArmedStop {
        unsigned takenBefore = 0;
        bool motionAfter = false;
    };

private:
    // The steps of DrainQueue.
    void SendQueuedCommands();
    void StopAMovingCrosshead();
    void WaitForTheLine();
    // Bytes the device has not yet put on the line; -1 when it cannot say.
    int BytesInDevice() const;
    // The commands of the stop the Stop button sends.
    static std::vector<std::string> StopCommands();
    // Closes the indicator's port, the last stop disarmed first.
    void ClosePort();
    // CommOpen, telling a failure or not.
    bool Open(bool tell);
    // Gives `use` the port control as the link writes to it.
    void WithPort(const std::function<void(CommandPort&)>& use);
    // Arms the last stop (machine/ui/end_signals.h) while the port is open
    // and the crosshead may move or the port control holds bytes not yet
    // given to the device, and disarms it otherwise.
    void KeepLastStop();
    // An end signal's handler, the signal thread or the watch on the event
    // loop wrote the armed stop (at once, behind the event thread's back):
    // the stop counts as sent, and the crosshead as standing unless an order
    // that may move it can have come after. True when one did; the stop's
    // history lines are then the caller's to write.
    bool TakeAHandlersStop();
    // The watch on the event loop wrote the stop since this last looked:
    // the history says so and, told `toTheProgram`, the status bar too, and
    // ProgramHeldUp is called.
    void TellAHeldUpLoop(bool toTheProgram = true);
    // Panel 1 of the status bar (`heldUp`: the text that says the program
    // was held up, which the next order that moves the crosshead takes away).
    void ShowState(const std::string& text, bool heldUp = false);
    // The same for a state of the port: `prefix` (the port's name, or
    // nothing) before the text in the language of the moment, or both
    // languages to ShowPortStateIn where that is set.
    void ShowStateIn(const std::string& prefix, const LanguageText& text, bool heldUp = false);
    void WakePollTimer();
    void tmrGetValue_Timer();
    void comIND_OnComm();
    void comIND_Error(QSerialPort::SerialPortError error);
    void tmrWatch_Timer();
    double Now() const;
    void History(const std::string& line) const;
    // A text in the language of the moment.
    std::string InLanguage(const LanguageText& text) const;
    // "Com1 (/dev/ttyUSB0)" for the history.
    std::string PortName() const;

    std::filesystem::path folder_;
    LiveReadings& live_;
    Prompts* prompts_ = nullptr;
    QSerialPort comIND_;
    QSerialPort comPortChk_;
    QTimer tmrGetValue_;
    QTimer tmrWatch_;
    QTimer tmrBeat_;  // the event loop's beat
    ReadingWatch watch_;
    bool started_ = false;  // the first tick has come
    bool lost_ = false;     // the device went away while the port was open
    bool notConnectedShown_ = false;  // the status bar says the indicator is not connected
    std::string device_;    // the device of the port last opened
    QElapsedTimer lastWrite_;  // since the last command or poll went out
    int lastStopPort_ = -1;    // the port the last stop is armed for
    ArmedStop armedStop_;
    bool watchingLoop_ = false;     // the watch on the event loop is on for this link
    unsigned loopStopsTold_ = 0;    // LoopWatchStops() when a held-up loop was last told
    bool heldUpShown_ = false;      // the status bar says the program was held up
    double lastWatchTick_ = -1.0;
    bool returnCutShort_ = false;   // the watch's stop cut a return short (not yet told)   // stopwatch seconds of the readings' watch's last tick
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
