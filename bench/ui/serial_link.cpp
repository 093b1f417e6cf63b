// The link end to end against the simulated indicator on a pseudo-terminal:
//   BM_StreamEndToEnd  the simulator streams as fast as the terminal takes the
//                      frames; frames per second accepted, frames lost (sent
//                      by the simulator, not handed over), frames conditioned
//                      into the live values and shown on three live labels
//                      (must equal those handed over), and the longest wait
//                      of a 5 ms timer meanwhile (how responsive the window
//                      stays).
//   BM_PollingCpu      polling the simulator at the default settings (19200
//                      baud pacing); the program's CPU time per wall second.
//   BM_TestRunStream   a test records while the simulator streams as fast as
//                      the terminal takes the frames, its live curve drawn on
//                      a screen graph: frames sent, points recorded (every
//                      frame but the one that starts the recording, which is
//                      not recorded), frames per second.
//   BM_LiveCaptions    captions of readings shown on the three live labels of
//                      a shown window, each caption new: nanoseconds per
//                      caption on value labels (named by the reading they
//                      show) and their ratio to labels with a fixed name.
// Run: build/bench/bench_serial_link
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/settings_record.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/frame_assembler.h"
#include "core/pc_time.h"
#include "core/recording.h"
#include "machine/live_readings.h"
#include "machine/test_run.h"
#include "core/ui/value_label.h"
#include "machine/ui/live_labels_qt.h"
#include "machine/ui/serial_link.h"
#include "mainwindow/ui/window_test_run.h"
#include "bench_support.h"
#include "idle_run_host.h"

namespace {

using namespace qirel;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The simulator on a fresh folder whose port map puts COM1 on it.
struct Rig {
    fs::path dir;
    QProcess sim;

    explicit Rig(const QStringList& extra) {
        std::string tmpl = (fs::temp_directory_path() / "qirel-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        QStringList args{"--path-file", QString::fromStdString((dir / "pty").string()), "--log",
                         QString::fromStdString((dir / "sim.log").string()), "--time-limit", "120"};
        sim.start(QStringLiteral(QIREL_BUILD_DIR "/qirel-indicator-sim"), args + extra);
        for (int i = 0; i < 500 && !fs::exists(dir / "pty"); ++i) QThread::msleep(10);
        std::string pty = ReadText(dir / "pty");
        while (!pty.empty() && pty.back() == '\n') pty.pop_back();
        // COM1 on the simulator, every other port on nothing: no real device is touched.
        std::ofstream map(dir / "ports.map");
        map << "COM1=" << pty << "\n";
        for (int n = 2; n <= 16; ++n) map << "COM" << n << "=" << (dir / "absent").string() << "\n";
        ::unsetenv("QIREL_PORTS_MAP");
    }
    ~Rig() {
        sim.terminate();
        sim.waitForFinished(5000);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The simulator's "STREAMED frames=… good=N" line: N, or -1 before it.
    long StreamedGood() const {
        const std::string log = ReadText(dir / "sim.log");
        const auto at = log.find("STREAMED");
        if (at == std::string::npos) return -1;
        const auto g = log.find("good=", at);
        return std::stol(log.substr(g + 5));
    }
};

// Runs the event loop as the program does (blocking in the dispatcher), for
// `ms` milliseconds or until `done` holds (looked at every 20 ms).
void RunLoop(int ms, const std::function<bool()>& done = nullptr) {
    QEventLoop loop;
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, &loop, &QEventLoop::quit);
    stop.start(ms);
    QTimer look;
    if (done) {
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (done()) loop.quit();
        });
        look.start(20);
    }
    loop.exec();
}

// The link, the settings and the conditioning as a fresh program has them,
// the indicator set to stream.
void StreamingDefaults(LiveReadings& readings) {
    tSettings() = SettingsRecord{};
    SetCalibrationDefaults();
    tMachineSetup().CommType = kIndicatorStreams;
    readings.link.services.History = nullptr;
    readings.link.services.CommType = [] { return kIndicatorStreams; };
    tComm() = CommSettings::Defaults();
}

// Polls the link while the simulator streams, until every frame it sent has
// been handed over (or none came for 2 s): the frames handed over, the frames
// sent, and the seconds from the first frame's arrival to the last's.
struct StreamTally {
    std::int64_t seen = 0;
    long sent = -1;
    double seconds = 0;
};
StreamTally RunStream(const Rig& rig, SerialLink& link) {
    link.StartPolling(1);
    QElapsedTimer wall;
    wall.start();
    qint64 firstNs = -1, lastNs = 0;
    StreamTally t;
    // Time stamps of the first and the last frame, taken as the window gets them.
    RunLoop(60000, [&] {
        if (link.Live().tFrameHandover.CountD != t.seen) {
            t.seen = link.Live().tFrameHandover.CountD;
            lastNs = wall.nsecsElapsed();
            if (firstNs < 0) firstNs = lastNs;
        }
        if (t.sent < 0) t.sent = rig.StreamedGood();
        return (t.sent >= 0 && t.seen >= t.sent) || (t.sent >= 0 && wall.nsecsElapsed() - lastNs > 2'000'000'000);
    });
    t.seconds = static_cast<double>(lastNs - firstNs) / 1e9;
    return t;
}

double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_StreamEndToEnd(benchmark::State& state) {
    const long count = static_cast<long>(state.range(0));
    for (auto _ : state) {
        // The default settings: the load averaged over 30 readings and shown in gf.
        Rig rig({"--stream", "--stream-rate", "0", "--stream-count", QString::number(count)});
        LiveReadings readings;
        StreamingDefaults(readings);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Value labels as the main window's: named by the reading they show.
        std::array<QLabel*, 3> monit{};
        for (auto*& l : monit) {
            layout->addWidget(l = new QLabel(QStringLiteral("0.0"), &window));
            MarkValueLabel(l, QStringLiteral("Live value"));
        }
        window.show();
        QtLiveLabels live(monit);
        readings.SetLiveLabels(&live);
        // A timer that should fire every 5 ms: its longest wait is how long
        // the window could not answer the operator.
        QElapsedTimer since;
        qint64 longestWaitNs = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            if (since.isValid()) longestWaitNs = std::max(longestWaitNs, since.nsecsElapsed());
            since.start();
        });
        heartbeat.start(5);
        SerialLink link(rig.dir, readings);
        if (!link.CommOpen()) {
            state.SkipWithError("port did not open");
            return;
        }
        link.SendOrder("LA");  // the first command starts the stream
        const auto [seen, good, seconds] = RunStream(rig, link);
        state.SetIterationTime(seconds);
        state.counters["frames"] = static_cast<double>(seen);
        state.counters["sent"] = static_cast<double>(good);
        state.counters["lost"] = static_cast<double>(good - seen);
        state.counters["frames/s"] = seconds > 0 ? static_cast<double>(seen) / seconds : 0.0;
        const auto conditioned = readings.conditioner.FramesTaken();
        state.counters["conditioned"] = static_cast<double>(conditioned);
        state.counters["longest_wait_ms"] = static_cast<double>(longestWaitNs) / 1e6;
        readings.SetLiveLabels(nullptr);
        link.CommClose();
        if (conditioned != seen) state.SkipWithError("frames handed over but not conditioned");
    }
}
BENCHMARK(BM_StreamEndToEnd)->Arg(200000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The test run of the benchmark: its commands to the link, its live curve
// on the screen graph; nothing else.
class StreamRunHost : public bench::IdleRunHost {
public:
    StreamRunHost(SerialLink& link, GraphScreen& screen) : link_(link), screen_(screen) {}
    void SendOrder(std::string_view Buffer) override { link_.SendOrder(Buffer); }
    double Stopwatch() override { return ReadStopwatch(1); }
    void DrawLiveSegment() override { DrawRunningTestSegment(screen_, link_.Live()); }

private:
    SerialLink& link_;
    GraphScreen& screen_;
};

void BM_TestRunStream(benchmark::State& state) {
    const long count = static_cast<long>(state.range(0));
    for (auto _ : state) {
        Rig rig({"--stream", "--stream-rate", "0", "--stream-count", QString::number(count)});
        LiveReadings readings;
        StreamingDefaults(readings);
        tSettings().AutoName.On = 0;
        tSettings().Graph[0].AxisRange[1] = 3000;  // the specimen's load in N, shown as it comes
        tSettings().Units.Load = tSettings().IndUnits.Load;
        tMachineSetup().TestSpeed = 200;
        InitStopwatch();
        bench::GraphWindow window;
        SerialLink link(rig.dir, readings);
        if (!link.CommOpen()) {
            state.SkipWithError("port did not open");
            return;
        }
        bench::AnsweringPrompts prompts(false);
        StreamRunHost host(link, window.Screen());
        TestRun run(rig.dir, readings, prompts, host);
        readings.SetTestRun(&run);
        // Start queues the motion order, whose first command starts the stream.
        run.cmdTestStart_Click();
        const auto [seen, good, seconds] = RunStream(rig, link);
        state.SetIterationTime(seconds);
        state.counters["sent"] = static_cast<double>(good);
        state.counters["recorded"] = static_cast<double>(readings.recording.nLiveCount);
        state.counters["frames/s"] = seconds > 0 ? static_cast<double>(seen) / seconds : 0.0;
        if (readings.recording.nLiveCount + 1 != good) state.SkipWithError("a frame sent was not recorded");
        readings.SetTestRun(nullptr);
        readings.recording.bRecording = false;
        readings.recording.ADsaveErase();
        link.CommClose();
    }
}
BENCHMARK(BM_TestRunStream)->Arg(200000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LiveCaptions(benchmark::State& state) {
    constexpr int kCaptions = 200000;
    std::vector<std::string> captions;
    for (int i = 0; i < 1000; ++i) captions.push_back(std::to_string(i * 7) + "." + std::to_string(i % 100) + " ");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    std::array<QLabel*, 3> fixed{}, values{};
    for (int c = 0; c < 3; ++c) {
        layout->addWidget(fixed[static_cast<std::size_t>(c)] = new QLabel(QStringLiteral("0.0"), &window));
        fixed[static_cast<std::size_t>(c)]->setAccessibleName(QStringLiteral("Live value"));
        layout->addWidget(values[static_cast<std::size_t>(c)] = new QLabel(QStringLiteral("0.0"), &window));
        MarkValueLabel(values[static_cast<std::size_t>(c)], QStringLiteral("Live value"));
    }
    window.show();
    QApplication::processEvents();
    QtLiveLabels fixedLive(fixed), valueLive(values);
    const auto run = [&](QtLiveLabels& live) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kCaptions; ++i)
            live.ShowLive(i % 3, captions[static_cast<std::size_t>(i / 3 % 1000)]);
        const double ns = static_cast<double>(t.nsecsElapsed()) / kCaptions;
        QApplication::processEvents();  // the repaint, outside the measure
        return ns;
    };
    for (auto _ : state) {
        run(fixedLive);  // warm both
        run(valueLive);
        const double reference = run(fixedLive);
        const double named = run(valueLive);
        state.SetIterationTime(named * kCaptions / 1e9);
        state.counters["ns/caption"] = named;
        state.counters["ratio_to_fixed_name"] = named / reference;
    }
}
BENCHMARK(BM_LiveCaptions)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PollingCpu(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Rig rig({});  // polled, replies paced as on a 19200-baud line
        LiveReadings readings;
        readings.link.services.History = nullptr;
        readings.link.services.CommType = [] { return kIndicatorPolled; };
        SerialLink link(rig.dir, readings);
        tComm() = CommSettings::Defaults();
        link.CommPortScan();
        if (!link.CommOpen()) {
            state.SkipWithError("port did not open");
            return;
        }
        link.SendOrder("LA");
        link.StartPolling(1);
        // Settle, then measure.
        RunLoop(1500);  // the first tick comes after 1 ms; settle
        QElapsedTimer wall;
        const double cpu0 = CpuSeconds();
        const std::int64_t frames0 = readings.tFrameHandover.Count;
        wall.start();
        RunLoop(seconds * 1000);
        const double wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        const double cpu = CpuSeconds() - cpu0;
        state.SetIterationTime(wallSeconds);
        state.counters["cpu_%"] = 100.0 * cpu / wallSeconds;
        state.counters["replies/s"] = static_cast<double>(readings.tFrameHandover.Count - frames0) / wallSeconds;
        link.CommClose();
    }
}
BENCHMARK(BM_PollingCpu)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The application lives in main, so it goes before Qt's own globals at exit.
int main(int argc, char** argv) { return qirel::bench::RunWindowBenchmarks(argc, argv); }
