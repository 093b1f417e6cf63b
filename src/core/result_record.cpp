#include "core/result_record.h"

namespace qirel {

ResultRecord tResult;

void WriteCurvePoint(ByteWriter& w, const CurvePoint& p) {
    w.f64(p.Load);
    w.f64(p.Disp);
    w.f64(p.Strength);
    w.f64(p.Elong);
    w.f64(p.Time);
}

bool ReadCurvePoint(ByteReader& r, CurvePoint& p) {
    bool ok = r.f64(p.Load);
    ok = r.f64(p.Disp) && ok;
    ok = r.f64(p.Strength) && ok;
    ok = r.f64(p.Elong) && ok;
    ok = r.f64(p.Time) && ok;
    return ok;
}

void WriteCheckPoints(ByteWriter& w, const ResultRecord& rec) {
    for (auto v : rec.CheckOn) w.i16(v);
    for (auto v : rec.CheckIndex) w.i32(v);
}

void WriteResultRecord(ByteWriter& w, const ResultRecord& rec) {
    for (const auto* arr : {&rec.Load, &rec.Disp, &rec.Strength, &rec.Elong, &rec.Time})
        for (double v : *arr) w.f64(v);
    w.i16(rec.YieldMode);
    w.f64(rec.OffsetFraction);
    w.f64(rec.ElasticSlope);
    w.f64(rec.ElasticIntercept);
    w.f64(rec.ReducedSlope);
    w.f64(rec.ReducedIntercept);
    w.f64(rec.SpareValue);
    w.f64(rec.Modulus);
    w.f64(rec.YoungModulus);
    WriteCheckPoints(w, rec);
    w.f64(rec.CheckAvgLoad);
    w.f64(rec.CheckAvgStrength);
    for (double v : rec.StrengthAtElong) w.f64(v);
    w.f64(rec.PeelAvgLoad);
    w.f64(rec.PeelAvgStrength);
    w.f64(rec.Speed);
    w.f64(rec.ReductionOfArea);
    w.f64(rec.BendingStrength);
    rec.Reserved.write(w);
    w.i16(rec.ZeroShift);
    w.i32(rec.ZeroIndex);
    w.i32(rec.ElasticFrom);
    w.i32(rec.ElasticTo);
    w.i32(rec.YieldIndex);
    w.i32(rec.MaxIndex);
    w.i32(rec.SpareIndex);
    w.i32(rec.BreakIndex);
    w.i32(rec.IntervalMaxIndex);
    w.i32(rec.IntervalMinIndex);
    w.i32(rec.LastIndex);
    w.f64(rec.IntervalMax);
    w.f64(rec.IntervalMin);
    w.f64(rec.IntervalAvg);
    w.f64(rec.IntervalArea);
    w.f64(rec.CurveArea);
}

bool ReadResultRecord(ByteReader& r, ResultRecord& rec) {
    // Each read leaves its field unchanged once the bytes run out; the reader
    // remembers that it ran short.
    for (auto* arr : {&rec.Load, &rec.Disp, &rec.Strength, &rec.Elong, &rec.Time})
        for (double& v : *arr) r.f64(v);
    r.i16(rec.YieldMode);
    r.f64(rec.OffsetFraction);
    r.f64(rec.ElasticSlope);
    r.f64(rec.ElasticIntercept);
    r.f64(rec.ReducedSlope);
    r.f64(rec.ReducedIntercept);
    r.f64(rec.SpareValue);
    r.f64(rec.Modulus);
    r.f64(rec.YoungModulus);
    for (auto& v : rec.CheckOn) r.i16(v);
    for (auto& v : rec.CheckIndex) r.i32(v);
    r.f64(rec.CheckAvgLoad);
    r.f64(rec.CheckAvgStrength);
    for (double& v : rec.StrengthAtElong) r.f64(v);
    r.f64(rec.PeelAvgLoad);
    r.f64(rec.PeelAvgStrength);
    r.f64(rec.Speed);
    r.f64(rec.ReductionOfArea);
    r.f64(rec.BendingStrength);
    rec.Reserved.read(r);
    r.i16(rec.ZeroShift);
    r.i32(rec.ZeroIndex);
    r.i32(rec.ElasticFrom);
    r.i32(rec.ElasticTo);
    r.i32(rec.YieldIndex);
    r.i32(rec.MaxIndex);
    r.i32(rec.SpareIndex);
    r.i32(rec.BreakIndex);
    r.i32(rec.IntervalMaxIndex);
    r.i32(rec.IntervalMinIndex);
    r.i32(rec.LastIndex);
    r.f64(rec.IntervalMax);
    r.f64(rec.IntervalMin);
    r.f64(rec.IntervalAvg);
    r.f64(rec.IntervalArea);
    return r.f64(rec.CurveArea) && !r.isShort();
}

}  // namespace qirel
