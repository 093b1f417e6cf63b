/*
 * Splits the port's bytes into reply frames, keeping the partial frame in the link's tCommBuf so a
 * frame can span calls. A start letter opens a collection, other bytes append to it, and ETX or
 * EOT closes it. The closed frame goes to the handler only at the expected length. FrameStats
 * carries the counts, and the once-per-run failure logging, from call to call.
 */
#include "machine/frame_assembler.h"

#include <exception>
#include <string_view>

#include "machine/comm_link.h"

namespace qirel {

namespace {

constexpr std::uint8_t kFrameStx = 0x02;
constexpr std::uint8_t kFrameEtx = 0x03;
constexpr std::uint8_t kEot = 0x04;
constexpr std::uint8_t kAck = 0x06;

// Collecting 0 means no frame is open, so bytes are ignored until the next start letter.
void ResetCollection(CommBuffer& b) {
    b.Collecting = 0;
    b.RecvText.clear();
    b.RecvCount = 0;
}

void LogFailure(const CommLink& link, FrameStats& stats, std::string_view what) {
    ++stats.HandlerFailures;
    if (stats.FailureLogged) return;
    stats.FailureLogged = true;
    if (link.services.History) link.services.History(std::string("Frame Error: ") + std::string(what));
}

// The handler gets the text and count by reference, and the caller's reset clears whatever it
// leaves there right after. A handled frame ends a run of failures, so the next failure is logged
// again.
void HandOver(CommLink& link, FrameStats& stats, const FrameHandler& handler) {
    CommBuffer& b = link.tCommBuf;
    try {
        handler(b.RecvText, b.RecvCount);
        stats.FailureLogged = false;
    } catch (const std::exception& e) {
        LogFailure(link, stats, e.what());
    } catch (...) {
        LogFailure(link, stats, "unknown");
    }
}

}  // namespace

std::int32_t FrameLength(std::int16_t commType) { return commType == kIndicatorStreams ? 29 : 11; }

void AssembleFrames(CommLink& link, FrameStats& stats, std::span<const std::uint8_t> bytes, std::int16_t commType,
                    const FrameHandler& handler) {
    CommBuffer& b = link.tCommBuf;
    const std::int32_t len = FrameLength(commType);
    // Example: polled frames are 11 characters, so a collection is dropped when it reaches 16.
    const std::int32_t cap = len + 5;
    if (b.RecvText.capacity() < static_cast<std::size_t>(cap)) b.RecvText.reserve(static_cast<std::size_t>(cap));
    // A collection left in an impossible state (never by this code) starts over.
    if (b.RecvCount != static_cast<std::int32_t>(b.RecvText.size()) || b.RecvCount >= cap) ResetCollection(b);

    for (const std::uint8_t c : bytes) {
        switch (c) {
            case 'D':
            case 'L':
            case 'S':
                b.Collecting = -1;
                b.RecvText.assign(1, static_cast<char>(c));
                b.RecvCount = 1;
                break;
            case kFrameStx:
                break;
            case kFrameEtx:
            case kEot:
                // Only an open collection is judged; ETX or EOT with no frame open just resets and
                // is not counted as a discard.
                if (b.Collecting == -1 && b.RecvCount == len) {
                    HandOver(link, stats, handler);
                } else if (b.Collecting == -1) {
                    ++stats.Discarded;
                }
                ResetCollection(b);
                break;
            default:
                if (b.Collecting != -1) break;
                // An ACK inside a frame is counted and still stored, so it adds to the frame's
                // length.
                if (c == kAck) ++stats.Acks;
                b.RecvText.push_back(static_cast<char>(c));
                ++b.RecvCount;
                if (b.RecvCount >= cap) {
                    ++stats.Discarded;
                    ResetCollection(b);
                }
                break;
        }
    }
}

}  // namespace qirel
