/*
 * Commits the panel's filter, test-condition and analysis boxes into the global settings records
 * and writes the matching configuration files. Each box index goes through a field helper to a
 * record member and a format for showing it again. An index the helper does not know yields null,
 * so text and commit calls return the box text unchanged. A commit first checks whether the
 * operator edited the box, and only then parses, stores and, where it matters, compares the number
 * with the old value to choose which files to write and what to recompute. A test-speed commit can
 * also queue two framed speed commands for the machine.
 */
#include "mainwindow/panel_conditions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "core/write_failure.h"
#include "machine/comm_link.h"

namespace qirel {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// Puts the body between the STX and ETX control bytes, so "SH" becomes a four-character string.
std::string Framed(std::string_view body) {
    std::string s(1, kStx);
    s += body;
    s.push_back(kEtx);
    return s;
}

// Rounds to a whole number, ties to even, and keeps it within lo..hi in the
// floating-point domain (so that no size of number can overflow).
std::int32_t RoundedWithin(double v, int lo, int hi) {
    // NaN compares false against both bounds and cannot be cast, so it is mapped to lo explicitly.
    if (std::isnan(v)) return lo;
    // In the default rounding mode ties go to even: 2.5 gives 2 and 3.5 gives 4. An infinity
    // passes through here and is clamped below.
    const double r = std::nearbyint(v);
    if (r < lo) return lo;
    if (r > hi) return hi;
    return static_cast<std::int32_t>(r);
}

// Boxes 0..2 are the three filter lengths and 3 and 4 the two smoothing lengths. Any other index
// gives null, which callers treat as a box with no field.
std::int32_t* FilterField(int i) {
    switch (i) {
        case 0:
        case 1:
        case 2: return &tMachineSetup().FilterLen[static_cast<std::size_t>(i)];
        case 3: return &tMachineSetup().SmoothLen[0];
        case 4: return &tMachineSetup().SmoothLen[1];
        default: return nullptr;
    }
}

// Box 1 is the only one stored in the machine setup; the other five are TestCond members of the
// settings record.
double* TestCondField(int i) {
    auto& c = tSettings().TestCond;
    switch (i) {
        case 0: return &c.StartLoad;
        case 1: return &tMachineSetup().TestSpeed;
        case 2: return &c.DispTarget;
        case 3: return &c.DispHoldTime;
        case 4: return &c.LoadTarget;
        case 5: return &c.LoadHoldTime;
        default: return nullptr;
    }
}

// Start load and load target (0, 4) use the load format, the hold times (3, 5) one fixed decimal,
// and speed and displacement target (1, 2) the displacement format.
std::string TestCondFormat(int i, double v) {
    switch (i) {
        case 0:
        case 4: return FormatQuantity(v, kQtyLoad);
        case 3:
        case 5: return FormatNumber(v, "#0.0");
        default: return FormatQuantity(v, kQtyDisp);
    }
}

std::int16_t* SwitchField(TargetSwitch which) {
    auto& c = tSettings().TestCond;
    switch (which) {
        case TargetSwitch::StartLoad: return &c.StartLoadOn;
        case TargetSwitch::DispTarget: return &c.DispTargetOn;
        case TargetSwitch::LoadTarget: return &c.LoadTargetOn;
    }
    return nullptr;
}

// Boxes 0..4 live in the settings record. Boxes 5 and 6, the sizes after the break, live in the
// test information, which is why CommitAnalysisBox handles i above 4 apart.
double* AnalysisField(int i) {
    switch (i) {
        case 0:
        case 1:
        case 2: return &tSettings().ElongPoint[static_cast<std::size_t>(i)];
        case 3: return &tSettings().Section.From;
        case 4: return &tSettings().Section.To;
        case 5: return &tDataInfo().DiameterAfter;
        case 6: return &tDataInfo().GaugeAfter;
        default: return nullptr;
    }
}

// Boxes 0..2 use the elongation format, 3 and 4 two fixed decimals, and 5 and 6 the displacement
// format.
std::string AnalysisFormat(int i, double v) {
    if (i <= 2) return FormatQuantity(v, kQtyElong);
    if (i <= 4) return FormatNumber(v, "#0.00");
    return FormatQuantity(v, kQtyDisp);
}

}  // namespace

// ---- Filters ---------------------------------------------------------------------

std::int32_t FilterWindowFromText(std::string_view text) { return RoundedWithin(BoxNumber(text), 1, 100); }

std::string FilterBoxText(int i) {
    const std::int32_t* f = FilterField(i);
    return f ? FormatNumber(*f, "#0") : std::string();
}

std::string CommitFilterBox(int i, const BoxEntry& box, const std::filesystem::path& folder) {
    std::int32_t* f = FilterField(i);
    if (!f) return box.text;
    // Unlike the test-condition and analysis commits, an unedited box here still rewrites the
    // calibration file, and its text is kept as typed.
    if (!box.edited) {
        SaveCalibrationReported(folder);
        return box.text;
    }
    *f = FilterWindowFromText(box.text);
    SaveCalibrationReported(folder);
    // The box shows the clamped whole number again: typing 250 shows 100, and 0.4 rounds to 0 and
    // shows 1.
    return FormatNumber(*f, "#0");
}

void SetFilterSwitch(int i, bool ticked, const std::filesystem::path& folder) {
    if (i < 0 || i >= kFilterSwitches) return;
    tMachineSetup().FilterOn[static_cast<std::size_t>(i)] = ticked ? -1 : 0;
    SaveCalibrationReported(folder);
}

// ---- Test conditions ---------------------------------------------------------------

void SetTargetSwitch(TargetSwitch which, bool ticked, const std::filesystem::path& folder) {
    *SwitchField(which) = ticked ? -1 : 0;
    SaveSettingsReported(folder);
}

// Only -1 counts as ticked; any other stored value, 1 included, reads as off.
bool TargetSwitchOn(TargetSwitch which) { return *SwitchField(which) == -1; }

// Box 1, the test speed, has no switch, and neither has any index outside 0..5.
std::optional<TargetSwitch> SwitchOfTestCondBox(int i) {
    switch (i) {
        case 0: return TargetSwitch::StartLoad;
        case 2:
        case 3: return TargetSwitch::DispTarget;
        case 4:
        case 5: return TargetSwitch::LoadTarget;
        default: return std::nullopt;
    }
}

void SetKeepLoad(bool ticked, const std::filesystem::path& folder) {
    // Unlike the target and filter switches, this flag is stored as 1 rather than -1 when ticked.
    tSettings().TestCond.KeepLoad = ticked ? 1 : 0;
    SaveSettingsReported(folder);
}

std::string TestCondBoxText(int i) {
    const double* f = TestCondField(i);
    return f ? TestCondFormat(i, *f) : std::string();
}

std::array<std::string, 2> SpeedCommands(std::int32_t level, int crossheadDir) {
    // The product is formed in long long so that no level times a direction can overflow, and only
    // its sign picks the command. For example, level 1200 with direction -1 gives "SL" and
    // "SC01200".
    const long long direction = static_cast<long long>(level) * crossheadDir;
    const char* move = direction > 0 ? "SH" : direction < 0 ? "SL" : "ST";
    return {Framed(move), Framed("SC" + FormatNumber(std::llabs(level), "00000"))};
}

std::optional<std::int32_t> SpeedOutputOfDisplaySpeed(double speed) {
    const int unit = tSettings().Units.Length;
    // A unit index outside the known length units gives no value before any conversion is tried.
    if (unit < 0 || unit >= LengthUnit::Count) return std::nullopt;
    const double mmPerMin = ChangeLengthUnit(speed, unit, LengthUnit::mm);
    const auto level = GetSpeedOutput(kSpeedControl, mmPerMin);
    // The SC command carries exactly five digits, so a count whose magnitude is above 99999 is
    // refused.
    if (!level || std::llabs(*level) > 99999) return std::nullopt;
    return level;
}

TestCondCommit CommitTestCondBox(int i, const BoxEntry& box, bool movingAtTestSpeed, CommandSink& commands,
                                 const std::filesystem::path& folder) {
    double* field = TestCondField(i);
    if (!field) return {box.text, {}};
    if (!box.edited) return {box.text, {}};
    const double before = *field;
    // This is the text a refused entry puts back into the box.
    const std::string stored = TestCondFormat(i, before);
    TestCondCommit out;
    double v = 0;
    if (i == kTestSpeedBox) {
        const auto typed = ReadBoxNumber(box.text);
        std::optional<std::int32_t> level;
        // Text without digits or out of range is refused by ReadBoxNumber, and a negative speed is
        // refused here.
        bool take = typed && *typed >= 0;
        if (take && movingAtTestSpeed) {
            // While the crosshead moves at test speed, typing the current speed again is refused,
            // and the box shows the stored speed without anything being sent.
            take = *typed != tMachineSetup().TestSpeed;
            // A speed of 0 is the stop, whatever the calibration gives for it.
            if (take) level = *typed == 0 ? std::optional<std::int32_t>(0) : SpeedOutputOfDisplaySpeed(*typed);
            take = take && level.has_value();
        }
        if (!take) return {stored, {}};
        v = *typed;
        *field = v;
        // The level is set only in the moving case, so outside a test the speed is just stored.
        // Each command goes to the sink and is also recorded in the result.
        if (level) {
            const int kind = CurrentTestKind();
            // The crosshead direction of the current test kind decides between SH and SL.
            for (const std::string& c : SpeedCommands(*level, tMachineSetup().CrossheadDir[static_cast<std::size_t>(kind)])) {
                commands.SendOrder(c);
                out.commands.push_back(c);
            }
        }
    } else {
        const auto typed = KeptLeadingNumber(box.text);
        // An edited entry that cannot be kept shows the stored value again and changes nothing.
        if (!typed) return {stored, {}};
        v = *typed;
        *field = v;
    }
    out.shown = TestCondFormat(i, v);
    // Files are written only on a real change, and both are written whichever box changed,
    // covering the speed in the machine setup and the rest in the settings record.
    if (v != before) {
        SaveSettingsReported(folder);
        SaveCalibrationReported(folder);
    }
    return out;
}

// ---- Analysis conditions -----------------------------------------------------------

std::string AnalysisBoxText(int i) {
    const double* f = AnalysisField(i);
    return f ? AnalysisFormat(i, *f) : std::string();
}

std::string CommitAnalysisBox(int i, const BoxEntry& box, const std::filesystem::path& folder,
                              ResultAnalysis& results, CurveDisplay& curves) {
    double* f = AnalysisField(i);
    if (!f) return box.text;
    if (!box.edited) return box.text;
    const auto typed = KeptLeadingNumber(box.text);
    // An edited but unreadable entry puts the stored value back into the box.
    if (!typed) return AnalysisFormat(i, *f);
    const double before = *f;
    *f = *typed;
    std::string shown = AnalysisFormat(i, *f);
    if (*f != before) {
        // Boxes 0..4 feed the analysis directly, so a change rebuilds the grid, recomputes every
        // loaded sample and redraws all curves at once.
        if (i <= 4) {
            results.BuildResultGrid();
            results.RecalcAllResults();
            curves.DrawAllCurves(0);
        } else {
            // An entry of the test information, as the panel's others: kept
            // through Clear and the exit, and offered to the loaded files
            // with them. The results take it by its Calculation button.
            aInfoChanged()[i == 5 ? kInfoDiameterAfter : kInfoGaugeAfter] = true;
        }
        // All three files are written for any change, whether the box is an analysis condition or
        // a size after the break.
        SaveDataInfoReported(folder);
        SaveCalibrationReported(folder);
        SaveSettingsReported(folder);
    }
    return shown;
}

void CalculateAfterBreak(int j, ResultAnalysis& results) {
    // Only buttons 0 and 1 exist; any other index does nothing.
    if (j < 0 || j > 1) return;
    aInfoChanged()[j == 0 ? kInfoDiameterAfter : kInfoGaugeAfter] = true;
    results.BuildResultGrid();
    // Copies the panel's value into every loaded sample before recomputing, so each sample's
    // result uses that value.
    for (LoadedSample& sample : LoadedSamples()) {
        if (j == 0) sample.Info.DiameterAfter = tDataInfo().DiameterAfter;
        else sample.Info.GaugeAfter = tDataInfo().GaugeAfter;
    }
    results.RecalcAllResults();
}

}  // namespace qirel
