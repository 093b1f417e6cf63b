#include "mainwindow/ui/serial_machine_link.h"

#include "core/comm_settings.h"
#include "machine/comm_link.h"
#include "machine/live_readings.h"
#include "machine/port_map.h"
#include "machine/test_run.h"
#include "machine/ui/start_up_stop.h"

namespace qirel {

SerialMachineLink::~SerialMachineLink() { link_.Live().SetLiveLabels(nullptr); }

void SerialMachineLink::AttachLiveLabels(LiveLabels* labels) { link_.Live().SetLiveLabels(labels); }

void SerialMachineLink::AnyWorkTick(AnyWorkJob job) {
    if (run_) run_->AnyWorkTimer(job);
}

std::int16_t SerialMachineLink::TestState() const { return run_ ? run_->TestState() : std::int16_t{0}; }

bool SerialMachineLink::MovingAtTestSpeed() const { return run_ && run_->MovingAtTestSpeed(); }
void SerialMachineLink::StopCrosshead() {
    link_.AssumeCrossheadMoving();
    if (run_) run_->Moving_Stop();
    // The stop goes out now, behind whatever the start-up queued before it,
    // rather than at the poll timer's first tick: the start-up has file
    // work to do before then (the offer of a killed test's points).
    link_.SendQueueNow();
}

bool SerialMachineLink::OpenAndStopFirst() {
    link_.HoldHistory();
    // What the start-up's first act, the stop from the last-stop record,
    // did: a stop that could not go out is told once the history has begun.
    const std::optional<StartUpStop> first = TakeStartUpStop();
    const auto history = [this](const std::string& line) {
        if (link_.Live().link.services.History) link_.Live().link.services.History(line);
    };
    if (first && !StartUpStopText(*first).empty()) history(StartUpStopText(*first));
    if (!link_.CommOpenQuietly()) return false;
    KeepRecord();
    // The stop went out to this very port already, before the lock and the
    // files: it counts as this opening's stop, with its history lines, and
    // is not sent again.
    if (first && first->outcome == StartUpStop::Outcome::Sent && first->port == link_.PortControlName()) {
        std::string stop;
        const std::vector<std::string> commands = StopButtonCommands();
        for (const std::string& command : commands) stop += command;
        if (stop == first->stop) {
            for (const std::string& command : commands) history(CommandHistoryText(command));
            return true;
        }
    }
    StopCrosshead();
    return true;
}

bool SerialMachineLink::CommOpen() {
    if (!link_.CommOpen()) return false;
    KeepRecord();
    return true;
}

void SerialMachineLink::KeepRecord() {
    std::string reason;
    if (!KeepLastStopRecord(link_.Folder(), link_.PortControlName(), LineSettingsText(tComm()), reason) &&
        link_.Live().link.services.History)
        link_.Live().link.services.History("Last Stop Record Not Written: " + reason);
}

void SerialMachineLink::StopTestForExit() {
    if (run_) run_->StopForExit();
}

void SerialMachineLink::KeepTestForExit() {
    if (run_) run_->KeepForExit();
}

}  // namespace qirel
