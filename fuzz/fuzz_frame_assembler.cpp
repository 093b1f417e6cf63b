// The frame assembler: any bytes from the port, for either frame length, in
// one piece or in many. Every frame handed over has exactly the expected
// length, starts with its start letter and holds no framing byte; the pieces
// the bytes come in change nothing; the collection never outgrows its cap.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "machine/comm_link.h"
#include "machine/frame_assembler.h"
#include "machine/live_readings.h"

namespace {

using qirel::fuzz::Fault;

std::int16_t gCommType = 0;
qirel::LiveReadings gLive;
std::vector<std::string> gFrames;

bool IsStart(char c) { return c == 'D' || c == 'L' || c == 'S'; }

void Collect(std::string& buff, std::int32_t& count) {
    const std::int32_t length = qirel::FrameLength(gCommType);
    if (count != length || buff.size() != static_cast<std::size_t>(length)) Fault("frame of the wrong length");
    if (!IsStart(buff[0])) Fault("frame without its start letter");
    for (std::size_t i = 1; i < buff.size(); ++i) {
        const char c = buff[i];
        if (IsStart(c) || c == '\x02' || c == '\x03' || c == '\x04') Fault("framing byte inside a frame");
    }
    gFrames.push_back(buff);
}

void CheckCollection() {
    const auto& b = gLive.link.tCommBuf;
    if (b.RecvCount != static_cast<std::int32_t>(b.RecvText.size())) Fault("count and text disagree");
    if (b.RecvCount >= qirel::FrameLength(gCommType) + 5) Fault("collection beyond its cap");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte: the frame length (bit 0) and the size of the pieces.
    gCommType = (data[0] & 1) ? qirel::kIndicatorStreams : qirel::kIndicatorPolled;
    const std::size_t piece = 1 + (data[0] >> 1) % 16;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);

    gLive.link.ResetLinkState();
    gLive.tFrameStats = {};
    gFrames.clear();
    qirel::AssembleFrames(gLive.link, gLive.tFrameStats, bytes, gCommType, &Collect);
    CheckCollection();
    const std::vector<std::string> whole = gFrames;

    gLive.link.ResetLinkState();
    gFrames.clear();
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        qirel::AssembleFrames(gLive.link, gLive.tFrameStats, bytes.subspan(at, std::min(piece, bytes.size() - at)), gCommType, &Collect);
        CheckCollection();
    }
    if (gFrames != whole) Fault("the pieces changed the frames");
    return 0;
}
