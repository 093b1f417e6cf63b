/*
 * Maps the forty step boxes onto tTestControl(): box k is step k / 4, and column k % 4 picks
 * speed, displacement target, load target or hold time. Every setter and every commit that stores
 * a value writes Calibrat.cfg through SaveCalibrationReported, and so does an unedited box. The on
 * and repeat switches hold -1 for ticked and 0 otherwise, and the colour and count below test for
 * -1 exactly.
 */
#include "mainwindow/panel_steps.h"

#include <cmath>

#include "core/language.h"
#include "core/numfmt.h"
#include "core/units.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

bool IsStep(int s) { return s >= 0 && s < kSteps; }

// Null for k outside 0..39, so callers treat a bad index as no field; e.g. k = 13 is step 3,
// column 1, StepDispTarget[3].
double* StepField(int k) {
    if (k < 0 || k >= kStepBoxes) return nullptr;
    const auto s = static_cast<std::size_t>(k / kStepColumns);
    TestControlRecord& t = tTestControl();
    switch (k % kStepColumns) {
        case 0: return &t.StepSpeed[s];
        case 1: return &t.StepDispTarget[s];
        case 2: return &t.StepLoadTarget[s];
        default: return &t.StepHoldTime[s];
    }
}

// Speed and displacement share the displacement quantity's format; column is always 0..3 here
// because callers pass k % 4 only after StepField accepted k.
std::string StepFormat(int column, double v) {
    static constexpr int kQuantity[kStepColumns] = {kQtyDisp, kQtyDisp, kQtyLoad, kQtyTime};
    return FormatQuantity(v, kQuantity[column]);
}

}  // namespace

// A text BoxNumber reads as NaN gives 1; e.g. "3.5" gives 4, "-7" gives 1, "37" gives 10.
std::int32_t PassCountFromText(std::string_view text) {
    const double v = BoxNumber(text);
    if (std::isnan(v)) return 1;
    const double r = std::nearbyint(v);
    if (r < 1) return 1;
    if (r > kMaxPasses) return kMaxPasses;
    return static_cast<std::int32_t>(r);
}

std::string CommitPassCount(const BoxEntry& box, const std::filesystem::path& folder) {
    if (!box.edited) {
        SaveCalibrationReported(folder);
        return box.text;
    }
    tTestControl().Passes = PassCountFromText(box.text);
    SaveCalibrationReported(folder);
    return FormatNumber(tTestControl().Passes, "#0");
}

void SetStepOn(int step, bool ticked, const std::filesystem::path& folder) {
    if (!IsStep(step)) return;
    tTestControl().StepOn[static_cast<std::size_t>(step)] = ticked ? -1 : 0;
    SaveCalibrationReported(folder);
}

void SetStepEndMethod(int option, const std::filesystem::path& folder) {
    // Option k sets step k / 2 to method k % 2; e.g. option 7 sets step 3 to method 1, the load
    // target.
    if (option < 0 || option >= 2 * kSteps) return;
    tTestControl().StepEndMethod[static_cast<std::size_t>(option / 2)] = static_cast<std::int16_t>(option % 2);
    SaveCalibrationReported(folder);
}

void SetStepRepeat(int step, bool ticked, const std::filesystem::path& folder) {
    if (!IsStep(step)) return;
    tTestControl().StepRepeat[static_cast<std::size_t>(step)] = ticked ? -1 : 0;
    SaveCalibrationReported(folder);
}

std::string StepBoxText(int k) {
    const double* f = StepField(k);
    return f ? StepFormat(k % kStepColumns, *f) : std::string();
}

std::string CommitStepBox(int k, const BoxEntry& box, const std::filesystem::path& folder) {
    double* f = StepField(k);
    if (!f) return box.text;
    if (!box.edited) {
        SaveCalibrationReported(folder);
        return box.text;
    }
    const auto typed = KeptLeadingNumber(box.text);
    // A text KeptLeadingNumber does not take stores nothing and writes no file; the box goes back
    // to the stored value's text.
    if (!typed) return StepFormat(k % kStepColumns, *f);
    *f = *typed;
    SaveCalibrationReported(folder);
    return StepFormat(k % kStepColumns, *f);
}

BoxColor StepBoxColor(int k) {
    if (k < 0 || k >= kStepBoxes) return BoxColor::Grey;
    const auto s = static_cast<std::size_t>(k / kStepColumns);
    const bool on = tTestControl().StepOn[s] == -1;
    const int method = tTestControl().StepEndMethod[s];
    bool used = false;
    // A method other than 0 or 1 leaves both targets grey while speed and hold time still follow
    // the switch.
    switch (k % kStepColumns) {
        case 0:
        case 3: used = on; break;
        case 1: used = on && method == 0; break;
        case 2: used = on && method == 1; break;
    }
    return used ? BoxColor::Window : BoxColor::Grey;
}

int StepsSwitchedOn() {
    int n = 0;
    for (std::int16_t on : tTestControl().StepOn) n += on == -1;
    return n;
}

std::optional<std::array<std::string, kStepColumns>> StepHeadings(int language) {
    // The unit follows each name but the last.
    static constexpr LanguageText kSpeed{"속도(", "Speed("};
    static constexpr LanguageText kDisp{"변위(", "Disp("};
    static constexpr LanguageText kLoad{"하중(", "Load("};
    static constexpr LanguageText kHold{"유지(s)", "Hold(s)"};
    // Only the speed heading checks the language; the others are built only once it has passed.
    const auto speed = kSpeed.Exactly(language);
    if (!speed) return std::nullopt;
    // The length unit name serves both the speed heading, followed by "/min", and the displacement
    // heading.
    const std::string length(UnitNameAt(aLengthUnitName(), tSettings().Units.Length));
    const std::string load(UnitNameAt(aLoadUnitName(), tSettings().Units.Load));
    return std::array<std::string, kStepColumns>{std::string(*speed) + length + "/min)",
                                                 std::string(kDisp.In(language)) + length + ")",
                                                 std::string(kLoad.In(language)) + load + ")",
                                                 std::string(kHold.In(language))};
}

}  // namespace qirel
