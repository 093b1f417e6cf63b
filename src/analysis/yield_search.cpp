/*
 * Runs the yield detection on any point access type. DetectYield first runs FindElasticSlope,
 * which scans a band of loads, takes its steepest chord as the window and fits the line through it
 * with ElasticLineFromWindow; then one of the two yield methods reads that slope and intercept
 * back from the record. The record is the only state shared between these steps, so the elastic
 * search must run first, or the record must already hold a kept window and line.
 */
#include "analysis/yield_search.h"

#include <cmath>

#include "analysis/finite.h"

namespace qirel {

template <PointAccess P>
ElasticBand FindElasticSlope(const P& access, ResultRecord& result, double lower, double upper,
                             double max) {
    const P points = access;  // resolved once for the scan (see point_access.h)
    result.ElasticSlope = 0;
    result.ElasticIntercept = 0;

    // Every bound is a fraction of the load at MaxIndex: with Fmax 1000 and the default fractions,
    // lowF is 100, upF 400 and maxF 900.
    const double fmax = points.At(result.MaxIndex).Load;
    const double lowF = fmax * lower;
    const double upF = fmax * upper;
    const double maxF = fmax * max;
    const std::int32_t n = points.Count();

    // One scan up to the first point at or above maxF (not scanned itself).
    // -1: not set, which happens when the first point already lies above a
    // bound or nothing is scanned; such a curve has no band.
    std::int32_t s = -1;
    std::int32_t e = -1;
    std::int32_t z = -1;
    bool pastLow = false;
    bool pastUp = false;
    // s ends one past the last point at or below lowF before the first load above it, and e at the
    // last point at or below upF before the first load above it. With loads up to 100 on points
    // 0..4 and point 25 the first above 400, s is 5 and e is 24. Returning false stops the scan.
    points.Scan(0, n, [&](std::int32_t i, const CurvePoint& p) {
        const double load = p.Load;
        if (load >= maxF) return false;
        if (!pastLow) {
            if (load <= lowF) s = i + 1;
            else pastLow = true;
        }
        if (!pastUp) {
            if (load <= upF) e = i;
            else pastUp = true;
        }
        z = i;
        return true;
    });

    ElasticBand band;
    // On either early return the slope and intercept stay 0, which makes both yield methods do
    // nothing, and ElasticFrom and ElasticTo keep what the record held.
    if (s < 0 || e < 0 || z < 0) return band;
    const std::int64_t w = static_cast<std::int64_t>(e) - s + 1;
    if (w < kElasticMinBand) return band;
    band.searched = true;
    band.start = s;
    band.end = e;
    band.scanEnd = z;

    // Chords of index width w, ending at e, e + 3, ... up to z - 1. The first
    // chord runs from point s - 1 to point e.
    double steepest = 0;
    // Each chord spans w index steps. With s 5 and e 24 (w 20) the chords run 4–24, 7–27, 10–30
    // and on. No chord ends past z - 1, so none is compared when e equals z.
    for (std::int64_t j = e; j <= static_cast<std::int64_t>(z) - 1;) {
        const std::int32_t from = static_cast<std::int32_t>(j - w);
        const std::int32_t to = static_cast<std::int32_t>(j);
        const CurvePoint a = points.At(from);
        const CurvePoint b = points.At(to);
        const double dx = b.Disp - a.Disp;
        std::int64_t step = 3;
        if (!(dx < kElasticMinRun)) {
            const double c = (b.Load - a.Load) / dx;
            if (std::isfinite(c)) {
                // Because steepest starts at 0, only rising chords count, and the strict test
                // keeps the first of equally steep chords. When no chord rises, the window stays
                // as the record held it.
                if (c > steepest) {
                    steepest = c;
                    result.ElasticFrom = from;
                    result.ElasticTo = to;
                } else if (c < 0) {
                    step = 4;
                }
            }
        }
        j += step;
    }

    // The line through the window ends, whichever window the record holds now.
    ElasticLineFromWindow(points, result);
    return band;
}

template <PointAccess P>
void ElasticLineFromWindow(const P& points, ResultRecord& result) {
    const CurvePoint p1 = points.At(result.ElasticFrom);
    const CurvePoint p2 = points.At(result.ElasticTo);
    const double run = p2.Disp - p1.Disp;
    // The intercept is taken through the upper end: ends (0.1, 50) and (0.5, 250) give slope 500
    // and intercept 250 - 0.5 × 500 = 0.
    const double slope = run != 0 ? FiniteOrZero((p2.Load - p1.Load) / run) : 0.0;
    result.ElasticSlope = slope;
    result.ElasticIntercept = FiniteOrZero(p2.Load - p2.Disp * slope);
}

template <PointAccess P>
void FindYieldByOffset(const P& access, ResultRecord& result, std::int32_t start, double offset) {
    const P points = access;  // resolved once for the scan (see point_access.h)
    const double m = result.ElasticSlope;
    const double b = result.ElasticIntercept;
    if (m == 0) return;

    const double fmax = points.At(result.MaxIndex).Load;
    const std::int32_t n = points.Count();
    bool right = false;
    std::int32_t yield = result.YieldIndex;
    points.Scan(start < 0 ? 0 : start, n, [&](std::int32_t i, const CurvePoint& p) {
        if (p.Load >= fmax) return false;
        // xl is the displacement of the offset line at this load. With slope 500, intercept 0 and
        // offset 0.2, a load of 300 gives 0.6 + 0.2 = 0.8, so a point at 0.85 lies right of the
        // line.
        const double xl = (p.Load - b) / m + offset;
        const bool isRight = p.Disp > xl;
        // This is set at each crossing from left to right, so the last crossing wins. The scan
        // begins as if on the left, so a first point that is already right starts a run.
        if (isRight && !right) yield = i;
        right = isRight;
        return true;
    });
    result.YieldIndex = yield;
}

template <PointAccess P>
void FindYieldByReducedSlope(const P& access, ResultRecord& result, double slopeFactor) {
    const P points = access;  // resolved once for the scan (see point_access.h)
    const double m = result.ElasticSlope;
    const double b = result.ElasticIntercept;
    if (m == 0) return;

    // The reduced line joins (x0, 0) to (x1, load at ElasticTo). With x0 0, point (0.5, 250) and
    // factor 0.5, x1 is 0.75 and the reduced slope is 250 / 0.75 ≈ 333.3.
    const double x0 = -b / m;
    const CurvePoint t = points.At(result.ElasticTo);
    const double x1 = t.Disp + (t.Disp - x0) * slopeFactor;
    const double run = x1 - x0;
    const double reduced = run != 0 ? FiniteOrZero(t.Load / run) : 0.0;
    result.ReducedSlope = reduced;
    if (reduced == 0) return;
    result.ReducedIntercept = FiniteOrZero(-reduced * x0);

    const std::int32_t from = result.ElasticFrom;
    if (!points.Contains(from)) return;
    const double fmax = points.At(result.MaxIndex).Load;
    const std::int32_t n = points.Count();
    const CurvePoint first = points.At(from);
    double best = first.Load - reduced * first.Disp;
    result.YieldIndex = from;
    for (std::int32_t i = from + 1; i < n; ++i) {
        const CurvePoint p = points.At(i);
        if (p.Load >= fmax) break;
        // This is the height above the reduced line without its constant intercept, which leaves
        // the order of the points unchanged; >= keeps the latest of equal heights.
        const double h = p.Load - reduced * p.Disp;
        if (h >= best) {
            best = h;
            result.YieldIndex = i;
        }
    }
}

template <PointAccess P>
void DetectYield(const P& points, ResultRecord& result, const YieldConditions& conditions) {
    if (result.YieldMode == kYieldSetByHand) return;

    // Mode 1 keeps the window, so the offset scan starts at its start. Otherwise the scan starts
    // at the band start, which is 0 when no band was searched.
    std::int32_t offsetStart = result.ElasticFrom;
    if (result.YieldMode != kYieldElasticKept) {
        offsetStart = FindElasticSlope(points, result, conditions.lower, conditions.upper,
                                       conditions.max)
                          .start;
    }

    // Any other method code leaves YieldIndex as it was, but the yield slot below is still
    // refreshed from it.
    switch (conditions.method) {
        case kYieldByOffset:
            FindYieldByOffset(points, result, offsetStart, conditions.offset);
            break;
        case kYieldByReducedSlope:
            FindYieldByReducedSlope(points, result, conditions.slopeFactor);
            break;
        default:
            break;
    }

    // A yield index that names no point of the curve leaves no yield: the
    // slot holds zeros, as for a sample without one.
    const CurvePoint y = points.At(result.YieldIndex);
    result.Load[kResultYield] = y.Load;
    result.Disp[kResultYield] = y.Disp;
    result.Strength[kResultYield] = y.Strength;
    result.Elong[kResultYield] = y.Elong;
    result.Time[kResultYield] = y.Time;
}

// The definitions live in this file, so other files can use these templates only with the access
// types instantiated here.
#define QIREL_YIELD_SEARCH_FOR(P)                                                               \
    template ElasticBand FindElasticSlope<P>(const P&, ResultRecord&, double, double, double); \
    template void ElasticLineFromWindow<P>(const P&, ResultRecord&);                           \
    template void FindYieldByOffset<P>(const P&, ResultRecord&, std::int32_t, double);         \
    template void FindYieldByReducedSlope<P>(const P&, ResultRecord&, double);                 \
    template void DetectYield<P>(const P&, ResultRecord&, const YieldConditions&);

QIREL_YIELD_SEARCH_FOR(PointSpan)
QIREL_YIELD_SEARCH_FOR(SamplePoints)

#undef QIREL_YIELD_SEARCH_FOR

}  // namespace qirel
