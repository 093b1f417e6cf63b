/*
 * Picks which points of a loaded sample become text rows. StoreTextOptions turns the dialog's
 * entries into stored options, TextKeepTest applies those options one point at a time, and
 * ConvertSamplePoints runs the test over the sample twice: once to count the rows and once to
 * store them.
 */
#include "tools/text_conversion.h"

#include <algorithm>
#include <cmath>

#include "core/numfmt.h"

namespace qirel {

int ChannelQuantity(int channel) {
    // Indexed by range channel, in the same order as text columns 1..5.
    static constexpr int kQuantity[kRangeChannelCount] = {kQuantityTime, kQuantityDisp, kQuantityLoad, kQuantityElong,
                                                          kQuantityStrength};
    return channel >= 0 && channel < kRangeChannelCount ? kQuantity[channel] : -1;
}

std::int16_t StepFromText(std::string_view text) {
    // For example, "2.5" becomes 2, and "0" or "-3" become 1.
    const std::int16_t step = RoundHalfEven16(ParseLeadingNumber(text));
    return step <= 0 ? std::int16_t{1} : step;
}

void StoreTextOptions(const TextOptionEntries& e, TextExportOptions& o) {
    // The number typed into a box the operator edited.
    const auto typed = [&](std::size_t box, const std::string& text) -> std::optional<double> {
        if (!e.edited[box]) return std::nullopt;
        return KeptLeadingNumber(text);
    };
    o.Sampling = e.byTime ? 0 : 1;
    if (const auto v = typed(0, e.interval)) o.Interval = *v;
    // The box must hold a number before the step is taken; the step itself is then read again
    // through StepFromText, so it is rounded.
    if (typed(1, e.step)) o.Step = StepFromText(e.step);
    for (std::size_t k = 0; k < o.Range.size(); ++k)
        if (const auto v = typed(k + 2, e.range[k])) o.Range[k] = *v;
    // Only the six entry columns are copied; any further stored columns keep their values.
    for (std::size_t k = 0; k < e.columns.size(); ++k) o.Column[k] = e.columns[k] ? 1 : 0;
    // With no range channel selected, the stored channel stays.
    if (e.rangeChannel >= 0) o.RangeChannel = static_cast<std::int16_t>(e.rangeChannel);
    o.RangeOn = e.rangeOn ? -1 : 0;
}

TextKeepTest::TextKeepTest(const TextExportOptions& o)
    : sampling_(o.Sampling), interval_(o.Interval), step_(std::max<std::int32_t>(o.Step, 1)), rangeQuantity_(-1) {
    if (o.RangeOn == -1 && o.RangeChannel >= 0 && o.RangeChannel < kRangeChannelCount) {
        rangeQuantity_ = ChannelQuantity(o.RangeChannel);
        // Range holds a minimum and maximum pair per channel: channel 2 reads Range[4] and
        // Range[5].
        rangeMin_ = o.Range[static_cast<std::size_t>(2 * o.RangeChannel)];
        rangeMax_ = o.Range[static_cast<std::size_t>(2 * o.RangeChannel + 1)];
    }
}

bool TextKeepTest::Keep(std::int32_t index, const CurvePoint& p) {
    bool pass = false;
    if (sampling_ == 0) {
        // Times on the interval's grid (0.01, 0.02, 0.03 …) differ by a hair
        // less than the interval in binary; differences within a billionth
        // of the values compared count as the interval itself.
        const double tolerance = 1e-9 * std::max({std::fabs(p.Time), std::fabs(lastTime_), std::fabs(interval_)});
        pass = p.Time - lastTime_ >= interval_ - tolerance;
        if (pass) lastTime_ = p.Time;
    } else if (sampling_ == 1) {
        pass = index % step_ == 0;
    }
    // A sampling value other than 0 or 1 passes no point, so the conversion gives no rows.
    if (!pass || rangeQuantity_ < 0) return pass;
    const double v = p.value(rangeQuantity_);
    return rangeMin_ <= v && v <= rangeMax_;
}

std::vector<CurvePoint> ConvertSamplePoints(const LoadedSample& sample, std::int32_t tailCut,
                                            const TextExportOptions& options, ProgressThrottle* progress) {
    const std::int64_t n = std::max<std::int32_t>(sample.Curve.Count, 0);
    // A zero index before the first point, or a tail cut below 0, reaches no
    // further than the points there are.
    const std::int64_t first = std::max<std::int64_t>(sample.Result.ZeroIndex, 0);
    // With 100 points and a tail cut of 5, the last index is 94; a negative cut stays at 99; with
    // no points it is -1 and both loops are skipped.
    const std::int64_t last = std::min<std::int64_t>(n - 1 - static_cast<std::int64_t>(tailCut), n - 1);
    TextKeepTest keep(options);

    if (progress) progress->ShowNow(0);
    std::int64_t count = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (keep.Keep(index, SamplePoint(sample, index))) ++count;
        if (progress) progress->At(i, n);
    }

    std::vector<CurvePoint> rows;
    rows.reserve(static_cast<std::size_t>(count));
    // Without this reset, time sampling in the second pass would start from the first pass's last
    // time and keep fewer rows than were counted.
    keep.Restart();
    if (progress) progress->ShowNow(0);
    // The pass stops as soon as the counted rows are stored.
    for (std::int64_t i = first; i <= last && static_cast<std::int64_t>(rows.size()) < count; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const CurvePoint p = SamplePoint(sample, index);
        if (keep.Keep(index, p)) rows.push_back(p);
        if (progress) progress->At(i, n);
    }
    if (progress) progress->ShowNow(100);
    return rows;
}

}  // namespace qirel
