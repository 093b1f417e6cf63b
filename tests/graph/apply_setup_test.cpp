// Apply of the graph setup on a snapshot of the records: what the form
// stores, which values follow which unit when the display units change, the
// range rules, the loaded samples, and the files a restart reads back.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/unit_change.h"
#include "core/units.h"
#include "graph/apply_setup.h"
#include "graph/graph_setup.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// The operator types `text` into range box `box` of the dialog.
void TypeRange(GraphSetupForm& f, int box, const std::string& text) {
    // Both the text and the edited flag are set. The tests below expect an unedited box to stand
    // for the stored value, converted unrounded on a unit change, and an edited box to be parsed
    // as typed. Setting the text alone would therefore not reach the typed path.
    f.range[static_cast<std::size_t>(box)] = text;
    f.rangeEdited[static_cast<std::size_t>(box)] = true;
}

// This is the kgf-to-N factor the expectations are built from. For example, the load range maximum
// of 100 kgf becomes 100 × 9.806614 = 980.6614 N.
constexpr double kKgfToN = 9.806614;

// Holds one snapshot of every record the apply may touch. The tests build the records from these
// members and then read the members back, so each conversion is checked where it lands.
class ApplySetup : public ::testing::Test {
protected:
    // Resets every member from defaults. Looping tests call it again before each case, because the
    // previous case's apply has already converted the members.
    void SetUp() override {
        // The global loaded-sample list is emptied so that no sample left by an earlier test
        // counts as loaded. The fixture's own set is the separate `samples` member.
        LoadedSamples().Clear();
        SetSettingsDefaults(dir.path());
        // `s` is a SettingsRecord copy of the program's settings, so applying to it leaves
        // tSettings() as the defaults made it.
        s = tSettings();
        // Pins the kind and all five display units, so that every expected factor below is known:
        // 1 for an unchanged unit, kKgfToN for kgf to N, 0.1 for mm to cm, 0.01 for mm² to cm².
        s.TestKind = 0;
        s.Units.Load = ForceUnit::kgf;
        s.Units.Length = LengthUnit::mm;
        s.Units.Stress = StressUnit::kgf_mm2;
        s.Units.Area = AreaUnit::mm2;
        s.Units.Time = TimeUnit::sec;
        machine = MachineSetupRecord::Defaults();
        steps = TestControlRecord::Defaults();
        tables.fill(LinearisationTable::Defaults());
        // The information defaults are made in the display units just pinned, and the backup
        // starts equal to the information.
        SetInfoDefaults(info, InfoUnitsOf(s.Units));
        backup = info;
        FillValues();
    }

    // A value in every place that holds one, so that each conversion shows.
    void FillValues() {
        // Graph[0] is the graph of kind 0, the kind SetUp pins. The twelve entries are six min/max
        // pairs. The tests use pair 0 for load, the max at 3 for displacement, the max at 5 for
        // strength, the max at 7 for elongation, and pair 5 for time.
        GraphSetup& g = s.Graph[0];
        g.AxisRange = {0, 100, 0, 50, 0, 40, 0, 30, 0, 100, 0, 60};
        s.TestCond.StartLoad = 5;
        s.TestCond.LoadTarget = 50;
        s.TestCond.DispTarget = 12;
        s.TestCond.LoadHoldTime = 30;
        s.TestCond.DispHoldTime = 20;
        // Each kind and each of the four entries gets its own value, so a value converted in the
        // wrong place or twice would show. For example, kind 2, entry 3 gives LoadMax 123 and
        // LoadMin -3.
        for (std::size_t k = 0; k < 10; ++k) {
            for (std::size_t m = 0; m < 4; ++m) {
                s.Limit[k].LoadMax[m] = 100.0 + static_cast<double>(10 * k + m);
                s.Limit[k].LoadMin[m] = -1.0 - static_cast<double>(k);
            }
            s.Limit[k].DispMax = 60.0 + static_cast<double>(k);
            s.Limit[k].DispMin = -2;
            s.Break.ArmLoad[k] = 100;
            s.Break.LoadDrop[k] = 40.0 + static_cast<double>(k);
            s.Break.DispJump[k] = 2;
        }
        s.LotGeometry.Row[0].Width = 10;
        s.DispOffset = 1.5;
        machine.TestSpeed = 10;
        machine.LoadRate = 7;
        for (std::size_t st = 0; st < kSteps; ++st) {
            steps.StepSpeed[st] = 5.0 + static_cast<double>(st);
            steps.StepDispTarget[st] = 3.0 + static_cast<double>(st);
            steps.StepLoadTarget[st] = 200.0 + static_cast<double>(st);
            steps.StepHoldTime[st] = 10;
        }
        // All three tables get a second point (10, 210), a slope and an intercept, so each of
        // their fields is a value that a conversion could change.
        tables[0] = tables[1] = tables[2] = TwoPointTable();
        info.Speed = 10;
        info.Width = 10;
        info.Thickness = 2;
        info.Diameter = 8;
        info.Wall = 1;
        info.Area = 20;
        info.GaugeLength = 50;
        info.DiameterAfter = 7;
        info.GaugeAfter = 60;
        // Only cycle 0, step 2 of the current information is filled. The load target, speed and
        // hold time there are checked in three different lists.
        info.Cycle[0].StepSpeed[2] = 4;
        info.Cycle[0].StepLoadTarget[2] = 300;
        info.Cycle[0].StepHoldTime[2] = 15;
        // The backup is taken after the filling, so before any apply it is identical to the
        // information.
        backup = info;
    }

    // Sets the table's second input/true pair and the first segment's slope and intercept. Which
    // of these follow the force unit, which the length unit and which stay fixed is spelled out
    // per table in the lists below.
    static LinearisationTable TwoPointTable() {
        LinearisationTable t = LinearisationTable::Defaults();
        t.InputValue[1] = 10;
        t.TrueValue[1] = 210;
        t.Slope[0] = 21;
        t.Intercept[0] = 3;
        return t;
    }

    // Bundles the fixture's members into the records that ApplyGraphSetup takes.
    DisplayUnitRecords Records() { return {s, info, backup, machine, steps, tables, samples}; }

    // This is the form the dialog would open with for the current kind, before the operator
    // changes anything.
    GraphSetupForm Form() { return LoadGraphSetupForm(s, s.TestKind); }

    // The accessor returns a reference, so the same list reads a value both before and after the
    // apply. The name is printed when a value goes wrong.
    struct Field {
        std::string name;
        std::function<double&()> at;
    };
    // The values held in the display force unit.
    std::vector<Field> LoadValues() {
        // Everything expected to scale by the load factor alone. It includes table 0's input, true
        // value and intercept, and the step load target of the current information's cycle.
        std::vector<Field> v = {
            {"load range min", [this]() -> double& { return s.Graph[0].AxisRange[0]; }},
            {"load range max", [this]() -> double& { return s.Graph[0].AxisRange[1]; }},
            {"start load", [this]() -> double& { return s.TestCond.StartLoad; }},
            {"target load", [this]() -> double& { return s.TestCond.LoadTarget; }},
            {"load rate", [this]() -> double& { return machine.LoadRate; }},
            {"table 0 input", [this]() -> double& { return tables[0].InputValue[1]; }},
            {"table 0 true", [this]() -> double& { return tables[0].TrueValue[1]; }},
            {"table 0 intercept", [this]() -> double& { return tables[0].Intercept[0]; }},
            {"step load target of the current information", [this]() -> double& { return info.Cycle[0].StepLoadTarget[2]; }},
        };
        // Adds forty load limits, the break arming load and load drop, and the step load target
        // for each of the ten kinds.
        for (std::size_t k = 0; k < 10; ++k) {
            const std::string kind = " of kind " + std::to_string(k);
            for (std::size_t m = 0; m < 4; ++m) {
                v.push_back({"load limit max " + std::to_string(m) + kind, [this, k, m]() -> double& { return s.Limit[k].LoadMax[m]; }});
                v.push_back({"load limit min " + std::to_string(m) + kind, [this, k, m]() -> double& { return s.Limit[k].LoadMin[m]; }});
            }
            v.push_back({"break arming load" + kind, [this, k]() -> double& { return s.Break.ArmLoad[k]; }});
            v.push_back({"break load drop" + kind, [this, k]() -> double& { return s.Break.LoadDrop[k]; }});
            v.push_back({"step load target " + std::to_string(k), [this, k]() -> double& { return steps.StepLoadTarget[k]; }});
        }
        return v;
    }
    // The values held in the display length unit.
    std::vector<Field> LengthValues() {
        // Everything expected to scale by the length factor. This includes the test speed, the
        // information's dimensions and speeds, and table 1's input and intercept but table 2's
        // true value.
        std::vector<Field> v = {
            {"displacement range max", [this]() -> double& { return s.Graph[0].AxisRange[3]; }},
            {"target displacement", [this]() -> double& { return s.TestCond.DispTarget; }},
            {"test speed", [this]() -> double& { return machine.TestSpeed; }},
            {"width", [this]() -> double& { return info.Width; }},
            {"thickness", [this]() -> double& { return info.Thickness; }},
            {"diameter", [this]() -> double& { return info.Diameter; }},
            {"wall", [this]() -> double& { return info.Wall; }},
            {"gauge length", [this]() -> double& { return info.GaugeLength; }},
            {"diameter after break", [this]() -> double& { return info.DiameterAfter; }},
            {"gauge length after break", [this]() -> double& { return info.GaugeAfter; }},
            {"speed of the current information", [this]() -> double& { return info.Speed; }},
            {"step speed of the current information", [this]() -> double& { return info.Cycle[0].StepSpeed[2]; }},
            {"table 1 input", [this]() -> double& { return tables[1].InputValue[1]; }},
            {"table 2 true", [this]() -> double& { return tables[2].TrueValue[1]; }},
            {"table 1 intercept", [this]() -> double& { return tables[1].Intercept[0]; }},
        };
        // Per kind: the displacement limits, the break jump, and the step speed and displacement
        // target of steps 0 to 9.
        for (std::size_t k = 0; k < 10; ++k) {
            const std::string n = std::to_string(k);
            v.push_back({"displacement limit max of kind " + n, [this, k]() -> double& { return s.Limit[k].DispMax; }});
            v.push_back({"displacement limit min of kind " + n, [this, k]() -> double& { return s.Limit[k].DispMin; }});
            v.push_back({"break displacement jump of kind " + n, [this, k]() -> double& { return s.Break.DispJump[k]; }});
            v.push_back({"step speed " + n, [this, k]() -> double& { return steps.StepSpeed[k]; }});
            v.push_back({"step displacement target " + n, [this, k]() -> double& { return steps.StepDispTarget[k]; }});
        }
        return v;
    }
    // Values that no unit change touches.
    std::vector<Field> FixedValues() {
        // These are compared with factor 1 in every case. Elongation and time ranges, hold times,
        // table slopes, drop ratios and jog speeds do not move with any unit.
        return {
            {"elongation range max", [this]() -> double& { return s.Graph[0].AxisRange[7]; }},
            {"time range max", [this]() -> double& { return s.Graph[0].AxisRange[11]; }},
            {"load hold time", [this]() -> double& { return s.TestCond.LoadHoldTime; }},
            {"step hold time", [this]() -> double& { return steps.StepHoldTime[3]; }},
            {"hold time of the current information", [this]() -> double& { return info.Cycle[0].StepHoldTime[2]; }},
            {"table slope", [this]() -> double& { return tables[0].Slope[0]; }},
            {"break drop ratio", [this]() -> double& { return s.Break.DropRatio[0]; }},
            {"jog speed", [this]() -> double& { return machine.JogSpeed[0]; }},
        };
    }

    // Snapshots the values before the apply, because the accessors will read the converted ones
    // afterwards.
    static std::vector<double> Values(const std::vector<Field>& fields) {
        std::vector<double> v;
        for (const Field& f : fields) v.push_back(f.at());
        return v;
    }
    // The tolerance is relative above 1 and absolute below. An expected 980.6614 allows about
    // 9.8e-10; an expected 0.5 allows 1e-12.
    static void ExpectScaled(const std::vector<Field>& fields, const std::vector<double>& before, double factor) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_NEAR(fields[i].at(), before[i] * factor, 1e-12 * std::max(1.0, std::fabs(before[i] * factor)))
                << fields[i].name;
    }

    // The temporary folder is where SetSettingsDefaults points the settings. Its files are removed
    // with the fixture.
    TempDir dir;
    SettingsRecord s;
    DataInfoRecord info, backup;
    MachineSetupRecord machine;
    TestControlRecord steps;
    std::array<LinearisationTable, 3> tables;
    // The fixture's own sample set, passed in Records(). The helpers add to it, not to the global
    // list.
    LoadedSampleSet samples;
};

// ---------------------------------------------------------------------------
// Unit changes

TEST_F(ApplySetup, EachValueFollowsTheUnitOfItsQuantity) {
    // One unit choice per case, with the factor each of the three groups of values should see.
    struct Case {
        const char* name;
        std::function<void(GraphSetupForm&)> choose;
        double loadFactor, lengthFactor, areaFactor;
    };
    // The "all of them" case also moves the stress unit to MPa. Area follows the area factor, so
    // 20 mm² becomes 0.2 cm².
    const Case cases[] = {
        {"kgf to N", [](GraphSetupForm& f) { f.loadUnit = ForceUnit::N; }, kKgfToN, 1, 1},
        {"mm to cm", [](GraphSetupForm& f) { f.lengthUnit = LengthUnit::cm; }, 1, 0.1, 1},
        {"mm² to cm²", [](GraphSetupForm& f) { f.areaUnit = AreaUnit::cm2; }, 1, 1, 0.01},
        {"all of them", [](GraphSetupForm& f) {
             f.loadUnit = ForceUnit::N;
             f.lengthUnit = LengthUnit::cm;
             f.areaUnit = AreaUnit::cm2;
             f.stressUnit = StressUnit::MPa;
         }, kKgfToN, 0.1, 0.01},
        {"nothing", [](GraphSetupForm&) {}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets every member, since the previous case's apply converted them. The field lists are
        // built after this so that they read the fresh values.
        SetUp();
        const auto load = LoadValues(), length = LengthValues(), fixed = FixedValues();
        const auto loadBefore = Values(load), lengthBefore = Values(length), fixedBefore = Values(fixed);
        // Area is checked on its own because it follows neither the load nor the length factor.
        const double areaBefore = info.Area;
        // The lot width and the displacement offset are saved here to prove below that this apply
        // leaves them alone.
        const auto lot = s.LotGeometry.Row[0].Width;
        const double offset = s.DispOffset;
        GraphSetupForm f = Form();
        c.choose(f);
        const GraphApplyResult r = ApplyGraphSetup(f, Records());
        ASSERT_TRUE(r.applied);
        ExpectScaled(load, loadBefore, c.loadFactor);
        ExpectScaled(length, lengthBefore, c.lengthFactor);
        ExpectScaled(fixed, fixedBefore, 1);
        EXPECT_NEAR(info.Area, areaBefore * c.areaFactor, 1e-12);
        // The lot table and the displacement offset are not converted here.
        EXPECT_EQ(s.LotGeometry.Row[0].Width, lot);
        EXPECT_EQ(s.DispOffset, offset);
        // The calibration counts as converted only when load or length changes. An area-only
        // change leaves it as it was.
        EXPECT_EQ(r.calibrationConverted, c.loadFactor != 1 || c.lengthFactor != 1);
        // Every case except "nothing" changes at least one unit.
        EXPECT_EQ(r.unitsChanged, std::string(c.name) != "nothing");
    }
}

// 100 kgf becomes 980.6614 N in the record. The boxes, returned in r.range, show it with one
// decimal: "980.7", with the minimum as "0.0".
TEST_F(ApplySetup, KgfToNShowsTheLoadRangeWithTheLoadDecimals) {
    GraphSetupForm f = Form();
    f.loadUnit = ForceUnit::N;
    const GraphApplyResult r = ApplyGraphSetup(f, Records());
    EXPECT_DOUBLE_EQ(s.Graph[0].AxisRange[1], 980.6614);
    EXPECT_EQ(r.range[0], "0.0");
    EXPECT_EQ(r.range[1], "980.7");
    EXPECT_EQ(s.Units.Load, ForceUnit::N);
}

// The graph is indexed by kind, so setting s.TestKind makes both the form and the apply work on
// that kind's strength range (entry 5). For example, 40 kgf/mm² in MPa is expected to be
// 392.26456.
TEST_F(ApplySetup, TheStrengthRangeFollowsTheStressUnitPerAreaOrPerLength) {
    struct Case {
        int kind;
        std::int16_t from, to;
        double factor;
    };
    const Case cases[] = {
        {0, StressUnit::kgf_mm2, StressUnit::MPa, kKgfToN},  // kgf/mm² to N/mm²
        {0, StressUnit::kgf_mm2, 6, 100},                    // kgf/mm² to kgf/cm²
        {4, 5, 6, 10},                                        // tear: kgf/mm to kgf/cm
        {5, 5, 6, 10},                                        // peel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        s.TestKind = static_cast<std::int16_t>(c.kind);
        s.Units.Stress = c.from;
        s.Graph[static_cast<std::size_t>(c.kind)].AxisRange[5] = 40;
        GraphSetupForm f = Form();
        f.stressUnit = c.to;
        ApplyGraphSetup(f, Records());
        EXPECT_NEAR(s.Graph[static_cast<std::size_t>(c.kind)].AxisRange[5], 40 * c.factor, 1e-9);
    }
}

// Each case types both load boxes and may also switch to N. The stored pair and the two shown
// texts are then compared.
TEST_F(ApplySetup, RangesAreOrderedInTheNewUnits) {
    struct Case {
        const char* min;
        const char* max;
        bool toN;
        double storedMin, storedMax;
        const char* shownMin;
        const char* shownMax;
    };
    // Reversed boxes are swapped. An equal pair gets its maximum raised by 1 in the new units: 50
    // kgf becomes 490.3307 N and 491.3307 N, shown as "490.3" and "491.3". Unparsable or empty
    // boxes end as 0 and 1.
    const Case cases[] = {
        {"80", "20", false, 20, 80, "20.0", "80.0"},
        {"50", "50", false, 50, 51, "50.0", "51.0"},
        {"50", "50", true, 50 * kKgfToN, 50 * kKgfToN + 1, "490.3", "491.3"},
        {"-5", "5", false, -5, 5, "-5.0", "5.0"},
        {"x", "", false, 0, 1, "0.0", "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " / " + c.max);
        SetUp();
        GraphSetupForm f = Form();
        TypeRange(f, 0, c.min);
        TypeRange(f, 1, c.max);
        if (c.toN) f.loadUnit = ForceUnit::N;
        const GraphApplyResult r = ApplyGraphSetup(f, Records());
        EXPECT_DOUBLE_EQ(s.Graph[0].AxisRange[0], c.storedMin);
        EXPECT_DOUBLE_EQ(s.Graph[0].AxisRange[1], c.storedMax);
        EXPECT_EQ(r.range[0], c.shownMin);
        EXPECT_EQ(r.range[1], c.shownMax);
    }
}

// A range box still showing the dialog's text stands for the stored value: a
// change of units converts it unrounded, so round trips do not drift; a
// typed box is taken as typed beside it.
TEST_F(ApplySetup, RangesNotTypedConvertUnroundedThroughUnitRoundTrips) {
    // The load range maximum has more digits than one shown decimal keeps. Exact equality
    // afterwards proves that the untyped box did not overwrite it with its rounded text.
    s.Units.Length = LengthUnit::mm;
    s.Graph[0].AxisRange[3] = 100;  // displacement
    s.Graph[0].AxisRange[1] = 409600.0175;  // load
    double expected = 100;
    // Four length changes, mm to in and back twice. `expected` chains ChangeLengthUnit from the
    // stored value, so exact equality after each apply means the apply converted the stored
    // double, not the shown text.
    for (const std::int16_t unit : {LengthUnit::in, LengthUnit::mm, LengthUnit::in, LengthUnit::mm}) {
        SCOPED_TRACE(unit);
        GraphSetupForm f = Form();
        f.lengthUnit = unit;
        expected = ChangeLengthUnit(expected, s.Units.Length, unit);
        ApplyGraphSetup(f, Records());
        EXPECT_EQ(s.Graph[0].AxisRange[3], expected);
    }
    // After the round trip the chained value is only within 1e-5 of 100, not exact; that drift is
    // allowed here.
    EXPECT_NEAR(expected, 100, 1e-5);
    EXPECT_EQ(s.Graph[0].AxisRange[1], 409600.0175);

    // Only the minimum is typed. The untouched maximum must keep every digit.
    GraphSetupForm f = Form();
    TypeRange(f, 0, "5");
    ApplyGraphSetup(f, Records());
    EXPECT_EQ(s.Graph[0].AxisRange[0], 5);
    EXPECT_EQ(s.Graph[0].AxisRange[1], 409600.0175);
}

// With the ranges' origins kept (as the program keeps them), every change of
// units converts a range from where it was set: one conversion away from it,
// and a round trip gives it back exactly. A range set meanwhile, typed or
// otherwise, is where the next conversions start.
TEST_F(ApplySetup, AUnitRoundTripGivesBackTheRangesExactly) {
    // With origins supplied, each apply converts from where the range was last set. Each
    // expectation below is therefore a single conversion from 409600 gf or 100 mm, not a chain.
    AxisRangeOrigins origins{};
    DisplayUnitRecords records = Records();
    records.rangeOrigins = &origins;
    s.Units.Load = ForceUnit::gf;
    s.Graph[0].AxisRange[1] = 409600;  // load
    s.Graph[0].AxisRange[3] = 100;     // displacement, mm
    // The helper asserts that each apply was accepted, so a rejected form cannot pass off the
    // unchanged ranges as a correct round trip.
    const auto change = [&](std::int16_t load, std::int16_t length) {
        GraphSetupForm f = Form();
        f.loadUnit = load;
        f.lengthUnit = length;
        ASSERT_TRUE(ApplyGraphSetup(f, records).applied);
    };
    change(ForceUnit::N, LengthUnit::in);
    EXPECT_EQ(s.Graph[0].AxisRange[1], ChangeForceUnit(409600, ForceUnit::gf, ForceUnit::N));
    EXPECT_EQ(s.Graph[0].AxisRange[3], ChangeLengthUnit(100, LengthUnit::mm, LengthUnit::in));
    change(ForceUnit::kgf, LengthUnit::cm);
    EXPECT_EQ(s.Graph[0].AxisRange[1], ChangeForceUnit(409600, ForceUnit::gf, ForceUnit::kgf));
    EXPECT_EQ(s.Graph[0].AxisRange[3], ChangeLengthUnit(100, LengthUnit::mm, LengthUnit::cm));
    change(ForceUnit::gf, LengthUnit::mm);
    // Back in gf and mm the values come back bit for bit, which the chained conversion on the next
    // line does not achieve.
    EXPECT_EQ(s.Graph[0].AxisRange[1], 409600);
    EXPECT_EQ(s.Graph[0].AxisRange[3], 100);
    // Each step without the origins drifts.
    EXPECT_NE(ChangeForceUnit(ChangeForceUnit(ChangeForceUnit(409600, 0, 3), 3, 1), 1, 0), 409600);

    // A maximum typed in N, a minimum set by the graph in N: from there on.
    change(ForceUnit::N, LengthUnit::mm);
    // Set directly, as the graph would set it. The test expects it back bit for bit after going to
    // kgf and back to N, so it has become the next conversions' origin.
    s.Graph[0].AxisRange[0] = 12.5;
    GraphSetupForm typed = Form();
    // A typed maximum in N likewise becomes an origin: 3000 must survive the kgf-and-back round
    // trip exactly.
    TypeRange(typed, 1, "3000");
    ApplyGraphSetup(typed, records);
    EXPECT_EQ(s.Graph[0].AxisRange[1], 3000);
    change(ForceUnit::kgf, LengthUnit::mm);
    change(ForceUnit::N, LengthUnit::mm);
    EXPECT_EQ(s.Graph[0].AxisRange[0], 12.5);
    EXPECT_EQ(s.Graph[0].AxisRange[1], 3000);
}

// At -1e308 and 1e308 the width max - min is about 2e308, past the largest double (about 1.8e308).
// At ±1e307 the width only passes it after ×9.806614, about 1.96e308. In both cases the stored
// pair is kept and converted as if untyped.
TEST_F(ApplySetup, ARangeWhoseWidthIsBeyondNumbersKeepsTheStoredPair) {
    // Beyond as typed, and beyond only once kgf become N.
    const struct {
        const char* name;
        const char* min;
        const char* max;
        bool toN;
    } cases[] = {{"as typed", "-1e308", "1e308", false}, {"in the new unit", "-1e307", "1e307", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto before = s.Graph[0].AxisRange;
        GraphSetupForm f = Form();
        if (c.toN) f.loadUnit = ForceUnit::N;
        TypeRange(f, 0, c.min);
        TypeRange(f, 1, c.max);
        // Row 3 is typed alongside the rejected pair, to show that the rejection stays with the
        // load pair.
        TypeRange(f, 3, "50");  // another row is taken
        const GraphApplyResult r = ApplyGraphSetup(f, Records());
        const double scale = c.toN ? kKgfToN : 1;
        EXPECT_DOUBLE_EQ(s.Graph[0].AxisRange[0], before[0] * scale);
        EXPECT_DOUBLE_EQ(s.Graph[0].AxisRange[1], before[1] * scale);
        // Only when the unit is unchanged can the box be compared with a fresh form, because the
        // form then shows the same stored maximum.
        if (!c.toN) {
            EXPECT_EQ(r.range[1], Form().range[1]) << "the box shows the stored maximum again";
        }
        EXPECT_EQ(s.Graph[0].AxisRange[3], 50);
    }
}

// ---------------------------------------------------------------------------
// What the form stores

TEST_F(ApplySetup, TheFormGoesIntoTheEditedKindAndTheViewSettings) {
    // Kind 2 is edited, so Graph[2] must take the form, and Graph[0] is saved to check that it
    // stays as it was.
    s.TestKind = 2;
    const GraphSetup otherKind = s.Graph[0];
    GraphSetupForm f = Form();
    f.xQuantity = 4;
    f.yQuantity = {2, 3};
    f.secondYAxis = true;
    f.xLinesFixed = true;
    f.lines = {"7.5", "6.5"};
    f.insertLinesX = 2;
    f.insertLinesY = -1;     // the list shows no entry: the stored count stays
    f.insertLineStyle = -1;  // no option on: the stored style stays
    f.decimals = {"3", "0", "2", "1", "4", "2"};
    TypeRange(f, 8, "0");
    TypeRange(f, 9, "120");
    f.autoScale = {true, false};
    f.breakPointView = true;
    ApplyGraphSetup(f, Records());
    const GraphSetup& g = s.Graph[2];
    EXPECT_EQ(g.XQuantity, 4);
    EXPECT_EQ(g.YQuantity[0], 2);
    EXPECT_EQ(g.YQuantity[1], 3);
    // The booleans go in differently: the second Y axis and the auto-scale flags are stored as -1
    // for on, while the fixed-lines flag is stored as 1.
    EXPECT_EQ(g.YAxisShown[1], -1);
    EXPECT_EQ(g.XLinesFixed, 1);
    EXPECT_EQ(g.YLinesFixed, 0);
    EXPECT_EQ(g.XLines, 8);  // halves to even
    // 6.5 becomes 6, the even neighbour, where 7.5 became 8.
    EXPECT_EQ(g.YLines, 6);
    EXPECT_EQ(g.InsertLinesX, 2);
    EXPECT_EQ(g.InsertLinesY, GraphSetup{}.InsertLinesY);
    EXPECT_EQ(g.InsertLineStyle, GraphSetup{}.InsertLineStyle);
    EXPECT_EQ((std::array<std::int16_t, 6>{g.Decimals[0], g.Decimals[1], g.Decimals[2], g.Decimals[3], g.Decimals[4],
                                           g.Decimals[5]}),
              (std::array<std::int16_t, 6>{3, 0, 2, 1, 4, 2}));
    EXPECT_EQ(g.AxisRange[10], 0);  // time: entry 5
    EXPECT_EQ(g.AxisRange[11], 120);
    EXPECT_EQ(s.View.AutoScale[0], -1);
    EXPECT_EQ(s.View.AutoScale[1], 0);
    // The break-point view is stored inverted. With it on, TailCut is 0; with it off, further
    // down, it is 1.
    EXPECT_EQ(s.TailCut, 0);
    EXPECT_EQ(s.Graph[0].AxisRange, otherKind.AxisRange);

    f.secondYAxis = false;
    f.breakPointView = false;
    ApplyGraphSetup(f, Records());
    EXPECT_EQ(s.Graph[2].YAxisShown[1], 0);
    EXPECT_EQ(s.TailCut, 1);
}

// Only the x quantity changes, so apart from Graph[0] the settings must encode to the same bytes,
// and the information and calibration must be byte-identical too.
TEST_F(ApplySetup, UnchangedUnitsLeaveEveryOtherByteAsItWas) {
    const SettingsRecord before = s;
    const DataInfoRecord infoBefore = info;
    // The fixture holds no range output record, so the defaults stand in on both sides of the
    // comparison.
    const Bytes calibrationBefore = CalibrationFileBytes(machine, RangeOutputRecord::Defaults(), tables, steps);
    GraphSetupForm f = Form();
    f.xQuantity = 0;
    ApplyGraphSetup(f, Records());
    SettingsRecord expected = before;
    expected.Graph[0] = s.Graph[0];
    EXPECT_EQ(EncodeSettings(s), EncodeSettings(expected));
    EXPECT_EQ(info.toBytes(), infoBefore.toBytes());
    EXPECT_EQ(CalibrationFileBytes(machine, RangeOutputRecord::Defaults(), tables, steps), calibrationBefore);
}

// With no sample loaded, the current information takes the new unit fields. The backup keeps kgf
// and its 10 mm width.
TEST_F(ApplySetup, TheNextTestsInformationTakesTheNewUnits) {
    // Nothing loaded: the current information is the next test's.
    GraphSetupForm f = Form();
    f.loadUnit = ForceUnit::N;
    f.lengthUnit = LengthUnit::cm;
    ApplyGraphSetup(f, Records());
    EXPECT_EQ(info.LoadUnit, ForceUnit::N);
    EXPECT_EQ(info.LengthUnit, LengthUnit::cm);
    EXPECT_EQ(backup.LoadUnit, ForceUnit::kgf) << "the backup is not in use";
    EXPECT_EQ(backup.Width, 10);
}

// ---------------------------------------------------------------------------
// Loaded samples

class ApplyWithSamples : public ApplySetup {
protected:
    // A data-file sample in kgf and mm shown in the display units of `s`.
    LoadedSample& AddBinarySample() {
        // Add returns the slot the sample was placed in, and the sample is reached through that
        // slot.
        const int slot = samples.Add("/data/a.dat", kFormatBinary);
        LoadedSample& x = samples[slot];
        // The sample's own information is made in kgf, mm, kgf/mm² and mm². These are the file's
        // units, which the unit fields keep naming after a change.
        SetInfoDefaults(x.Info, InfoUnits{ForceUnit::kgf, LengthUnit::mm, StressUnit::kgf_mm2, 0, AreaUnit::mm2, 1});
        x.Info.Width = 10;
        x.Info.Thickness = 2;
        x.Info.Area = 20;
        x.Info.GaugeLength = 50;
        x.Info.Speed = 10;
        x.Result.Load[kResultMax] = 500;
        x.Result.Disp[kResultMax] = 8;
        std::vector<CurvePoint> pts;
        // Eleven points with load 50·i and displacement i. The third and fourth fields are left 0,
        // and the rebuild fills them for the display.
        for (int i = 0; i <= 10; ++i) pts.push_back({50.0 * i, 1.0 * i, 0, 0, 0.5 * i});
        x.Curve.SetStoredPoints(pts);
        // Builds the shown points in the fixture's display units, so a sample starts out as the
        // program would show it.
        RebuildDisplayCurve(x, DisplayConditions{InfoUnitsOf(s.Units), 0});
        return x;
    }
    GraphSetupForm ToNAndCm() {
        GraphSetupForm f = Form();
        f.loadUnit = ForceUnit::N;
        f.lengthUnit = LengthUnit::cm;
        f.areaUnit = AreaUnit::cm2;
        // Strength goes to N/cm² along with the other three units, so every shown quantity has a
        // factor other than 1.
        f.stressUnit = 16;  // N/cm²
        return f;
    }
};

TEST_F(ApplyWithSamples, ShownPointsAreRebuiltFromTheStoredPoints) {
    LoadedSample& x = AddBinarySample();
    // Makes the current information the sample's, so that apply treats it as sample 0's and not as
    // the next test's.
    info = x.Info;  // the current information is sample 0's
    const std::vector<CurvePoint> stored = x.Curve.StoredPoints();
    ApplyGraphSetup(ToNAndCm(), Records());

    EXPECT_EQ(x.Info.LoadUnit, ForceUnit::kgf) << "the unit fields keep naming the file's units";
    // 10 mm becomes 1 cm, 50 mm becomes 5, 20 mm² becomes 0.2 cm², and the speed 10 becomes 1,
    // while the unit fields still say kgf.
    EXPECT_DOUBLE_EQ(x.Info.Width, 1);
    EXPECT_DOUBLE_EQ(x.Info.GaugeLength, 5);
    EXPECT_DOUBLE_EQ(x.Info.Area, 0.2);
    EXPECT_DOUBLE_EQ(x.Info.Speed, 1);
    EXPECT_DOUBLE_EQ(x.Result.Load[kResultMax], 500 * kKgfToN);
    EXPECT_DOUBLE_EQ(x.Result.Disp[kResultMax], 0.8);
    ASSERT_EQ(x.Curve.Count, 11);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const CurvePoint& p = x.Curve.Shown[i];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(p.Load, stored[i].Load * kKgfToN);
        EXPECT_DOUBLE_EQ(p.Disp, stored[i].Disp * 0.1);
        // Strength is the converted load over 0.2 cm². For point 10: 500 × 9.806614 / 0.2 ≈
        // 24516.5.
        EXPECT_NEAR(p.Strength, stored[i].Load * kKgfToN / 0.2, 1e-9);
        EXPECT_NEAR(p.Elong, stored[i].Disp * 2, 1e-12);  // of a 50 mm gauge length
        EXPECT_DOUBLE_EQ(p.Time, stored[i].Time);
    }
    EXPECT_DOUBLE_EQ(x.Curve.Max[kQuantityLoad], 500 * kKgfToN);
    // The largest displacement, 10 mm, is shown as 1 cm.
    EXPECT_DOUBLE_EQ(x.Curve.Max[kQuantityDisp], 1);
    EXPECT_EQ(x.Curve.StoredPoints(), stored) << "the stored points stay as the file holds them";

    // The current information (sample 0's) says the same as the sample, and
    // the backup is the next test's information in the new units.
    EXPECT_DOUBLE_EQ(info.Width, x.Info.Width);
    EXPECT_DOUBLE_EQ(info.Speed, x.Info.Speed);
    EXPECT_EQ(info.LoadUnit, ForceUnit::kgf);
    // The backup stands for the next test, so it takes both the new values and the new unit
    // fields.
    EXPECT_DOUBLE_EQ(backup.Width, 1);
    EXPECT_EQ(backup.LoadUnit, ForceUnit::N);
}

// Other display units and back: the shown points are again those the file
// gives in the first units, bit for bit, the stored points stay the file's,
// and the sample holds each point once (at most 45 bytes a point) all along.
TEST_F(ApplyWithSamples, AUnitChangeAndBackGivesTheSamePoints) {
    LoadedSample& x = AddBinarySample();
    std::vector<CurvePoint> pts;
    // 5000 irregular points whose digits do not survive a careless round trip, so that bitwise
    // equality below means something.
    for (int i = 0; i < 5000; ++i) {
        const double t = i * 0.001;
        pts.push_back({900 * std::sin(t) + 0.013 * (i % 17), 0.37 * t + 1e-7 * (i % 5), 0, 0, 0.01 * i});
    }
    x.Curve.SetStoredPoints(pts);
    RebuildDisplayCurve(x, DisplayConditions{InfoUnitsOf(s.Units), 0});
    // Compares bit patterns rather than values, so even a last-bit difference after going to N/cm
    // and back fails.
    const auto bits = [](const PointArray& points) {
        std::vector<std::uint64_t> b;
        for (const CurvePoint& p : points)
            for (double v : {p.Load, p.Disp, p.Strength, p.Elong, p.Time}) b.push_back(std::bit_cast<std::uint64_t>(v));
        return b;
    };
    // Five doubles a point make 40 bytes, so the 45-byte limit leaves no room for a second full
    // copy of the points.
    const auto held = [&] { return static_cast<double>(x.Curve.PointBytes()) / x.Curve.Count; };
    const std::vector<std::uint64_t> shownBefore = bits(x.Curve.Shown);
    EXPECT_LE(held(), 45.0);
    // The form in the first units, taken before any change, is applied again later to return to
    // kgf and mm.
    const GraphSetupForm first = Form();

    ApplyGraphSetup(ToNAndCm(), Records());
    EXPECT_EQ(x.Curve.StoredPoints(), pts);
    EXPECT_DOUBLE_EQ(x.Curve.Shown[4321].Load, pts[4321].Load * kKgfToN);
    EXPECT_LE(held(), 45.0);

    ApplyGraphSetup(first, Records());
    EXPECT_EQ(bits(x.Curve.Shown), shownBefore);
    EXPECT_EQ(x.Curve.StoredPoints(), pts);
    EXPECT_LE(held(), 45.0);
}

TEST_F(ApplyWithSamples, ATextSampleIsShownInTheNewUnits) {
    const std::filesystem::path path = dir.path() / "lot.csv";
    {
        std::ofstream out(path, std::ios::binary);
        // A text sample whose units row gives N and mm, read while the display is in kgf.
        out << "Tension\r\nTime,Disp,Load\r\nsec,mm,N\r\n0,0,0\r\n1,0.5,100\r\n2,1.0,180\r\n";
    }
    const int slot = samples.Add(path.string(), kFormatText);
    SampleReadConditions c;
    c.display = DisplayConditions{InfoUnitsOf(s.Units), 0};
    c.textInfo = info;
    c.language = 1;
    ASSERT_TRUE(ReadTextSample(path.string(), samples[slot], c));
    // 180 N shown in kgf is 18.35496. After the change to N the display must give back exactly
    // 180, the file's own value.
    ASSERT_NEAR(samples[slot].Curve.Shown[2].Load, 180 * 0.101972, 1e-12);

    ApplyGraphSetup(ToNAndCm(), Records());
    const SampleCurve& curve = samples[slot].Curve;
    ASSERT_EQ(curve.Count, 3);
    EXPECT_DOUBLE_EQ(curve.Shown[2].Load, 180);
    EXPECT_DOUBLE_EQ(curve.Shown[2].Disp, 0.1);
    EXPECT_DOUBLE_EQ(curve.Shown[1].Time, 1);
    EXPECT_DOUBLE_EQ(curve.Max[kQuantityLoad], 180);
}

TEST_F(ApplyWithSamples, ASampleWithoutStoredPointsHasItsShownPointsConverted) {
    LoadedSample& x = AddBinarySample();
    // Its points as shown only (kgf, mm): nothing to rebuild them from.
    x.Curve.KeepStoredApart();
    x.Curve.Stored.clear();
    const std::vector<CurvePoint> shown(x.Curve.Shown.begin(), x.Curve.Shown.end());
    ApplyGraphSetup(ToNAndCm(), Records());
    ASSERT_EQ(x.Curve.Shown.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(x.Curve.Shown[i].Load, shown[i].Load * kKgfToN);
        EXPECT_DOUBLE_EQ(x.Curve.Shown[i].Disp, shown[i].Disp * 0.1);
        EXPECT_NEAR(x.Curve.Shown[i].Strength, shown[i].Load * kKgfToN / 0.2, 1e-9);
        // Elongation is a ratio, so it stays as shown when the length unit changes.
        EXPECT_NEAR(x.Curve.Shown[i].Elong, shown[i].Elong, 1e-12);
    }
    EXPECT_DOUBLE_EQ(x.Curve.Max[kQuantityLoad], 500 * kKgfToN);
    EXPECT_TRUE(x.Curve.Stored.empty());
    EXPECT_FALSE(x.Curve.StoredInShown);
}

TEST_F(ApplyWithSamples, TheYieldLinesFollowTheShownPoints) {
    // The elastic and the reduced line through two shown points (load over
    // displacement); after the unit change they pass through the same points
    // as shown then, whether the sample rebuilds them from stored points or
    // converts its shown points.
    const auto kgfMm = s.Units;
    // The same check runs with the stored points kept and with only the shown points left.
    for (const bool storedKept : {true, false}) {
        SCOPED_TRACE(storedKept);
        samples.Clear();
        s.Units = kgfMm;
        LoadedSample& x = AddBinarySample();
        if (!storedKept) {
            x.Curve.KeepStoredApart();
            x.Curve.Stored.clear();
        }
        auto lineThrough = [&x](std::int32_t a, std::int32_t b, double& slope, double& intercept) {
            const CurvePoint p = x.Curve.Shown[static_cast<std::size_t>(a)];
            const CurvePoint q = x.Curve.Shown[static_cast<std::size_t>(b)];
            // The slope is lowered by 0.8, so the line misses point a. The intercept makes it pass
            // through point b, which is what is checked after the apply.
            slope = (q.Load - p.Load) / (q.Disp - p.Disp) * 0.8;  // any line through a, lowered
            intercept = q.Load - slope * q.Disp;
        };
        lineThrough(2, 6, x.Result.ElasticSlope, x.Result.ElasticIntercept);
        lineThrough(3, 9, x.Result.ReducedSlope, x.Result.ReducedIntercept);
        ApplyGraphSetup(ToNAndCm(), Records());
        const auto on = [&x](std::int32_t i, double slope, double intercept) {
            const CurvePoint p = x.Curve.Shown[static_cast<std::size_t>(i)];
            EXPECT_NEAR(slope * p.Disp + intercept, p.Load, 1e-9 * p.Load) << "point " << i;
        };
        on(6, x.Result.ElasticSlope, x.Result.ElasticIntercept);
        on(9, x.Result.ReducedSlope, x.Result.ReducedIntercept);
        // Points 2 and 6 give 200 kgf over 4 mm, a slope of 50. Lowered, that is 40 kgf/mm, which
        // in N/cm becomes 40 × 9.806614 × 10 = 3922.6456.
        EXPECT_NEAR(x.Result.ElasticSlope, 50.0 * 0.8 * kKgfToN * 10, 1e-9);
    }
}

// ---------------------------------------------------------------------------
// On the program's records, with the files

struct RecordingHost : GraphSetupHost {
    // Records the order in which the apply calls back into the program, so the sequence can be
    // compared as a whole.
    std::vector<std::string> calls;
    void TakeResultPointsFromCurves() override { calls.push_back("result points"); }
    void SampleInfoView() override { calls.push_back("panel"); }
    void ShowSecondYAxisUnit(bool shown) override { calls.push_back(shown ? "Y1 caption shown" : "Y1 caption hidden"); }
    void RedrawAxes() override { calls.push_back("axes"); }
    void BuildResultGrid() override { calls.push_back("grid"); }
    void RecalcAllResults() override { calls.push_back("results"); }
    void DrawAllCurves() override { calls.push_back("curves"); }
    void ShowUnitCaptions() override { calls.push_back("unit captions"); }
};

// Saves all three record files, applies a unit change to the program's records, and then reloads
// from defaults plus files. Whatever apply left in memory must be what the files give back.
TEST(ApplySetupOnTheProgram, ARestartReadsWhatApplyLeft) {
    TempDir dir;
    LoadedSamples().Clear();
    SetSettingsDefaults(dir.path());
    SetCalibrationDefaults();
    SetInfoDefaults();
    tSettings().Units.Load = ForceUnit::kgf;
    tSettings().TestCond.LoadTarget = 50;
    tMachineSetup().TestSpeed = 10;
    tTestControl().StepSpeed[0] = 5;
    tTestControl().StepDispTarget[0] = 20;
    aLinearisation()[1].TrueValue[1] = 200;
    tDataInfo().Width = 10;
    // The files must exist before the apply, so that the restart reads the converted ones apply
    // wrote rather than missing files.
    ASSERT_TRUE(SaveSettings(dir.path()));
    ASSERT_TRUE(SaveCalibration(dir.path()));
    ASSERT_TRUE(SaveDataInfo(dir.path()));

    GraphSetupForm f = LoadGraphSetupForm(tSettings(), 0);
    f.loadUnit = ForceUnit::N;
    f.lengthUnit = LengthUnit::cm;
    f.secondYAxis = false;
    RecordingHost host;
    KeptAxisRanges kept;
    ASSERT_TRUE(ApplyGraphSetupToProgram(f, dir.path(), host, kept).applied);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"result points", "panel", "Y1 caption hidden", "axes", "grid",
                                                     "results", "curves", "unit captions"}));

    const Bytes settings = EncodeSettings(tSettings());
    const Bytes calibration = CalibrationFileBytes(tMachineSetup(), tRangeOutput(), aLinearisation(), tTestControl());
    const DataInfoRecord info = tDataInfo();
    // 10 mm becomes 1 cm and the step target of 20 mm becomes 2 cm, which shows the calibration
    // was converted in the program's records.
    EXPECT_DOUBLE_EQ(tMachineSetup().TestSpeed, 1);
    EXPECT_DOUBLE_EQ(tTestControl().StepDispTarget[0], 2);

    // A restart: defaults first, then the files.
    SetSettingsDefaults(dir.path());
    SetCalibrationDefaults();
    SetInfoDefaults();
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    ASSERT_TRUE(LoadCalibration(dir.path()));
    ASSERT_TRUE(LoadDataInfo(dir.path()));
    EXPECT_EQ(EncodeSettings(tSettings()), settings);
    EXPECT_EQ(CalibrationFileBytes(tMachineSetup(), tRangeOutput(), aLinearisation(), tTestControl()), calibration);
    EXPECT_DOUBLE_EQ(tDataInfo().Width, 1);
    EXPECT_EQ(tDataInfo().toBytes(), info.toBytes());
}

// The ranges kept before the samples were fitted must be converted by the apply, so that restoring
// them after the loading shows them in the new units.
TEST(ApplySetupOnTheProgram, TheRangesKeptWhileSamplesAreLoadedComeBackInTheNewUnits) {
    TempDir dir;
    LoadedSamples().Clear();
    SetSettingsDefaults(dir.path());
    SetCalibrationDefaults();
    SetInfoDefaults();
    tSettings().Units.Load = ForceUnit::kgf;
    tSettings().View.AutoScale[1] = -1;
    CurrentGraph().AxisRange = {0, 100, 0, 50, 0, 40, 0, 30, 0, 100, 0, 60};
    KeptAxisRanges kept;
    KeepAxisRanges(kept);
    // The shown maximum is fitted to 7 after keeping. The expected values below are the kept
    // ranges converted, not this fitted one.
    CurrentGraph().AxisRange[1] = 7;  // as fitted to the loaded samples
    GraphSetupForm f = LoadGraphSetupForm(tSettings(), 0);
    f.loadUnit = ForceUnit::N;
    f.lengthUnit = LengthUnit::cm;
    RecordingHost host;
    ApplyGraphSetupToProgram(f, dir.path(), host, kept);
    RestoreAxisRanges(kept);
    // 100 kgf becomes 980.6614 N and 50 mm becomes 5 cm. Strength, elongation and time keep their
    // values, since their units are not changed.
    const std::array<double, 12> expected{0, 100 * kKgfToN, 0, 5, 0, 40, 0, 30, 0, 100, 0, 60};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(CurrentGraph().AxisRange[i], expected[i], 1e-9) << i;
}

// gf, N, kgf and gf again while samples are loaded: the range shown and the
// range kept from before the loading are both back as they were.
TEST(ApplySetupOnTheProgram, ARoundTripOfUnitsGivesBackTheShownAndTheKeptRanges) {
    TempDir dir;
    LoadedSamples().Clear();
    SetSettingsDefaults(dir.path());
    SetCalibrationDefaults();
    SetInfoDefaults();
    tSettings().Units.Load = ForceUnit::gf;
    tSettings().View.AutoScale[1] = -1;
    CurrentGraph().AxisRange[1] = 409600;
    KeptAxisRanges kept;
    KeepAxisRanges(kept);
    CurrentGraph().AxisRange[1] = 245000.3;  // as fitted to the loaded samples
    RecordingHost host;
    // gf to N, then kgf, then gf again. Both the fitted maximum and the kept one must come back
    // bit for bit.
    for (const std::int16_t unit : {ForceUnit::N, ForceUnit::kgf, ForceUnit::gf}) {
        GraphSetupForm f = LoadGraphSetupForm(tSettings(), 0);
        f.loadUnit = unit;
        ASSERT_TRUE(ApplyGraphSetupToProgram(f, dir.path(), host, kept).applied);
    }
    EXPECT_EQ(CurrentGraph().AxisRange[1], 245000.3);
    RestoreAxisRanges(kept);
    EXPECT_EQ(CurrentGraph().AxisRange[1], 409600);
}

TEST(ApplySetupOnTheProgram, WithoutAUnitChangeOnlyTheSettingsAreWritten) {
    TempDir dir;
    LoadedSamples().Clear();
    SetSettingsDefaults(dir.path());
    SetCalibrationDefaults();
    SetInfoDefaults();
    GraphSetupForm f = LoadGraphSetupForm(tSettings(), 0);
    // No unit changes here, so only the settings file may appear in the folder. The calibration
    // and information files stay unwritten.
    f.xQuantity = 0;
    f.secondYAxis = true;
    RecordingHost host;
    KeptAxisRanges kept;
    ApplyGraphSetupToProgram(f, dir.path(), host, kept);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / kSettingsFileName));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kCalibrationFileName));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kDataInfoFileName));
    // Entry 2 of the recorded calls is the second-axis caption call, which follows secondYAxis
    // being on.
    EXPECT_EQ(host.calls[2], "Y1 caption shown");
}

}  // namespace
