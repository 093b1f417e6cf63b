// A test run's host that answers as an idle window does: the indicator
// answering, the stopwatch at 0, no samples, no automatic return, every
// order and every request to the window passed over. Fakes derive from it
// and take the calls their test looks at.
#pragma once

#include <string_view>

#include "machine/test_run.h"

namespace qirel::test {

class IdleRunHost : public TestRunHost {
public:
    void SendOrder(std::string_view) override {}
    void ShowMotionSlider(int) override {}
    IndicatorState Indicator() const override { return IndicatorState::Answering; }
    void ShowNotConnected() override {}
    double Stopwatch() override { return 0; }
    void History(std::string_view) override {}
    void CommitTypedEdits() override {}
    int SampleCount() const override { return 0; }
    void PressClear(bool) override {}
    void ShowTestRunning(bool) override {}
    void ShowStepCounters(std::string_view, std::string_view) override {}
    void ShowStartFields(std::string_view, std::string_view, std::string_view) override {}
    void ClearResultRecord(ResultRecord& result) override { result = ResultRecord{}; }
    void StartAnyWork(AnyWorkJob, int) override {}
    void StopAnyWork() override {}
    void FocusStop() override {}
    void DrawLiveSegment() override {}
    void TakeLotRowSpecimen() override {}
    void ShowTestEnding() override {}
    void SaveTestedSample(std::span<const CurvePoint>) override {}
    bool AutoReturnTicked() const override { return false; }
    void PressReturn() override {}
    void ShowStatusMessage(std::string_view) override {}
    void ShowStandingMessage(std::string_view) override {}
};

}  // namespace qirel::test
