/*
 * Keeps the outgoing command queue for the indicator and decides, tick by tick, whether to send a
 * queued command, a poll or nothing. SendOrder fills a 1000-slot ring in tCommBuf and
 * TakeQueuedCommand empties it. PollTick, the exit helpers and SendQueueAtOnce all send through
 * Send, which updates bCrossheadMayMove and the return follower before the port's Took. Clock,
 * history, indicator type, language and wake-up come from the services, and each one may be
 * absent.
 */
#include "machine/comm_link.h"

#include <limits>
#include <utility>

#include "core/history.h"
#include "core/language.h"
#include "core/pc_time.h"
#include "core/settings_record.h"
#include "machine/indicator_commands.h"

namespace qirel {

namespace {

// The command as readable text for a history line: framing characters left out.
std::string Readable(std::string_view command) {
    std::string s;
    for (char c : command)
        if (c != kCommandStx && c != kCommandEtx) s.push_back(c);
    return s;
}

// Valid only for a non-negative i. Every caller passes a sum of in-range indexes and counts that
// stays below twice the queue size, so one modulo wraps it.
std::int32_t Wrap(std::int32_t i) { return i % kCommQueueSize; }

}  // namespace

// Wake is left empty; a link that needs waking sets its own.
LinkServices ProgramLinkServices() {
    return {
        [] { return ReadStopwatch(1); },
        [](std::string_view text) { WriteHistory(text); },
        [] { return tMachineSetup().CommType; },
        nullptr,
        [] { return tSettings().Language; },
    };
}

void CommLink::History(std::string_view line) const {
    if (services.History) services.History(line);
}

double CommLink::Now() const { return services.Stopwatch ? services.Stopwatch() : 0.0; }

std::int16_t CommLink::CommType() const {
    return services.CommType ? services.CommType() : std::int16_t{kIndicatorPolled};
}

void CommLink::ResetLinkState() {
    aPortAvailable.fill(false);
    bReplyReceived = false;
    nPollChannel = 0;
    dLastPollTime = 0.0;
    bStreaming = false;
    bCrossheadMayMove = false;
    tReturn = ReturnFollower{};
    for (auto& q : tCommBuf.Queue) q.clear();
    tCommBuf.QueueIn = tCommBuf.QueueOut = tCommBuf.QueueCount = 0;
    tCommBuf.RecvText.clear();
    tCommBuf.Collecting = 0;
    tCommBuf.RecvCount = 0;
}

std::string CommandHistoryText(std::string_view command) {
    // Two characters or fewer leave an empty line.
    if (command.size() <= 2) return {};
    return std::string(command.substr(1, command.size() - 2));
}

void CommLink::SendOrder(std::string_view Buffer) {
    CommBuffer& b = tCommBuf;
    // Indexes out of range are treated as a lost queue and reset to empty before anything is
    // queued.
    if (b.QueueCount < 0 || b.QueueCount > kCommQueueSize || b.QueueOut < 0 ||
        b.QueueOut >= kCommQueueSize) {
        b.QueueIn = b.QueueOut = b.QueueCount = 0;
    }
    if (b.QueueCount >= kCommQueueSize) {
        // Full: find the oldest waiting command that does not belong to a stop order.
        std::int32_t k = 0;
        while (k < kCommQueueSize && IsStopOrder(b.Queue[Wrap(b.QueueOut + k)])) ++k;
        static constexpr LanguageText kQueueFull{"명령 대기열 가득 참, 버림: ", "Command Queue Full, Dropped: "};
        const std::int16_t language = services.Language ? services.Language() : kLanguageEnglish;
        const std::string full(kQueueFull.In(language));
        if (k == kCommQueueSize) {
            History(full + Readable(Buffer));
            return;
        }
        // Example: when the two oldest commands are stop orders, k is 2. The third command is
        // dropped, the two stop orders shift one slot toward the back, and QueueOut steps past the
        // freed front slot, so their order is kept.
        History(full + Readable(b.Queue[Wrap(b.QueueOut + k)]));
        // Close the gap: the stop orders ahead of it move up one place.
        for (std::int32_t j = k; j > 0; --j)
            b.Queue[Wrap(b.QueueOut + j)] = std::move(b.Queue[Wrap(b.QueueOut + j - 1)]);
        b.QueueOut = Wrap(b.QueueOut + 1);
        b.QueueCount -= 1;
    }
    // The in-index is derived from the out-index and the count, so a stale QueueIn cannot place
    // the command anywhere else.
    b.QueueIn = Wrap(b.QueueOut + b.QueueCount);
    b.Queue[b.QueueIn].assign(Buffer);
    b.QueueIn = Wrap(b.QueueIn + 1);
    b.QueueCount += 1;
    if (services.Wake) services.Wake();
}

bool CommLink::TakeQueuedCommand(std::string& command) {
    CommBuffer& b = tCommBuf;
    if (b.QueueCount < 1 || b.QueueCount > kCommQueueSize || b.QueueOut < 0 ||
        b.QueueOut >= kCommQueueSize) {
        b.QueueIn = b.QueueOut = b.QueueCount = 0;
        return false;
    }
    // Swapping hands over the text without a copy; the slot is then cleared so it holds nothing
    // stale.
    command.swap(b.Queue[b.QueueOut]);
    b.Queue[b.QueueOut].clear();
    b.QueueOut = Wrap(b.QueueOut + 1);
    b.QueueCount -= 1;
    return true;
}

bool CommLink::StrokeReading(double stroke, double t) {
    // The follower sees every reading, even while the crosshead already counts as standing. Only a
    // return it shows over while the flag is set clears the flag and answers true.
    if (!tReturn.Reading(stroke, t) || !bCrossheadMayMove) return false;
    bCrossheadMayMove = false;
    return true;
}

void CommLink::PollTick(CommandPort& port) {
    std::string command;
    if (TakeQueuedCommand(command)) {
        SendWithHistory(port, command);
        return;
    }
    // Nothing waiting (the indexes are back at 0): a poll, when one is due.
    if (bStreaming) return;
    const double t = Now();
    // Waits for a reply or the fallback. With the last poll at 10.0 s and no reply, a tick at 10.3
    // s sends nothing and the one at 10.5 s polls.
    if (!bReplyReceived && t - dLastPollTime < kPollFallbackSeconds) return;
    dLastPollTime = t;
    bReplyReceived = false;
    if (CommType() == kIndicatorStreams) {
        // A streaming indicator gets no poll: the first due tick only switches to streaming, which
        // lasts until ResumePolling.
        bStreaming = true;
        return;
    }
    const std::string_view poll = nPollChannel == 0 ? "L0" : "S0";
    // The channel alternates L0, S0, L0 and so on, and it advances even while the port is closed.
    nPollChannel = static_cast<std::int16_t>((nPollChannel + 1) % 2);
    // Polls leave no history line.
    if (port.IsOpen()) port.Write(poll);
}

double CommLink::PollTickIdleSeconds() {
    // Mirrors PollTick's checks in the same order, so a zero here means a tick would send.
    if (tCommBuf.QueueCount > 0) return 0.0;
    if (bStreaming) return std::numeric_limits<double>::infinity();
    if (bReplyReceived) return 0.0;
    const double t = Now();
    const double left = dLastPollTime + kPollFallbackSeconds - t;
    return left > 0.0 ? left : 0.0;
}

void CommLink::ResumePolling() {
    if (!bStreaming) return;
    bStreaming = false;
    if (services.Wake) services.Wake();
}

void CommLink::DrainCommandQueue(CommandPort& port) {
    std::string command;
    while (TakeQueuedCommand(command)) Send(port, command);
}

void CommLink::StopAtExit(CommandPort& port, std::span<const std::string> stop) {
    if (!bCrossheadMayMove) return;
    for (const std::string& line : SendAtOnce(port, stop)) History(line);
}

void CommLink::SendQueueAtOnce(CommandPort& port) {
    std::vector<std::string> queued;
    for (std::string command; TakeQueuedCommand(command);) queued.push_back(std::move(command));
    for (const std::string& line : SendAtOnce(port, queued)) History(line);
}

std::vector<std::string> CommLink::SendAtOnce(CommandPort& port, std::span<const std::string> commands) {
    std::vector<std::string> lines;
    lines.reserve(commands.size());
    for (const std::string& command : commands) lines.push_back(SendForHistory(port, command));
    return lines;
}

bool CommLink::Send(CommandPort& port, std::string_view command) {
    if (!port.IsOpen() || !port.Write(command)) return false;
    // What the indicator took says whether the crosshead may be moving now.
    switch (EffectOnCrosshead(command)) {
        case CrossheadEffect::MayMove: bCrossheadMayMove = true; break;
        case CrossheadEffect::Stops: bCrossheadMayMove = false; break;
        case CrossheadEffect::None: break;
    }
    if (command == kCmdReturn) tReturn.Started(Now());
    else if (EffectOnCrosshead(command) != CrossheadEffect::None) tReturn.Ended();
    // Took comes after the crosshead bookkeeping and before the caller writes any history line.
    port.Took();
    return true;
}

void CommLink::SendWithHistory(CommandPort& port, std::string_view command) {
    History(SendForHistory(port, command));
}

std::string CommLink::SendForHistory(CommandPort& port, std::string_view command) {
    // A command's history line tells whether it left the program.
    static constexpr LanguageText kNotSent{"전송 안 됨: ", "Not Sent: "};
    if (Send(port, command)) return CommandHistoryText(command);
    const std::int16_t language = services.Language ? services.Language() : kLanguageEnglish;
    return std::string(kNotSent.In(language)) + Readable(command);
}

}  // namespace qirel
