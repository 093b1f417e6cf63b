/*
 * Translates between the calibration records and the controls of the machine settings dialog
 * without any window. ReadMachineSettingsForm fills a form from the records and clears every
 * edited flag. CommitSpeedBox and CommitMaxLoadBox give only the text a box shows once it is left.
 * AdaptMachineSettings writes the form back, keeping the stored value of any box that was not
 * edited, then asks the host to save both files and refresh the main window. The two points of the
 * speed output are checked before anything is stored, so a refused line leaves every record and
 * file untouched.
 */
#include "calibration/machine_settings.h"

#include <algorithm>
#include <cmath>

#include "core/language.h"
#include "core/numfmt.h"
#include "machine/comm_link.h"

namespace qirel {

namespace {

// Turns an int index into the size_t that std::array subscripts take. The callers in this file
// pass loop counters or box constants within the arrays' sizes.
std::size_t Place(int i) { return static_cast<std::size_t>(i); }

// A box's number; one beyond the range of numbers (which the box refuses when
// it is left) leaves the stored value.
double Number(const std::string& text, double stored) { return KeptLeadingNumber(text).value_or(stored); }

// The points (output o0, value v0) and (o1, v1) fix a line unless their
// outputs or their values are equal.
SpeedPoints CheckSpeedPoints(double o0, double v0, double o1, double v1) {
    // Outputs are checked first, so when both pairs are equal the result is EqualOutputs.
    if (o1 == o0) return SpeedPoints::EqualOutputs;
    if (v1 == v0) return SpeedPoints::EqualValues;
    return SpeedPoints::Valid;
}

}  // namespace

// Any stored value other than 1 maps to item 1, so a round trip through SignOfItem turns it into
// -1.
int SignItem(std::int16_t value) { return value == 1 ? 0 : 1; }

std::int16_t SignOfItem(int item) { return item == 0 ? 1 : -1; }

MachineSettingsForm ReadMachineSettingsForm(const CalibrationRecords& r) {
    MachineSettingsForm f;
    // Only channel 0 of SpeedOut is shown and edited.
    const SpeedOutputCal& cal = r.ranges->SpeedOut[0];
    const MachineSetupRecord& m = *r.setup;
    f.txtDA[0] = FormatNumber(cal.ZeroOutput, "#0");
    f.txtDA[1] = FormatNumber(cal.ZeroValue, "#0.0");
    f.txtDA[2] = FormatNumber(cal.SpanOutput, "#0");
    f.txtDA[3] = FormatNumber(cal.SpanValue, "#0.0");
    f.txtDA[4] = FormatNumber(m.ReturnMaxSpeed, "#0.0");
    f.txtDA[5] = FormatNumber(m.ReturnMinSpeed, "#0.0");
    f.txtDA[6] = FormatNumber(m.CylinderInterval, "#0.00");
    f.txtDA[7] = FormatNumber(m.DispDelay, "#0");
    f.unit = cal.Unit.clean();
    // Maximum loads pass through CommitMaxLoadBox, so a stored load of 0 shows as an empty box,
    // while 12.5 shows as "12.50".
    for (int i = 0; i < 4; ++i) f.txtBuff[Place(i)] = CommitMaxLoadBox(FormatNumber(r.ranges->MaxLoad[Place(i)], "#0.00"));
    // The flags are cleared after filling, so Adapt keeps the unrounded stored value of any box
    // the operator leaves alone. A default-constructed form has every flag set to true.
    f.txtDAEdited.fill(false);
    f.txtBuffEdited.fill(false);
    // An out-of-range stored range is clamped onto the four options, so a stored 5 selects option
    // 3.
    f.loadRange = std::clamp<int>(r.ranges->LoadRange, 0, 3);
    for (int k = 0; k < kDirectionRows; ++k) {
        f.crosshead[Place(k)] = SignItem(m.CrossheadDir[Place(k)]);
        f.loadSign[Place(k)] = SignItem(m.LoadSign[Place(k)]);
        f.dispSign[Place(k)] = SignItem(m.DispSign[Place(k)]);
        f.extSign[Place(k)] = SignItem(m.ExtSign[Place(k)]);
    }
    const int load = r.settings->IndUnits.Load;
    const int length = r.settings->IndUnits.Length;
    // A unit code the combo does not hold gives -1, and Adapt then leaves the stored code
    // unchanged.
    f.loadUnit = load >= 0 && load < kLoadUnitItems ? load : -1;
    f.dispUnit = length >= 0 && length < kDispUnitItems ? length : -1;
    // Any communication type other than 1 shows as option 0.
    f.commType = m.CommType == 1 ? 1 : 0;
    return f;
}

double SpeedBoxValue(int box, double typed) {
    switch (box) {
        case kZeroOutputBox:
        case kSpanOutputBox:
            // For example, 60000 becomes 50000 and -5 becomes 0.
            return std::clamp(typed, 0.0, kSpeedOutputLimit);
        case kDispDelayBox:
            // The value is clamped first, then rounded in the current rounding mode (halves to
            // even by default). So 0.4 becomes 1, 20.5 becomes 20 and 2.5 becomes 2.
            return std::nearbyint(
                std::clamp(typed, static_cast<double>(kDispDelayMin), static_cast<double>(kDispDelayMax)));
        default:
            return typed;
    }
}

std::string CommitSpeedBox(int box, std::string_view text) {
    // This affects the display only. For example, box 7 with the text "3.7" keeps 4 and shows "4".
    const double v = SpeedBoxValue(box, ParseLeadingNumber(text));
    switch (box) {
        case kZeroOutputBox:
        case kSpanOutputBox:
        case kDispDelayBox:
            return FormatNumber(v, "#0");
        case kIntervalBox:
            return FormatNumber(v, "#0.00");
        default:
            return FormatNumber(v, "#0.0");
    }
}

// Zero and negative numbers give 0. NaN also gives 0, because the comparison is false.
double MaxLoadValue(double typed) { return typed > 0 ? typed : 0; }

std::string CommitMaxLoadBox(std::string_view text) {
    const double v = MaxLoadValue(ParseLeadingNumber(text));
    // A load of 0 shows as an empty box rather than "0.00".
    if (v == 0) return {};
    return FormatNumber(v, "#0.00");
}

MachineAdaptOutcome AdaptMachineSettings(const MachineSettingsForm& f, bool loadRangeChanged,
                                         const CalibrationRecords& r, MachineSettingsHost& host) {
    MachineAdaptOutcome out;
    // A box the operator did not edit stands for the stored value.
    const auto speedEdited = [&](int box) { return f.txtDAEdited[Place(box)]; };
    // What the operator typed, held to the box's rule.
    const auto speedValue = [&](int box, double stored) {
        // For an edited box whose text has no leading number, Number falls back to the stored
        // value, and the box's rule then holds the result to its range.
        return speedEdited(box) ? SpeedBoxValue(box, Number(f.txtDA[Place(box)], stored)) : stored;
    };
    SpeedOutputCal& cal = r.ranges->SpeedOut[0];
    const double o0 = speedValue(kZeroOutputBox, cal.ZeroOutput);
    const double v0 = speedValue(kZeroValueBox, cal.ZeroValue);
    const double o1 = speedValue(kSpanOutputBox, cal.SpanOutput);
    const double v1 = speedValue(kSpanValueBox, cal.SpanValue);
    const bool lineEdited = speedEdited(kZeroOutputBox) || speedEdited(kZeroValueBox) ||
                            speedEdited(kSpanOutputBox) || speedEdited(kSpanValueBox);
    // The points are checked only when one of the four boxes was edited. Otherwise `points` stays
    // Valid and the stored line is kept as it is.
    if (lineEdited) out.points = CheckSpeedPoints(o0, v0, o1, v1);
    if (out.points != SpeedPoints::Valid) return out;

    if (lineEdited) {
        cal.ZeroOutput = o0;
        cal.ZeroValue = v0;
        cal.SpanOutput = o1;
        cal.SpanValue = v1;
        // For example, the points (0, 0) and (10000, 100) give a coefficient of 100/10000 = 0.01
        // and an offset of 100 - 10000*0.01 = 0. Equal outputs were refused above, so the division
        // never has a zero divisor.
        cal.Coefficient = (v1 - v0) / (o1 - o0);
        cal.Offset = v1 - o1 * cal.Coefficient;
        // The span value also becomes the maximum value.
        cal.MaxValue = v1;
    }

    if (loadRangeChanged) {
        r.ranges->LoadRange = static_cast<std::int16_t>(std::clamp(f.loadRange, 0, 3));
        // The host gets the clamped range that was just stored, so the main window selects the
        // same option as the record.
        host.SelectLoadRange(r.ranges->LoadRange);
    }
    for (int i = 0; i < 4; ++i)
        if (f.txtBuffEdited[Place(i)])
            r.ranges->MaxLoad[Place(i)] = MaxLoadValue(Number(f.txtBuff[Place(i)], r.ranges->MaxLoad[Place(i)]));

    MachineSetupRecord& m = *r.setup;
    for (int k = 0; k < kDirectionRows; ++k) {
        // Directions and signs are rewritten from the form on every Adapt, always as 1 or -1.
        m.CrossheadDir[Place(k)] = SignOfItem(f.crosshead[Place(k)]);
        m.LoadSign[Place(k)] = SignOfItem(f.loadSign[Place(k)]);
        m.DispSign[Place(k)] = SignOfItem(f.dispSign[Place(k)]);
        m.ExtSign[Place(k)] = SignOfItem(f.extSign[Place(k)]);
    }
    // Boxes 4 and 5 are the return maximum and minimum speeds. Their rule keeps the typed number
    // without clamping.
    m.ReturnMaxSpeed = speedValue(4, m.ReturnMaxSpeed);
    m.ReturnMinSpeed = speedValue(5, m.ReturnMinSpeed);
    m.CylinderInterval = speedValue(kIntervalBox, m.CylinderInterval);
    // A whole number of 1..20, the range the calibration file keeps.
    m.DispDelay = static_cast<std::int16_t>(speedValue(kDispDelayBox, m.DispDelay));
    m.CommType = static_cast<std::int16_t>(f.commType == 1 ? 1 : 0);

    // Calibrat.cfg is written before the unit codes change. Its result does not stop the rest:
    // polling, the units and the settings save still run.
    out.calibrationWritten = host.SaveCalibration();
    // Polling resumes only for the polled communication type; the other type leaves the link
    // alone.
    if (m.CommType == kIndicatorPolled) host.ResumePolling();
    if (f.loadUnit >= 0 && f.loadUnit < kLoadUnitItems)
        r.settings->IndUnits.Load = static_cast<std::int16_t>(f.loadUnit);
    if (f.dispUnit >= 0 && f.dispUnit < kDispUnitItems)
        r.settings->IndUnits.Length = static_cast<std::int16_t>(f.dispUnit);
    // Both write results go back to the caller for reporting.
    out.settingsWritten = host.SaveSettings();
    host.RefreshMainWindow();
    return out;
}

CalibrationMessage EqualSpeedPointsMessage(int language, SpeedPoints which) {
    static constexpr LanguageText kEqualValues{"입력을 확인하십시오!\r\n초기값과 스판값이 같습니다.", "Input Error"};
    static constexpr LanguageText kEqualOutputs{"입력을 확인하십시오!\r\n초기출력값과 스판출력값이 같습니다.", "Input Error"};
    static constexpr LanguageText kTitle{"입력확인창", "INPUT"};
    // Any value other than EqualValues, Valid included, gives the equal-outputs text.
    const LanguageText& text = which == SpeedPoints::EqualValues ? kEqualValues : kEqualOutputs;
    return {std::string(text.In(language)), std::string(kTitle.In(language))};
}

}  // namespace qirel
