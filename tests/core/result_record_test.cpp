/*
 * Tests the byte layout of a result record and of a curve point. FilledRecord gives every field a
 * distinct value, so each offset checked after WriteResultRecord can belong to only one field.
 * ReadResultRecord must return an equal record, and on truncated input it must fill only the
 * fields the input fully holds. Both point writers must give the same bytes, with non-finite
 * values stored as +0.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>

#include "core/record_bytes.h"
#include "core/result_record.h"

using namespace qirel;
using qirel::testing::F64At;
using qirel::testing::I16At;
using qirel::testing::I32At;

namespace {

// A record with a distinct value in every field.
ResultRecord FilledRecord() {
    ResultRecord r;
    // Each array field gets its own base (1, 10, 20, 30, 40, 100) plus k, so the five entries stay
    // apart; for example Time(4) is 40 + 4 = 44, read back at offset 192.
    for (int k = 0; k < 5; ++k) {
        r.Load[k] = 1 + k;
        r.Disp[k] = 10 + k;
        r.Strength[k] = 20 + k;
        r.Elong[k] = 30 + k;
        r.Time[k] = 40 + k;
        // CheckOn alternates 0 and -1, so CheckOn(0) and CheckOn(1) differ in the written bytes.
        r.CheckOn[k] = (k % 2) ? -1 : 0;
        r.CheckIndex[k] = 100 + k;
    }
    r.YieldMode = 2;
    r.OffsetFraction = 0.002;
    r.ElasticSlope = 51;
    r.ElasticIntercept = 52;
    r.ReducedSlope = 53;
    r.ReducedIntercept = 54;
    r.SpareValue = 55;
    r.Modulus = 56;
    r.YoungModulus = 57;
    r.CheckAvgLoad = 58;
    r.CheckAvgStrength = 59;
    r.StrengthAtElong = {60, 61, 62};
    r.PeelAvgLoad = 63;
    r.PeelAvgStrength = 64;
    r.Speed = 65;
    r.ReductionOfArea = 66;
    r.BendingStrength = 67;
    r.Reserved.assignRaw("reserved");
    // A negative value checks that the 16-bit field keeps its sign.
    r.ZeroShift = -1;
    r.ZeroIndex = 70;
    r.ElasticFrom = 71;
    r.ElasticTo = 72;
    r.YieldIndex = 73;
    r.MaxIndex = 74;
    r.SpareIndex = 75;
    r.BreakIndex = 76;
    r.IntervalMaxIndex = 77;
    r.IntervalMinIndex = 78;
    r.LastIndex = 79;
    r.IntervalMax = 80;
    r.IntervalMin = 81;
    r.IntervalAvg = 82;
    r.IntervalArea = 83;
    r.CurveArea = 84;
    return r;
}

}  // namespace

TEST(ResultRecordLayout, FieldsLandAtTheirFileOffsets) {
    ByteWriter w;
    WriteResultRecord(w, FilledRecord());
    const Bytes& b = w.bytes();
    // ASSERT rather than EXPECT, because every offset read below indexes into b and needs the full
    // record.
    ASSERT_EQ(b.size(), kResultRecordSize);
    EXPECT_EQ(F64At(b, 0), 1);     // Load(0)
    EXPECT_EQ(F64At(b, 40), 10);   // Disp(0)
    EXPECT_EQ(F64At(b, 192), 44);  // Time(4)
    EXPECT_EQ(I16At(b, 200), 2);   // YieldMode
    // OffsetFraction sits at 202, just two bytes after the 16-bit YieldMode at 200, so the fields
    // are packed with no alignment gap.
    EXPECT_EQ(F64At(b, 202), 0.002);
    EXPECT_EQ(F64At(b, 258), 57);  // YoungModulus
    EXPECT_EQ(I16At(b, 266), 0);   // CheckOn(0)
    EXPECT_EQ(I16At(b, 268), -1);  // CheckOn(1)
    EXPECT_EQ(I32At(b, 276), 100);
    // CheckIndex(4) = 104 lies 16 bytes after CheckIndex(0) at 276, so the five 32-bit entries
    // take 276..295.
    EXPECT_EQ(I32At(b, 292), 104);
    EXPECT_EQ(F64At(b, 296), 58);
    EXPECT_EQ(F64At(b, 312), 60);  // StrengthAtElong(0)
    EXPECT_EQ(F64At(b, 368), 67);  // BendingStrength
    // The eight characters of Reserved start at 376; byte 917 is the last before ZeroShift at 918.
    EXPECT_EQ(std::string(b.begin() + 376, b.begin() + 384), "reserved");
    EXPECT_EQ(b[917], ' ');        // Reserved ends blank-padded
    EXPECT_EQ(I16At(b, 918), -1);  // ZeroShift
    EXPECT_EQ(I32At(b, 920), 70);
    EXPECT_EQ(I32At(b, 932), 73);  // YieldIndex
    EXPECT_EQ(I32At(b, 944), 76);  // BreakIndex
    EXPECT_EQ(I32At(b, 956), 79);  // LastIndex
    EXPECT_EQ(F64At(b, 960), 80);
    EXPECT_EQ(F64At(b, 992), 84);  // CurveArea
}

TEST(ResultRecordLayout, RoundTripAndShortInput) {
    ResultRecord in = FilledRecord();
    ByteWriter w;
    WriteResultRecord(w, in);
    ResultRecord out;
    ByteReader r(w.bytes());
    EXPECT_TRUE(ReadResultRecord(r, out));
    EXPECT_EQ(out, in);

    // A truncated record fills what it holds and keeps the rest.
    Bytes part(w.bytes().begin(), w.bytes().begin() + 210);
    ResultRecord partial;
    // CurveArea lies far beyond byte 210, so this marker value shows the short read left it alone.
    partial.CurveArea = 7;
    ByteReader rp(part);
    // The 210 bytes end with OffsetFraction (202..209) and ElasticSlope would start at 210, so the
    // read reports false. Load and OffsetFraction are filled, and ElasticSlope keeps its default
    // 0.
    EXPECT_FALSE(ReadResultRecord(rp, partial));
    EXPECT_EQ(partial.Load, in.Load);
    EXPECT_EQ(partial.OffsetFraction, 0.002);
    EXPECT_EQ(partial.ElasticSlope, 0);
    EXPECT_EQ(partial.CurveArea, 7);
}

TEST(CurvePointLayout, FiveDoublesInOrder) {
    CurvePoint p{1.5, -2.25, 3, 4, 1e-3};
    ByteWriter w;
    WriteCurvePoint(w, p);
    ASSERT_EQ(w.size(), kCurvePointSize);
    // 40 bytes, five doubles of eight bytes each.
    std::uint8_t raw[40];
    EncodeCurvePoint(p, raw);
    EXPECT_EQ(Bytes(raw, raw + 40), w.bytes());
    // Offset 8 is the second double, the displacement.
    EXPECT_EQ(F64At(w.bytes(), 8), -2.25);
    EXPECT_EQ(DecodeCurvePoint(raw), p);
    // The quantity codes 0..4 reach the five values; other codes read 0.
    EXPECT_EQ(p.value(kQuantityDisp), -2.25);
    EXPECT_EQ(p.value(kQuantityTime), 1e-3);
    EXPECT_EQ(p.value(5), 0);
    EXPECT_EQ(p.value(-1), 0);
}

// A value that is not a finite number is written as 0 (bytes of +0), by the
// field writer and the point encoder alike; -0 and every finite value keep
// their bytes.
TEST(CurvePointLayout, NonFiniteValuesAreWrittenAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const CurvePoint p{nan, -inf, -0.0, inf, std::numeric_limits<double>::denorm_min()};
    ByteWriter w;
    WriteCurvePoint(w, p);
    std::uint8_t raw[40];
    EncodeCurvePoint(p, raw);
    EXPECT_EQ(Bytes(raw, raw + 40), w.bytes());
    // Expected bit patterns: NaN, -inf and +inf become all-zero bits, -0 keeps only the sign bit,
    // and the smallest denormal keeps its single low bit.
    const std::array<std::uint64_t, 5> bits{0, 0, 0x8000000000000000u, 0, 1};
    for (std::size_t k = 0; k < bits.size(); ++k)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(F64At(w.bytes(), 8 * k)), bits[k]) << k;

    ByteWriter f;
    // The 32-bit writer follows the same rule. NaN gives four zero bytes, -0 keeps 0x80 as its
    // last (little-endian high) byte, and -1.5 is written as is.
    f.f32(std::numeric_limits<float>::quiet_NaN());
    f.f32(-0.0f);
    f.f32(-1.5f);
    EXPECT_EQ(f.bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0xC0, 0xBF}));
}
