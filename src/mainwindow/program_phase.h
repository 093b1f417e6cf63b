// The program's phase from its start to its end, in one place: how far the
// start-up came, and which step of the end comes next.
//
// The start-up: before the lock, refused (another copy runs, or the folder
// cannot take the lock: nothing is read or written, and the window goes
// without questions), the lock held, the records read (the settings and the
// test information, which the end writes back), running (the start-up ran
// to its end).
//
// The end runs its steps in a fixed order, whether the operator asked for it
// (Exit, closing the window) or the system did (a signal), and from wherever
// the start-up came: first the crosshead's stop, then the file work. A step
// that asks the operator something runs an event loop in which a signal can
// end the program: that end runs the step under way again, without
// questions, and the rest after it, so that the program ends as a signal
// ends it anywhere else.
#pragma once

#include <cstdint>

namespace qirel {

enum class StartPhase : std::uint8_t {
    BeforeLock,  // nothing done yet
    Refused,     // the lock was not taken
    LockHeld,    // the lock is held; the records are not read yet
    RecordsRead,
    Running,
};

// The steps of the end, in their order.
enum class EndStep : std::uint8_t {
    StopTest,     // a running test stops (an end without questions only)
    Stop,         // the queued commands, then the stop of a crosshead that may move
    KeepTest,     // the points of a test stopped for the end stay for the next start
    Release,      // the loaded samples are released (edited information offered)
    Records,      // the settings and the test information are written
    Leftovers,    // what is left of the recording file goes
    ClosePort,
    Folders,      // empty data folders are removed
    History,      // "Program End"; then the lock goes
    Done,
};

class ProgramPhase {
public:
    // The start-up.
    void Refuse();
    void LockTaken();
    void RecordsRead();
    void StartedUp();

    StartPhase Start() const { return start_; }
    // The lock is held (from the start-up on until the end is done).
    bool HoldsLock() const;
    // The records were read: the end writes them back.
    bool HasReadRecords() const { return start_ >= StartPhase::RecordsRead; }
    // The start-up ran to its end (also once the end has begun).
    bool Loaded() const { return start_ == StartPhase::Running; }
    // Running, the end not begun: what closing the window asks first.
    bool Running() const { return Loaded() && !begun_; }
    bool Ending() const { return begun_ && next_ != EndStep::Done; }
    bool Ended() const { return begun_ && next_ == EndStep::Done; }

    // The end begins, or goes on from the step under way: true when there
    // are steps to run (the lock is held and the end is not done).
    bool BeginEnd();
    // The step to run now (Done when the end is done or not begun).
    EndStep Next() const { return begun_ ? next_ : EndStep::Done; }
    // `step` is done: the next one follows. A step that is not the one
    // under way changes nothing (an end that went on without questions
    // has done it already).
    void Finished(EndStep step);

private:
    StartPhase start_ = StartPhase::BeforeLock;
    bool begun_ = false;
    EndStep next_ = EndStep::StopTest;
};

}  // namespace qirel
