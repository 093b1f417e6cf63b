// The records of the run and their one owner.
//
// `Records` holds every record the program keeps in its settings files or
// carries from one command to the next: the settings with their unit names,
// the installation's passwords, the machine and calibration records with the
// test control, the indicator's serial settings, the test information of the
// next test (with its copy and change flags), the results of the test being
// run, the path of the current data file, the history with where it goes,
// how a file that could not be written reaches the operator, which thread
// writes what (core/file_work.h), and where the
// axis ranges came from. The program
// makes one when it starts and puts it in use; each test gets a fresh one
// (tests/support/fresh_records.cpp). New code and logic take what they need
// from it as parameters; the accessors beside each record (tSettings(),
// tDataInfo(), ...) reach the one in use for the callers that are not given
// theirs yet.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/file_work.h"
#include "core/password.h"
#include "core/range_origins.h"
#include "core/result_record.h"
#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {

struct Records {
    SettingsRecord Settings;
    UnitNameTables UnitNames;
    InstallationSettings Installation;
    bool InstallationRead = false;  // whether the installation settings file was read
    MachineSetupRecord MachineSetup;
    RangeOutputRecord RangeOutput;
    std::array<LinearisationTable, 3> Linearisation;  // indexed by MeasureChannel
    TestControlRecord TestControl;
    CommSettings Comm;  // the indicator's serial settings
    DataInfoRecord DataInfo;
    DataInfoRecord DataInfoBackup;
    std::array<bool, kInfoFieldCount> InfoChanged{};
    ResultRecord Result;
    std::string DataFile;  // the current data file
    std::string History;
    // Where the history goes besides: the program folder whose "Message"
    // folder takes the monthly files, and the main window's history box.
    std::filesystem::path HistoryFolder;
    std::function<void(const std::string& history)> HistoryShown;
    WriteFailureReporter WriteFailures;
    // Which thread writes the history, the recording's journal and the
    // record files saved while the crosshead may move.
    FileWorkRoute FileWork;
    // How the window shows the busy pointer around a long run (see
    // core/busy_pointer.h): set by the window's file commands, used by the
    // long runs of the analysis, the graph and the reports.
    std::function<void(bool busy)> BusyPointerShown;
    // Where the graph setups' axis ranges came from, for changes of units.
    AxisRangeOrigins RangeOrigins;
};

// Puts `records` in use for as long as it lives; the records in use before
// come back afterwards.
class RecordsInUse {
public:
    explicit RecordsInUse(Records& records);
    ~RecordsInUse();
    RecordsInUse(const RecordsInUse&) = delete;
    RecordsInUse& operator=(const RecordsInUse&) = delete;

private:
    Records* previous_;
};

// The records in use. Before any are put in use (a tool that never does), a
// set of records of its own that lives as long as the process.
Records& RecordsOfTheRun();

}  // namespace qirel
