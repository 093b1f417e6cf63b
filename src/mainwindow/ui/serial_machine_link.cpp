#include "mainwindow/ui/serial_machine_link.h"

#include "machine/live_readings.h"
#include "machine/test_run.h"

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
    if (!link_.CommOpenQuietly()) return false;
    StopCrosshead();
    return true;
}

void SerialMachineLink::StopTestForExit() {
    if (run_) run_->StopForExit();
}

void SerialMachineLink::KeepTestForExit() {
    if (run_) run_->KeepForExit();
}

}  // namespace qirel
