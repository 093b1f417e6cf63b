// The machine settings without their window: what the controls show for the
// stored records, how each box keeps its text, and Adapt (the speed output's
// line from its two points, refused pairs that store nothing, the load range,
// signs, delay, units and polling).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/machine_settings.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "machine/comm_link.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

// The operator types `text` into a speed box or a maximum-load box.
void TypeSpeed(MachineSettingsForm& f, int box, const std::string& text) {
    f.txtDA[static_cast<std::size_t>(box)] = text;
    f.txtDAEdited[static_cast<std::size_t>(box)] = true;
}
void TypeMaxLoad(MachineSettingsForm& f, int box, const std::string& text) {
    f.txtBuff[static_cast<std::size_t>(box)] = text;
    f.txtBuffEdited[static_cast<std::size_t>(box)] = true;
}

// The records of one test, and a host that writes them into a folder and
// logs what it was asked to do.
struct MachineSettingsRig : MachineSettingsHost {
    MachineSettingsRig() {
        settings = SettingsRecord{};
        setup = MachineSetupRecord::Defaults();
        ranges = RangeOutputRecord::Defaults();
        tables.fill(LinearisationTable::Defaults());
    }
    CalibrationRecords Records() { return {&settings, &setup, &ranges, &tables}; }

    void SelectLoadRange(int index) override { calls.push_back("range " + std::to_string(index)); }
    bool SaveCalibration() override {
        calls.push_back("Calibrat.cfg");
        return WriteFileAtomic(dir.path() / kCalibrationFileName,
                               CalibrationFileBytes(setup, ranges, tables, TestControlRecord::Defaults()));
    }
    bool SaveSettings() override {
        calls.push_back("SetCh.cfg");
        return WriteFileAtomic(dir.path() / kSettingsFileName, EncodeSettings(settings));
    }
    void RefreshMainWindow() override { calls.push_back("refresh"); }
    void ResumePolling() override { link.ResumePolling(); }
    CommLink link;

    TempDir dir;
    SettingsRecord settings;
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables;
    std::vector<std::string> calls;
};

TEST(MachineSettingsForm, ShowsTheDefaults) {
    MachineSettingsRig rig;
    const MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
    EXPECT_EQ(f.txtDA, (std::array<std::string, 8>{"0", "0.0", "5000", "500.0", "500.0", "10.0", "0.20", "1"}));
    EXPECT_EQ(f.unit, "mm/min");
    EXPECT_EQ(f.txtBuff, (std::array<std::string, 4>{"", "", "", ""}));
    EXPECT_EQ(f.loadRange, 0);
    // Up, down, down, down, up, up, up and +, -, -, -, +, +, + by test kind.
    const std::array<int, 7> pattern{0, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(f.crosshead, pattern);
    EXPECT_EQ(f.loadSign, pattern);
    EXPECT_EQ(f.dispSign, pattern);
    EXPECT_EQ(f.loadUnit, 3);  // N
    EXPECT_EQ(f.dispUnit, 0);  // mm
    EXPECT_EQ(f.commType, 0);  // Slave
}

TEST(MachineSettingsForm, StoredCodesTheListsDoNotHoldSelectNothing) {
    MachineSettingsRig rig;
    rig.settings.IndUnits.Length = 5;  // um is not offered
    rig.setup.CrossheadDir[2] = 5;     // neither 1 nor -1: the second item
    rig.ranges.MaxLoad = {0, 12.5, -3, 1000};
    const MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
    EXPECT_EQ(f.dispUnit, -1);
    EXPECT_EQ(f.crosshead[2], 1);
    EXPECT_EQ(f.txtBuff, (std::array<std::string, 4>{"", "12.50", "", "1000.00"}));
}

TEST(MachineSettingsForm, BoxesKeepTheirTextWhenLeft) {
    const struct {
        int box;
        const char* typed;
        const char* kept;
    } cases[] = {
        {kZeroOutputBox, "-5", "0"},       {kSpanOutputBox, "60000", "50000"}, {kSpanOutputBox, "12.6", "13"},
        {kSpanOutputBox, "abc", "0"},      {kZeroValueBox, "3.14159", "3.1"},  {kSpanValueBox, "-7.25x", "-7.3"},
        {4, "250", "250.0"},               {kIntervalBox, "0.256", "0.26"},    {kDispDelayBox, "35", "20"},
        {kDispDelayBox, "20.4", "20"},     {kDispDelayBox, "0", "1"},          {kDispDelayBox, "2.5", "2"},
        {kDispDelayBox, "3.5", "4"},       {kDispDelayBox, "", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(CommitSpeedBox(c.box, c.typed), c.kept) << c.box << " " << c.typed;

    const struct {
        const char* typed;
        const char* kept;
    } loads[] = {{"-3", ""}, {"0", ""}, {"", ""}, {"12.345", "12.35"}, {"500", "500.00"}};
    for (const auto& c : loads) EXPECT_EQ(CommitMaxLoadBox(c.typed), c.kept) << c.typed;
}

TEST(MachineSettingsAdapt, SpeedOutputLineFromTheTwoPoints) {
    MachineSettingsRig rig;
    MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
    TypeSpeed(f, kZeroOutputBox, "1000");
    TypeSpeed(f, kZeroValueBox, "25.0");
    TypeSpeed(f, kSpanOutputBox, "5000");
    TypeSpeed(f, kSpanValueBox, "525.0");
    const MachineAdaptOutcome o = AdaptMachineSettings(f, false, rig.Records(), rig);
    EXPECT_EQ(o.points, SpeedPoints::Valid);
    EXPECT_TRUE(o.calibrationWritten);
    EXPECT_TRUE(o.settingsWritten);
    const SpeedOutputCal& cal = rig.ranges.SpeedOut[0];
    EXPECT_EQ(cal.ZeroOutput, 1000);
    EXPECT_EQ(cal.ZeroValue, 25);
    EXPECT_EQ(cal.SpanOutput, 5000);
    EXPECT_EQ(cal.SpanValue, 525);
    EXPECT_EQ(cal.Coefficient, 0.125);
    EXPECT_EQ(cal.Offset, -100);
    EXPECT_EQ(cal.MaxValue, 525);
    // The motion commands use the new line: (200 + 100) / 0.125.
    EXPECT_EQ(GetSpeedOutput(rig.ranges, 0, 200.0), 2400);
    // The load-rate output (channel 1) is not the dialog's.
    EXPECT_EQ(rig.ranges.SpeedOut[1], SpeedOutputCal::Defaults(1));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"Calibrat.cfg", "SetCh.cfg", "refresh"}));
}

// Equal outputs or equal values fix no line (a zero coefficient, or a
// division by zero): nothing at all is stored and neither file is written.
TEST(MachineSettingsAdapt, PairsThatFixNoLineStoreNothing) {
    const struct {
        const char *o0, *v0, *o1, *v1;
        SpeedPoints refused;
    } cases[] = {
        {"3000", "10.0", "3000", "500.0", SpeedPoints::EqualOutputs},
        {"0", "250.0", "5000", "250.0", SpeedPoints::EqualValues},
        {"0", "0.0", "0", "0.0", SpeedPoints::EqualOutputs},
    };
    for (const auto& c : cases) {
        MachineSettingsRig rig;
        ASSERT_TRUE(rig.SaveCalibration());
        ASSERT_TRUE(rig.SaveSettings());
        rig.calls.clear();
        const auto calBefore = ReadWholeFile(rig.dir.path() / kCalibrationFileName);
        const auto setBefore = ReadWholeFile(rig.dir.path() / kSettingsFileName);
        const MachineSetupRecord setup = rig.setup;
        const RangeOutputRecord ranges = rig.ranges;
        const SettingsRecord::IndUnitsGroup units = rig.settings.IndUnits;

        MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
        f.txtDA = {c.o0, c.v0, c.o1, c.v1, "99.0", "9.0", "0.20", "7"};
        f.txtDAEdited.fill(true);
        TypeMaxLoad(f, 1, "100.00");
        f.loadRange = 2;
        f.crosshead[0] = 1;
        f.loadUnit = 1;
        f.commType = 1;
        const MachineAdaptOutcome o = AdaptMachineSettings(f, true, rig.Records(), rig);
        EXPECT_EQ(o.points, c.refused) << c.o0 << " " << c.o1;
        EXPECT_FALSE(o.calibrationWritten);
        EXPECT_FALSE(o.settingsWritten);
        EXPECT_TRUE(rig.calls.empty());
        EXPECT_EQ(rig.setup, setup);
        EXPECT_EQ(rig.ranges, ranges);
        EXPECT_EQ(rig.settings.IndUnits.Load, units.Load);
        EXPECT_EQ(ReadWholeFile(rig.dir.path() / kCalibrationFileName), calBefore);
        EXPECT_EQ(ReadWholeFile(rig.dir.path() / kSettingsFileName), setBefore);
    }
}

// Boxes left as the dialog showed them keep what their texts round: the
// speed output's line (and so every speed sent), the maximum loads and the
// return speeds.
TEST(MachineSettingsAdapt, BoxesLeftAsShownKeepTheirValues) {
    MachineSettingsRig rig;
    SpeedOutputCal& cal = rig.ranges.SpeedOut[0];
    cal.ZeroValue = 0.04;
    cal.SpanOutput = 49999.6;
    cal.SpanValue = 500.04;
    cal.Coefficient = (cal.SpanValue - cal.ZeroValue) / (cal.SpanOutput - cal.ZeroOutput);
    cal.Offset = cal.SpanValue - cal.SpanOutput * cal.Coefficient;
    const SpeedOutputCal before = cal;
    rig.ranges.MaxLoad[1] = 500.004;
    rig.setup.ReturnMaxSpeed = 12.345;
    MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
    ASSERT_EQ(f.txtDA[kZeroValueBox], "0.0");
    f.commType = 1;  // the change that enabled Adapt
    TypeSpeed(f, 5, "3");
    const MachineAdaptOutcome o = AdaptMachineSettings(f, false, rig.Records(), rig);
    EXPECT_EQ(o.points, SpeedPoints::Valid) << "the line of the stored points";
    EXPECT_EQ(cal, before);
    EXPECT_EQ(rig.ranges.MaxLoad[1], 500.004);
    EXPECT_EQ(rig.setup.ReturnMaxSpeed, 12.345);
    EXPECT_EQ(rig.setup.ReturnMinSpeed, 3) << "the changed box as typed";
    EXPECT_EQ(rig.setup.CommType, 1);

    // The texts the boxes show, typed: the values they show; a number too
    // large to keep leaves the stored one.
    f = ReadMachineSettingsForm(rig.Records());
    TypeMaxLoad(f, 1, f.txtBuff[1]);
    TypeSpeed(f, 4, "1e400");
    AdaptMachineSettings(f, false, rig.Records(), rig);
    EXPECT_EQ(rig.ranges.MaxLoad[1], 500.0);
    EXPECT_EQ(rig.setup.ReturnMaxSpeed, 12.345);
}

TEST(MachineSettingsAdapt, LoadRangeOnlyWhenItsOptionWasClicked) {
    for (const bool clicked : {false, true}) {
        MachineSettingsRig rig;
        MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
        f.loadRange = 3;
        f.txtBuff = {"", "200.00", "", ""};
        f.txtBuffEdited.fill(true);
        AdaptMachineSettings(f, clicked, rig.Records(), rig);
        EXPECT_EQ(rig.ranges.LoadRange, clicked ? 3 : 0);
        const std::vector<std::string> expected =
            clicked ? std::vector<std::string>{"range 3", "Calibrat.cfg", "SetCh.cfg", "refresh"}
                    : std::vector<std::string>{"Calibrat.cfg", "SetCh.cfg", "refresh"};
        EXPECT_EQ(rig.calls, expected);
        EXPECT_EQ(rig.ranges.MaxLoad, (std::array<double, 4>{0, 200, 0, 0}));
    }
}

TEST(MachineSettingsAdapt, SignsDelayUnitsAndCommunication) {
    MachineSettingsRig rig;
    rig.setup.LoadSign[3] = 5;  // shown as "-", stored as -1
    rig.setup.ExtSign[4] = 0;   // hidden: written back as its combo shows it
    rig.settings.IndUnits.Length = 5;
    MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
    f.crosshead[0] = 1;
    f.dispSign[6] = 1;
    TypeSpeed(f, kDispDelayBox, "35");  // a text no box kept: held to 1..20 as well
    f.loadUnit = 4;
    AdaptMachineSettings(f, false, rig.Records(), rig);
    const MachineSetupRecord d = MachineSetupRecord::Defaults();
    for (int k = 0; k < 7; ++k) {
        const auto u = static_cast<std::size_t>(k);
        EXPECT_EQ(rig.setup.CrossheadDir[u], k == 0 ? -1 : d.CrossheadDir[u]) << k;
        EXPECT_EQ(rig.setup.LoadSign[u], k == 3 ? -1 : d.LoadSign[u]) << k;
        EXPECT_EQ(rig.setup.DispSign[u], k == 6 ? -1 : d.DispSign[u]) << k;
        EXPECT_EQ(rig.setup.ExtSign[u], k == 4 ? -1 : d.ExtSign[u]) << k;
    }
    for (int k = 7; k < 10; ++k) EXPECT_EQ(rig.setup.CrossheadDir[static_cast<std::size_t>(k)], d.CrossheadDir[static_cast<std::size_t>(k)]);
    EXPECT_EQ(rig.setup.DispDelay, 20);
    EXPECT_EQ(rig.settings.IndUnits.Load, 4);
    EXPECT_EQ(rig.settings.IndUnits.Length, 5);  // no item chosen: kept

    // A second Adapt of the unchanged form stores the same records again.
    const MachineSetupRecord once = rig.setup;
    AdaptMachineSettings(ReadMachineSettingsForm(rig.Records()), false, rig.Records(), rig);
    EXPECT_EQ(rig.setup, once);
}

TEST(MachineSettingsAdapt, SlaveResumesPollingMasterLeavesTheStreamingFlag) {
    int wakes = 0;
    for (const int type : {1, 0}) {
        MachineSettingsRig rig;
        rig.link.services.Wake = [&] { ++wakes; };
        rig.link.bStreaming = true;
        MachineSettingsForm f = ReadMachineSettingsForm(rig.Records());
        f.commType = type;
        AdaptMachineSettings(f, false, rig.Records(), rig);
        EXPECT_EQ(rig.setup.CommType, type);
        EXPECT_EQ(rig.link.bStreaming, type == 1) << type;
    }
    EXPECT_EQ(wakes, 1);
}

}  // namespace
}  // namespace qirel
