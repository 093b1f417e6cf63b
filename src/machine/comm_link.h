// The serial line to the indicator, without the port itself: the outgoing
// command queue, the poll timer's decision of what to send at each tick, and
// the link's module values. The Qt side (machine/ui/serial_link.h) owns the
// port and the timer and calls in here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "machine/return_follower.h"

namespace qirel {

// Seconds without a reply after which the next poll goes out anyway.
inline constexpr double kPollFallbackSeconds = 0.5;

// What the link takes from the rest of the program. By default ReadStopwatch(1),
// WriteHistory and tMachineSetup().CommType; the Qt link sets Wake; tests put in
// a fake clock and collect the history lines.
struct LinkServices {
    std::function<double()> Stopwatch;                    // seconds on the stopwatch
    std::function<void(std::string_view)> History;        // one message history line
    std::function<std::int16_t()> CommType;               // IndicatorCommType (tMachineSetup().CommType)
    std::function<void()> Wake;                           // a tick may have work now (see below)
    std::function<std::int16_t()> Language;               // of the history lines (none: English)
};
// The program's services (the defaults above, no Wake).
LinkServices ProgramLinkServices();

// Where the poll timer writes what it sends.
class CommandPort {
public:
    virtual ~CommandPort() = default;
    // The port's own open state.
    virtual bool IsOpen() const = 0;
    // False when the port did not take the bytes.
    virtual bool Write(std::string_view bytes) = 0;
    // A command went out and the link has taken what it does to the
    // crosshead (bCrossheadMayMove): called before anything else follows it,
    // its history line included, so that the last stop of an order that may
    // move the crosshead is armed first.
    virtual void Took() {}
};

// The text a sent command leaves in the message history: the command less its
// first and last character (for a framed command the text between the framing
// characters; for a bare two-letter command an empty line).
std::string CommandHistoryText(std::string_view command);

// The link's state: the command queue, the reply collection and the poll's
// values. The program's lives with the live readings (machine/live_readings.h).
class CommLink {
public:
    explicit CommLink(LinkServices services = ProgramLinkServices()) : services(std::move(services)) {}

    LinkServices services;
    std::array<bool, 16> aPortAvailable{};  // COM1..COM16: opened at the start-up scan
    bool bReplyReceived = false;  // a reply was handled since the last poll
    std::int16_t nPollChannel = 0;    // the next poll: 0 "L0", 1 "S0"
    double dLastPollTime = 0.0;       // stopwatch seconds of the last poll
    bool bStreaming = false;  // the indicator sends by itself
    // Whether the last order the indicator took may have left the crosshead
    // moving: a motion order ("SH", "SL") or the return ("SU") went out and
    // no stop ("ST") since. The indicator runs its last order until the next,
    // and a return ends where the indicator finds the stroke zero, which the
    // program is not told: this says "may", never "does".
    bool bCrossheadMayMove = false;
    // The return, followed on the stroke readings (StrokeReading): once
    // they show it over, bCrossheadMayMove is cleared.
    ReturnFollower tReturn;
    // The reply frame being collected and the command queue.
    CommBuffer tCommBuf;

    // Puts the link's values and the command queue back to their start-up
    // state (services stay as they are).
    void ResetLinkState();

    // A stroke reading (display length unit) at stopwatch seconds `t`: a
    // return it shows over leaves the crosshead counted as standing. True
    // when it did.
    bool StrokeReading(double stroke, double t);

    // Queues one command (exactly the bytes to send, framing included); sends
    // nothing. With 1000 commands waiting, the oldest waiting command that is not
    // part of a stop order is dropped to make room, and the new command goes to
    // the end of the queue; when every waiting command belongs to a stop order
    // the new command is dropped instead. Either way one history line names the
    // dropped command.
    void SendOrder(std::string_view Buffer);

    // Takes the oldest waiting command off the queue; false when none waits.
    bool TakeQueuedCommand(std::string& command);

    // One tick of the poll timer: sends the oldest queued command (and writes its
    // history line), or, with the queue empty, the poll that is due. Nothing is
    // written while the port is closed: a command taken off the queue then is
    // dropped, and a due poll goes nowhere. A command that did not go out (port
    // closed or lost, or the write failed) leaves "Not Sent: " and the command's
    // text in the history instead of the line of a sent command.
    void PollTick(CommandPort& port);

    // Seconds until a tick can next do something: 0 when one would send now
    // (commands waiting, or a poll due), else the time to the 0.5 s fallback poll,
    // or infinity while the indicator streams and nothing is queued. Nothing but
    // a queued command (SendOrder calls LinkServices::Wake) or a handled reply
    // shortens it, so the poll timer may sleep that long without changing what
    // any tick sends.
    double PollTickIdleSeconds();

    // The indicator is to be polled again: a link that took it for streaming
    // polls again (`bStreaming` cleared, the poll timer woken).
    void ResumePolling();

    // At exit: every command still waiting goes to the port, back to back and
    // without history lines, while the port is open; otherwise they are dropped.
    void DrainCommandQueue(CommandPort& port);
    // At exit, after the drain: while the crosshead may move
    // (bCrossheadMayMove), the commands of `stop` (the stop order's bytes)
    // go to the open port back to back; then each leaves its history line
    // as a tick's command has it. Nothing goes out when nothing can be
    // moving.
    void StopAtExit(CommandPort& port, std::span<const std::string> stop);

    // Every queued command goes to the port now, back to back, as the ticks
    // would send them one by one (dropped while the port is closed); then
    // each leaves the history line a tick's command leaves.
    void SendQueueAtOnce(CommandPort& port);

    // Writes `commands` to the port back to back, with nothing in between
    // (no history line, no file). Returns the history line each leaves, as a
    // tick's command leaves it, for the caller to write once all are out.
    std::vector<std::string> SendAtOnce(CommandPort& port, std::span<const std::string> commands);

private:
    void History(std::string_view line) const;
    // Writes a command taken off the queue to the port and leaves its
    // history line (see SendForHistory).
    void SendWithHistory(CommandPort& port, std::string_view command);
    // Writes a command to the port and returns its history line: the
    // command's text when it went out, "Not Sent: " and the text when it
    // did not.
    std::string SendForHistory(CommandPort& port, std::string_view command);
    // Writes a command without a history line; false when it did not go out.
    bool Send(CommandPort& port, std::string_view command);
    double Now() const;
    std::int16_t CommType() const;
};

}  // namespace qirel
