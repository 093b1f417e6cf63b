// Filters, test speed and targets, analysis conditions and the step
// programme without the window: what each commit stores, shows, writes and
// sends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/numfmt.h"
#include "core/units.h"
#include "mainwindow/panel_conditions.h"
#include "mainwindow/panel_steps.h"
#include "panel_fixture.h"

using namespace qirel;

namespace {

// Wraps a command body between the ASCII STX and ETX control bytes, the framing the queued
// commands are expected to carry.
std::string Framed(const std::string& body) { return "\x02" + body + "\x03"; }

// Records in call order which recalculation steps a commit triggers. Built always reports true.
struct LoggingResults : ResultAnalysis {
    std::vector<std::string>& log;
    explicit LoggingResults(std::vector<std::string>& l) : log(l) {}
    bool Built() const override { return true; }
    void BuildResultGrid() override { log.push_back("BuildResultGrid"); }
    void SetResultGridNames() override {}
    void RecalcAllResults() override { log.push_back("RecalcAllResults"); }
};

// Logs each full redraw with its argument, so the tests can check both that curves are redrawn and
// where in the sequence.
struct LoggingCurves : NullCurveDisplay {
    std::vector<std::string>& log;
    explicit LoggingCurves(std::vector<std::string>& l) : log(l) {}
    void DrawAllCurves(std::int16_t s) override { log.push_back("DrawAllCurves(" + std::to_string(s) + ")"); }
};

}  // namespace

// ---- Filters -------------------------------------------------------------------------

using PanelFilters = PanelRecords;

// Half-way values go to the even neighbour, 2.5 to 2 and 3.5 to 4, before the clamp. Unreadable
// text and values below one give 1; anything above 100, even 1e300, gives 100.
TEST(PanelFilterWindow, RoundedToEvenThenWithinOneToHundred) {
    struct Case {
        const char* text;
        std::int32_t n;
    } cases[] = {{"0", 1}, {"-3", 1}, {"x", 1}, {"250", 100}, {"1e10", 100}, {"1e300", 100},
                 {"2.5", 2}, {"3.5", 4}, {"30", 30}, {"99.6", 100}};
    for (const Case& c : cases) EXPECT_EQ(FilterWindowFromText(c.text), c.n) << c.text;
}

TEST_F(PanelFilters, EveryCommitAndSwitchWritesTheCalibration) {
    const std::string unchanged = FilterBoxText(0);
    // Unlike a test-condition box, a filter box left unchanged still writes the calibration file.
    EXPECT_EQ(Writes([&] { EXPECT_EQ(CommitFilterBox(0, Left(unchanged), folder()), unchanged); }),
              Files{kCalibrationFileName});
    // 7.5 rounds to the even 8, which is shown and stored in SmoothLen slot 1. Box 4 feeds slot 1
    // and box 3 feeds slot 0.
    EXPECT_EQ(Writes([&] { EXPECT_EQ(CommitFilterBox(4, Typed("7.5"), folder()), "8"); }),
              Files{kCalibrationFileName});
    EXPECT_EQ(tMachineSetup().SmoothLen[1], 8);
    CommitFilterBox(3, Typed("12"), folder());
    EXPECT_EQ(tMachineSetup().SmoothLen[0], 12);
    // A filter switch writes the calibration file and stores on as -1 and off as 0.
    EXPECT_EQ(Writes([&] { SetFilterSwitch(1, true, folder()); }), Files{kCalibrationFileName});
    EXPECT_EQ(tMachineSetup().FilterOn[1], -1);
    SetFilterSwitch(1, false, folder());
    EXPECT_EQ(tMachineSetup().FilterOn[1], 0);
}

// ---- Test conditions -------------------------------------------------------------------

using PanelTestCond = PanelRecords;

TEST_F(PanelTestCond, FormatsPerBoxAndFilesOnlyWhenTheValueChanged) {
    // The displacement target uses the displacement decimals and the load target the load
    // decimals. So the same 12.5 shows as 12.50 in box 2 and 12.5 in box 4.
    CurrentGraph().Decimals[kQtyLoad] = 1;
    CurrentGraph().Decimals[kQtyDisp] = 2;
    EXPECT_EQ(Writes([&] { EXPECT_EQ(CommitTestCondBox(2, Typed("12.5"), false, queue, folder()).shown, "12.50"); }),
              (Files{kSettingsFileName, kCalibrationFileName}));
    EXPECT_EQ(tSettings().TestCond.DispTarget, 12.5);
    EXPECT_EQ(CommitTestCondBox(4, Typed("12.5"), false, queue, folder()).shown, "12.5");
    EXPECT_EQ(CommitTestCondBox(3, Typed("3"), false, queue, folder()).shown, "3.0");
    EXPECT_EQ(CommitTestCondBox(0, Typed("-4"), false, queue, folder()).shown, "-4.0") << "no range on the targets";
    // Committing the value already stored writes neither file.
    EXPECT_EQ(Writes([&] { CommitTestCondBox(2, Typed("12.5"), false, queue, folder()); }), Files{});
    // The text the box shows, typed over a value it rounds: the value typed.
    tSettings().TestCond.DispTarget = 12.504;
    // The shown 12.50, typed over a stored 12.504, counts as a change, so both files are written
    // and 12.5 is stored.
    EXPECT_EQ(Writes([&] { CommitTestCondBox(2, Typed("12.50"), false, queue, folder()); }),
              (Files{kSettingsFileName, kCalibrationFileName}));
    EXPECT_EQ(tSettings().TestCond.DispTarget, 12.5);
    // A number too large to keep is refused: the stored value is shown again.
    EXPECT_EQ(CommitTestCondBox(2, Typed("1e400"), false, queue, folder()).shown, "12.50");
    EXPECT_EQ(tSettings().TestCond.DispTarget, 12.5);
}

TEST_F(PanelTestCond, SwitchesWriteTheSettingsAndMaintainLoadStoresOne) {
    // A target switch writes only the settings file and stores -1 for on.
    EXPECT_EQ(Writes([&] { SetTargetSwitch(TargetSwitch::DispTarget, true, folder()); }), Files{kSettingsFileName});
    EXPECT_EQ(tSettings().TestCond.DispTargetOn, -1);
    EXPECT_TRUE(TargetSwitchOn(TargetSwitch::DispTarget));
    SetTargetSwitch(TargetSwitch::DispTarget, false, folder());
    EXPECT_EQ(tSettings().TestCond.DispTargetOn, 0);
    // Keep-load stores 1 for on, not -1.
    EXPECT_EQ(Writes([&] { SetKeepLoad(true, folder()); }), Files{kSettingsFileName});
    EXPECT_EQ(tSettings().TestCond.KeepLoad, 1);
    SetKeepLoad(false, folder());
    EXPECT_EQ(tSettings().TestCond.KeepLoad, 0);
}

TEST(PanelSpeedCommands, DirectionFromLevelAndCrossheadThenFiveDigits) {
    using Pair = std::array<std::string, 2>;
    // A positive count with direction 1 gives SH, flipping either sign gives SL, and zero gives
    // ST. The speed frame carries the count's magnitude in five zero-padded digits, so -25 gives
    // SC00025.
    EXPECT_EQ(SpeedCommands(100, 1), (Pair{Framed("SH"), Framed("SC00100")}));
    EXPECT_EQ(SpeedCommands(100, -1), (Pair{Framed("SL"), Framed("SC00100")}));
    EXPECT_EQ(SpeedCommands(-25, 1), (Pair{Framed("SL"), Framed("SC00025")}));
    EXPECT_EQ(SpeedCommands(0, 1), (Pair{Framed("ST"), Framed("SC00000")}));
    EXPECT_EQ(SpeedCommands(99999, 1)[1], Framed("SC99999"));
}

TEST_F(PanelTestCond, SpeedDuringATestIsSentOnceStoredAndBothFilesWritten) {
    // The fixture's default test speed is 10, so typing 10 while idle stores no new value and
    // sends nothing.
    ASSERT_EQ(tMachineSetup().TestSpeed, 10);
    // Not running: stored, nothing sent.
    EXPECT_EQ(CommitTestCondBox(kTestSpeedBox, Typed("10"), false, queue, folder()).shown, "10.00");
    EXPECT_TRUE(Queued().empty());

    // Running, tension (crosshead up): 20 mm/min is 200 counts of the default calibration.
    TestCondCommit c;
    // While running, a changed speed writes both files and queues the two frames. The default
    // calibration turns 20 mm/min into 200 counts, ten per mm/min.
    EXPECT_EQ(Writes([&] { c = CommitTestCondBox(kTestSpeedBox, Typed("20"), true, queue, folder()); }),
              (Files{kSettingsFileName, kCalibrationFileName}));
    EXPECT_EQ(c.shown, "20.00");
    EXPECT_EQ(tMachineSetup().TestSpeed, 20);
    // Each call to Queued shows only the frames of the last commit, so every check sees just what
    // that commit sent.
    EXPECT_EQ(Queued(), (std::vector<std::string>{Framed("SH"), Framed("SC00200")}));

    // Compression runs down; a 0 stops the crosshead.
    tSettings().TestKind = 1;
    CommitTestCondBox(kTestSpeedBox, Typed("10"), true, queue, folder());
    EXPECT_EQ(Queued(), (std::vector<std::string>{Framed("SL"), Framed("SC00100")}));
    CommitTestCondBox(kTestSpeedBox, Typed("0"), true, queue, folder());
    EXPECT_EQ(Queued(), (std::vector<std::string>{Framed("ST"), Framed("SC00000")}));

    // The 0 is the stop also where the calibration reads the count 0 as
    // 0.5 mm/min.
    tRangeOutput().SpeedOut[0].Offset = 0.5;
    // The previous commit stored 0. Setting 10 back makes the next 0 a change, so it is sent.
    tMachineSetup().TestSpeed = 10;
    CommitTestCondBox(kTestSpeedBox, Typed("0"), true, queue, folder());
    EXPECT_EQ(Queued(), (std::vector<std::string>{Framed("ST"), Framed("SC00000")}));
    // Restores the default calibration so the later steps see ten counts per mm/min again.
    tRangeOutput().SpeedOut[0] = SpeedOutputCal::Defaults(0);

    // Not moving at the test speed (holding at a target, stopping, a step
    // programme, jogged): kept for the next move, nothing sent.
    EXPECT_EQ(CommitTestCondBox(kTestSpeedBox, Typed("25"), false, queue, folder()).shown, "25.00");
    EXPECT_EQ(tMachineSetup().TestSpeed, 25);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(PanelTestCond, RefusedSpeedsPutTheOldTextBackAndSendNothing) {
    // Each case must leave the speed, the files and the queue untouched. While running, 10 is
    // refused because it is the speed already stored.
    struct Case {
        const char* typed;
        bool running;
    } cases[] = {
        {"-5", true},  {"abc", true}, {"", true},  {"1e999", true},
        {"10", true},   // the speed it already has
        {"-5", false}, {"abc", false},
    };
    for (const Case& c : cases) {
        // Reset for each case so every commit starts from the same stored speed of 10.
        tMachineSetup().TestSpeed = 10;
        TestCondCommit r;
        EXPECT_EQ(Writes([&] { r = CommitTestCondBox(kTestSpeedBox, Typed(c.typed), c.running, queue, folder()); }), Files{})
            << c.typed;
        EXPECT_EQ(r.shown, "10.00") << c.typed;
        EXPECT_EQ(tMachineSetup().TestSpeed, 10) << c.typed;
        EXPECT_TRUE(Queued().empty()) << c.typed;
    }
}

TEST_F(PanelTestCond, SpeedGoesToTheCalibrationInMillimetresPerMinute) {
    // In centimetres, 10 cm/min is 100 mm/min, so the default calibration sends 1000 counts as
    // SC01000.
    tSettings().Units.Length = LengthUnit::cm;
    tMachineSetup().TestSpeed = 5;
    CommitTestCondBox(kTestSpeedBox, Typed("10"), true, queue, folder());
    EXPECT_EQ(Queued(), (std::vector<std::string>{Framed("SH"), Framed("SC01000")}));
    EXPECT_EQ(SpeedOutputOfDisplaySpeed(1), 100);  // 1 cm/min = 10 mm/min

    // A calibration that gives no count keeps the old speed and sends nothing.
    tRangeOutput().SpeedOut[0].Coefficient = 0;
    EXPECT_EQ(CommitTestCondBox(kTestSpeedBox, Typed("12"), true, queue, folder()).shown, "10.00");
    EXPECT_EQ(tMachineSetup().TestSpeed, 10);
    EXPECT_TRUE(Queued().empty());

    // Neither does an unknown display unit, nor a count of more than five digits.
    tRangeOutput().SpeedOut[0] = SpeedOutputCal::Defaults(0);
    // With a span of 1e7 and display in mm, 9999.9 mm/min still maps to 99999, the largest
    // five-digit count. 1e6 would need more digits and gives nullopt.
    tRangeOutput().SpeedOut[0].SpanOutput = 1e7;
    tSettings().Units.Length = LengthUnit::mm;
    EXPECT_EQ(SpeedOutputOfDisplaySpeed(9999.9), 99999);
    EXPECT_EQ(SpeedOutputOfDisplaySpeed(1e6), std::nullopt);
    // 40 matches no length unit, so no count is given.
    tSettings().Units.Length = 40;
    EXPECT_EQ(SpeedOutputOfDisplaySpeed(10), std::nullopt);
}

// ---- Analysis conditions ------------------------------------------------------------

using PanelAnalysis = PanelRecords;

TEST_F(PanelAnalysis, ChangedPointsRecomputeAndWriteThreeFiles) {
    std::vector<std::string> log;
    LoggingResults results(log);
    LoggingCurves curves(log);
    // The fixture's first elongation point shows as 100.0, so committing 100 again is no change.
    ASSERT_EQ(AnalysisBoxText(0), "100.0");
    EXPECT_EQ(Writes([&] { CommitAnalysisBox(0, Typed("100"), folder(), results, curves); }), Files{});
    EXPECT_TRUE(log.empty()) << "the value it had";

    // A changed point writes the data-info, settings and calibration files. It then rebuilds the
    // grid, recalculates, and redraws the curves with argument 0, in that order.
    EXPECT_EQ(Writes([&] { EXPECT_EQ(CommitAnalysisBox(0, Typed("150"), folder(), results, curves), "150.0"); }),
              (Files{kDataInfoFileName, kSettingsFileName, kCalibrationFileName}));
    EXPECT_EQ(tSettings().ElongPoint[0], 150);
    EXPECT_EQ(log, (std::vector<std::string>{"BuildResultGrid", "RecalcAllResults", "DrawAllCurves(0)"}));

    // The X range keeps two decimals whatever the kind; a start above the end is kept.
    CurrentGraph().Decimals[kQtyDisp] = 4;
    EXPECT_EQ(CommitAnalysisBox(3, Typed("7.5"), folder(), results, curves), "7.50");
    EXPECT_EQ(tSettings().Section.From, 7.5);

    // The after-break values change no result by themselves.
    log.clear();
    // Box 5 is the diameter after the break, shown with the displacement decimals, now 4. It
    // writes the three files but triggers no rebuild, recalculation or redraw.
    EXPECT_EQ(Writes([&] { EXPECT_EQ(CommitAnalysisBox(5, Typed("8"), folder(), results, curves), "8.0000"); }),
              (Files{kDataInfoFileName, kSettingsFileName, kCalibrationFileName}));
    EXPECT_EQ(tDataInfo().DiameterAfter, 8);
    EXPECT_TRUE(log.empty());
}

TEST_F(PanelAnalysis, CalculationGivesEveryLoadedSampleTheValue) {
    std::vector<std::string> log;
    LoggingResults results(log);
    // Two samples are loaded, the second added by path, so the copy has to reach both.
    LoadOneSample();
    LoadedSamples().Add("/data/Noname_002.dat");
    tDataInfo().GaugeAfter = 61.5;
    // Argument 1 copies only the gauge length after the break into every loaded sample and marks
    // that field changed. It writes no file, and it rebuilds and recalculates without redrawing.
    // The diameter of sample 1 stays 0.
    EXPECT_EQ(Writes([&] { CalculateAfterBreak(1, results); }), Files{});
    EXPECT_EQ(aSampleInfo(0).GaugeAfter, 61.5);
    EXPECT_EQ(aSampleInfo(1).GaugeAfter, 61.5);
    EXPECT_EQ(aSampleInfo(1).DiameterAfter, 0);
    EXPECT_TRUE(aInfoChanged()[kInfoGaugeAfter]);
    EXPECT_EQ(log, (std::vector<std::string>{"BuildResultGrid", "RecalcAllResults"}));
}

// ---- Boxes left as the program showed them ----------------------------------------

using PanelUnchanged = PanelRecords;

// A box left with the text the program put in it stores nothing: the value
// keeps what its rounded text does not show, and nothing is sent.
TEST_F(PanelUnchanged, BoxesLeftAsShownKeepTheirValues) {
    NullResultAnalysis results;
    NullCurveDisplay curves;
    struct Case {
        const char* what;
        // A reference, so each case points at a live record field that the loops can set and then
        // inspect.
        double& field;
        std::function<std::string()> shown;
        std::function<std::string(const BoxEntry& box)> commit;
    } cases[] = {
        {"test speed", tMachineSetup().TestSpeed, [] { return TestCondBoxText(kTestSpeedBox); },
         [&](const BoxEntry& b) { return CommitTestCondBox(kTestSpeedBox, b, true, queue, folder()).shown; }},
        {"target load", tSettings().TestCond.LoadTarget, [] { return TestCondBoxText(4); },
         [&](const BoxEntry& b) { return CommitTestCondBox(4, b, false, queue, folder()).shown; }},
        {"elongation point", tSettings().ElongPoint[1], [] { return AnalysisBoxText(1); },
         [&](const BoxEntry& b) { return CommitAnalysisBox(1, b, folder(), results, curves); }},
        {"diameter after the break", tDataInfo().DiameterAfter, [] { return AnalysisBoxText(5); },
         [&](const BoxEntry& b) { return CommitAnalysisBox(5, b, folder(), results, curves); }},
        {"step speed", tTestControl().StepSpeed[2], [] { return StepBoxText(8); },
         [&](const BoxEntry& b) { return CommitStepBox(8, b, folder()); }},
        {"step load target", tTestControl().StepLoadTarget[2], [] { return StepBoxText(10); },
         [&](const BoxEntry& b) { return CommitStepBox(10, b, folder()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 12.3456789 has more digits than any of these boxes shows, so the shown text is a
        // rounding of it.
        c.field = 12.3456789;
        const std::string text = c.shown();
        ASSERT_NE(text, "12.3456789");
        // Left with the shown text, each commit returns that text and keeps the unrounded value.
        EXPECT_EQ(c.commit(Left(text)), text);
        EXPECT_EQ(c.field, 12.3456789);
    }
    EXPECT_TRUE(Queued().empty()) << "the unchanged speed of a running test is not sent again";

    // The same texts typed: each value becomes what its box shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.field = 12.3456789;
        const std::string text = c.shown();
        // Typing the same text is a real entry: the stored value becomes the number the text reads
        // as.
        EXPECT_EQ(c.commit(Typed(text)), text);
        EXPECT_EQ(c.field, ParseLeadingNumber(text));
    }

    // Whole numbers a foreign file gave beyond their boxes' ranges stay too.
    tMachineSetup().FilterLen[0] = 150;
    EXPECT_EQ(CommitFilterBox(0, Left("150"), folder()), "150");
    EXPECT_EQ(tMachineSetup().FilterLen[0], 150);
    tTestControl().Passes = 12;
    EXPECT_EQ(CommitPassCount(Left("12"), folder()), "12");
    EXPECT_EQ(tTestControl().Passes, 12);
}

// ---- Step programme ---------------------------------------------------------------

using PanelSteps = PanelRecords;

TEST(PanelPassCount, RoundedToEvenThenWithinOneToTen) {
    struct Case {
        const char* text;
        std::int32_t n;
    } cases[] = {{"0", 1}, {"-2", 1}, {"x", 1}, {"11", 10}, {"1e9", 10}, {"2.5", 2}, {"3.5", 4}, {"7", 7}};
    // Same half-to-even rounding as the filter window, but clamped to 1 through 10.
    for (const Case& c : cases) EXPECT_EQ(PassCountFromText(c.text), c.n) << c.text;
}

TEST_F(PanelSteps, EveryEditWritesTheCalibration) {
    // 3.5 rounds to the even 4.
    EXPECT_EQ(Writes([&] { EXPECT_EQ(CommitPassCount(Typed("3.5"), folder()), "4"); }), Files{kCalibrationFileName});
    EXPECT_EQ(tTestControl().Passes, 4);
    // Unlike the test-condition boxes, a step box writes the calibration even when left unchanged.
    EXPECT_EQ(Writes([&] { CommitStepBox(6, Left(StepBoxText(6)), folder()); }), Files{kCalibrationFileName});
    // Box 6 is step 1's load target. The boxes go four per step: speed, displacement, load and
    // hold.
    EXPECT_EQ(Writes([&] { EXPECT_EQ(CommitStepBox(6, Typed("-12.5"), folder()), "-12.5"); }),
              Files{kCalibrationFileName});
    EXPECT_EQ(tTestControl().StepLoadTarget[1], -12.5) << "no range: stored as typed";
    EXPECT_EQ(Writes([&] { SetStepOn(9, true, folder()); }), Files{kCalibrationFileName});
    EXPECT_EQ(Writes([&] { SetStepRepeat(9, true, folder()); }), Files{kCalibrationFileName});
    // End-method index 19 is step 9 with method 1, at two indices per step.
    EXPECT_EQ(Writes([&] { SetStepEndMethod(19, folder()); }), Files{kCalibrationFileName});
    EXPECT_EQ(tTestControl().StepEndMethod[9], 1);
    // Switch index 10 and end-method index 20 lie past the ten steps, and neither writes anything.
    EXPECT_EQ(Writes([&] { SetStepOn(10, true, folder()); SetStepEndMethod(20, folder()); }), Files{});
}

TEST_F(PanelSteps, ColoursFollowTheSwitchAndTheEndCriterion) {
    using enum BoxColor;
    auto row = [](int s) {
        return std::array<BoxColor, 4>{StepBoxColor(4 * s), StepBoxColor(4 * s + 1), StepBoxColor(4 * s + 2),
                                       StepBoxColor(4 * s + 3)};
    };
    tTestControl().StepOn[0] = -1;
    tTestControl().StepEndMethod[0] = 0;
    // Method 0 greys the load column and method 1 the displacement column. The unknown 5 greys
    // both.
    EXPECT_EQ(row(0), (std::array{Window, Window, Grey, Window}));
    tTestControl().StepEndMethod[0] = 1;
    EXPECT_EQ(row(0), (std::array{Window, Grey, Window, Window}));
    tTestControl().StepEndMethod[0] = 5;  // from a damaged file
    EXPECT_EQ(row(0), (std::array{Window, Grey, Grey, Window}));
    // Off: all four grey, whatever the criterion.
    tTestControl().StepOn[3] = 0;
    // Index 7 sets step 3's method to 1 even while that step is off.
    SetStepEndMethod(7, folder());
    EXPECT_EQ(tTestControl().StepEndMethod[3], 1);
    EXPECT_EQ(row(3), (std::array{Grey, Grey, Grey, Grey}));

    tTestControl().StepOn = {-1, 0, -1, -1, 0, 0, 0, 0, 0, 0};
    // Three entries are -1, and the count is 3.
    EXPECT_EQ(StepsSwitchedOn(), 3);
}

TEST_F(PanelSteps, HeadingsCarryTheDisplayUnits) {
    // Length 0 is mm and load 1 is kgf, as the headings show.
    tSettings().Units.Length = 0;
    tSettings().Units.Load = 1;
    using Four = std::array<std::string, 4>;
    // Language 1 gives English headings, 0 gives Korean ones, and 2 gives none.
    EXPECT_EQ(StepHeadings(1), (Four{"Speed(mm/min)", "Disp(mm)", "Load(kgf)", "Hold(s)"}));
    EXPECT_EQ(StepHeadings(0), (Four{"속도(mm/min)", "변위(mm)", "하중(kgf)", "유지(s)"}));
    tSettings().Units.Length = 1;
    EXPECT_EQ(StepHeadings(1)->at(0), "Speed(cm/min)");
    EXPECT_EQ(StepHeadings(2), std::nullopt);
}

TEST_F(PanelSteps, FormatsPerColumn) {
    // With this decimals table, speed and displacement show two decimals, load one and hold time
    // three.
    CurrentGraph().Decimals = {1, 2, 1, 1, 3, 0, 0, 0, 0, 0};
    tTestControl().StepSpeed[2] = 5;
    tTestControl().StepDispTarget[2] = 12.5;
    tTestControl().StepLoadTarget[2] = 12.5;
    tTestControl().StepHoldTime[2] = 2;
    EXPECT_EQ(StepBoxText(8), "5.00");
    EXPECT_EQ(StepBoxText(9), "12.50");
    EXPECT_EQ(StepBoxText(10), "12.5");
    EXPECT_EQ(StepBoxText(11), "2.000");
}

TEST_F(PanelSteps, UnitChangeConvertsTargetsAndSpeedsButNotHoldTimes) {
    SettingsRecord::UnitsGroup mmKgf, cmN;
    mmKgf.Length = LengthUnit::mm;
    mmKgf.Load = ForceUnit::kgf;
    cmN = mmKgf;
    cmN.Length = LengthUnit::cm;
    cmN.Load = ForceUnit::N;
    tTestControl().StepSpeed[4] = 10;
    tTestControl().StepDispTarget[4] = 10;
    tTestControl().StepLoadTarget[4] = 100;
    tTestControl().StepHoldTime[4] = 30;
    // Going from mm and kgf to cm and N divides the speed and displacement by ten. The load is
    // converted as ChangeForceUnit does, and hold seconds are left alone.
    ConvertStepProgramUnits(mmKgf, cmN);
    EXPECT_DOUBLE_EQ(tTestControl().StepSpeed[4], 1);
    EXPECT_DOUBLE_EQ(tTestControl().StepDispTarget[4], 1);
    EXPECT_DOUBLE_EQ(tTestControl().StepLoadTarget[4], ChangeForceUnit(100, ForceUnit::kgf, ForceUnit::N));
    EXPECT_EQ(tTestControl().StepHoldTime[4], 30);
}
