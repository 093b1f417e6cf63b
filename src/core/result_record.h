// The computed results of one sample (ResultRecord, 1,000 bytes at offset
// 5000 of a sample data file) and one sampled curve point (CurvePoint,
// 40 bytes). Both are written and read field by field: the in-memory records
// have alignment gaps that never reach a file.
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <span>

#include "core/bytes.h"
#include "core/finite.h"
#include "core/fixed_text.h"
#include "core/field_list.h"

namespace qirel {

// Axis quantity codes: the order of the five values of a point.
enum AxisQuantity : std::int16_t {
    kQuantityLoad = 0,
    kQuantityDisp = 1,
    kQuantityStrength = 2,
    kQuantityElong = 3,
    kQuantityTime = 4,
};

// One sampled point: load, displacement, strength, elongation (%) and the
// time since the start of recording (s). Points recorded by a test carry
// strength and elongation 0; readers recompute them.
struct CurvePoint {
    double Load = 0;
    double Disp = 0;
    double Strength = 0;
    double Elong = 0;
    double Time = 0;

    // The member that holds the value of axis quantity 0..4 (AxisQuantity);
    // none for any other code. The one place that ties a quantity code to its
    // value: the file layout of a point follows it (PointValueOffset).
    static constexpr double CurvePoint::*Member(int quantity) {
        switch (quantity) {
            case kQuantityLoad: return &CurvePoint::Load;
            case kQuantityDisp: return &CurvePoint::Disp;
            case kQuantityStrength: return &CurvePoint::Strength;
            case kQuantityElong: return &CurvePoint::Elong;
            case kQuantityTime: return &CurvePoint::Time;
            default: return nullptr;
        }
    }
    // The value of an axis quantity 0..4; 0 for any other code.
    double value(int quantity) const {
        const auto m = Member(quantity);
        return m ? this->*m : 0;
    }
    // Sets the value of an axis quantity 0..4; any other code changes nothing.
    void setValue(int quantity, double v) {
        if (const auto m = Member(quantity)) this->*m = v;
    }

    // Each of the five values less that of `zero` (a point read relative to a
    // zero point).
    void Subtract(const CurvePoint& zero) {
        Load -= zero.Load;
        Disp -= zero.Disp;
        Strength -= zero.Strength;
        Elong -= zero.Elong;
        Time -= zero.Time;
    }

    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

inline constexpr std::size_t kCurvePointSize = 40;
// The byte offset of the value of axis quantity 0..4 inside the 40 bytes of
// a point in a file (checked against the field list below).
constexpr std::size_t PointValueOffset(int quantity) { return 8 * static_cast<std::size_t>(quantity); }

// Index of the five point arrays of a ResultRecord.
enum ResultPoint : int {
    kResultYield = 0,
    kResultMax = 1,
    kResultBreak = 2,
    kResultLast = 3,  // the last recorded point
    kResultUnused = 4,
};

// YieldMode of a ResultRecord.
enum YieldModeCode : std::int16_t {
    kYieldAutomatic = 0,
    kYieldElasticKept = 1,
    kYieldSetByHand = 2,
};

struct ResultRecord {
    std::array<double, 5> Load{};
    std::array<double, 5> Disp{};
    std::array<double, 5> Strength{};
    std::array<double, 5> Elong{};
    std::array<double, 5> Time{};
    std::int16_t YieldMode = 0;
    double OffsetFraction = 0;
    double ElasticSlope = 0;
    double ElasticIntercept = 0;
    double ReducedSlope = 0;
    double ReducedIntercept = 0;
    double SpareValue = 0;
    double Modulus = 0;
    double YoungModulus = 0;
    std::array<std::int16_t, 5> CheckOn{};
    std::array<std::int32_t, 5> CheckIndex{};
    double CheckAvgLoad = 0;
    double CheckAvgStrength = 0;
    std::array<double, 3> StrengthAtElong{};
    double PeelAvgLoad = 0;
    double PeelAvgStrength = 0;
    double Speed = 0;
    double ReductionOfArea = 0;
    double BendingStrength = 0;
    FixedText<542> Reserved;
    std::int16_t ZeroShift = 0;
    std::int32_t ZeroIndex = 0;
    std::int32_t ElasticFrom = 0;
    std::int32_t ElasticTo = 0;
    std::int32_t YieldIndex = 0;
    std::int32_t MaxIndex = 0;
    std::int32_t SpareIndex = 0;
    std::int32_t BreakIndex = 0;
    std::int32_t IntervalMaxIndex = 0;
    std::int32_t IntervalMinIndex = 0;
    std::int32_t LastIndex = 0;
    double IntervalMax = 0;
    double IntervalMin = 0;
    double IntervalAvg = 0;
    double IntervalArea = 0;
    double CurveArea = 0;

    friend bool operator==(const ResultRecord&, const ResultRecord&) = default;
};

inline constexpr std::size_t kResultRecordSize = 1000;

// Where the records lie in a sample data file: the test information
// (5,000 bytes) at 0, the results at 5000, the points from 6000.
inline constexpr std::size_t kResultRecordOffset = 5000;
inline constexpr std::size_t kDataHeaderSize = 6000;  // header and results; points follow

// The check points inside a result record: CheckOn(0..4) (i16) followed at
// once by CheckIndex(0..4) (i32), after the five point arrays, the yield mode
// and eight reals.
inline constexpr std::size_t kCheckPointsOffset = 5 * 5 * 8 + 2 + 8 * 8;
inline constexpr std::size_t kCheckPointsSize = 5 * 2 + 5 * 4;
// The bytes of those fields as a result record holds them.
void WriteCheckPoints(ByteWriter& w, const ResultRecord& rec);

// The results of the test being run (or just run), of the records in use
// (core/records.h).
ResultRecord& tResult();

// Field-by-field writers and readers of the file layouts. A reader given too
// few bytes fills what fits and reports false (the reader is then short).
void WriteCurvePoint(ByteWriter& w, const CurvePoint& p);
bool ReadCurvePoint(ByteReader& r, CurvePoint& p);
void WriteResultRecord(ByteWriter& w, const ResultRecord& rec);
bool ReadResultRecord(ByteReader& r, ResultRecord& rec);

namespace detail {
inline std::uint64_t SwapToLittle(std::uint64_t u) {
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r |= ((u >> (8 * i)) & 0xFF) << (8 * (7 - i));
        return r;
    }
    return u;
}
// One little-endian double, field by field (8 bytes, never a whole record).
inline double LoadLeDouble(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        double d;  // the bytes are the double: one load straight into a register
        std::memcpy(&d, p, 8);
        return d;
    }
    std::uint64_t u;
    std::memcpy(&u, p, 8);
    return std::bit_cast<double>(SwapToLittle(u));
}
// A value that is not finite is stored as 0 (the readers refuse such values).
inline void StoreLeDouble(double v, std::uint8_t* p) {
    v = FiniteLanes(v);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 8);
        return;
    }
    const std::uint64_t u = SwapToLittle(std::bit_cast<std::uint64_t>(v));
    std::memcpy(p, &u, 8);
}
}  // namespace detail

// Decodes one 40-byte point from raw little-endian bytes (at least 40).
inline CurvePoint DecodeCurvePoint(const std::uint8_t* bytes) {
    CurvePoint p;
    p.Load = detail::LoadLeDouble(bytes + PointValueOffset(kQuantityLoad));
    p.Disp = detail::LoadLeDouble(bytes + PointValueOffset(kQuantityDisp));
    p.Strength = detail::LoadLeDouble(bytes + PointValueOffset(kQuantityStrength));
    p.Elong = detail::LoadLeDouble(bytes + PointValueOffset(kQuantityElong));
    p.Time = detail::LoadLeDouble(bytes + PointValueOffset(kQuantityTime));
    return p;
}
// Encodes one point into 40 raw little-endian bytes.
inline void EncodeCurvePoint(const CurvePoint& p, std::uint8_t* out) {
    detail::StoreLeDouble(p.Load, out + PointValueOffset(kQuantityLoad));
    detail::StoreLeDouble(p.Disp, out + PointValueOffset(kQuantityDisp));
    detail::StoreLeDouble(p.Strength, out + PointValueOffset(kQuantityStrength));
    detail::StoreLeDouble(p.Elong, out + PointValueOffset(kQuantityElong));
    detail::StoreLeDouble(p.Time, out + PointValueOffset(kQuantityTime));
}

// ---- The field lists (core/field_list.h), in the order of the file ----

template <typename V, RecordOf<CurvePoint> R>
constexpr void Fields(V& v, R& p) {
    v("Load", p.Load);
    v("Disp", p.Disp);
    v("Strength", p.Strength);
    v("Elong", p.Elong);
    v("Time", p.Time);
}

namespace detail {
// Where the field list, which lays out the file, puts the value of a
// quantity (CurvePoint::Member), and the bytes of all its fields.
struct PointFieldPlace {
    std::size_t offset = kCurvePointSize;
    std::size_t size = 0;
};
constexpr PointFieldPlace PointFieldOf(int quantity) {
    struct Finder {
        const double* wanted;
        PointFieldPlace place;
        constexpr void operator()(const char*, const double& field) {
            if (&field == wanted) place.offset = place.size;
            place.size += 8;
        }
    };
    const CurvePoint p{};
    Finder f{&(p.*CurvePoint::Member(quantity)), {}};
    Fields(f, p);
    return f.place;
}
constexpr bool PointOffsetsAgree() {
    for (int q = kQuantityLoad; q <= kQuantityTime; ++q) {
        const PointFieldPlace place = PointFieldOf(q);
        if (place.offset != PointValueOffset(q) || place.size != kCurvePointSize) return false;
    }
    return true;
}
}  // namespace detail
// A positioned write of one value (WriteBackPointValue) and the point codecs
// rely on it: each quantity's value lies where the file's field list puts it.
static_assert(detail::PointOffsetsAgree(), "a point's values must lie at 8 x quantity in its 40 bytes");

template <typename V, RecordOf<ResultRecord> R>
void Fields(V& v, R& r) {
    v("Load", r.Load);
    v("Disp", r.Disp);
    v("Strength", r.Strength);
    v("Elong", r.Elong);
    v("Time", r.Time);
    v("YieldMode", r.YieldMode);
    v("OffsetFraction", r.OffsetFraction);
    v("ElasticSlope", r.ElasticSlope);
    v("ElasticIntercept", r.ElasticIntercept);
    v("ReducedSlope", r.ReducedSlope);
    v("ReducedIntercept", r.ReducedIntercept);
    v("SpareValue", r.SpareValue);
    v("Modulus", r.Modulus);
    v("YoungModulus", r.YoungModulus);
    v("CheckOn", r.CheckOn);
    v("CheckIndex", r.CheckIndex);
    v("CheckAvgLoad", r.CheckAvgLoad);
    v("CheckAvgStrength", r.CheckAvgStrength);
    v("StrengthAtElong", r.StrengthAtElong);
    v("PeelAvgLoad", r.PeelAvgLoad);
    v("PeelAvgStrength", r.PeelAvgStrength);
    v("Speed", r.Speed);
    v("ReductionOfArea", r.ReductionOfArea);
    v("BendingStrength", r.BendingStrength);
    v("Reserved", r.Reserved);
    v("ZeroShift", r.ZeroShift);
    v("ZeroIndex", r.ZeroIndex);
    v("ElasticFrom", r.ElasticFrom);
    v("ElasticTo", r.ElasticTo);
    v("YieldIndex", r.YieldIndex);
    v("MaxIndex", r.MaxIndex);
    v("SpareIndex", r.SpareIndex);
    v("BreakIndex", r.BreakIndex);
    v("IntervalMaxIndex", r.IntervalMaxIndex);
    v("IntervalMinIndex", r.IntervalMinIndex);
    v("LastIndex", r.LastIndex);
    v("IntervalMax", r.IntervalMax);
    v("IntervalMin", r.IntervalMin);
    v("IntervalAvg", r.IntervalAvg);
    v("IntervalArea", r.IntervalArea);
    v("CurveArea", r.CurveArea);
}

}  // namespace qirel
