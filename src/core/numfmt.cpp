#include "core/numfmt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

namespace qirel {

namespace {

struct Pattern {
    int intDigits = 1;
    int decimals = 0;
};

Pattern ParsePattern(std::string_view p) {
    Pattern out{0, 0};
    bool afterPoint = false;
    for (char c : p) {
        if (c == '.') afterPoint = true;
        else if (c == '0' && !afterPoint) ++out.intDigits;
        else if ((c == '0' || c == '#') && afterPoint) ++out.decimals;
    }
    return out;
}

// Digits of |value| rounded half away from zero to `decimals` places, working
// on the 15-significant-digit decimal image. Returns integer and fraction
// digits separately (integer part without leading zeros, may be empty).
void RoundedDigits(double absValue, int decimals, std::string& intPart, std::string& fracPart) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    // sci = d.ddddddddddddde±XX
    std::string digits = "0";
    std::size_t ePos = sci.find('e');
    for (std::size_t i = 0; i < ePos; ++i) {
        if (sci[i] != '.') digits.push_back(sci[i]);
    }
    int exp = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp);
    long pointPos = exp + 2;  // digits before the decimal point, counting the leading 0
    if (pointPos < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    if (static_cast<std::size_t>(pointPos) > digits.size()) digits.append(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    std::size_t cut = static_cast<std::size_t>(pointPos + decimals);
    if (cut < digits.size()) {
        bool up = digits[cut] >= '5';
        digits.resize(cut);
        for (std::size_t i = cut; up && i-- > 0;) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                up = false;
            }
        }
    } else {
        digits.append(cut - digits.size(), '0');
    }
    std::size_t first = 0;
    while (first < static_cast<std::size_t>(pointPos) && digits[first] == '0') ++first;
    intPart = digits.substr(first, static_cast<std::size_t>(pointPos) - first);
    fracPart = digits.substr(static_cast<std::size_t>(pointPos));
}

std::string Compose(double value, int intDigits, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    if (decimals < 0) decimals = 0;
    std::string ip, fp;
    RoundedDigits(std::fabs(value), decimals, ip, fp);
    std::string out;
    // A value that rounds to zero reads as zero, without a sign.
    const bool allZero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
    if (value < 0.0 && !allZero) out.push_back('-');
    if (static_cast<int>(ip.size()) < intDigits) out.append(static_cast<std::size_t>(intDigits) - ip.size(), '0');
    out += ip;
    if (decimals > 0) {
        out.push_back('.');
        out += fp;
    }
    return out;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
    Pattern p = ParsePattern(pattern);
    return Compose(value, p.intDigits, p.decimals);
}

std::string FormatFixed(double value, int decimals) { return Compose(value, 1, decimals); }

namespace {

// "00" "01" … "99".
constexpr auto kTwoDigits = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> t{};
    std::uint64_t p = 1;
    for (auto& v : t) {
        v = p;
        p *= 10;
    }
    return t;
}();

// Number of decimal digits of n (1 for 0), from the number of its bits: a
// number of b bits has floor(b · log10 2) or one more digits.
inline int DigitCount(std::uint64_t n) {
    n |= 1;  // 0 has one digit, as 1 has
    const int bits = 64 - std::countl_zero(n);
    const int guess = (bits * 1233) >> 12;  // 1233 / 4096: log10 2 within 5e-6
    return guess + (n >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// The digits of n written backwards, ending at `end`, two at a time.
inline void DigitsBackwards(char* end, std::uint64_t n) {
    char* p = end;
    while (n >= 100) {
        p -= 2;
        std::memcpy(p, kTwoDigits.data() + 2 * (n % 100), 2);
        n /= 100;
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, kTwoDigits.data() + 2 * n, 2);
    } else {
        *--p = static_cast<char>('0' + n);
    }
}

// n / 10^D as its integer digits, then, for D > 0, a point and the D digits
// of the rest (leading zeros kept). The divisions by constants become
// multiplications.
template <int D>
char* WriteScaled(char* out, std::uint64_t n) {
    constexpr std::uint64_t kScale = kPowersOfTen[D];
    const std::uint64_t whole = n / kScale;
    char* const point = out + DigitCount(whole);
    DigitsBackwards(point, whole);
    if constexpr (D == 0) {
        return point;
    } else {
        std::uint64_t rest = n - whole * kScale;
        *point = '.';
        char* const end = point + 1 + D;
        char* p = end;
        for (int i = 0; i < D / 2; ++i) {
            p -= 2;
            std::memcpy(p, kTwoDigits.data() + 2 * (rest % 100), 2);
            rest /= 100;
        }
        if constexpr (D % 2 == 1) *--p = static_cast<char>('0' + rest);
        return end;
    }
}

}  // namespace

char* WriteDigits(char* out, std::uint64_t n) {
    char* const end = out + DigitCount(n);
    DigitsBackwards(end, n);
    return end;
}

char* WriteFixedFast(char* out, double value, int decimals) {
    static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9) return nullptr;
    // x is |value| scaled to the last decimal. The 15-digit form differs from
    // |value| by at most 5e-15 of it and the product adds 1.2e-16 of it: when
    // the fraction of x lies farther from one half than that, the 15-digit
    // form rounds to the same whole number as x itself. (Not finite: no
    // comparison holds.)
    const double x = std::fabs(value) * kPow10[decimals];
    if (!(x < 4e15)) return nullptr;
    // Below 2^52 the truncation is the floor, and both it and the fraction
    // are exact.
    const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
    const double fraction = x - static_cast<double>(whole);
    if (!(std::fabs(fraction - 0.5) > x * 6e-15 + 1e-300)) return nullptr;
    const std::uint64_t n = whole + (fraction > 0.5 ? 1 : 0);

    if (value < 0.0 && n != 0) *out++ = '-';
    // The decimals come off the end of n, the rest is the integer part (at
    // least one digit).
    if (std::endian::native == std::endian::little && n < 100000000) {
        switch (decimals) {
            case 0: return fixed_detail::WriteEightScaled<0>(out, static_cast<std::uint32_t>(n));
            case 1: return fixed_detail::WriteEightScaled<1>(out, static_cast<std::uint32_t>(n));
            case 2: return fixed_detail::WriteEightScaled<2>(out, static_cast<std::uint32_t>(n));
            case 3: return fixed_detail::WriteEightScaled<3>(out, static_cast<std::uint32_t>(n));
            case 4: return fixed_detail::WriteEightScaled<4>(out, static_cast<std::uint32_t>(n));
            case 5: return fixed_detail::WriteEightScaled<5>(out, static_cast<std::uint32_t>(n));
            case 6: return fixed_detail::WriteEightScaled<6>(out, static_cast<std::uint32_t>(n));
            case 7: return fixed_detail::WriteEightScaled<7>(out, static_cast<std::uint32_t>(n));
            default: break;
        }
    }
    switch (decimals) {
        case 0: return WriteScaled<0>(out, n);
        case 1: return WriteScaled<1>(out, n);
        case 2: return WriteScaled<2>(out, n);
        case 3: return WriteScaled<3>(out, n);
        case 4: return WriteScaled<4>(out, n);
        case 5: return WriteScaled<5>(out, n);
        case 6: return WriteScaled<6>(out, n);
        case 7: return WriteScaled<7>(out, n);
        case 8: return WriteScaled<8>(out, n);
        default: return WriteScaled<9>(out, n);
    }
}

void AppendFixed(std::string& out, double value, int decimals) {
    if (decimals < 0) decimals = 0;
    char buf[kFixedFastBytes];
    if (const char* end = WriteFixedFast(buf, value, decimals)) {
        out.append(buf, static_cast<std::size_t>(end - buf));
        return;
    }
    out += Compose(value, 1, decimals);
}

std::string DecimalsPattern(int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 5) decimals = 5;
    std::string p = "#0";
    if (decimals > 0) {
        p.push_back('.');
        p.append(static_cast<std::size_t>(decimals), '0');
    }
    return p;
}

std::string FormatSignificant(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    std::array<char, 64> buf{};
    const auto done = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    std::string text(buf.data(), done.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

LeadingNumber ScanLeadingNumber(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    LeadingNumber out;
    std::string clean;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    bool point = false;
    int mantissaDigits = 0;
    // The decimal place of the first digit that is not 0: its power of ten
    // is about `magnitude` plus the exponent.
    long long magnitude = 0;
    bool significant = false;
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size()) break;
        char c = text[i];
        if (c >= '0' && c <= '9') {
            clean.push_back(c);
            ++mantissaDigits;
            if (c != '0') significant = true;
            if (!point && significant) ++magnitude;
            if (point && !significant) --magnitude;
        } else if (c == '.' && !point) {
            point = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return out;
    out.digits = true;
    long long exponent = 0;
    skipBlanks();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t save = i;
        ++i;
        skipBlanks();
        std::string expo = "e";
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            expo.push_back(text[i]);
            ++i;
        }
        int expDigits = 0;
        for (;; ++i) {
            skipBlanks();
            if (i >= text.size() || text[i] < '0' || text[i] > '9') break;
            expo.push_back(text[i]);
            ++expDigits;
            // Saturated: far beyond any double either way.
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
        if (expDigits > 0) clean += expo;
        else i = save;
    }
    out.length = i;
    double v = 0.0;
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (res.ec == std::errc::result_out_of_range || (res.ec == std::errc{} && !std::isfinite(v))) {
        out.outOfRange = true;
        // Beyond the largest double, or so close to 0 that it reads 0.
        out.tooLarge = significant && magnitude + exponent > 0;
        return out;
    }
    if (res.ec != std::errc{}) return out;
    out.value = v;
    return out;
}

LeadingNumber ScanWholeNumber(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (std::any_of(text.begin(), text.end(), isBlank)) return {};
    const LeadingNumber n = ScanLeadingNumber(text);
    if (!n.digits || n.length != text.size()) return {};
    return n;
}

double ParseLeadingNumber(std::string_view text) { return ScanLeadingNumber(text).value; }

std::optional<double> KeptLeadingNumber(std::string_view text) {
    const LeadingNumber n = ScanLeadingNumber(text);
    if (n.tooLarge) return std::nullopt;
    return n.value;
}

std::int64_t RoundHalfEven(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::int16_t RoundHalfEven16(double value) {
    std::int64_t v = RoundHalfEven(value);
    if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(v);
}

std::int32_t RoundHalfEven32(double value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(RoundHalfEven(value),
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

double RoundDecimalHalfAway(double value, int decimals) {
    std::string s = FormatFixed(value, decimals);
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

}  // namespace qirel
