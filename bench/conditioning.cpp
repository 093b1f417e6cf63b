// The per-frame pass of a reply: parse the frame, condition its values into
// the live values and make the live label captions. Frames per second with
// the default settings (load averaged over 30 readings, load shown in gf from
// an indicator reporting in N), and with every window at its longest and the
// A/D correction on.
// Run: build/bench/bench_conditioning
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/settings_record.h"
#include "machine/conditioning.h"
#include "machine/reply_parsers.h"

namespace {

using namespace qirel;

// Keeps each caption as a label would.
class Captions : public LiveLabels {
public:
    std::array<std::string, 3> text;
    void ShowLive(int channel, std::string_view caption) override {
        text[static_cast<std::size_t>(channel)].assign(caption);
    }
    void ShowNotLive() override {}
};

std::string Field(long v, int decimals) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%+07ld%d", v, decimals);
    return buf;
}

// 1,000 frames of changing values.
std::vector<std::string> Frames(bool streamed) {
    std::vector<std::string> frames;
    for (int i = 0; i < 1000; ++i) {
        const long load = 1000 + (i * 7919) % 90000, disp = (i * 37) % 50000, ext = -(i * 13) % 9000;
        if (streamed) frames.push_back("D0 " + Field(load, 2) + " " + Field(disp, 3) + " " + Field(ext, 3));
        else frames.push_back((i % 2 ? "S0 " : "L0 ") + Field(i % 2 ? disp : load, i % 2 ? 3 : 2));
    }
    return frames;
}

struct Rig {
    SettingsRecord settings;
    MachineSetupRecord setup = MachineSetupRecord::Defaults();
    RangeOutputRecord ranges = RangeOutputRecord::Defaults();
    std::array<LinearisationTable, 3> tables{};
    std::array<double, 3> raw{}, cur{};
    Conditioner c{{&settings, &setup, &ranges, &tables}, {&raw, &cur}};
    Captions captions;

    explicit Rig(bool heavy) {
        tables.fill(LinearisationTable::Defaults());
        if (!heavy) return;
        setup.FilterOn.fill(-1);
        setup.FilterLen.fill(100);
        setup.DispDelay = 20;
        for (auto& t : tables) {
            t.Enabled = -1;
            for (int i = 0; i <= 10; ++i) {
                t.SegmentOn[static_cast<std::size_t>(i)] = -1;
                t.InputValue[static_cast<std::size_t>(i)] = 100.0 * i;
                t.Slope[static_cast<std::size_t>(i)] = 1.0 + 0.01 * i;
            }
        }
    }
};

void Pass(benchmark::State& state, bool streamed, bool heavy) {
    const std::vector<std::string> frames = Frames(streamed);
    Rig rig(heavy);
    const std::int16_t commType = streamed ? kIndicatorStreams : kIndicatorPolled;
    for (auto _ : state) {
        for (const std::string& f : frames) rig.c.Take(Change232Buff_T5(f, commType), &rig.captions);
        benchmark::DoNotOptimize(rig.captions.text);
    }
    const auto n = static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frames.size());
    if (rig.c.FramesTaken() != n) state.SkipWithError("frames not taken");
    state.SetItemsProcessed(n);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

void BM_PolledFramePass(benchmark::State& state) { Pass(state, false, false); }
void BM_StreamedFramePass(benchmark::State& state) { Pass(state, true, false); }
void BM_PolledFramePassLongWindows(benchmark::State& state) { Pass(state, false, true); }
void BM_StreamedFramePassLongWindows(benchmark::State& state) { Pass(state, true, true); }

BENCHMARK(BM_PolledFramePass);
BENCHMARK(BM_StreamedFramePass);
BENCHMARK(BM_PolledFramePassLongWindows);
BENCHMARK(BM_StreamedFramePassLongWindows);

}  // namespace
