// Strength of a load: the conversion every point of a curve goes through,
// wherever it is read, recorded, drawn or analysed. The elongation of a
// displacement is ComputePercent (core/finite.h), included here with it.
#pragma once

#include <cstdint>

#include "core/finite.h"

namespace qirel {

struct DataInfoRecord;

// The strength formula of one specimen, with its sizes and units taken once
// for converting many loads: 4-point bending F*L/(b*h^2), 3-point bending
// 3*F*L/(2*b*h^2), tear F/thickness, peel F/width, every other kind F/area.
// `kind` is the test kind whose formula applies (the current kind of the
// program, not the record's own). The load is taken in info's LoadUnit, the
// result in `stressUnit` (force code x 5 + area code; 35 = ksi); the sizes of
// `info` are in the display length unit `lengthUnit` and area unit
// `areaUnit`. When what would be divided by is 0 (also when the product of
// the sizes comes out 0) or not a finite number, the strength is 0 and
// nothing is divided, as it is for ksi in tear and peel; a quotient beyond
// the range of a double gives 0 too.
class StrengthFormula {
public:
    StrengthFormula(const DataInfoRecord& info, std::int16_t stressUnit, int kind, int lengthUnit, int areaUnit);
    // The strength of a load, or of each load of a vector of loads (the same
    // operations on every lane, so each gives the bits of the single form).
    template <class T>
    T operator()(T load) const {
        // The force conversion is one multiplication by the table factor, so
        // taking the factor once gives the same value as converting each load.
        const T f = load * forceFactor_;
        T s;
        switch (kind_) {
            case Kind::Bending4: s = f * span_ / divisor_; break;
            case Kind::Bending3: s = 3 * f * span_ / divisor_; break;
            case Kind::PerLength:
            case Kind::PerArea: s = f / divisor_; break;
            default: return T{};
        }
        if (ksi_) s = s / 1000;
        return FiniteLanes(s);
    }

private:
    enum class Kind { Zero, Bending4, Bending3, PerLength, PerArea };
    Kind kind_ = Kind::Zero;
    double forceFactor_ = 1;  // load unit -> force part of the stress unit
    double span_ = 0;     // converted gauge length (bending)
    double divisor_ = 0;  // b*h^2 (4-point), 2*b*h^2 (3-point), tear thickness, peel width or area; never 0
    bool ksi_ = false;
};

// The strength of one load by the current test kind tSettings().TestKind and
// the display units of the settings: StrengthFormula with those, bit for bit.
double ComputeStrength(double load, const DataInfoRecord& info, std::int16_t stressUnit);

}  // namespace qirel
