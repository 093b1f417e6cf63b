// Command queue and poll timer: what each tick sends, with a fake clock and a
// fake port.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/language.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/indicator_commands.h"
#include "machine/reading_dispatch.h"
#include "machine/framing.h"

namespace qirel {
namespace {

using namespace framing;

class FakePort : public CommandPort {
public:
    bool open = true;
    bool failing = false;  // the port refuses the bytes
    std::vector<std::string> writes;
    bool IsOpen() const override { return open; }
    bool Write(std::string_view bytes) override {
        if (failing) return false;
        writes.emplace_back(bytes);
        return true;
    }
};

std::string Framed(const std::string& body) { return STX + body + ETX; }

class CommLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        link.ResetLinkState();
        now = 0.0;
        commType = kIndicatorPolled;
        history.clear();
        link.services.Stopwatch = [this] { return now; };
        link.services.History = [this](std::string_view s) { history.emplace_back(s); };
        link.services.CommType = [this] { return commType; };
    }
    // Runs a script and returns what each tick wrote, ticks separated by
    // blanks, "-" for a tick that wrote nothing. Script items:
    //   "@0.25"   the clock reads 0.25 s
    //   "t"       one tick
    //   "r"       a reply frame is handled
    //   "q:TEXT"  link.SendOrder(TEXT) ('<' and '>' stand for STX and ETX)
    //   "closed" / "open"  the port's own state
    std::string Run(const std::vector<std::string>& script) {
        std::string out;
        for (const std::string& item : script) {
            if (item[0] == '@') {
                now = std::stod(item.substr(1));
            } else if (item == "t") {
                const auto before = port.writes.size();
                link.PollTick(port);
                if (!out.empty()) out += ' ';
                out += port.writes.size() == before ? std::string("-") : Readable(port.writes.back());
            } else if (item == "r") {
                std::string frame = "L0 +0000002";
                std::int32_t n = 11;
                live.Change232Buff_Main(frame, n);
            } else if (item.rfind("q:", 0) == 0) {
                std::string cmd;
                for (char c : item.substr(2)) cmd += c == '<' ? '\x02' : c == '>' ? '\x03' : c;
                link.SendOrder(cmd);
            } else if (item == "closed") {
                port.open = false;
            } else if (item == "open") {
                port.open = true;
            }
        }
        return out;
    }
    static std::string Readable(const std::string& s) {
        std::string r;
        for (char c : s) r += c == '\x02' ? '<' : c == '\x03' ? '>' : c;
        return r;
    }

    double now = 0.0;
    std::int16_t commType = kIndicatorPolled;
    std::vector<std::string> history;
    FakePort port;
    // A reply frame is handed over as the program hands it.
    LiveReadings live;
    CommLink& link = live.link;
};

struct TickCase {
    const char* name;
    bool replyAtStart;  // link.bReplyReceived before the first tick (CommOpen sets it)
    std::int16_t commType;
    std::vector<std::string> script;
    const char* sent;
};

TEST_F(CommLinkTest, WhatEachTickSends) {
    const std::vector<TickCase> cases = {
        {"a reply allows the poll at once; without one the next waits 0.5 s", true, kIndicatorPolled,
         {"@0", "t", "@0.001", "t", "@0.499", "t", "@0.5", "t", "@0.9", "t", "@1.0", "t"},
         "L0 - - S0 - L0"},
        {"a handled reply lets the next poll go at the next tick", true, kIndicatorPolled,
         {"@0", "t", "@0.001", "t", "r", "@0.002", "t", "@0.003", "t", "r", "@0.004", "t"},
         "L0 - S0 - L0"},
        {"no reply at start: the first poll waits 0.5 s from zero", false, kIndicatorPolled,
         {"@0.1", "t", "@0.5", "t"},
         "- L0"},
        {"queued commands go before polls, one per tick, in order", true, kIndicatorPolled,
         {"q:<SH>", "q:<SC00100>", "@0", "t", "t", "t", "t"},
         "<SH> <SC00100> L0 -"},
        {"a command queued while waiting for a reply still goes at once", false, kIndicatorPolled,
         {"@0.2", "t", "q:LA", "t", "t"},
         "- LA -"},
        {"streaming: no poll ever, commands still go out", true, kIndicatorStreams,
         {"@0", "t", "@1", "t", "q:LA", "t", "q:<ST>", "q:<SC00000>", "t", "t", "@5", "t"},
         "- - LA <ST> <SC00000> -"},
        {"port closed: commands are taken and dropped, polls go nowhere", true, kIndicatorPolled,
         {"closed", "q:LA", "@0", "t", "t", "@0.6", "t", "open", "r", "t", "t"},
         "- - - L0 -"},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        link.bReplyReceived = c.replyAtStart;
        commType = c.commType;
        EXPECT_EQ(Run(c.script), c.sent);
    }
}

TEST_F(CommLinkTest, PollsAlternateWhateverComesBack) {
    link.bReplyReceived = true;
    std::vector<std::string> script;
    for (int i = 0; i < 6; ++i) {
        script.push_back("@" + std::to_string(i * 0.01));
        script.push_back("t");
        script.push_back("r");  // always an "L0" answer
    }
    EXPECT_EQ(Run(script), "L0 S0 L0 S0 L0 S0");
}

TEST_F(CommLinkTest, StreamingIsLatchedAtTheFirstPollOpportunity) {
    link.bReplyReceived = true;
    commType = kIndicatorStreams;
    Run({"@0", "t"});
    EXPECT_TRUE(link.bStreaming);
    commType = kIndicatorPolled;  // the flag stays until the machine settings clear it
    EXPECT_EQ(Run({"@2", "t", "r", "t"}), "- -");
    link.bStreaming = false;
    EXPECT_EQ(Run({"@3", "t"}), "L0");
}

TEST_F(CommLinkTest, EverySentCommandLeavesItsHistoryLineAndPollsLeaveNone) {
    link.bReplyReceived = true;
    Run({"q:<SH>", "q:<SC00100>", "q:LA", "q:<SU>", "@0", "t", "t", "t", "t", "t", "r", "t"});
    EXPECT_EQ(history, (std::vector<std::string>{"SH", "SC00100", "", "SU"}));
    // A command that did not go out, with the port closed (or lost) or a
    // failed write, is not logged as sent.
    history.clear();
    Run({"closed", "q:<ST>", "q:<SC00000>", "q:LA", "t", "t", "t", "open"});
    port.failing = true;
    Run({"q:<SU>", "t"});
    port.failing = false;
    Run({"q:<SH>", "t"});
    EXPECT_EQ(history, (std::vector<std::string>{"Not Sent: ST", "Not Sent: SC00000", "Not Sent: LA",
                                                 "Not Sent: SU", "SH"}));
}

TEST_F(CommLinkTest, QueueIndexesReturnToZeroWhenEmpty) {
    Run({"q:LA", "q:LB", "t", "t"});
    EXPECT_EQ(link.tCommBuf.QueueOut, 2);
    Run({"t"});
    EXPECT_EQ(link.tCommBuf.QueueIn, 0);
    EXPECT_EQ(link.tCommBuf.QueueOut, 0);
    EXPECT_EQ(link.tCommBuf.QueueCount, 0);
}

std::string Numbered(int i) { return Framed("SC" + std::to_string(10000 + i)); }

TEST_F(CommLinkTest, FullQueueDropsTheOldestCommandAndSaysSo) {
    // The ring wraps before it fills.
    for (int i = 0; i < 10; ++i) link.SendOrder("LA");
    for (int i = 0; i < 10; ++i) Run({"t"});
    history.clear();
    for (int i = 0; i < 1000; ++i) link.SendOrder(Numbered(i));
    EXPECT_TRUE(history.empty());
    link.SendOrder("LB");
    EXPECT_EQ(link.tCommBuf.QueueCount, 1000);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0], "Command Queue Full, Dropped: SC10000");
    std::string cmd;
    std::vector<std::string> out;
    while (link.TakeQueuedCommand(cmd)) out.push_back(cmd);
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_EQ(out.front(), Numbered(1));
    EXPECT_EQ(out[998], Numbered(999));
    EXPECT_EQ(out.back(), "LB");
}

TEST_F(CommLinkTest, FullQueueNeverDropsAStopOrder) {
    link.SendOrder(Framed("ST"));
    link.SendOrder(Framed("SC00000"));
    for (int i = 0; i < 998; ++i) link.SendOrder(Numbered(i));
    link.SendOrder(Framed("ST"));  // a new stop order on a full queue
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0], "Command Queue Full, Dropped: SC10000");
    std::string cmd;
    std::vector<std::string> out;
    while (link.TakeQueuedCommand(cmd)) out.push_back(cmd);
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_EQ(out[0], Framed("ST"));
    EXPECT_EQ(out[1], Framed("SC00000"));
    EXPECT_EQ(out[2], Numbered(1));
    EXPECT_EQ(out.back(), Framed("ST"));

    // Nothing but stop orders waiting: the newcomer is the one dropped.
    history.clear();
    for (int i = 0; i < 1000; ++i) link.SendOrder(Framed(i % 2 ? "SC00000" : "ST"));
    link.SendOrder(Framed("SH"));
    EXPECT_EQ(history, (std::vector<std::string>{"Command Queue Full, Dropped: SH"}));
    // In Korean, in the language of the moment.
    history.clear();
    link.services.Language = [] { return static_cast<std::int16_t>(kLanguageKorean); };
    link.SendOrder(Framed("SL"));
    EXPECT_EQ(history, (std::vector<std::string>{"명령 대기열 가득 참, 버림: SL"}));
    int stops = 0;
    while (link.TakeQueuedCommand(cmd)) stops += IsStopOrder(cmd);
    EXPECT_EQ(stops, 1000);
}

TEST(CommandText, HistoryText) {
    EXPECT_EQ(CommandHistoryText("\x02SC00100\x03"), "SC00100");
    EXPECT_EQ(CommandHistoryText("LA"), "");
    EXPECT_EQ(CommandHistoryText(""), "");
}

TEST_F(CommLinkTest, IdleTimeUntilATickCanAct) {
    int wakes = 0;
    link.services.Wake = [&] { ++wakes; };
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        bool reply, streaming;
        bool queued;
        double now, expected;
    };
    const Case cases[] = {
        {"a reply is in: poll now", true, false, false, 0.1, 0.0},
        {"waiting for the reply", false, false, false, 0.1, 0.4},
        {"the fallback is due", false, false, false, 0.7, 0.0},
        {"streaming: nothing until a command", false, true, false, 0.1, inf},
        {"streaming with a command waiting", true, true, true, 0.1, 0.0},
        {"waiting, with a command waiting", false, false, true, 0.1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.ResetLinkState();
        link.bReplyReceived = c.reply;
        link.bStreaming = c.streaming;
        link.dLastPollTime = 0.2;
        now = c.now + 0.2;
        wakes = 0;
        if (c.queued) link.SendOrder("LA");
        EXPECT_EQ(wakes, c.queued ? 1 : 0);
        if (c.expected == inf) EXPECT_EQ(link.PollTickIdleSeconds(), inf);
        else EXPECT_NEAR(link.PollTickIdleSeconds(), c.expected, 1e-12);
    }
    link.services.Wake = nullptr;
}

TEST_F(CommLinkTest, ExitDrainSendsEverythingWithoutHistoryWhileOpen) {
    Run({"q:<ST>", "q:<SC00000>", "q:LA"});
    link.DrainCommandQueue(port);
    EXPECT_EQ(port.writes, (std::vector<std::string>{Framed("ST"), Framed("SC00000"), "LA"}));
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(link.tCommBuf.QueueCount, 0);
    port.writes.clear();
    Run({"closed", "q:LA"});
    link.DrainCommandQueue(port);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(link.tCommBuf.QueueCount, 0);
}

// At exit, after the drain, the stop goes out only while the last order the
// indicator took may have left the crosshead moving, with the history lines
// of sent commands; orders that were queued and drained count as taken.
TEST_F(CommLinkTest, ExitStopsACrossheadThatMayStillMove) {
    const std::vector<std::string> stop{Framed("ST"), Framed("SC00000")};
    struct Case {
        const char* name;
        std::vector<std::string> before;  // a script run before the exit
        std::vector<std::string> queued;  // left in the queue at the exit
        bool stops;
    };
    const Case cases[] = {
        {"nothing moved", {"q:LA", "t"}, {}, false},
        {"a jog held", {"q:<SH>", "q:<SC00100>", "t", "t"}, {}, true},
        {"a jog down held", {"q:<SL>", "q:<SC00100>", "t", "t"}, {}, true},
        {"a return under way", {"q:<SU>", "t"}, {}, true},
        {"a jog released", {"q:<SH>", "q:<SC00100>", "q:<ST>", "q:<SC00000>", "t", "t", "t", "t"}, {}, false},
        {"a press still queued", {}, {"<SH>", "<SC05000>"}, true},
        {"a release still queued", {"q:<SH>", "t"}, {"<ST>", "<SC00000>"}, false},
        {"a press that never went out", {"closed", "q:<SH>", "t", "open"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        port.writes.clear();
        Run(c.before);
        std::vector<std::string> queued;
        for (const std::string& q : c.queued) queued.push_back("q:" + q);
        Run(queued);
        const std::size_t writesBefore = port.writes.size();
        history.clear();
        link.DrainCommandQueue(port);
        link.StopAtExit(port, stop);
        std::vector<std::string> exitWrites(port.writes.begin() + static_cast<std::ptrdiff_t>(writesBefore),
                                            port.writes.end());
        std::vector<std::string> expected;
        for (const std::string& q : c.queued) expected.push_back(Framed(q.substr(1, q.size() - 2)));
        if (c.stops) expected.insert(expected.end(), stop.begin(), stop.end());
        EXPECT_EQ(exitWrites, expected);
        // Only the stop of the exit has history lines; the drain has none.
        EXPECT_EQ(history, c.stops ? (std::vector<std::string>{"ST", "SC00000"}) : std::vector<std::string>{});
        EXPECT_FALSE(link.bCrossheadMayMove);
    }
    // A port lost before the exit: the stop cannot go, and the history says so.
    SetUp();
    Run({"q:<SH>", "t", "closed"});
    history.clear();
    link.StopAtExit(port, stop);
    EXPECT_EQ(history, (std::vector<std::string>{"Not Sent: ST", "Not Sent: SC00000"}));
}

// The exit's stop goes out whole before its history lines are written (a
// history line is a file's work, and the stop comes before any): both
// commands have reached the port when the first line is written. A port
// that refuses the bytes leaves the same lines, telling that they did not
// go.
TEST_F(CommLinkTest, ExitStopGoesOutWholeBeforeItsHistoryLines) {
    const std::vector<std::string> stop{Framed("ST"), Framed("SC00000")};
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        SetUp();
        port.writes.clear();
        port.failing = false;
        Run({"q:<SH>", "t"});
        port.failing = refused;
        history.clear();
        std::vector<std::size_t> writesAtLine;
        link.services.History = [&](std::string_view s) {
            history.emplace_back(s);
            writesAtLine.push_back(port.writes.size());
        };
        link.StopAtExit(port, stop);
        if (refused) {
            EXPECT_EQ(history, (std::vector<std::string>{"Not Sent: ST", "Not Sent: SC00000"}));
            EXPECT_EQ(port.writes.size(), 1u);
        } else {
            EXPECT_EQ(history, (std::vector<std::string>{"ST", "SC00000"}));
            EXPECT_EQ(writesAtLine, (std::vector<std::size_t>{3, 3}));
        }
    }
    port.failing = false;
}

// The start-up's queue sent at once: the same bytes in the same order as
// ticks would send them, every one before the first history line, and the
// same history lines; a stop among them counts as the stop. With the port
// closed nothing goes and each command is told as not sent.
TEST_F(CommLinkTest, TheQueueSentAtOnceGoesOutWholeBeforeItsHistoryLines) {
    const std::vector<std::string> queue{"q:LA", "q:<ST>", "q:<SC00000>"};
    Run(queue);
    Run({"t", "t", "t"});
    const std::vector<std::string> tickWrites = port.writes;
    const std::vector<std::string> tickHistory = history;

    SetUp();
    port.writes.clear();
    link.bCrossheadMayMove = true;
    Run(queue);
    std::vector<std::size_t> writesAtLine;
    link.services.History = [&](std::string_view s) {
        history.emplace_back(s);
        writesAtLine.push_back(port.writes.size());
    };
    link.SendQueueAtOnce(port);
    EXPECT_EQ(port.writes, tickWrites);
    EXPECT_EQ(history, tickHistory);
    EXPECT_EQ(history, (std::vector<std::string>{"", "ST", "SC00000"}));
    EXPECT_EQ(writesAtLine, (std::vector<std::size_t>{3, 3, 3}));
    EXPECT_EQ(link.tCommBuf.QueueCount, 0);
    EXPECT_FALSE(link.bCrossheadMayMove);

    SetUp();
    port.writes.clear();
    link.bCrossheadMayMove = true;
    Run({"closed", "q:<ST>", "q:<SC00000>"});
    link.SendQueueAtOnce(port);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(history, (std::vector<std::string>{"Not Sent: ST", "Not Sent: SC00000"}));
    EXPECT_EQ(link.tCommBuf.QueueCount, 0);
    EXPECT_TRUE(link.bCrossheadMayMove);
}

}  // namespace
}  // namespace qirel
