// The one rule of what may act: every kind of act in every state, as the
// operator and the machine expect it.
#include <gtest/gtest.h>

#include <string>

#include "core/operator_acts.h"

namespace qirel {
namespace {

struct ActCase {
    OperatorAct act;
    bool idle;          // no test runs, no dialog shows
    bool duringTest;    // a test runs, no dialog shows
    bool behindDialog;  // no test runs, a dialog shows over the control
    bool both;          // a test runs and a dialog shows (its end's save question)
};

constexpr ActCase kCases[] = {
    // act                       idle   test   dialog  both
    {OperatorAct::Stop,          true,  true,  true,   true},
    {OperatorAct::Jog,           true,  true,  false,  false},
    {OperatorAct::Start,         true,  false, false,  false},
    {OperatorAct::Return,        true,  false, false,  false},
    {OperatorAct::Command,       true,  false, false,  false},
    {OperatorAct::GraphPicture,  true,  false, false,  false},
    {OperatorAct::Setting,       true,  true,  false,  false},
    {OperatorAct::View,          true,  true,  false,  false},
};

TEST(OperatorActs, EachActInEachState) {
    for (const ActCase& c : kCases) {
        SCOPED_TRACE(std::string(OperatorActName(c.act)));
        EXPECT_EQ(MayAct(c.act, {.testRuns = false, .behindDialog = false}), c.idle);
        EXPECT_EQ(MayAct(c.act, {.testRuns = true, .behindDialog = false}), c.duringTest);
        EXPECT_EQ(MayAct(c.act, {.testRuns = false, .behindDialog = true}), c.behindDialog);
        EXPECT_EQ(MayAct(c.act, {.testRuns = true, .behindDialog = true}), c.both);
    }
}

}  // namespace
}  // namespace qirel
