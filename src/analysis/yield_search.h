// The elastic line and the yield point of one curve, on load (Y) against
// displacement (X) whatever the graph shows.
//
// The elastic line is the steepest chord of a fixed index width inside a band
// of loads between two fractions of the maximum load. The yield point is then
// either the start of the last run of points right of a line parallel to the
// elastic line, shifted by an offset in displacement (offset method), or the
// point standing highest above a line of reduced slope drawn from the elastic
// line's zero-load point (reduced-slope method). Operators and stored results
// rely on exactly these rules (no regression, no interpolation), so they stay
// as they are.
//
// Fields read: YieldMode, MaxIndex (the maximum load Fmax is the load of that
// point) and the window and lines the record already holds. Fields written:
// ElasticFrom, ElasticTo, ElasticSlope, ElasticIntercept, ReducedSlope,
// ReducedIntercept, YieldIndex and the yield slot (index 0) of the five point
// fields. A computed value that is not a finite number is stored as 0; an
// index the record holds that names no point of the curve is not used.
#pragma once

#include <cstdint>

#include "analysis/point_access.h"
#include "core/result_record.h"

namespace qirel {

// Chords whose displacement grows by less than this are not compared.
inline constexpr double kElasticMinRun = 0.000001;
// The band of the elastic search must hold at least this many points.
inline constexpr std::int32_t kElasticMinBand = 10;

// The yield method of the settings (Yield.Method).
enum YieldMethodCode : std::int16_t {
    kYieldByOffset = 0,
    kYieldByReducedSlope = 1,
};

struct YieldConditions {
    double lower = 0.1;  // band start, fraction of the maximum load
    double upper = 0.4;  // band end
    double max = 0.9;    // the scan of the band stops at this fraction
    double offset = 0;   // offset of the offset line, display length units
    int method = kYieldByOffset;  // any other value runs no yield method
    double slopeFactor = 0.5;     // reduced-slope method
};

// What the elastic search found of its band; the offset method of the same
// analysis starts at the band start.
struct ElasticBand {
    bool searched = false;   // the band was wide enough for the chord search
    std::int32_t start = 0;  // index of the first point above the lower load
    std::int32_t end = 0;    // last point before the first one above the upper load
    std::int32_t scanEnd = 0;  // last point below the maximum fraction
};

// The elastic search. Sets the elastic slope and intercept to 0, finds the
// band; when it holds fewer than 10 points (or the curve has no band at all:
// its first point already above a bound, or nothing scanned) it stops there,
// leaving the window as it was. Otherwise chords of the band's index width
// slide along every third point (every fourth after a falling chord); the
// first steepest rising chord becomes the window, and the line is drawn
// through the window ends the record then holds.
template <PointAccess P>
ElasticBand FindElasticSlope(const P& points, ResultRecord& result, double lower, double upper,
                             double max);

// The elastic line through the window ends the record holds: slope
// (load over displacement) and intercept; slope 0 when both ends have the same
// displacement.
template <PointAccess P>
void ElasticLineFromWindow(const P& points, ResultRecord& result);

// The offset method: YieldIndex = first point of the last run of points right
// of the offset line, scanning from `start` up to the first point at or above
// the maximum load. Nothing changes when the elastic slope is 0 or no point
// lies right of the line.
template <PointAccess P>
void FindYieldByOffset(const P& points, ResultRecord& result, std::int32_t start, double offset);

// The reduced-slope method: the reduced line through the elastic line's
// zero-load point and the point at displacement dT + (dT - x0) × factor; the
// yield is the latest point of greatest height above it, from ElasticFrom up
// to the first point at or above the maximum load. Nothing changes when the
// elastic slope is 0; only the reduced slope (0) when that slope is 0.
template <PointAccess P>
void FindYieldByReducedSlope(const P& points, ResultRecord& result, double slopeFactor);

// The whole detection by the record's YieldMode: 2 (yield set by hand) changes
// nothing; 1 (elastic line kept) runs the yield method only, the offset scan
// starting at ElasticFrom; any other mode runs the elastic search first. Then
// the yield slot takes the values of the point at YieldIndex, zeros when that
// index names no point of the curve (no yield).
template <PointAccess P>
void DetectYield(const P& points, ResultRecord& result, const YieldConditions& conditions);

}  // namespace qirel
