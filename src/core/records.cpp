#include "core/records.h"

#include "core/data_file.h"
#include "core/history.h"

namespace qirel {

namespace {

// The records that the accessors reach: set by RecordsInUse. The one piece of
// state here, because the callers that are not given their records yet have
// no other way to them.
Records* gInUse = nullptr;

}  // namespace

RecordsInUse::RecordsInUse(Records& records) : previous_(gInUse) { gInUse = &records; }

RecordsInUse::~RecordsInUse() { gInUse = previous_; }

Records& RecordsOfTheRun() {
    if (gInUse == nullptr) {
        // A tool or benchmark that never puts records in use works on these.
        static Records own;
        gInUse = &own;
    }
    return *gInUse;
}

SettingsRecord& tSettings() { return RecordsOfTheRun().Settings; }
std::array<std::string, 11>& aLoadUnitName() { return RecordsOfTheRun().UnitNames.Load; }
std::array<std::string, 11>& aLengthUnitName() { return RecordsOfTheRun().UnitNames.Length; }
std::array<std::string, 11>& aTimeUnitName() { return RecordsOfTheRun().UnitNames.Time; }
std::array<std::string, 11>& aAreaUnitName() { return RecordsOfTheRun().UnitNames.Area; }
std::array<std::string, 11>& aTempUnitName() { return RecordsOfTheRun().UnitNames.Temp; }
InstallationSettings& tInstallation() { return RecordsOfTheRun().Installation; }
bool& InstallationReadFlag() { return RecordsOfTheRun().InstallationRead; }
MachineSetupRecord& tMachineSetup() { return RecordsOfTheRun().MachineSetup; }
RangeOutputRecord& tRangeOutput() { return RecordsOfTheRun().RangeOutput; }
std::array<LinearisationTable, 3>& aLinearisation() { return RecordsOfTheRun().Linearisation; }
TestControlRecord& tTestControl() { return RecordsOfTheRun().TestControl; }
CommSettings& tComm() { return RecordsOfTheRun().Comm; }
DataInfoRecord& tDataInfo() { return RecordsOfTheRun().DataInfo; }
DataInfoRecord& tDataInfoBackup() { return RecordsOfTheRun().DataInfoBackup; }
std::array<bool, kInfoFieldCount>& aInfoChanged() { return RecordsOfTheRun().InfoChanged; }
ResultRecord& tResult() { return RecordsOfTheRun().Result; }
std::string& sDataFile() { return RecordsOfTheRun().DataFile; }
std::string& sHistory() { return RecordsOfTheRun().History; }
std::filesystem::path& HistoryFolder() { return RecordsOfTheRun().HistoryFolder; }
HistorySink& HistoryShown() { return RecordsOfTheRun().HistoryShown; }
WriteFailureReporter& WriteFailures() { return RecordsOfTheRun().WriteFailures; }

}  // namespace qirel
