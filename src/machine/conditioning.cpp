/*
 * Turns the indicator's replies into live load, displacement and extension values and their label
 * texts. A Conditioner takes each polled or streamed reading and converts it to the settings'
 * units. It delays the displacement, smooths each channel in its own moving-average window and
 * applies the per-kind sign, plus the linearisation tables for polled values. It then writes the
 * window and current values to its targets and shows them. Reset clears the delay line, the
 * windows and the counters.
 */
#include "machine/conditioning.h"

#include <cmath>

#include "core/numfmt.h"
#include "core/recording.h"
#include "core/units.h"

namespace qirel {

namespace {

constexpr std::array<std::string_view, 7> kMonitorFormats = {"#0",     "#0.0",     "#0.00",    "#0.000",
                                                             "#0.0000", "#0.00000", "#0.000000"};

// The decimals a live value label shows (see MonitorShow).
std::optional<int> MonitorDecimals(int channel, int decimals, const SettingsRecord& s) {
    // The decimals the reply carried are kept while the indicator's unit matches the settings'
    // unit. Once they differ, the kind's graph decimals are used instead, and extension shows one
    // place more than displacement.
    const bool forceDiffers = s.IndUnits.Load != s.Units.Load;
    const bool lengthDiffers = s.IndUnits.Length != s.Units.Length;
    if ((channel == kChannelLoad && forceDiffers) || (channel != kChannelLoad && lengthDiffers)) {
        if (channel < kChannelLoad || channel > kChannelExt) return decimals;
        // An out-of-range test kind gives no decimals, which makes Show fail and ends the
        // reading's handling.
        if (s.TestKind < 0 || s.TestKind >= kKindPlaces) return std::nullopt;
        const GraphSetup& g = s.Graph[static_cast<std::size_t>(s.TestKind)];
        if (channel == kChannelLoad) return g.Decimals[0];
        if (channel == kChannelDisp) return g.Decimals[1];
        return g.Decimals[1] + 1;
    }
    return decimals;
}

// Only 0 to 6 places have formats; any other count, such as 7 or -1, falls back to 0.
int FormatDecimals(int decimals) { return decimals >= 0 && decimals <= 6 ? decimals : 0; }

}  // namespace

double LinearizeAD(const LinearisationTable& t, double x) {
    if (t.Enabled == 0) return x;
    int s = 0;
    // Inputs at or below the first breakpoint use segment 0. Otherwise the loop looks for the
    // first breakpoint the input does not exceed, and falls back to segment 9 past them all.
    if (!(x <= t.InputValue[0])) {
        s = 9;
        for (int i = 0; i <= 9; ++i) {
            // A segment whose flag is not -1 ends the table and the previous segment is used. When
            // that would be before segment 0, the input is returned unchanged.
            if (t.SegmentOn[static_cast<std::size_t>(i)] != -1) {
                s = i - 1;
                break;
            }
            if (x <= t.InputValue[static_cast<std::size_t>(i + 1)]) {
                s = i;
                break;
            }
        }
    }
    if (s < 0) return x;
    // Example: an input between breakpoints 2 and 3, with segments 0 to 2 flagged -1, uses
    // Slope[2] and Intercept[2].
    const double y = x * t.Slope[static_cast<std::size_t>(s)] + t.Intercept[static_cast<std::size_t>(s)];
    return std::isfinite(y) ? y : x;
}

std::string_view MonitorFormat(int decimals) { return kMonitorFormats[static_cast<std::size_t>(FormatDecimals(decimals))]; }

std::optional<std::string> MonitorShow(int channel, int decimals, double value, const SettingsRecord& settings) {
    const std::optional<int> d = MonitorDecimals(channel, decimals, settings);
    if (!d) return std::nullopt;
    std::string caption = FormatFixed(value, FormatDecimals(*d));
    caption.push_back(' ');
    return caption;
}

// ---- Conditioner --------------------------------------------------------------

Conditioner::Conditioner(ConditionSources sources, LiveValueTargets targets) : src_(sources), out_(targets) {}

ConditionSources ProgramConditionSources() { return {&tSettings(), &tMachineSetup(), &tRangeOutput(), &aLinearisation()}; }

void Conditioner::Reset() {
    aDispDelay_.fill(0.0);
    nDispDelayPos_ = 0;
    for (auto& w : aAvgBuffer_) w.fill(0.0);
    aAvgIndex_.fill(0);
    taken_ = ended_ = 0;
}

const std::array<double, kFilterPlaces>& Conditioner::Window(int channel) const {
    return aAvgBuffer_[static_cast<std::size_t>(channel >= 0 && channel < kFilterChannels ? channel : 0)];
}

std::int16_t Conditioner::WindowIndex(int channel) const {
    return channel >= 0 && channel < kFilterChannels ? aAvgIndex_[static_cast<std::size_t>(channel)] : 0;
}

std::optional<double> Conditioner::DispDelayLine(double x) {
    const int n = src_.setup->DispDelay;
    // The delay length is the machine setup's DispDelay; a value outside 1 to kDelaySlots makes
    // the reading fail.
    if (n < 1 || n > kDelaySlots) return std::nullopt;
    aDispDelay_[static_cast<std::size_t>(nDispDelayPos_)] = x;
    nDispDelayPos_ = static_cast<std::int16_t>((nDispDelayPos_ + 1) % n);
    // Returns the value written n - 1 readings ago. With n = 3, the inputs x1, x2, x3 give 0, 0,
    // x1; with n = 1 the input comes straight back.
    return aDispDelay_[static_cast<std::size_t>(nDispDelayPos_)];
}

std::optional<double> Conditioner::MovingAverage(int channel, double x) {
    if (channel < 0 || channel >= kFilterChannels) return std::nullopt;
    const auto c = static_cast<std::size_t>(channel);
    // With the filter off, the value passes through and neither the window nor its index is
    // touched.
    if (src_.setup->FilterOn[c] == 0) return x;
    const std::int32_t len = src_.setup->FilterLen[c];
    if (len < 1 || len > kFilterPlaces) return std::nullopt;
    // The index may have been left beyond a shorter window: the advance folds it back.
    aAvgIndex_[c] = static_cast<std::int16_t>((aAvgIndex_[c] + 1) % len);
    auto& w = aAvgBuffer_[c];
    w[static_cast<std::size_t>(aAvgIndex_[c])] = x;
    double sum = 0.0;
    // All len places are averaged, including zeros left by Reset or ClearWindow: with len 4, a
    // first reading of 8 after a reset averages to 2.
    for (std::int32_t i = 0; i < len; ++i) sum += w[static_cast<std::size_t>(i)];
    return sum / len;
}

double Conditioner::LinearizeAD(int channel, double x) const {
    if (channel < 0 || channel > 2) return x;
    return qirel::LinearizeAD((*src_.tables)[static_cast<std::size_t>(channel)], x);
}

void Conditioner::ClearWindow(int channel) {
    if (channel < 0 || channel >= kFilterChannels) return;
    const auto c = static_cast<std::size_t>(channel);
    const std::int32_t len = src_.setup->FilterLen[c];
    // The length is clamped to the window so the loop stays inside it; a negative length clears
    // nothing.
    const std::int32_t n = len < 0 ? 0 : len > kFilterPlaces ? kFilterPlaces : len;
    for (std::int32_t i = 0; i < n; ++i) aAvgBuffer_[c][static_cast<std::size_t>(i)] = 0.0;
}

std::optional<double> Conditioner::Sign(const std::array<std::int16_t, kKindPlaces>& signs) const {
    const int kind = src_.settings->TestKind;
    // Signs are set per test kind; a kind outside the places gives none, and the callers then end
    // the reading's handling.
    if (kind < 0 || kind >= kKindPlaces) return std::nullopt;
    return signs[static_cast<std::size_t>(kind)];
}

bool Conditioner::Show(int channel, int decimals, LiveLabels* labels) {
    const std::optional<int> d = MonitorDecimals(channel, decimals, *src_.settings);
    if (!d) return false;
    if (labels) {
        std::string caption = FormatFixed((*out_.cur)[static_cast<std::size_t>(channel)], FormatDecimals(*d));
        caption.push_back(' ');
        labels->ShowLive(channel, caption);
    }
    return true;
}

bool Conditioner::Take(const ReplyReading& reading, LiveLabels* labels) {
    if (const auto* p = std::get_if<PolledReading>(&reading)) return TakePolled(*p, labels);
    if (const auto* s = std::get_if<StreamedReading>(&reading)) return TakeStreamed(*s, labels);
    // A reading that is neither polled nor streamed changes no value but still counts as taken.
    ++taken_;
    return true;
}

bool Conditioner::TakePolled(const PolledReading& r, LiveLabels* labels) {
    const SettingsRecord& s = *src_.settings;
    auto& raw = *out_.raw;
    auto& cur = *out_.cur;
    const double v = r.reading.value;

    // A value beyond the range of a double (a reply such as "9D306" read
    // with its exponent) ends the handling as a step that cannot be carried
    // out: no window takes it, no live value becomes one.
    const auto load = [&]() -> bool {
        const double x = ChangeForceUnit(v, s.IndUnits.Load, s.Units.Load);
        if (!std::isfinite(x)) return false;
        const std::optional<double> m = MovingAverage(kChannelLoad, x);
        if (!m || !std::isfinite(*m)) return false;
        // raw keeps the window output before linearisation and sign. cur gets that output
        // linearised and signed, and the unsmoothed value goes through the same steps to
        // Unfiltered.
        raw[0] = *m;
        const std::optional<double> sign = Sign(src_.setup->LoadSign);
        if (!sign) return false;
        const double c = LinearizeAD(kChannelLoad, *m) * *sign;
        const double u = LinearizeAD(kChannelLoad, x) * *sign;
        if (!std::isfinite(c) || !std::isfinite(u)) return false;
        cur[0] = c;
        Unfiltered(kChannelLoad, u);
        return true;
    };
    const auto displacement = [&]() -> bool {
        const double x = ChangeLengthUnit(v, s.IndUnits.Length, s.Units.Length);
        if (!std::isfinite(x)) return false;
        const std::optional<double> d = DispDelayLine(x);
        if (!d) return false;
        const std::optional<double> m = MovingAverage(kChannelDisp, *d);
        if (!m || !std::isfinite(*m)) return false;
        raw[1] = *m;
        const std::optional<double> sign = Sign(src_.setup->DispSign);
        if (!sign) return false;
        const double c = LinearizeAD(kChannelDisp, *m) * *sign - s.DispOffset;
        // The unfiltered displacement still passes through the delay line; only the window is
        // skipped.
        const double u = LinearizeAD(kChannelDisp, *d) * *sign - s.DispOffset;
        if (!std::isfinite(c) || !std::isfinite(u)) return false;
        cur[1] = c;
        Unfiltered(kChannelDisp, u);
        return true;
    };
    const auto extension = [&]() -> bool {
        const double x = ChangeLengthUnit(v, s.IndUnits.Length, s.Units.Length);
        if (!std::isfinite(x)) return false;
        const std::optional<double> m = MovingAverage(kChannelExt, x);
        if (!m || !std::isfinite(*m)) return false;
        raw[2] = *m;
        const std::optional<double> sign = Sign(src_.setup->ExtSign);
        if (!sign) return false;
        const double c = LinearizeAD(kChannelExt, *m) * *sign - s.DispOffset;
        const double u = LinearizeAD(kChannelExt, x) * *sign - s.DispOffset;
        if (!std::isfinite(c) || !std::isfinite(u)) return false;
        cur[2] = c;
        Unfiltered(kChannelExt, u);
        return true;
    };

    // With ExtSelect 1, S0 fills displacement and S1 fills extension. With 0, S1 fills
    // displacement and S0 fills nothing. Either way, the label of the reply's own channel
    // (displacement for S0, extension for S1) is shown from its current value.
    const std::int16_t extSelect = src_.ranges->ExtSelect;
    bool ok = true;
    int shown = -1;
    switch (r.head) {
        case PolledHead::L0:
            ok = load();
            shown = kChannelLoad;
            break;
        case PolledHead::S0:
            if (extSelect == 1) ok = displacement();
            shown = kChannelDisp;
            break;
        case PolledHead::S1:
            if (extSelect == 1) ok = extension();
            else if (extSelect == 0) ok = displacement();
            shown = kChannelExt;
            break;
        case PolledHead::Unknown:
            // An unknown head changes nothing and shows nothing, yet still counts as taken.
            break;
    }
    // A failed step or label ends the handling through Ended instead of counting the reading.
    if (!ok || (shown >= 0 && !Show(shown, r.reading.decimals, labels))) return Ended();
    ++taken_;
    return true;
}

bool Conditioner::TakeStreamed(const StreamedReading& r, LiveLabels* labels) {
    const SettingsRecord& s = *src_.settings;
    auto& raw = *out_.raw;
    auto& cur = *out_.cur;
    const double load = ChangeForceUnit(r.readings[0].value, s.IndUnits.Load, s.Units.Load);
    const double disp = ChangeLengthUnit(r.readings[1].value, s.IndUnits.Length, s.Units.Length);
    const double ext = ChangeLengthUnit(r.readings[2].value, s.IndUnits.Length, s.Units.Length);
    // As for a polled frame, a value beyond the range of a double ends the handling.
    if (!std::isfinite(load) || !std::isfinite(disp) || !std::isfinite(ext)) return Ended();

    const std::optional<double> delayed = DispDelayLine(disp);
    if (!delayed) return Ended();
    const std::optional<double> m0 = MovingAverage(kChannelLoad, load);
    if (!m0) return Ended();
    const std::optional<double> m1 = MovingAverage(kChannelDisp, *delayed);
    if (!m1) return Ended();
    const std::optional<double> m2 = MovingAverage(kChannelExt, ext);
    if (!m2) return Ended();
    if (!std::isfinite(*m0) || !std::isfinite(*m1) || !std::isfinite(*m2)) return Ended();
    raw = {*m0, *m1, *m2};

    const std::optional<double> loadSign = Sign(src_.setup->LoadSign);
    if (!loadSign) return Ended();
    // Sign depends only on the test kind, so once the load sign exists, the displacement and
    // extension signs exist too.
    const double dispSign = *Sign(src_.setup->DispSign);
    const double extSign = *Sign(src_.setup->ExtSign);
    // Streamed values are signed and, for displacement, offset; no linearisation table is applied
    // on this path.
    const std::array<double, 3> c = {*m0 * *loadSign, *m1 * dispSign - s.DispOffset, *m2 * extSign};
    const std::array<double, 3> u = {load * *loadSign, *delayed * dispSign - s.DispOffset, ext * extSign};
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(c[static_cast<std::size_t>(i)]) || !std::isfinite(u[static_cast<std::size_t>(i)]))
            return Ended();
    // cur is written only after every value has passed, so a failed frame leaves it whole.
    cur = c;
    if (out_.unfiltered) *out_.unfiltered = u;

    for (int c = 0; c < 3; ++c)
        if (!Show(c, r.readings[static_cast<std::size_t>(c)].decimals, labels)) return Ended();
    ++taken_;
    return true;
}

}  // namespace qirel
