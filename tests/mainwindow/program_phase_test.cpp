// The program's phase: how far the start-up came, what that means for the
// end, and the end's steps, also when a signal's end takes over from the
// operator's in the middle of a question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/program_phase.h"

namespace qirel {
namespace {

// Runs the start-up events of `script`: 'R' refused, 'L' lock taken,
// 'D' records read, 'S' started up, 'E' the end begins.
ProgramPhase After(const std::string& script) {
    ProgramPhase p;
    for (char c : script) {
        switch (c) {
            case 'R': p.Refuse(); break;
            case 'L': p.LockTaken(); break;
            case 'D': p.RecordsRead(); break;
            case 'S': p.StartedUp(); break;
            case 'E': p.BeginEnd(); break;
        }
    }
    return p;
}

// The steps an end runs from where it is, each finished in turn.
std::vector<EndStep> RunEnd(ProgramPhase& p) {
    std::vector<EndStep> run;
    if (!p.BeginEnd()) return run;
    for (EndStep s = p.Next(); s != EndStep::Done; s = p.Next()) {
        run.push_back(s);
        p.Finished(s);
    }
    return run;
}

const std::vector<EndStep> kAllSteps = {EndStep::StopTest, EndStep::Stop,      EndStep::KeepTest,
                                        EndStep::Release,  EndStep::Records,   EndStep::Leftovers,
                                        EndStep::ClosePort, EndStep::Folders,  EndStep::History};

TEST(ProgramPhase, WhatEachPointOfTheStartUpMeans) {
    struct Case {
        const char* script;
        StartPhase start;
        bool lock, records, loaded, running;
    };
    const Case cases[] = {
        {"", StartPhase::BeforeLock, false, false, false, false},
        {"R", StartPhase::Refused, false, false, false, false},
        {"L", StartPhase::LockHeld, true, false, false, false},
        {"LD", StartPhase::RecordsRead, true, true, false, false},
        {"LDS", StartPhase::Running, true, true, true, true},
        // Out of order: nothing is skipped.
        {"D", StartPhase::BeforeLock, false, false, false, false},
        {"LS", StartPhase::LockHeld, true, false, false, false},
        {"RL", StartPhase::Refused, false, false, false, false},
        {"LDSR", StartPhase::Running, true, true, true, true},
        // A start-up that goes on after the end began does not count.
        {"LED", StartPhase::LockHeld, true, false, false, false},
        {"LDES", StartPhase::RecordsRead, true, true, false, false},
        // Ending: the lock is held until the end is done, and the program
        // counts as loaded, no longer as running.
        {"LDSE", StartPhase::Running, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramPhase p = After(c.script);
        EXPECT_EQ(p.Start(), c.start);
        EXPECT_EQ(p.HoldsLock(), c.lock);
        EXPECT_EQ(p.HasReadRecords(), c.records);
        EXPECT_EQ(p.Loaded(), c.loaded);
        EXPECT_EQ(p.Running(), c.running);
    }
}

// Every end that holds the lock runs every step once, in order, the stop
// before any file work; an end without the lock runs none.
TEST(ProgramPhase, TheEndRunsEveryStepOnceInOrder) {
    for (const char* script : {"L", "LD", "LDS"}) {
        SCOPED_TRACE(script);
        ProgramPhase p = After(script);
        EXPECT_EQ(p.Next(), EndStep::Done);  // not begun
        EXPECT_EQ(RunEnd(p), kAllSteps);
        EXPECT_TRUE(p.Ended());
        EXPECT_FALSE(p.Ending());
        EXPECT_FALSE(p.HoldsLock());
        EXPECT_EQ(RunEnd(p), std::vector<EndStep>{});  // a second end does nothing
        EXPECT_EQ(p.Loaded(), std::string(script) == "LDS");
    }
    for (const char* script : {"", "R"}) {
        SCOPED_TRACE(script);
        ProgramPhase p = After(script);
        EXPECT_EQ(RunEnd(p), std::vector<EndStep>{});
        EXPECT_FALSE(p.Ended());
    }
}

// The operator's end waits in a question of its release step; a signal's
// end goes on from that step, and the operator's end, should it come back,
// finds nothing more to do.
TEST(ProgramPhase, ASignalDuringTheEndsQuestionGoesOnFromTheStepUnderWay) {
    ProgramPhase p = After("LDS");
    ASSERT_TRUE(p.BeginEnd());
    for (EndStep s : {EndStep::StopTest, EndStep::Stop, EndStep::KeepTest}) p.Finished(s);
    ASSERT_EQ(p.Next(), EndStep::Release);
    EXPECT_TRUE(p.Ending());
    EXPECT_TRUE(p.HoldsLock());

    const std::vector<EndStep> rest(kAllSteps.begin() + 3, kAllSteps.end());
    EXPECT_EQ(RunEnd(p), rest);
    p.Finished(EndStep::Release);  // the operator's step, back from its question
    EXPECT_EQ(p.Next(), EndStep::Done);
    EXPECT_TRUE(p.Ended());

    // A step finished out of turn changes nothing.
    ProgramPhase q = After("LDSE");
    q.Finished(EndStep::Records);
    EXPECT_EQ(q.Next(), EndStep::StopTest);
}

}  // namespace
}  // namespace qirel
