// Frame assembly: which frames are handed over for a given byte stream, the
// same whether the bytes arrive at once, one by one or in random pieces.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/comm_link.h"
#include "machine/frame_assembler.h"
#include "machine/live_readings.h"
#include "machine/framing.h"

namespace qirel {
namespace {

using namespace framing;

// Frames the handlers received, in order. The handlers are passed as plain function addresses, so
// shared state is the only place they can put what they see. SetUp clears it, so each Feed returns
// only its own run's frames.
std::vector<std::string> gFrames;

// Also checks that the count handed over equals the text's length on every frame.
void Collect(std::string& rs232Buff, std::int32_t& rs232Cnt) {
    EXPECT_EQ(static_cast<std::size_t>(rs232Cnt), rs232Buff.size());
    gFrames.push_back(rs232Buff);
}

// Fails on every frame whose value begins with '-'.
void FailOnNegative(std::string& rs232Buff, std::int32_t& rs232Cnt) {
    // Index 3 is the sign in frames laid out like "L0 +0012342": letter, digit, space, sign. A
    // throw leaves the frame unrecorded and lets the tests watch how the assembler treats a
    // failing handler.
    if (rs232Buff.size() > 3 && rs232Buff[3] == '-') throw std::runtime_error("negative");
    gFrames.push_back(rs232Buff);
}

// Views the string's bytes without copying, so the string must outlive the span. Every caller here
// uses the span within the same full expression as the string it views.
std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class FrameAssemblerTest : public ::testing::Test {
protected:
    // Feed and several tests call this again mid-test, so each feed starts from an idle link with
    // zeroed counters and no frames or history. Messages sent to the History service are appended
    // to history for tests to inspect.
    void SetUp() override {
        live.link.ResetLinkState();
        live.tFrameStats = {};
        gFrames.clear();
        history.clear();
        live.link.services.History = [this](std::string_view s) { history.emplace_back(s); };
    }
    // Feeds the input in consecutive pieces of piece bytes, the last possibly shorter. For
    // example, 13 bytes in threes makes calls of 3, 3, 3, 3 and 1 bytes. The assembler must carry
    // its state across calls for split frames to come out whole.
    std::vector<std::string> Feed(const std::string& input, std::int16_t commType, std::size_t piece) {
        SetUp();
        for (std::size_t i = 0; i < input.size(); i += piece)
            AssembleFrames(live.link, live.tFrameStats, AsBytes(input.substr(i, piece)), commType, &Collect);
        return gFrames;
    }
    std::vector<std::string> history;
    LiveReadings live;
};

// An accepted polled frame is exactly 11 characters, and a streamed one exactly 29, as the cases
// below show.
const std::string kLoad = "L0 +0012342";  // 11 characters
const std::string kDisp = "S0 +0050003";
const std::string kStream = "D0 +0012342 +0005003 -0001251";  // 29 characters

struct FrameCase {
    const char* name;
    std::int16_t commType;
    std::string input;
    std::vector<std::string> frames;
};

TEST_F(FrameAssemblerTest, FramesHandedOver) {
    const std::vector<FrameCase> cases = {
        {"polled frame with STX and ETX", kIndicatorPolled, STX + kLoad + ETX, {kLoad}},
        {"without STX", kIndicatorPolled, kLoad + ETX, {kLoad}},
        {"EOT ends a frame like ETX", kIndicatorPolled, kDisp + EOT, {kDisp}},
        {"two frames in one piece", kIndicatorPolled, STX + kLoad + ETX + STX + kDisp + ETX, {kLoad, kDisp}},
        {"10 characters: discarded at the end byte", kIndicatorPolled, kLoad.substr(0, 10) + ETX, {}},
        {"12 characters: discarded at the end byte", kIndicatorPolled, kLoad + "0" + ETX, {}},
        {"'S' inside a frame restarts it", kIndicatorPolled, "L0 +001" + kDisp + ETX, {kDisp}},
        {"'L' inside a frame restarts it", kIndicatorPolled, "S0 -00" + kLoad + ETX, {kLoad}},
        {"'D' inside a frame restarts it", kIndicatorPolled, "L0 +00D1234567890" + ETX, {"D1234567890"}},
        {"STX inside a frame is ignored", kIndicatorPolled, "L0 +00" + STX + "12342" + ETX, {kLoad}},
        {"ACK inside a frame counts as a character", kIndicatorPolled, "L0 +001234" + ACK + ETX, {"L0 +001234" + ACK}},
        {"ACK makes a full frame one too long", kIndicatorPolled, kLoad + ACK + ETX, {}},
        {"bytes outside a frame are dropped", kIndicatorPolled, "xyz" + ETX + "12" + kLoad + ETX, {kLoad}},
        {"an end byte outside a frame does nothing", kIndicatorPolled, ETX + EOT + kLoad + ETX, {kLoad}},
        {"16 characters without end byte: cut at the 16th",
         kIndicatorPolled, "L0 +00123420000" + std::string("1") + "23" + ETX, {}},
        {"after a cut frame the next one is taken", kIndicatorPolled, "L" + std::string(20, '1') + kLoad + ETX, {kLoad}},
        {"streamed frame of 29 characters", kIndicatorStreams, STX + kStream + ETX, {kStream}},
        {"streamed frames back to back with EOT", kIndicatorStreams, kStream + EOT + kStream + ETX, {kStream, kStream}},
        {"a polled frame while streaming is discarded", kIndicatorStreams, kLoad + ETX, {}},
        {"a streamed frame while polled is discarded", kIndicatorPolled, kStream + ETX, {}},
        {"34 characters cut while streaming", kIndicatorStreams, kStream + "00000" + ETX + kStream + ETX, {kStream}},
    };
    // Each case must give the same frames whether the input arrives whole, byte by byte or in
    // threes.
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Feed(c.input, c.commType, c.input.size()), c.frames) << "all at once";
        EXPECT_EQ(Feed(c.input, c.commType, 1), c.frames) << "one by one";
        EXPECT_EQ(Feed(c.input, c.commType, 3), c.frames) << "in threes";
    }
}

// One ACK inside a frame is counted in Acks. Then an 'L' followed by 100 ACK bytes must keep the
// count under 16 and the text in step with the count after every byte. A full frame afterwards
// must still be taken.
TEST_F(FrameAssemblerTest, AcksAreCountedAndCannotGrowTheCollection) {
    Feed("L0 +001234" + ACK + ETX, kIndicatorPolled, 64);
    EXPECT_EQ(live.tFrameStats.Acks, 1);
    SetUp();
    const std::string acks = "L" + std::string(100, '\x06');
    for (char c : acks) {
        AssembleFrames(live.link, live.tFrameStats, AsBytes(std::string(1, c)), kIndicatorPolled, &Collect);
        EXPECT_LT(live.link.tCommBuf.RecvCount, 16);
        EXPECT_EQ(live.link.tCommBuf.RecvText.size(), static_cast<std::size_t>(live.link.tCommBuf.RecvCount));
    }
    AssembleFrames(live.link, live.tFrameStats, AsBytes(kLoad + ETX), kIndicatorPolled, &Collect);
    EXPECT_EQ(gFrames, std::vector<std::string>{kLoad});
}

// For polled frames the cap is 11 + 5 = 16. "L" plus 14 zeros leaves 15 characters collected, with
// Collecting at -1 while the frame is open. The 16th byte drops the collection and sets Collecting
// back to 0.
TEST_F(FrameAssemblerTest, CollectionIsCutWhenItReachesLengthPlusFive) {
    for (std::int16_t commType : {kIndicatorPolled, kIndicatorStreams}) {
        SetUp();
        const std::int32_t cap = FrameLength(commType) + 5;
        AssembleFrames(live.link, live.tFrameStats, AsBytes("L" + std::string(static_cast<std::size_t>(cap - 2), '0')), commType, &Collect);
        EXPECT_EQ(live.link.tCommBuf.Collecting, -1);
        EXPECT_EQ(live.link.tCommBuf.RecvCount, cap - 1);
        AssembleFrames(live.link, live.tFrameStats, AsBytes("0"), commType, &Collect);
        EXPECT_EQ(live.link.tCommBuf.Collecting, 0);
        EXPECT_EQ(live.link.tCommBuf.RecvCount, 0);
        EXPECT_TRUE(live.link.tCommBuf.RecvText.empty());
    }
}

// A fixed seed makes the mix repeatable. Whole-input delivery is only checked for its frame count.
// Every other way of cutting the bytes must then match it exactly.
TEST_F(FrameAssemblerTest, SameFramesHoweverTheBytesAreCut) {
    std::mt19937 rng(7);
    std::string input;
    std::vector<std::string> expected;
    for (int i = 0; i < 400; ++i) {
        switch (rng() % 5) {
            case 0: input += STX + kLoad + ETX; expected.push_back(kLoad); break;
            case 1: input += kDisp + EOT; expected.push_back(kDisp); break;
            case 2: input += "L0 +00" + STX; break;  // restarted by the next frame or cut
            case 3: input += "zz" + ACK + ETX; break;
            case 4: input += "S0 +12345" + ETX; break;  // too short
        }
    }
    const auto whole = Feed(input, kIndicatorPolled, input.size());
    EXPECT_EQ(whole.size(), expected.size());
    for (std::size_t piece : {1u, 2u, 5u, 13u, 64u}) EXPECT_EQ(Feed(input, kIndicatorPolled, piece), whole) << piece;
    // Random piece sizes.
    SetUp();
    // Pieces of 1 to 40 bytes; substr shortens the final piece at the end of the input.
    for (std::size_t i = 0; i < input.size();) {
        const std::size_t n = 1 + rng() % 40;
        AssembleFrames(live.link, live.tFrameStats, AsBytes(input.substr(i, n)), kIndicatorPolled, &Collect);
        i += n;
    }
    EXPECT_EQ(gFrames, whole);
}

// After each chunk of random bytes, the collected text must stay under the cap. Every frame handed
// over must be exactly the frame length and start with a frame letter.
TEST_F(FrameAssemblerTest, ArbitraryBytesKeepTheCollectionBounded) {
    std::mt19937 rng(11);
    for (std::int16_t commType : {kIndicatorPolled, kIndicatorStreams}) {
        SetUp();
        const std::size_t cap = static_cast<std::size_t>(FrameLength(commType) + 5);
        for (int round = 0; round < 2000; ++round) {
            std::string chunk(1 + rng() % 50, '\0');
            // One byte in eight comes from a short list of frame letters and control bytes, so
            // frames open and close often; the rest are uniform over 0 to 255.
            for (char& c : chunk) c = static_cast<char>(rng() % 8 == 0 ? "DLS\x02\x03\x04\x06"[rng() % 7] : rng() % 256);
            AssembleFrames(live.link, live.tFrameStats, AsBytes(chunk), commType, &Collect);
            ASSERT_LT(live.link.tCommBuf.RecvText.size(), cap);
        }
        for (const std::string& f : gFrames) {
            EXPECT_EQ(f.size(), cap - 5);
            EXPECT_NE(std::string("DLS").find(f[0]), std::string::npos);
        }
    }
}

// Frames arrive in this order: good, bad, good, bad, bad, good. That gives three failures but only
// two logged messages, because the back-to-back bad frames form one run. Good frames between the
// failures are still delivered, and the assembler ends idle.
TEST_F(FrameAssemblerTest, FailingHandlerLosesOnlyItsFrameAndIsLoggedOncePerRun) {
    const std::string bad = "L0 -0000012";
    const std::string input = STX + kLoad + ETX + STX + bad + ETX + STX + kDisp + ETX + STX + bad + ETX + STX + bad +
                              ETX + STX + kLoad + ETX;
    AssembleFrames(live.link, live.tFrameStats, AsBytes(input), kIndicatorPolled, &FailOnNegative);
    EXPECT_EQ(gFrames, (std::vector<std::string>{kLoad, kDisp, kLoad}));
    EXPECT_EQ(live.tFrameStats.HandlerFailures, 3);
    EXPECT_EQ(history, (std::vector<std::string>{"Frame Error: negative", "Frame Error: negative"}));
    EXPECT_EQ(live.link.tCommBuf.Collecting, 0);
    EXPECT_EQ(live.link.tCommBuf.RecvCount, 0);
}

// Receive passes frames through the assembler, counts them by their first letter and keeps the
// last text of each kind. It also marks that a reply arrived. A streamed frame is counted under D
// only when fed with the streaming comm type.
TEST_F(FrameAssemblerTest, HandOverCountsFramesAndKeepsTheLastOfEachKind) {
    live.tFrameHandover = {};
    live.link.bReplyReceived = false;
    const std::string input = STX + kLoad + ETX + STX + kDisp + ETX + STX + "L0 +0000011" + ETX;
    live.Receive(AsBytes(input), kIndicatorPolled);
    EXPECT_EQ(live.tFrameHandover.Count, 3);
    EXPECT_EQ(live.tFrameHandover.CountL, 2);
    EXPECT_EQ(live.tFrameHandover.CountS, 1);
    EXPECT_EQ(live.tFrameHandover.LastL, "L0 +0000011");
    EXPECT_EQ(live.tFrameHandover.LastS, kDisp);
    EXPECT_TRUE(live.link.bReplyReceived);
    live.Receive(AsBytes(kStream + ETX), kIndicatorStreams);
    EXPECT_EQ(live.tFrameHandover.CountD, 1);
    EXPECT_EQ(live.tFrameHandover.LastD, kStream);
}

}  // namespace
}  // namespace qirel
