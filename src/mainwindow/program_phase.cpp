/*
 * Moves the start-up phase only forward, each transition ignored from any other phase and frozen
 * once the end has begun; the end advances one step at a time.
 */
#include "mainwindow/program_phase.h"

namespace qirel {

void ProgramPhase::Refuse() {
    if (start_ == StartPhase::BeforeLock) start_ = StartPhase::Refused;
}

void ProgramPhase::LockTaken() {
    if (start_ == StartPhase::BeforeLock) start_ = StartPhase::LockHeld;
}

void ProgramPhase::RecordsRead() {
    if (start_ == StartPhase::LockHeld && !begun_) start_ = StartPhase::RecordsRead;
}

void ProgramPhase::StartedUp() {
    if (start_ == StartPhase::RecordsRead && !begun_) start_ = StartPhase::Running;
}

bool ProgramPhase::HoldsLock() const {
    const bool taken =
        start_ == StartPhase::LockHeld || start_ == StartPhase::RecordsRead || start_ == StartPhase::Running;
    return taken && !Ended();
}

bool ProgramPhase::BeginEnd() {
    if (!HoldsLock()) return false;
    begun_ = true;
    return true;
}

void ProgramPhase::Finished(EndStep step) {
    if (!begun_ || step != next_ || next_ == EndStep::Done) return;
    // Relies on EndStep's values being consecutive, so adding one gives the next declared step.
    next_ = static_cast<EndStep>(static_cast<std::uint8_t>(next_) + 1);
}

}  // namespace qirel
