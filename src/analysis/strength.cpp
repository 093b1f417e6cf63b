/*
 * Turns a stress unit code, the current test kind and a specimen's sizes into the fixed parts of a
 * strength formula. ComputeStrength builds one StrengthFormula per call, and its operator() does
 * the per-load arithmetic. The unit code is split into a force part and a length-or-area part, and
 * the sizes are converted once in the constructor.
 */
#include "analysis/strength.h"

#include <cmath>

#include "core/data_info.h"
#include "core/settings.h"
#include "core/units.h"

namespace qirel {

namespace {

constexpr std::int16_t kKsi = 35;
constexpr std::int16_t kPsi = 29;

}  // namespace

StrengthFormula::StrengthFormula(const DataInfoRecord& info, std::int16_t stressUnit) {
    const int kind = tSettings.TestKind;
    const bool perLength = kind == 4 || kind == 5;
    std::int16_t code = stressUnit;
    if (code == kKsi) {
        // ksi is psi / 1000; tear and peel have no ksi.
        if (perLength) return;
        ksi_ = true;
        code = kPsi;
    }
    // For example, psi (29) gives force 5 and part 4, while 35 (ksi) is never split because it is
    // first replaced by 29.
    const int force = code / 5;
    const int part = code % 5;  // length or area code
    const int dispLength = tSettings.Units.Length;
    auto length = [&](double v) { return ChangeLengthUnit(v, dispLength, part); };

    switch (kind) {
        case 2:
        case 3: {
            span_ = length(info.GaugeLength);
            const double width = length(info.Width);
            const double height = length(info.Thickness);
            // The 3-point factor 3/2 is split: 2 goes into the divisor here and 3 into operator().
            divisor_ = (kind == 2 ? width : 2 * width) * (height * height);
            kind_ = kind == 2 ? Kind::Bending4 : Kind::Bending3;
            break;
        }
        case 4:
            divisor_ = length(info.Thickness);
            kind_ = Kind::PerLength;
            break;
        case 5:
            divisor_ = length(info.Width);
            kind_ = Kind::PerLength;
            break;
        default:
            divisor_ = ChangeAreaUnit(info.Area, tSettings.Units.Area, part);
            kind_ = Kind::PerArea;
            break;
    }
    // Nothing to divide by: the strength is 0.
    if (divisor_ == 0 || !std::isfinite(divisor_)) kind_ = Kind::Zero;
    // This is the factor for one load unit; operator() multiplies each load by it.
    forceFactor_ = ChangeForceUnit(1, info.LoadUnit, force);
}

double ComputeStrength(double load, const DataInfoRecord& info, std::int16_t stressUnit) {
    return StrengthFormula(info, stressUnit)(load);
}

}  // namespace qirel
