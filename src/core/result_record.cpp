/*
 * Binds the point and result-record codecs to their field lists, and writes only the check-point
 * fields as a record holds them: five i16 CheckOn, then five i32 CheckIndex.
 */
#include "core/result_record.h"

#include "core/field_io.h"

namespace qirel {

void WriteCurvePoint(ByteWriter& w, const CurvePoint& p) { WriteFields(w, p); }

bool ReadCurvePoint(ByteReader& r, CurvePoint& p) { return ReadFields(r, p); }

void WriteCheckPoints(ByteWriter& w, const ResultRecord& rec) {
    for (auto v : rec.CheckOn) w.i16(v);
    for (auto v : rec.CheckIndex) w.i32(v);
}

void WriteResultRecord(ByteWriter& w, const ResultRecord& rec) { WriteFields(w, rec); }

bool ReadResultRecord(ByteReader& r, ResultRecord& rec) { return ReadFields(r, rec); }

}  // namespace qirel
