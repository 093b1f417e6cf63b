// The program's window and parts on a fresh program folder with the
// simulated indicator as COM1, for the tests that run the machine from the
// window; and what they read back (a stored sample, the live curve's pixels).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/recording.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/live_readings.h"
#include "machine/test_run.h"
#include "machine/ui/modal_answerer.h"
#include "machine/ui/sim_process.h"
#include "mainwindow/ui/program_parts.h"
#include "support/temp_dir.h"

namespace qirel::test {

namespace fs = std::filesystem;

inline constexpr std::uint32_t kLoadCurveColor = 0x0000FF;  // red

struct StoredSample {
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
};

inline std::optional<StoredSample> ReadSample(const fs::path& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    StoredSample s;
    if (!DecodeDataFile(*bytes, s.info, s.result, s.points)) return std::nullopt;
    return s;
}

// Pixels of the live load curve's colour on the screen graph.
inline int CurvePixels(GraphCanvas* graph) {
    const QImage img = graph->Drawing().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) n += line[x] == qRgb(255, 0, 0);
    }
    return n;
}

// The program's window and parts on a fresh folder, with the simulator as
// COM1. `adjust` changes the settings before they are stored; `loaded` looks
// at the program once its start-up has run, before the window shows.
class SimWindow {
public:
    SimWindow(const QStringList& simArgs, int testKind, const std::function<void()>& adjust = {},
              const std::function<void(SimWindow&)>& loaded = {}) {
        ::unsetenv("QIREL_PORTS_MAP");
        sim = std::make_unique<SimProcess>(dir.path(), simArgs);
        std::string map = "COM1=" + sim->Path() + "\n";
        for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (dir.path() / "absent").string() + "\n";
        EXPECT_TRUE(WriteFileAtomic(dir.path() / "ports.map", map));

        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        tSettings().TestKind = static_cast<std::int16_t>(testKind);
        // The indicator's units shown as they are.
        tSettings().Units.Load = tSettings().IndUnits.Load;
        tSettings().Units.Length = tSettings().IndUnits.Length;
        tSettings().TestCond.AutoReturn = -1;
        tSettings().LotGeometry.Mode = 0;
        // The break: a fall of a fifth from the maximum (once 100 N were
        // reached). How far apart two readings come depends on how busy the
        // machine is, so a change between two of them counts only beyond any
        // load the simulated specimen takes.
        auto& b = tSettings().Break;
        b.LoadOn[static_cast<std::size_t>(testKind)] = 1;
        b.LoadDrop[static_cast<std::size_t>(testKind)] = 1e6;
        b.DropRatio[static_cast<std::size_t>(testKind)] = 0.2;
        b.ArmLoad[static_cast<std::size_t>(testKind)] = 100;
        tSettings().Colors.Curve[0] = static_cast<std::int32_t>(kLoadCurveColor);
        tSettings().Print.SaveGraphBmp = -1;  // the graph picture after each saved test
        GraphSetup& g = tSettings().Graph[static_cast<std::size_t>(testKind)];
        g.AxisRange[0] = 0;
        g.AxisRange[1] = 3000;  // load
        g.AxisRange[2] = 0;
        g.AxisRange[3] = 10;  // displacement
        if (adjust) adjust();
        EXPECT_TRUE(SaveSettings(dir.path()));
        SetCalibrationDefaults();
        tMachineSetup().TestSpeed = 200;
        tMachineSetup().FilterOn[0] = 0;  // each reading as the indicator gave it
        EXPECT_TRUE(SaveCalibration(dir.path()));

        LoadedSamples().Clear();

        parts = MakeProgramParts(dir.path());
        window = std::make_unique<FrmMain>(parts.Services(dir.path()));
        parts.AttachTo(*window);
        EXPECT_TRUE(window->Load());
        if (loaded) loaded(*this);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->Activate();
        // The start-up's sweep, on the file-work thread, is done.
        EXPECT_TRUE(WaitFor([this] { return window->StartUpSweepDone(); }));
    }
    // When the test failed, the program's history too (a silence of the
    // indicator, a stop, a limit: what the program made of the readings).
    ~SimWindow() {
        if (::testing::Test::HasFailure()) std::fprintf(stderr, "The program's history:\n%s\n", sHistory().c_str());
        window.reset();
        parts.testRun.reset();  // before the link it is attached to
        parts = ProgramParts{};
        LoadedSamples().Clear();
        tSettings() = SettingsRecord{};
        SetCalibrationDefaults();
    }

    TestRun& Run() { return parts.testRun->Run(); }
    // The program's live readings and recording.
    LiveReadings& Live() { return *parts.live; }
    fs::path Data() const { return dir.path() / "Data"; }
    // Waits for the live values to come, then presses Start.
    bool Start() {
        if (!WaitFor([&] { return Live().tFrameHandover.Count > 5; })) return false;
        QTest::mouseClick(window->TestColumn().ForTests().cmdTestStart, Qt::LeftButton);
        return Run().TestState() == kTestRunning;
    }
    // Waits for the end of the test: the number of points it recorded (as
    // the buffer held them before the end erased it), or -1 when it did not
    // end within `ms`.
    std::int32_t WaitForTheEnd(int ms = kPatienceMs) {
        std::int32_t recorded = 0;
        const bool ended = WaitFor(
            [&] {
                if (Run().TestState() != kTestIdle) recorded = Live().recording.nLiveCount;
                return Run().TestState() == kTestIdle;
            },
            ms);
        return ended ? recorded : -1;
    }
    // Waits until the simulator's crosshead halted at the hold stroke `mm`
    // (its option --hold-at) and the program took readings sent from there.
    bool WaitForHold(double mm) {
        return WaitFor([&] { return sim->ProgramReadsHold(mm, Live().tFrameHandover); });
    }
    // The load the simulator reported when its specimen broke (0 before).
    double BreakLoad() const {
        for (const std::string& e : sim->Lines("EVENT"))
            if (e.rfind("break ", 0) == 0) return std::stod(e.substr(6));
        return 0;
    }
    // The commands the simulator received, in its log's escaped form.
    std::vector<std::string> Commands() const { return sim->Lines("CMD"); }

    TempDir dir;
    std::unique_ptr<SimProcess> sim;
    test::ModalAnswerer answerer;
    ProgramParts parts;
    std::unique_ptr<FrmMain> window;
};

// The commands the simulator received from index `from` on, without their
// framing and without the polls.
inline std::vector<std::string> OrdersFrom(const SimWindow& w, std::size_t from) {
    std::vector<std::string> out;
    const auto all = w.Commands();
    for (std::size_t i = from; i < all.size(); ++i) {
        std::string c = all[i];
        for (const char* frame : {"\\x02", "\\x03"})
            for (std::size_t at; (at = c.find(frame)) != std::string::npos;) c.erase(at, 4);
        if (c != "L0" && c != "S0") out.push_back(c);
    }
    return out;
}

// Whether the simulator took a stop (its zero speed) from index `from` on.
inline bool Stopped(const SimWindow& w, std::size_t from) {
    const auto orders = OrdersFrom(w, from);
    return std::find(orders.begin(), orders.end(), "SC00000") != orders.end();
}

}  // namespace qirel::test
