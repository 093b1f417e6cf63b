// Fresh records of a fresh start on a temporary program folder, and a way to
// see which of the three record files a piece of work writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/box_entry.h"
#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/indicator_commands.h"
#include "mainwindow/panel.h"
#include "support/temp_dir.h"

namespace qirel {

// A box the operator typed into, and one he left as the program showed it.
inline BoxEntry Typed(const std::string& text) { return {text, true}; }
inline BoxEntry Left(const std::string& text) { return {text, false}; }

class PanelRecords : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        SetInfoDefaults();
        SetCalibrationDefaults();
        aInfoChanged().fill(false);
        LoadedSamples().Clear();
    }
    void TearDown() override {
        LoadedSamples().Clear();
    }

    const std::filesystem::path& folder() const { return dir.path(); }

    // The record files that `work` writes: "Datainfo.cfg", "SetCh.cfg",
    // "Calibrat.cfg" (removed first, so that only a new write brings one back).
    template <typename F>
    std::set<std::string> Writes(F&& work) {
        for (const char* f : {kDataInfoFileName, kSettingsFileName, kCalibrationFileName})
            std::filesystem::remove(dir.path() / f);
        work();
        std::set<std::string> out;
        for (const char* f : {kDataInfoFileName, kSettingsFileName, kCalibrationFileName})
            if (std::filesystem::exists(dir.path() / f)) out.insert(f);
        return out;
    }

    // Commands waiting in the queue, oldest first (the queue is emptied).
    std::vector<std::string> Queued() {
        std::vector<std::string> out;
        std::string c;
        while (link.TakeQueuedCommand(c)) out.push_back(c);
        return out;
    }
    // The command queue the commits send to.
    CommLink link;
    QueueCommandSink queue{link};

    // One loaded sample whose test information is the current one.
    static void LoadOneSample() {
        const int slot = LoadedSamples().Add("/data/Noname_001.dat");
        ASSERT_EQ(slot, 0);
        aSampleInfo(0) = tDataInfo();
    }

    TempDir dir;
};

using Files = std::set<std::string>;

}  // namespace qirel
