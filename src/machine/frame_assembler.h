// Assembly of the indicator's reply frames from the bytes the port delivers.
// A frame starts at 'D', 'L' or 'S' (also in the middle of another one, which
// is then abandoned), STX is ignored, ETX or EOT ends it; it is handed over
// only when it then holds exactly the expected length (11 characters polled,
// 29 streamed), start character first and end byte left out. The collection
// never grows beyond the expected length + 5 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/comm_settings.h"

namespace qirel {

// Expected length of a frame for the machine setup's IndicatorCommType.
std::int32_t FrameLength(std::int16_t commType);

// Receives one complete frame: its text and its character count.
using FrameHandler = std::function<void(std::string& rs232Buff, std::int32_t& rs232Cnt)>;

// Counts kept by the receive side.
struct FrameStats {
    std::int64_t Acks = 0;            // ACK bytes taken into a frame
    std::int64_t Discarded = 0;       // frames ended with the wrong length or cut at the cap
    std::int64_t HandlerFailures = 0; // frames whose handling failed and were dropped
    bool FailureLogged = false;       // the current run of failures is in the history
};

class CommLink;

// Examines the bytes in order, collecting into the link's tCommBuf, and hands
// each complete frame to `handler`, counting into `stats`. A handler that
// fails (throws) loses only its own frame: the failure goes to the link's
// message history once (until a later frame is handled again), and the rest
// of the bytes are still assembled.
void AssembleFrames(CommLink& link, FrameStats& stats, std::span<const std::uint8_t> bytes, std::int16_t commType,
                    const FrameHandler& handler);

}  // namespace qirel
