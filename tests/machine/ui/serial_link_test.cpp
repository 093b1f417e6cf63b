// The link against the simulated indicator on a pseudo-terminal: start-up
// commands, alternating polls answered, orders reaching the indicator byte for
// byte, streamed frames with faults, and the port's error messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "machine/comm_link.h"
#include "machine/frame_assembler.h"
#include "machine/reading_dispatch.h"
#include "machine/ui/serial_link.h"
#include "modal_answerer.h"
#include "sim_process.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using test::ModalAnswerer;
using test::SimProcess;
using test::WaitFor;

// COM1 goes to `com1`; every other port to a device that does not exist, so
// that no test touches real hardware.
void WritePortMap(const std::filesystem::path& folder, const std::string& com1) {
    std::string text = "COM1=" + com1 + "\n";
    for (int n = 2; n <= 16; ++n) text += "COM" + std::to_string(n) + "=" + (folder / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(folder / "ports.map", text));
}

class SerialLinkQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QIREL_PORTS_MAP");
        saved_ = gLinkServices;
        ResetLinkState();
        tComm = CommSettings::Defaults();
        tFrameHandover = {};
        tFrameStats = {};
        gLinkServices.History = [this](std::string_view s) { history.emplace_back(s); };
        gLinkServices.CommType = [this] { return commType; };
    }
    void TearDown() override { gLinkServices = saved_; }

    TempDir dir;
    std::vector<std::string> history;
    std::int16_t commType = kIndicatorPolled;
    LinkServices saved_;
};

TEST_F(SerialLinkQtTest, StartUpCommandsThenAlternatingPollsAndOrdersByteForByte) {
    SimProcess sim(dir.path(), {"--baud", "19200"});
    ASSERT_FALSE(sim.Path().empty());
    WritePortMap(dir.path(), sim.Path());

    SerialLink link(dir.path());
    link.CommPortScan();
    EXPECT_TRUE(aPortAvailable[0]);
    for (int i = 1; i < 16; ++i) EXPECT_FALSE(aPortAvailable[static_cast<std::size_t>(i)]) << i;

    // Start-up: the load range command is queued before and after the open.
    link.SendOrder("LA");
    ASSERT_TRUE(link.CommOpen());
    EXPECT_EQ(tComm.PortOpen, -1);
    link.SendOrder("LA");
    link.StartPolling(20);

    ASSERT_TRUE(WaitFor([] { return tFrameHandover.CountL >= 3 && tFrameHandover.CountS >= 3; }, 5000))
        << tFrameHandover.Count;
    link.SendOrder("\x02SH\x03");
    link.SendOrder("\x02SC00100\x03");
    const std::string sh = "\\x02SH\\x03", sc = "\\x02SC00100\\x03";
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto c = sim.Lines("CMD");
            return std::count(c.begin(), c.end(), sc) == 1 && c.back() != sc && tFrameHandover.CountL >= 5;
        },
        5000));
    link.tmrGetValue().stop();

    const std::vector<std::string> cmds = sim.Lines("CMD");
    ASSERT_GE(cmds.size(), 8u);
    EXPECT_EQ(cmds[0], "LA");
    EXPECT_EQ(cmds[1], "LA");
    std::size_t i = 2;
    std::string expectPoll = "L0";
    for (; i < cmds.size() && cmds[i] != sh; ++i) {
        EXPECT_EQ(cmds[i], expectPoll) << i;
        expectPoll = expectPoll == "L0" ? "S0" : "L0";
    }
    ASSERT_LT(i + 1, cmds.size());
    EXPECT_EQ(cmds[i + 1], sc);  // the speed right behind its direction
    for (i += 2; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i], expectPoll) << i;
        expectPoll = expectPoll == "L0" ? "S0" : "L0";
    }
    EXPECT_TRUE(sim.Lines("JUNK").empty());

    // Every poll answered; the answers are the reply layout.
    EXPECT_EQ(tFrameHandover.LastL.size(), 11u);
    EXPECT_EQ(tFrameHandover.LastL.substr(0, 3), "L0 ");
    EXPECT_EQ(tFrameHandover.LastS.substr(0, 3), "S0 ");
    EXPECT_EQ(history, (std::vector<std::string>{"", "", "SH", "SC00100"}));

    link.DrainQueue();
    link.CommClose();
    EXPECT_EQ(tComm.PortOpen, 0);
    EXPECT_FALSE(link.comIND().isOpen());
}

TEST_F(SerialLinkQtTest, FaultyRepliesLoseNoGoodFrame) {
    SimProcess sim(dir.path(), {"--baud", "0", "--split-every", "3", "--malformed-every", "9", "--restart-every",
                                "2", "--drop-every", "13"});
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path());
    ASSERT_TRUE(link.CommOpen());
    link.StartPolling(1);
    // A malformed or dropped reply holds the next poll back 0.5 s.
    ASSERT_TRUE(WaitFor([] { return tFrameHandover.Count >= 25; }, 8000)) << tFrameHandover.Count;
    link.tmrGetValue().stop();
    WaitFor([] { return false; }, 100);  // the last reply in flight
    sim.Stop();
    const auto end = sim.Lines("END");
    ASSERT_EQ(end.size(), 1u);
    // One reply per poll; the program took every one that was whole.
    EXPECT_EQ(end[0], "frames=" + std::to_string(sim.Lines("CMD").size()) + " good=" +
                          std::to_string(tFrameHandover.Count));
    EXPECT_GT(tFrameStats.Discarded, 0);
}

TEST_F(SerialLinkQtTest, StreamedFramesAllArrive) {
    commType = kIndicatorStreams;
    SimProcess sim(dir.path(), {"--stream", "--stream-rate", "0", "--stream-count", "3000", "--restart-every", "9",
                                "--malformed-every", "13", "--split-every", "5"});
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path());
    ASSERT_TRUE(link.CommOpen());
    link.SendOrder("LA");  // the first command starts the stream
    link.StartPolling(1);
    ASSERT_TRUE(WaitFor([&] { return !sim.Lines("STREAMED").empty(); }, 10000));
    const std::string streamed = sim.Lines("STREAMED")[0];
    const std::string good = streamed.substr(streamed.find("good=") + 5);
    ASSERT_TRUE(WaitFor([&] { return std::to_string(tFrameHandover.CountD) == good; }, 5000))
        << tFrameHandover.CountD << " of " << good;
    EXPECT_EQ(tFrameHandover.LastD.size(), 29u);
    EXPECT_EQ(tFrameHandover.CountL + tFrameHandover.CountS, 0);
    // Streaming: only the command went out, never a poll.
    EXPECT_EQ(sim.Lines("CMD"), std::vector<std::string>{"LA"});
    EXPECT_TRUE(bStreaming);
}

TEST_F(SerialLinkQtTest, OpenFailureMessageByLanguage) {
    WritePortMap(dir.path(), (dir.path() / "absent").string());
    struct Case {
        std::int16_t language;
        std::int16_t port;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {1, 3, "Port Error", "Com3 Serial Port Error     "},
        {0, 3, "통신오류", "Com3 통신포트를 열수 없습니다. "},
        {1, 1, "Port Error", "Com1 Serial Port Error     "},
        {1, 17, "Port Error", "Com17 Serial Port Error     "},
        {2, 3, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no message");
        ModalAnswerer boxes(QMessageBox::Ok);
        ScriptedPrompts prompts;
        SerialLink link(dir.path());
        link.SetPrompts(&prompts);
        link.Language = [&] { return c.language; };
        tComm.Port = c.port;
        tComm.PortOpen = -1;
        bReplyReceived = false;
        EXPECT_FALSE(link.CommOpen());
        EXPECT_EQ(tComm.PortOpen, 0);
        EXPECT_FALSE(bReplyReceived);
        // The link never opens a message box of its own.
        EXPECT_TRUE(boxes.Seen().empty());
        if (!c.text) {
            EXPECT_TRUE(prompts.shown.empty());
            continue;
        }
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].title, c.title);
        EXPECT_EQ(prompts.shown[0].text, c.text);
        EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
    }
}

TEST_F(SerialLinkQtTest, ClosedPortTakesCommandsOffAndSendsNothing) {
    SimProcess sim(dir.path(), {"--baud", "0"});
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path());
    bReplyReceived = true;
    link.SendOrder("\x02SH\x03");
    link.StartPolling(1);
    ASSERT_TRUE(WaitFor([&] { return history.size() == 1; }, 2000));
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(tCommBuf.QueueCount, 0);
    EXPECT_EQ(history, std::vector<std::string>{"SH"});
    EXPECT_TRUE(sim.Lines("CMD").empty());
}

}  // namespace
}  // namespace qirel
