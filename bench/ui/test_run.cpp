// The test run:
//   BM_LiveSegment/N   one reading of a running test on the screen graph (its
//                      segment painted into the graph's picture and the
//                      touched rectangle repainted) with N points already
//                      recorded: the same cost at 1,000 and at 1,000,000
//   BM_EndOfTest/N     the end of a test of N recorded points: the temporary
//                      file, the save under the automatic name, the lot line
//                      and the sample read back into the loaded samples
//                      (analysed, its result-grid row written)
//   BM_RawWriteRead/N  one write call and one read call of the same bytes
//                      (the end of a test may take at most 3 times this)
//   BM_LimitCheckWhileTheDiskStalls
//                      a reading of a running test, with the history line
//                      of a command sent before it, up to its limit check:
//                      while the disk of the history and the recording
//                      file does not answer (the file-work thread held),
//                      beside the same with a free disk in the same run
//                      (`ratio`, `cpu_ratio`: about 1, the watch does not
//                      wait for the disk)
// Run: build/bench/bench_test_run
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "../../tests/support/blocked_disk.h"
#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/file_work.h"
#include "core/file_worker.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/pc_time.h"
#include "core/recording.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/live_curve.h"
#include "machine/limit_checks.h"
#include "machine/live_readings.h"
#include "machine/test_run.h"
#include "mainwindow/file_commands.h"
#include "../side_by_side.h"
#include "bench_support.h"
#include "idle_run_host.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

fs::path MakeDir() {
    std::string tmpl = (fs::temp_directory_path() / "qirel-bench-XXXXXX").string();
    return ::mkdtemp(tmpl.data());
}

// The points of a test: a load rising and falling over 0..9 mm.
CurvePoint PointAt(std::int64_t i, std::int64_t n) {
    const double f = static_cast<double>(i) / static_cast<double>(n);
    return {900 * std::sin(3.0 * f) + 0.1 * static_cast<double>(i % 7), 9 * f, 0, 0, 0.01 * static_cast<double>(i)};
}

void BM_LiveSegment(benchmark::State& state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    SetSettingsDefaults(fs::temp_directory_path());
    bench::GraphWindow window;
    std::vector<CurvePoint> recorded;
    recorded.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) recorded.push_back(PointAt(i, n));
    const LiveSpecimen specimen{0, 10, 2, 20, 50};
    QApplication::processEvents();
    std::int64_t k = 0;
    for (auto _ : state) {
        // Readings sweeping over the graph, inside its ranges.
        const CurvePoint a = PointAt(k % 1000, 1000);
        const CurvePoint b = PointAt(k % 1000 + 1, 1000);
        ++k;
        DrawLiveSegment(window.Screen(), {a.Load / 10, a.Disp * 10, a.Time}, {b.Load / 10, b.Disp * 10, b.Time}, recorded, 0, specimen);
        QApplication::processEvents();
    }
    state.counters["recorded"] = static_cast<double>(recorded.size());
}
BENCHMARK(BM_LiveSegment)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The file commands' window, passing every request over.
class IdleFileHost : public FileCommandHost {
public:
    int TestState() const override { return 0; }
    void SetCommandEnabled(Command, bool) override {}
    void SetBusy(bool) override {}
    void SelectTestKind(int) override {}
    void KeepAxisRanges() override {}
    void AutoScaleLoaded() override {}
    void RestoreAxisRanges() override {}
    void RedrawAxes() override {}
    void RedrawGrid() override {}
    void BuildResultGrid() override {}
    void ClearResultRows() override {}
    void DrawSample(int) override {}
    void DrawAllCurves() override {}
    void ShowProgress(double) override {}
    void HideProgress() override {}
    void ClearReYield() override {}
    void SampleInfoView() override {}
    void PressAutoSize() override {}
    void SetFileNameLabel(std::string_view, std::string_view) override {}
    void SetStatusMessage(std::string_view) override {}
    void SetElasticLabel(std::string_view) override {}
    bool SaveGraphPicture() override { return true; }
};

class SavingHost : public bench::IdleRunHost {
public:
    SavingHost(DataFileCommands& files, const Recording& recording) : files_(files), recording_(recording) {}
    void SaveTestedSample(std::span<const CurvePoint> points) override {
        files_.SaveTestedSample(points, recording_.RecordingFile());
    }

private:
    DataFileCommands& files_;
    const Recording& recording_;
};

void BM_EndOfTest(benchmark::State& state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    const fs::path dir = MakeDir();
    SetSettingsDefaults(dir);
    tSettings().LotGeometry.Mode = 0;
    SetCalibrationDefaults();
    InitStopwatch();
    LotResults lot;
    BuildResultGrid(lot);
    bench::AnsweringPrompts prompts(true);  // Yes to the save
    IdleFileHost fileHost;
    EmptyResultGrid grid;
    DataFileCommands files(prompts, fileHost, grid, lot);
    LiveReadings live;
    SavingHost host(files, live.recording);
    TestRun run(dir, live, prompts, host);
    for (auto _ : state) {
        state.PauseTiming();
        LoadedSamples().Clear();
        fs::remove_all(dir / "Data");
        fs::create_directories(dir / "Data");
        run.cmdTestStart_Click();
        for (std::int64_t i = 0; i < n; ++i) {
            const CurvePoint p = PointAt(i, n);
            live.recording.aCurValue = {p.Load, p.Disp, 0};
            live.recording.dCurTime = p.Time;
            live.recording.ADsaveWrite(tSettings(), tDataInfo(), tResult());
        }
        state.ResumeTiming();
        run.TestStop();
        if (nSampleCount() != 1 || aSampleCurve(0).Count != n) {
            state.SkipWithError("the sample was not loaded");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * (6000 + 40 * n));
    LoadedSamples().Clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_EndOfTest)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawWriteRead(benchmark::State& state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    const fs::path dir = MakeDir();
    const std::string path = (dir / "raw.dat").string();
    std::vector<CurvePoint> points;
    for (std::int64_t i = 0; i < n; ++i) points.push_back(PointAt(i, n));
    const Bytes bytes = EncodeDataFile(DataInfoRecord{}, ResultRecord{}, points);
    std::vector<std::uint8_t> back(bytes.size());
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        ::fsync(fd);
        ::close(fd);
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t r = ::read(fd, back.data(), back.size());
        ::close(fd);
        if (w != static_cast<ssize_t>(bytes.size()) || r != w) state.SkipWithError("short write or read");
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_RawWriteRead)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The limits' trips go nowhere.
class IdleLimitHost : public LimitHost {
public:
    void Moving_Cancel() override {}
    void MotorControl(std::int16_t, std::int16_t) override {}
    void SetStatusMessage(std::string_view) override {}
    void ShowLimitColors(int, bool) override {}
};

// One running test on its own folder and file-work thread, its readings
// checked against the live limits as the program checks them.
struct WatchedTest {
    explicit WatchedTest(const fs::path& dir) : folder(dir), run(dir, live, prompts, host), limits(ProgramLimitSources(live.aUnfilteredValue), limitHost) {
        live.recording.SetFileWorker(&disk);
        run.checks.CheckLimits = [this] { return limits.CheckLimits(run.TestState()); };
        run.cmdTestStart_Click();
    }
    // A reading with the history line of the command before it.
    void Reading(std::int64_t i) {
        SetFileWorker(&disk);
        WriteHistory("SC00100");
        const CurvePoint p = PointAt(i % 1000, 1000);
        live.recording.aCurValue = {p.Load, p.Disp, 0};
        live.aUnfilteredValue = live.recording.aCurValue;
        run.OnReading(0.01 * static_cast<double>(i));
    }

    fs::path folder;
    FileWorker disk;
    bench::AnsweringPrompts prompts{false};
    bench::IdleRunHost host;
    LiveReadings live;
    TestRun run;
    IdleLimitHost limitHost;
    LimitChecks limits;
};

void BM_LimitCheckWhileTheDiskStalls(benchmark::State& state) {
    const fs::path dir = MakeDir();
    fs::create_directories(dir / "Message");
    SetSettingsDefaults(dir);
    tSettings().LotGeometry.Mode = 0;
    tSettings().Limit[0].Enable[kLoadMaxCheck] = 1;
    tSettings().Limit[0].LoadMax.fill(1e9);
    SetCalibrationDefaults();
    InitStopwatch();
    SetHistoryFolder(dir);
    fs::create_directories(dir / "free");
    fs::create_directories(dir / "stalled");
    auto free = std::make_unique<WatchedTest>(dir / "free");
    auto stalled = std::make_unique<WatchedTest>(dir / "stalled");
    auto held = std::make_unique<test::BlockedDisk>(stalled->disk);
    bench::SideBySide times;
    std::int64_t i = 0;
    for (auto _ : state) {
        ++i;
        times.Time(true, [&] { free->Reading(i); });
        times.Time(false, [&] { stalled->Reading(i); });
    }
    times.Report(state, "stalled_disk", "free_disk");
    state.counters["lines_waiting"] = static_cast<double>(stalled->disk.Pending());
    held->Release();
    SetFileWorker(nullptr);
    SetHistoryFolder({});
    stalled.reset();
    free.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_LimitCheckWhileTheDiskStalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return qirel::bench::RunWindowBenchmarks(argc, argv); }
