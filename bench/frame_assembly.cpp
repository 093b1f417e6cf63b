// Frame assembly and hand-over: frames per second through AssembleFrames
// into Change232Buff_Main, which conditions each frame into the live values
// (default settings, no labels).
#include <benchmark/benchmark.h>

#include <string>

#include "core/calibration_records.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/frame_assembler.h"
#include "machine/live_readings.h"

namespace {

using namespace qirel;

// Each frame is wrapped in 0x02 and 0x03 bytes; streamed frames carry three fields, while polled
// ones alternate between an L0 frame (even i) and an S0 frame (odd i), 500 of each.
std::string Stream(bool streamed, int frames) {
    std::string s;
    for (int i = 0; i < frames; ++i) {
        s += '\x02';
        if (streamed) {
            s += "D0 +0012342 +0005003 -0001251";
        } else {
            s += i % 2 ? "S0 +0050003" : "L0 +0012342";
        }
        s += '\x03';
    }
    return s;
}

// Frames fed in pieces of `piece` bytes, as the port hands them over.
void Assemble(benchmark::State& state, bool streamed) {
    const int frames = 1000;
    const std::string s = Stream(streamed, frames);
    const std::size_t piece = static_cast<std::size_t>(state.range(0));
    const auto* data = reinterpret_cast<const std::uint8_t*>(s.data());
    const std::int16_t commType = streamed ? kIndicatorStreams : kIndicatorPolled;
    SetCalibrationDefaults();
    tMachineSetup().CommType = commType;
    LiveReadings live;
    for (auto _ : state) {
        // std::min shortens the last piece to what is left: 1,000 polled frames are 13,000 bytes,
        // so with pieces of 4096 the fourth call gets 13,000 − 12,288 = 712 bytes.
        for (std::size_t i = 0; i < s.size(); i += piece) live.Receive({data + i, std::min(piece, s.size() - i)}, commType);
    }
    // Every frame of every iteration must be counted as handed over, and the conditioner must have
    // taken exactly as many, or the run is marked failed.
    if (live.tFrameHandover.Count != static_cast<std::int64_t>(state.iterations()) * frames ||
        live.conditioner.FramesTaken() != live.tFrameHandover.Count)
        state.SkipWithError("frames lost");
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations() * frames),
                                                    benchmark::Counter::kIsRate);
}

void BM_AssemblePolledFrames(benchmark::State& state) { Assemble(state, false); }
void BM_AssembleStreamedFrames(benchmark::State& state) { Assemble(state, true); }

// 13 bytes is one polled frame (0x02, 11 characters, 0x03); 1 and 4096 split frames across calls.
BENCHMARK(BM_AssemblePolledFrames)->Arg(1)->Arg(13)->Arg(4096);
// 31 bytes is one streamed frame (0x02, 29 characters, 0x03).
BENCHMARK(BM_AssembleStreamedFrames)->Arg(1)->Arg(31)->Arg(4096);

}  // namespace
