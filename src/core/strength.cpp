/*
 * Builds a specimen's strength formula once from its record and the chosen units, and gives a
 * one-load shortcut that uses the current settings. The constructor splits the stress unit into a
 * force code and a length/area code, converts the sizes into that length or area unit, and picks
 * the formula by test kind. It keeps the zero formula when the divisor is zero or not finite.
 */
#include "core/strength.h"

#include <cmath>

#include "core/data_info.h"
#include "core/settings_record.h"
#include "core/units.h"

namespace qirel {

namespace {

constexpr std::int16_t kKsi = 35;
constexpr std::int16_t kPsi = 29;

}  // namespace

StrengthFormula::StrengthFormula(const DataInfoRecord& info, std::int16_t stressUnit, int kind, int lengthUnit,
                                 int areaUnit) {
    const bool perLength = kind == kTear || kind == kPeel;
    std::int16_t code = stressUnit;
    if (code == kKsi) {
        // ksi is psi / 1000; tear and peel have no ksi.
        if (perLength) return;
        ksi_ = true;
        code = kPsi;
    }
    // Stress unit 12, for example, gives force code 2 and length/area code 2. The sizes are
    // converted to the second and the load to the first.
    const int force = code / 5;
    const int part = code % 5;  // length or area code
    auto length = [&](double v) { return ChangeLengthUnit(v, lengthUnit, part); };

    switch (kind) {
        case kBending4Point:
        case kBending3Point: {
            span_ = length(info.GaugeLength);
            const double width = length(info.Width);
            const double height = length(info.Thickness);
            divisor_ = (kind == kBending4Point ? width : 2 * width) * (height * height);
            kind_ = kind == kBending4Point ? Kind::Bending4 : Kind::Bending3;
            break;
        }
        case kTear:
            divisor_ = length(info.Thickness);
            kind_ = Kind::PerLength;
            break;
        case kPeel:
            divisor_ = length(info.Width);
            kind_ = Kind::PerLength;
            break;
        default:
            divisor_ = ChangeAreaUnit(info.Area, areaUnit, part);
            kind_ = Kind::PerArea;
            break;
    }
    // Nothing to divide by: the strength is 0.
    if (divisor_ == 0 || !std::isfinite(divisor_)) kind_ = Kind::Zero;
    forceFactor_ = ChangeForceUnit(1, info.LoadUnit, force);
}

double ComputeStrength(double load, const DataInfoRecord& info, std::int16_t stressUnit) {
    // Reads the settings and rebuilds the formula on each call, so converting many loads is
    // cheaper with one StrengthFormula.
    return StrengthFormula(info, stressUnit, tSettings().TestKind, tSettings().Units.Length, tSettings().Units.Area)(load);
}

}  // namespace qirel
