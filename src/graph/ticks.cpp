/*
 * Chooses how many grid divisions an axis gets and the number format of its tick values, writes
 * each value, and decides which lines keep a label. ChooseLineCount scales tiny spans and hands
 * them to the divisor search in FindLineCount. GetTickFormat gives a TickFormat that
 * AxisTickFormat may narrow, and FormatTickValue applies it to one value. TrimTrailingZeros then
 * strips the zeros a whole axis shares. PlacedExtent and LabelledLines work on label positions
 * alone, so nothing is shared between calls.
 */
#include "graph/ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/numfmt.h"

namespace qirel {

std::int32_t ChooseLineCount(double a, double b) {
    double s = std::fabs(b - a);
    // Tiny spans are scaled up so the search gets whole hundredths to divide. For example, a span
    // of 0.0045 becomes 0.45, which is 45 hundredths.
    if (s < 0.0006) s *= 1000;
    else if (s < 0.006) s *= 100;
    else if (s < 0.06) s *= 10;
    return FindLineCount(s);
}

std::int32_t FindLineCount(double x) {
    // The bound keeps x*100 within 32-bit range. NaN fails both comparisons.
    if (!(x >= -21474836.0 && x <= 21474836.0)) return 10;  // also NaN
    const std::int64_t n = RoundHalfEven(x * 100);
    // Below 13 hundredths, n itself is the count, so 0.05 gives 5.
    if (n < 13) return static_cast<std::int32_t>(n);
    // Each divisor d is tried at the multiples k*d up to n. The first multiple that divides n into
    // 7 to 12 steps wins. For example, x=0.8 gives n=80: divisors 500, 200, 100, 50 and 20 give no
    // fitting quotient, then d=10 with k=1 divides 80 into 8 steps, so the result is 8.
    static constexpr std::int64_t kDivisors[] = {500, 200, 100, 50, 20, 10, 30, 5, 2, 3};
    int failedTrials = 0;
    for (std::int64_t d : kDivisors) {
        const std::int64_t c = RoundHalfEven(static_cast<double>(n) / static_cast<double>(d));
        for (std::int64_t k = 1; k <= c; ++k) {
            const std::int64_t g = k * d;
            if (n % g == 0) {
                const std::int64_t r = RoundHalfEven(static_cast<double>(n) / static_cast<double>(g));
                if (r > 6 && r < 13) return static_cast<std::int32_t>(r);
            }
            // Trials are counted across all divisors, because a large n makes c large (n=2,000,000
            // with d=500 gives c=4000). After 1000 trials the result falls back to 10.
            if (++failedTrials > 1000) return 10;
        }
    }
    return 10;
}

TickFormat GetTickFormat(double span, std::int16_t lines) {
    TickFormat out;
    // Spans that are huge, infinite or NaN get powers of ten. For a non-finite span negligible is
    // 0.
    if (!(std::fabs(span) < kPowerOfTenSpan)) {
        out.powerOfTen = true;
        out.negligible = std::isfinite(span) ? std::fabs(span) * 1e-6 : 0;
        return out;
    }
    // Spans above 9,999,999 are written in thousands with a "K" suffix and keep the default "#0".
    if (span > 9999999) {
        out.scale = 1000;
        out.suffix = "K";
        return out;
    }
    const double step = lines > 0 ? span / lines : span;
    // f is the step's fractional part, in [0,1) even for a negative span. d becomes the deepest of
    // six places whose rounded digit is nonzero. For example, step 0.25 gives 250000, 25000 and
    // 2500 at k=6, 5 and 4, and 250 at k=3, all ending in 0; at k=2 it gives 25, so d=2.
    const double f = step - std::floor(step);
    int d = 0;
    for (int k = 6; k >= 1; --k) {
        if (RoundHalfEven(f * std::pow(10.0, k)) % 10 != 0) {
            d = k;
            break;
        }
    }
    // Larger fractions allow fewer decimals. Step 4/3 has f=0.333…, so d=6 is capped to 2, giving
    // "#0.00".
    int cap = 6;
    if (f > 0.1) cap = 2;
    else if (f > 0.01) cap = 3;
    else if (f > 0.001) cap = 4;
    else if (f > 0.0001) cap = 5;
    if (d > cap) d = cap;
    if (d > 0) out.format = "#0." + std::string(static_cast<std::size_t>(d), '0');
    return out;
}

namespace {

int DecimalsOf(const TickFormat& f) {
    const std::size_t point = f.format.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(f.format.size() - point - 1);
}

}  // namespace

TickFormat AxisTickFormat(double min, double max, std::int16_t lines, int decimals) {
    TickFormat out = GetTickFormat(max - min, lines);
    // Only plain formats are narrowed, and only when 0 to 5 decimals are given.
    if (out.powerOfTen || out.scale != 1 || decimals < 0 || decimals > 5) return out;
    // Example: min 0, max 10.0005, 10 lines and 1 decimal. GetTickFormat gives 5 decimals from
    // step 1.00005. The shown span is 10, whose step of 1 needs none, so the format is narrowed to
    // max(1, 0) = 1 decimal.
    const double shownSpan = RoundDecimalHalfAway(max, decimals) - RoundDecimalHalfAway(min, decimals);
    // If both ends round to the same shown value, or the span is not finite, GetTickFormat's
    // result stands.
    if (!std::isfinite(shownSpan) || shownSpan == 0) return out;
    const int most = std::max(decimals, DecimalsOf(GetTickFormat(shownSpan, lines)));
    if (DecimalsOf(out) > most) out.format = DecimalsPattern(most);
    return out;
}

std::string FormatTickValue(double value, const TickFormat& format) {
    if (!format.powerOfTen) return FormatNumber(value / format.scale, format.format) + format.suffix;
    // NaN, infinities and values no larger than negligible in size all give "0".
    if (!(std::fabs(value) > format.negligible) || !std::isfinite(value)) return "0";
    std::array<char, 32> buf{};
    // Scientific notation with precision 2 gives three significant digits, for example "2.50e+15".
    // Dropping the mantissa's trailing zeros and its point gives "2.5E+15", or "1E+12" for
    // "1.00e+12".
    const auto done = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 2);
    std::string text(buf.data(), done.ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    while (mantissa.find('.') != std::string::npos && (mantissa.back() == '0' || mantissa.back() == '.'))
        mantissa.pop_back();
    return mantissa + "E" + text.substr(e + 1);
}

void TrimTrailingZeros(std::span<std::string> captions) {
    if (captions.empty()) return;
    // Every caption loses one character per pass, and only while all end in "0" or ".". For
    // example, "1.00" and "2.00" become "1.0", "2.0", then "1.", "2.", then "1", "2", and the
    // fourth pass stops because there is no ".". The captions "1.50" and "2.50" lose only one
    // zero. A "K" suffix stops trimming at once.
    for (int pass = 0; pass < 4; ++pass) {
        if (captions.front().find('.') == std::string::npos) return;
        for (const std::string& c : captions) {
            if (c.empty() || (c.back() != '0' && c.back() != '.') || c.find('E') != std::string::npos) return;
        }
        for (std::string& c : captions) c.pop_back();
    }
}

namespace {

// Whether two labels keep at least `gap` between them, whichever stands first.
bool LabelsStandApart(const LabelExtent& a, const LabelExtent& b, double gap) {
    // The ends are sorted so that extents may run either way, as the Y tops do, which fall as the
    // line index rises.
    const double aLow = std::min(a.from, a.to), aHigh = std::max(a.from, a.to);
    const double bLow = std::min(b.from, b.to), bHigh = std::max(b.from, b.to);
    return aHigh + gap <= bLow || bHigh + gap <= aLow;
}

}  // namespace

LabelExtent PlacedExtent(double anchor, double share, double size, double low, double high) {
    // Raising the upper bound to at least low keeps clamp's precondition when the text is longer
    // than the box, and from then becomes low. For example, anchor 100, share 0.5 and size 40 give
    // 80 to 120.
    const double from = std::clamp(anchor - share * size, low, std::max(low, high - size));
    return {from, from + size};
}

std::vector<bool> LabelledLines(std::span<const LabelExtent> labels, double gap) {
    const std::size_t count = labels.size();
    std::vector<bool> shown(count, false);
    // With a single label the step loop never runs, and that label is shown.
    if (count == 0) return shown;
    const std::size_t last = count - 1;
    std::vector<std::size_t> lines;
    for (std::size_t step = 1; step <= last; ++step) {
        lines.clear();
        for (std::size_t i = 0; i <= last; i += step) lines.push_back(i);
        if (lines.back() != last) {
            // The last line's label stands beside the one before it, or in
            // its place where the two would come too close.
            if (!LabelsStandApart(labels[lines.back()], labels[last], gap)) lines.pop_back();
            lines.push_back(last);
        }
        // Every pair, not only neighbours: labels of very different widths
        // may reach past the one between them.
        bool apart = true;
        for (std::size_t a = 0; a < lines.size() && apart; ++a)
            for (std::size_t b = a + 1; b < lines.size() && apart; ++b)
                apart = LabelsStandApart(labels[lines[a]], labels[lines[b]], gap);
        if (apart) {
            for (std::size_t i : lines) shown[i] = true;
            return shown;
        }
    }
    shown[0] = true;
    return shown;
}

}  // namespace qirel
