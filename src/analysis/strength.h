// Strength of a load and elongation of a displacement: the two conversions
// every point of a curve goes through.
#pragma once

#include <cmath>
#include <cstdint>

namespace qirel {

struct DataInfoRecord;

// The strength of `load` (in info's LoadUnit) for the specimen of `info`, in
// `stressUnit` (force code x 5 + area code; 35 = ksi), by the current test
// kind tSettings.TestKind: 4-point bending F*L/(b*h^2), 3-point bending
// 3*F*L/(2*b*h^2), tear F/thickness, peel F/width, others F/area. The sizes of
// info are taken in the display length and area units. When what would be
// divided by is 0 (also when the product of the sizes comes out 0) or not a
// finite number, the strength is 0 and nothing is divided, as it is for ksi
// in tear and peel; a quotient beyond the range of a double gives 0 too.
double ComputeStrength(double load, const DataInfoRecord& info, std::int16_t stressUnit);

// 100 * a / b; 0 when b is 0 (nothing is divided then) and when the
// quotient is not a finite number.
inline double ComputePercent(double a, double b) {
    if (b == 0) return 0;
    const double p = a / b * 100;
    return std::isfinite(p) ? p : 0;
}

// ComputeStrength with the specimen sizes, units and test kind taken once,
// for converting many loads of one sample: StrengthFormula(info, unit)(load)
// equals ComputeStrength(load, info, unit) bit for bit.
class StrengthFormula {
public:
    StrengthFormula(const DataInfoRecord& info, std::int16_t stressUnit);
    double operator()(double load) const {
        // The force conversion is one multiplication by the table factor, so
        // taking the factor once gives the same value as converting each load.
        const double f = load * forceFactor_;
        double s;
        switch (kind_) {
            case Kind::Bending4: s = f * span_ / divisor_; break;
            case Kind::Bending3: s = 3 * f * span_ / divisor_; break;
            case Kind::PerLength:
            case Kind::PerArea: s = f / divisor_; break;
            default: return 0;
        }
        if (ksi_) s /= 1000;
        return std::isfinite(s) ? s : 0;
    }

private:
    enum class Kind { Zero, Bending4, Bending3, PerLength, PerArea };
    Kind kind_ = Kind::Zero;
    double forceFactor_ = 1;  // load unit -> force part of the stress unit
    double span_ = 0;     // converted gauge length (bending)
    double divisor_ = 0;  // b*h^2 (4-point), 2*b*h^2 (3-point), tear thickness, peel width or area; never 0
    bool ksi_ = false;
};

}  // namespace qirel
