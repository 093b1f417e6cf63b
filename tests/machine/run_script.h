// The test run driven by a script on a fake clock, for the tests of what
// joins its pass of every reading (the limits, the step sequencer): a host
// that logs the commands, the end timer and the save, and a runner for
// script items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "machine/conditioning.h"
#include "machine/idle_run_host.h"
#include "machine/live_readings.h"
#include "machine/test_run.h"

namespace qirel::test {

using Log = std::vector<std::string>;

// The commands as their letters, without STX and ETX.
inline std::string Readable(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '\x02' && c != '\x03') r += c;
    return r;
}

// One log: a motion order as one line ("SH SC00100"), "stop pressed" when
// Stop starts the end timer, "save(n)" with the points the save was given.
class ScriptedRunHost : public IdleRunHost {
public:
    const LiveReadings* live = nullptr;  // the run's
    double now = 0;
    Log log;
    AnyWorkJob job = AnyWorkJob::None;
    double due = 0;

    void Order(std::string_view b) {
        const std::string r = Readable(b);
        if (r.rfind("SC", 0) == 0 && !log.empty()) log.back() += " " + r;
        else log.push_back(r);
    }
    void SendOrder(std::string_view b) override { Order(b); }
    double Stopwatch() override { return now; }
    void StartAnyWork(AnyWorkJob j, int ms) override {
        job = j;
        due = now + ms / 1000.0;
        if (j == AnyWorkJob::EndTest) log.push_back("stop pressed");
    }
    void StopAnyWork() override { job = AnyWorkJob::None; }
    void SaveTestedSample(std::span<const CurvePoint> points) override {
        log.push_back("save(" + std::to_string(points.size()) + ")");
    }
};

// The records of a fresh start for a test of kind `kind`: no automatic
// names, no specimen table, no break tests; no readings, nothing recorded.
inline void ResetRunRecords(LiveReadings& live, int kind) {
    tSettings() = SettingsRecord{};
    tSettings().TestKind = static_cast<std::int16_t>(kind);
    tSettings().Language = 1;
    tSettings().AutoName.On = 0;
    tSettings().LotGeometry.Mode = 0;
    for (auto& on : tSettings().Break.LoadOn) on = 0;
    SetCalibrationDefaults();
    tDataInfo() = DataInfoRecord{};
    live.recording.aCurValue = live.aPrevValue = live.aRawValue = {};
    live.recording.bRecording = false;
    live.recording.ADsaveErase();
    live.conditioner.Reset();
}

// Runs the script and gives its log. Items: "start", "stop"; "@1.5" the
// clock reads 1.5 s (a timer job that falls due before runs at its time
// first); "L,D" a reading of load L and displacement D.
inline Log RunScript(TestRun& run, ScriptedRunHost& host, const std::vector<std::string>& script) {
    host.log.clear();
    for (const std::string& item : script) {
        if (item == "start") {
            run.cmdTestStart_Click();
        } else if (item == "stop") {
            run.cmdTestStop_Click();
        } else if (item[0] == '@') {
            const double t = std::stod(item.substr(1));
            while (host.job != AnyWorkJob::None && host.due <= t) {
                host.now = host.due;
                run.AnyWorkTimer(host.job);
            }
            host.now = t;
        } else {
            const auto comma = item.find(',');
            run.Live().recording.aCurValue = {std::stod(item.substr(0, comma)), std::stod(item.substr(comma + 1)), 0};
            run.OnReading(host.now);
        }
    }
    return host.log;
}

}  // namespace qirel::test
