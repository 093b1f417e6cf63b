#include "graph/apply_setup.h"

#include <cmath>

#include "core/field_finite.h"
#include "core/language.h"
#include "core/numfmt.h"
#include "core/records.h"
#include "core/support_func.h"
#include "core/test_kinds.h"
#include "core/unit_change.h"
#include "core/units.h"
#include "core/write_failure.h"
#include "graph/graph_setup.h"

namespace qirel {

namespace {

using Units = SettingsRecord::UnitsGroup;

void StoreAxesAndGrid(const GraphSetupForm& f, GraphSetup& g) {
    g.YAxisShown[1] = f.secondYAxis ? -1 : 0;
    g.XQuantity = f.xQuantity;
    g.YQuantity[0] = f.yQuantity[0];
    g.YQuantity[1] = f.yQuantity[1];
    g.XLinesFixed = f.xLinesFixed ? 1 : 0;
    g.YLinesFixed = f.yLinesFixed ? 1 : 0;
    // A count the operator typed, by its box's rule.
    if (f.linesEdited[0]) g.XLines = LineCountOf(f.lines[0]);
    if (f.linesEdited[1]) g.YLines = LineCountOf(f.lines[1]);
    if (f.insertLinesX >= 0) g.InsertLinesX = f.insertLinesX;
    if (f.insertLinesY >= 0) g.InsertLinesY = f.insertLinesY;
    if (f.insertLineStyle >= 0) g.InsertLineStyle = f.insertLineStyle;
    for (std::size_t i = 0; i < f.decimals.size(); ++i)
        if (f.decimalsEdited[i]) g.Decimals[i] = DecimalsCountOf(f.decimals[i]);
}

// The new units: what the lists show, the stored unit where a list shows
// none; the temperature unit is not edited here.
Units NewUnits(const GraphSetupForm& f, const Units& old) {
    Units u = old;
    if (f.loadUnit >= 0) u.Load = f.loadUnit;
    if (f.lengthUnit >= 0) u.Length = f.lengthUnit;
    if (f.stressUnit >= 0) u.Stress = f.stressUnit;
    if (f.areaUnit >= 0) u.Area = f.areaUnit;
    if (f.timeUnit >= 0) u.Time = f.timeUnit;
    return u;
}

bool SameUnits(const Units& a, const Units& b) {
    return a.Load == b.Load && a.Length == b.Length && a.Stress == b.Stress && a.Area == b.Area && a.Time == b.Time;
}

// A value of axis range entry `entry` in the new units: load, displacement,
// strength and time by their units; elongation (in %) and the unused entry 4
// as they are.
double ConvertRangeValue(int entry, double v, const Units& from, const Units& to, bool perLength) {
    switch (entry) {
        case 0: return ChangeForceUnit(v, from.Load, to.Load);
        case 1: return ChangeLengthUnit(v, from.Length, to.Length);
        case 2: return ChangeStressUnit(v, from.Stress, to.Stress, perLength ? 1 : 0);
        case 5: return from.Time == to.Time ? v : ChangeTimeUnit(v, from.Time, to.Time);
        default: return v;
    }
}

// The strengths are per length: by the first loaded sample's kind, or the
// current kind with nothing loaded.
bool PerLength(const SettingsRecord& s, const LoadedSampleSet& samples) {
    return IsPerLengthKind(samples.Count() > 0 ? samples[0].Info.TestKind : s.TestKind);
}

// The ranges of the boxes, converted by the quantity of their row and ordered.
// A box the operator did not edit stands for the stored value (so that a
// change of units converts it unrounded, and from where it came from when
// nothing has set it since the last change: `origins`); a pair whose width
// in the new units is beyond the range of numbers is refused and the stored
// pair kept (converted, or as it stands when even that is beyond).
void StoreRanges(const GraphSetupForm& f, GraphSetup& g, const Units& from, const Units& to, bool perLength,
                 GraphRangeOrigins* origins) {
    // One end: its value in the new units and where that comes from.
    struct End {
        double value = 0;
        RangeOrigin origin;
    };
    for (int row = 0; row < kSetGraphQuantities; ++row) {
        const int entry = RangeEntryOfRow(row);
        const auto minPlace = 2 * static_cast<std::size_t>(entry), maxPlace = minPlace + 1;
        double& min = g.AxisRange[minPlace];
        double& max = g.AxisRange[maxPlace];
        const auto convert = [&](const RangeOrigin& o) { return ConvertRangeValue(entry, o.value, o.units, to, perLength); };
        const auto set = [&](double v) { return RangeOrigin{true, v, from, 0}; };
        const auto end = [&](int box, double stored, std::size_t place) {
            const auto b = static_cast<std::size_t>(box);
            RangeOrigin o = set(stored);
            if (f.rangeEdited[b]) {
                if (const auto typed = KeptLeadingNumber(f.range[b])) o = set(*typed);
            } else if (origins) {
                o = OriginOf((*origins)[place], stored, from);
            }
            return End{convert(o), o};
        };
        End lo = end(2 * row, min, minPlace);
        End hi = end(2 * row + 1, max, maxPlace);
        if (!std::isfinite(hi.value - lo.value)) {
            lo = End{convert(set(min)), set(min)};
            hi = End{convert(set(max)), set(max)};
        }
        if (!std::isfinite(hi.value - lo.value)) {
            lo = End{min, RangeOrigin{true, min, to, 0}};
            hi = End{max, RangeOrigin{true, max, to, 0}};
        }
        if (lo.value > hi.value) std::swap(lo, hi);
        double a = lo.value, b = hi.value;
        OrderRange(a, b, 1);
        // An end the ordering moved comes from the new units.
        if (b != hi.value) hi.origin = RangeOrigin{true, b, to, 0};
        min = a;
        max = b;
        if (origins) {
            lo.origin.made = min;
            hi.origin.made = max;
            (*origins)[minPlace] = lo.origin;
            (*origins)[maxPlace] = hi.origin;
        }
    }
}

std::array<std::string, kSetGraphRangeBoxes> RangeTexts(const GraphSetup& g) {
    std::array<std::string, kSetGraphRangeBoxes> t;
    for (int row = 0; row < kSetGraphQuantities; ++row) {
        const auto entry = static_cast<std::size_t>(RangeEntryOfRow(row));
        t[static_cast<std::size_t>(2 * row)] = RangeText(g.AxisRange[2 * entry], g, row);
        t[static_cast<std::size_t>(2 * row + 1)] = RangeText(g.AxisRange[2 * entry + 1], g, row);
    }
    return t;
}

// The current test information from the old into the new display units.
// Its hold times stay in seconds.
void ConvertCurrentInfo(DataInfoRecord& info, const Units& from, const Units& to) {
    InfoUnits a = InfoUnitsOf(from);
    InfoUnits b = InfoUnitsOf(to);
    a.Time = b.Time = TimeUnit::sec;
    ConvertInfoBetween(info, a, b);
}

void ConvertMachineAndTestValues(SettingsRecord& s, MachineSetupRecord& m, const Units& from, const Units& to) {
    const auto force = [&](double& v) { v = ChangeForceUnit(v, from.Load, to.Load); };
    const auto length = [&](double& v) { v = ChangeLengthUnit(v, from.Length, to.Length); };
    force(m.LoadRate);
    length(m.TestSpeed);
    force(s.TestCond.LoadTarget);
    length(s.TestCond.DispTarget);
    force(s.TestCond.StartLoad);
    for (std::size_t k = 0; k < s.Limit.size(); ++k) {
        LimitSetup& l = s.Limit[k];
        for (std::size_t m4 = 0; m4 < l.LoadMax.size(); ++m4) {
            force(l.LoadMax[m4]);
            force(l.LoadMin[m4]);
        }
        length(l.DispMax);
        length(l.DispMin);
        force(s.Break.ArmLoad[k]);
        force(s.Break.LoadDrop[k]);
        length(s.Break.DispJump[k]);
    }
}

// Shown points of a sample that keeps no stored points, converted from the
// old into the new display units; strength and elongation computed again as
// for any shown point, the extremes taken again.
void ConvertShownPoints(LoadedSample& sample, const Units& from, const DisplayConditions& to) {
    SampleCurve& curve = sample.Curve;
    const auto n = std::min(curve.Shown.size(), static_cast<std::size_t>(std::max(curve.Count, 0)));
    const bool timeKnown = from.Time >= 0 && from.Time < TimeUnit::Count;
    LoadedSample work;
    // Points in the new load and length units, time in seconds, as a file
    // would hold them: the display conversion then leaves them as they are.
    work.Info = sample.Info;
    work.Info.LoadUnit = to.units.Load;
    work.Info.LengthUnit = to.units.Length;
    work.Curve.Stored.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint& p = curve.Shown[i];
        work.Curve.Stored[i] = CurvePoint{ChangeForceUnit(p.Load, from.Load, to.units.Load),
                                          ChangeLengthUnit(p.Disp, from.Length, to.units.Length), 0, 0,
                                          timeKnown ? ChangeTimeUnit(p.Time, from.Time, TimeUnit::sec) : p.Time};
    }
    work.Curve.Count = static_cast<std::int32_t>(n);
    RebuildDisplayCurve(work, to);
    curve.Shown = std::move(work.Curve.Shown);
    curve.Max = work.Curve.Max;
    curve.Min = work.Curve.Min;
}

bool HasStoredPoints(const SampleCurve& c) {
    return c.StoredInShown || c.Stored.size() >= static_cast<std::size_t>(std::max(c.Count, 0));
}

}  // namespace

DisplayUnitRecords ProgramRecords() {
    return DisplayUnitRecords{tSettings(),      tDataInfo(),      tDataInfoBackup(),
                              tMachineSetup(),  tTestControl(),   aLinearisation(),
                              LoadedSamples(),  &RecordsOfTheRun().RangeOrigins};
}

GraphApplyResult ApplyGraphSetup(const GraphSetupForm& form, const DisplayUnitRecords& r) {
    GraphApplyResult out;
    if (form.kind < 0 || form.kind >= kTestKindPlaces) return out;
    SettingsRecord& s = r.settings;
    GraphSetup& g = s.Graph[static_cast<std::size_t>(form.kind)];

    StoreAxesAndGrid(form, g);
    s.View.AutoScale[0] = form.autoScale[0] ? -1 : 0;
    s.View.AutoScale[1] = form.autoScale[1] ? -1 : 0;
    s.TailCut = form.breakPointView ? 0 : 1;

    const Units from = s.Units;
    const Units to = NewUnits(form, from);
    StoreRanges(form, g, from, to, PerLength(s, r.samples),
                r.rangeOrigins ? &(*r.rangeOrigins)[static_cast<std::size_t>(form.kind)] : nullptr);
    out.range = RangeTexts(g);

    const bool loaded = r.samples.Count() > 0;
    ConvertCurrentInfo(r.info, from, to);
    if (loaded) ConvertCurrentInfo(r.infoBackup, from, to);
    ConvertMachineAndTestValues(s, r.machine, from, to);
    ConvertStepProgramUnits(r.steps, from, to);
    ConvertLinearisationUnits(r.tables, from, to);

    // The loaded samples go through their own stored units.
    const InfoUnits oldDisplay = InfoUnitsOf(from);
    for (LoadedSample& sample : r.samples) {
        ConvertInfoToStored(sample.Info, oldDisplay);
        ConvertResultToStored(sample.Info, sample.Result, oldDisplay);
        ConvertYieldLinesToStored(sample.Info, sample.Result, oldDisplay);
    }
    s.Units = to;
    // The next test's information names the display units as its own.
    SetUnits(loaded ? r.infoBackup : r.info, InfoUnitsOf(to));
    const DisplayConditions display{InfoUnitsOf(to), IsValidTestKind(s.TestKind) ? s.TestKind : 0};
    for (LoadedSample& sample : r.samples) {
        ConvertInfoToDisplay(sample.Info, display.units);
        ConvertResultToDisplay(sample.Info, sample.Result, display.units);
        ConvertYieldLinesToDisplay(sample.Info, sample.Result, display.units);
        if (HasStoredPoints(sample.Curve)) RebuildDisplayCurve(sample, display);
        else ConvertShownPoints(sample, from, display);
    }

    out.applied = true;
    out.unitsChanged = !SameUnits(from, to);
    out.calibrationConverted = from.Load != to.Load || from.Length != to.Length;
    return out;
}

namespace {

// The numbers of every record a change of units converts.
FiniteFields NumbersOf(const DisplayUnitRecords& r) {
    FiniteFields f;
    f("Settings", r.settings);
    f("Info", r.info);
    f("Info", r.infoBackup);
    f("Machine", r.machine);
    f("Steps", r.steps);
    f("Tables", r.tables);
    for (const LoadedSample& sample : r.samples) {
        f("Sample", sample.Info);
        f("Sample", sample.Result);
    }
    return f;
}

// The values a change of units converts, named as the operator sees them:
// the box's caption and where it is.
struct ValueName {
    std::string_view record, field;
    LanguageText name;
};
constexpr ValueName kValueNames[] = {
    {"Settings", "StartLoad", {"시험조건 탭의 \"파일저장 시작하중\"", "\"Save Start Load\" on the Method tab"}},
    {"Settings", "LoadTarget", {"시험조건 탭의 \"목표 하중\"", "\"Static Load\" on the Method tab"}},
    {"Settings", "DispTarget", {"시험조건 탭의 \"목표 거리\"", "\"Static Disp\" on the Method tab"}},
    {"Settings", "LoadMax", {"Limit 설정의 \"+Load Limit\"", "\"+Load Limit\" of the Limit Setup"}},
    {"Settings", "LoadMin", {"Limit 설정의 \"-Load Limit\"", "\"-Load Limit\" of the Limit Setup"}},
    {"Settings", "DispMax", {"Limit 설정의 \"+Disp Limit\"", "\"+Disp Limit\" of the Limit Setup"}},
    {"Settings", "DispMin", {"Limit 설정의 \"-Disp Limit\"", "\"-Disp Limit\" of the Limit Setup"}},
    {"Settings", "LoadDrop", {"파단점 검출설정의 하중 \"낙차\"", "the load \"Drop\" of the Break Point Setup"}},
    {"Settings", "ArmLoad", {"파단점 검출설정의 검사 시작 하중", "the load the Break Point Setup starts checking at"}},
    {"Settings", "DispJump", {"파단점 검출설정의 변위 검사값", "the displacement step of the Break Point Setup"}},
    {"Info", "Speed", {"시험조건 탭의 \"시험속도\"", "\"Test Speed\" on the Method tab"}},
    {"Info", "Width", {"시료규격 탭의 \"사각 폭\"", "\"Width\" on the Geometry tab"}},
    {"Info", "Thickness", {"시료규격 탭의 \"사각 두께\"", "\"Thick\" on the Geometry tab"}},
    {"Info", "Diameter", {"시료규격 탭의 \"외경 지름\"", "\"Diameter\" on the Geometry tab"}},
    {"Info", "Wall", {"시료규격 탭의 \"외경 두께\"", "\"Dia.Thick\" on the Geometry tab"}},
    {"Info", "Area", {"시료규격 탭의 \"단면적\"", "\"Section\" on the Geometry tab"}},
    {"Info", "AreaAtStart", {"시료규격 탭의 \"단면적\"", "\"Section\" on the Geometry tab"}},
    {"Info", "GaugeLength", {"시료규격 탭의 \"시료길이\"", "\"Length\" on the Geometry tab"}},
    {"Info", "DiameterAfter", {"수축율 & 연신율 계산의 \"지름\"", "\"Diameter\" of Contraction & Ductility"}},
    {"Info", "GaugeAfter", {"수축율 & 연신율 계산의 \"길이\"", "\"Length\" of Contraction & Ductility"}},
    {"Machine", "TestSpeed", {"장비 설정의 시험속도", "the test speed of the machine settings"}},
    {"Machine", "LoadRate", {"장비 설정의 하중 속도", "the load rate of the machine settings"}},
    {"Steps", "StepSpeed", {"다단시험 탭의 단계 속도", "a step's speed on the Step Test tab"}},
    {"Steps", "StepLoadTarget", {"다단시험 탭의 단계 목표 하중", "a step's target load on the Step Test tab"}},
    {"Steps", "StepDispTarget", {"다단시험 탭의 단계 목표 거리", "a step's target displacement on the Step Test tab"}},
    {"Tables", "InputValue", {"다점 A/D 교정의 입력값", "an input value of the Multi A/D Calibration"}},
    {"Tables", "TrueValue", {"다점 A/D 교정의 교정값", "a true value of the Multi A/D Calibration"}},
    {"Tables", "Intercept", {"다점 A/D 교정의 교정 직선", "a segment line of the Multi A/D Calibration"}},
};
constexpr LanguageText kStepAsRun{"현재 시험정보의 다단시험 단계값", "a step of the step programme of the current test"};
constexpr LanguageText kSample{"불러온 시료의 값", "a value of a loaded sample"};

std::string ValueNameOf(std::string_view field, int language) {
    const std::size_t dot = field.find('.');
    const std::string_view record = dot == std::string_view::npos ? std::string_view{} : field.substr(0, dot);
    const std::string_view name = dot == std::string_view::npos ? field : field.substr(dot + 1);
    if (record == "Sample") return std::string(kSample.In(language));
    for (const ValueName& v : kValueNames)
        if (v.record == record && v.field == name) return std::string(v.name.In(language));
    // The step programme as run, kept in the current test information.
    if (record == "Info") return std::string(kStepAsRun.In(language));
    return std::string(name);
}

}  // namespace

std::string UnitChangeLoses(const GraphSetupForm& form, const DisplayUnitRecords& r) {
    if (form.kind < 0 || form.kind >= kTestKindPlaces || SameUnits(r.settings.Units, NewUnits(form, r.settings.Units)))
        return {};
    // The conversion made on copies: the records with their numbers, the
    // loaded samples with their information and results (their curves are
    // rebuilt from their stored points, whatever the units).
    SettingsRecord settings = r.settings;
    DataInfoRecord info = r.info;
    DataInfoRecord infoBackup = r.infoBackup;
    MachineSetupRecord machine = r.machine;
    TestControlRecord steps = r.steps;
    std::array<LinearisationTable, 3> tables = r.tables;
    LoadedSampleSet samples;
    for (const LoadedSample& sample : r.samples) {
        const int slot = samples.Add(sample.File, sample.Format);
        if (slot < 0) break;
        samples[slot].Info = sample.Info;
        samples[slot].Result = sample.Result;
    }
    AxisRangeOrigins origins{};
    if (r.rangeOrigins) origins = *r.rangeOrigins;
    const DisplayUnitRecords copies{settings, info, infoBackup, machine, steps, tables, samples, &origins};
    const FiniteFields before = NumbersOf(copies);
    ApplyGraphSetup(form, copies);
    const FiniteFields::Number lost = FirstLostNumber(before, NumbersOf(copies));
    if (lost.name.empty()) return {};
    return std::string(lost.record) + "." + std::string(lost.name);
}

std::string UnitChangeRefusedText(std::string_view field, int language) {
    static constexpr LanguageText kBefore{"단위를 바꾸지 않았습니다: 새 단위로는 ", "The units were not changed: in the new units "};
    static constexpr LanguageText kAfter{" 값이 다룰 수 있는 수의 범위를 벗어납니다.",
                                         " would be beyond the numbers the program can keep."};
    return std::string(kBefore.In(language)) + ValueNameOf(field, language) + std::string(kAfter.In(language));
}

GraphApplyResult ApplyGraphSetupToProgram(const GraphSetupForm& form, const std::filesystem::path& folder,
                                          GraphSetupHost& host, KeptAxisRanges& keptRanges) {
    const Units from = tSettings().Units;
    const Units to = NewUnits(form, from);
    const bool perLength = PerLength(tSettings(), LoadedSamples());
    if (std::string lost = UnitChangeLoses(form, ProgramRecords()); !lost.empty()) {
        GraphApplyResult refused;
        refused.refused = std::move(lost);
        return refused;
    }
    const GraphApplyResult out = ApplyGraphSetup(form, ProgramRecords());
    if (!out.applied) return out;
    ConvertKeptAxisRanges(keptRanges, from, [&](int entry, const RangeOrigin& o) {
        return ConvertRangeValue(entry, o.value, o.units, to, perLength);
    });
    host.TakeResultPointsFromCurves();
    host.SampleInfoView();
    SaveSettingsReported(folder);
    if (out.calibrationConverted) SaveCalibrationReported(folder);
    if (out.unitsChanged && nSampleCount() == 0) SaveDataInfoReported(folder);
    host.ShowSecondYAxisUnit(tSettings().Graph[static_cast<std::size_t>(form.kind)].YAxisShown[1] == -1);
    host.RedrawAxes();
    host.BuildResultGrid();
    host.RecalcAllResults();
    host.DrawAllCurves();
    host.ShowUnitCaptions();
    return out;
}

}  // namespace qirel
