/*
 * Stateless text, number, date and folder helpers. Text widths are counted in code page 949 bytes
 * by Cp949Length, so padding and cutting line up with fixed-width fields. Clipping tests the
 * parametric form of a segment against each rectangle edge. Dates are formatted only for the
 * listed pattern names, scanning the lowered pattern token by token. Folders are made one path
 * component at a time with non-throwing filesystem calls.
 */
#include "core/support_func.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

#include "core/codepage.h"
#include "core/numfmt.h"

namespace qirel {

namespace fs = std::filesystem;

// ---- Texts -------------------------------------------------------------------

std::int32_t GetByteLength(std::string_view text) { return Cp949Length(text); }

std::string PadToBytes(std::int16_t align, std::int32_t width, std::string_view text) {
    // The blanks needed are worked out in 64 bits, so width minus length cannot overflow; a
    // negative count means the text is already wider, so none are added. Width 10 and "abc" give
    // 7, which when centred is 3 before and 4 after.
    std::int64_t n = static_cast<std::int64_t>(width) - GetByteLength(text);
    if (n < 0) n = 0;
    const auto blanks = [](std::int64_t k) { return std::string(static_cast<std::size_t>(k), ' '); };
    switch (align) {
        case 0: return std::string(text) + blanks(n);
        case 1: return blanks(n) + std::string(text);
        case 2: return blanks(n / 2) + std::string(text) + blanks(n - n / 2);
        default: return {};
    }
}

std::string CutToBytes(std::string_view text, std::int16_t limit) {
    if (GetByteLength(text) <= limit) return std::string(text);
    // Keep the longest run of whole characters from the start that fits: the
    // width of a text is the sum of the widths of its characters.
    std::size_t keep = 0;
    std::int32_t used = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = Utf8CharLength(text, pos);
        auto c = static_cast<unsigned char>(text[pos]);
        // An ASCII byte counts as one without a code page lookup; any other character is measured
        // on its own.
        std::int32_t w = c < 0x80 ? 1 : GetByteLength(text.substr(pos, n));
        // Stops at the first character that does not fit. With limit 4, "a" followed by two
        // double-byte characters uses 1, then 3, then would need 5, so it keeps 3 bytes, one
        // short.
        if (used + w > limit) break;
        used += w;
        pos += n;
        keep = pos;
    }
    return std::string(text.substr(0, keep));
}

std::string RemoveChar(std::string_view text, std::string_view ch) {
    if (ch.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Each search starts after the previous hit, so occurrences are removed left to right without
    // overlap.
    for (std::size_t hit; (hit = text.find(ch, from)) != std::string_view::npos;) {
        out.append(text.substr(from, hit - from));
        from = hit + ch.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string ReplaceNulWithSpace(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\0', ' ');
    return out;
}

std::string LowerTail(std::string_view text, std::size_t n) {
    std::string tail(text.size() > n ? text.substr(text.size() - n) : text);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return tail;
}

// ---- Numbers -------------------------------------------------------------------

double GetTrapezoidArea(double x1, double y1, double x2, double y2) {
    // A triangle above y1 plus a rectangle below it: (0,2)-(4,6) gives 4·4/2 + 2·4 = 16. With x2 <
    // x1 the area comes out negative.
    return (x2 - x1) * (y2 - y1) / 2 + y1 * (x2 - x1);
}

void OrderRange(double& lo, double& hi, double minSpan) {
    if (lo > hi) std::swap(lo, hi);
    // Runs after the swap, so lo ≤ hi on exit; a minSpan of 0 leaves an empty range.
    if (lo == hi) hi = lo + std::fabs(minSpan);
}

bool ClipSegment(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax,
                 double& x1, double& y1, double& x2, double& y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    const double left = xMin, right = xMax, top = yMin, bottom = yMax;
    // Both ends beyond the same edge.
    if ((x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
        (y1 > bottom && y2 > bottom)) {
        return false;
    }

    // The segment is P(t) = P1 + t·(P2 − P1), 0 ≤ t ≤ 1. Each edge bounds t
    // from below (entering) or above (leaving); nothing is left when the
    // entering bound passes the leaving one (a segment passing a corner).
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;  // overflow
    double tIn = 0, tOut = 1;
    int edgeIn = -1, edgeOut = -1;  // 0 left, 1 right, 2 top, 3 bottom
    const auto bound = [&](double p, double q, int edge) {
        if (p == 0) return q >= 0;  // parallel to the edge: inside or not at all
        const double r = q / p;
        if (p < 0) {
            // An entering bound past the current leaving bound means no part of the segment is
            // inside all the edges seen so far.
            if (r > tOut) return false;
            if (r > tIn) {
                tIn = r;
                edgeIn = edge;
            }
        } else {
            if (r < tIn) return false;
            if (r < tOut) {
                tOut = r;
                edgeOut = edge;
            }
        }
        return true;
    };
    // For each edge, p is the segment's motion toward the outside and q is the start's distance
    // inside. For example, left 0, x1 = −5 and x2 = 5 give p = −10, q = −5 and r = 0.5, so the new
    // start is at x = 0.
    if (!bound(-dx, x1 - left, 0) || !bound(dx, right - x1, 1) || !bound(-dy, y1 - top, 2) ||
        !bound(dy, bottom - y1, 3)) {
        return false;
    }

    // The point at t, with the coordinate of the edge it was cut at exact.
    const auto at = [&](double t, int edge, double& x, double& y) {
        x = x1 + t * dx;
        y = y1 + t * dy;
        switch (edge) {
            case 0: x = left; break;
            case 1: x = right; break;
            case 2: y = top; break;
            case 3: y = bottom; break;
            default: break;
        }
    };
    double nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
    // Only an end that was cut is recomputed; an uncut end keeps its exact input coordinates.
    if (edgeIn >= 0) at(tIn, edgeIn, nx1, ny1);
    if (edgeOut >= 0) at(tOut, edgeOut, nx2, ny2);
    // Checked before anything is written, so a false result leaves all four inputs unchanged.
    if (!std::isfinite(nx1) || !std::isfinite(ny1) || !std::isfinite(nx2) || !std::isfinite(ny2)) {
        return false;
    }
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return true;
}

// ---- Date and time -------------------------------------------------------------

DateTime LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // POSIX localtime_r fills the caller's tm instead of shared storage. tm counts years from 1900
    // and months from 0, hence the adjustments.
    localtime_r(&now, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

namespace {

constexpr std::array<std::string_view, 27> kDateFormatNames = {
    "yyyy-mm-dd",          "yyyy/mm/dd",          "yyyy-mm-dd hh:mm:ss", "yyyy/mm/dd hh:mm:ss",
    "yyyymmdd_hhmmss",     "yyyy-mm-dd hh:mm",    "yyyy/mm/dd hh:mm",    "yy-mm-dd",
    "yy/mm/dd",            "yy-mm-dd hh:mm:ss",   "yy/mm/dd hh:mm:ss",   "yy-mm-dd hh:mm",
    "yy/mm/dd hh:mm",      "mm-dd-yyyy",          "mm/dd/yyyy",          "mm-dd-yyyy hh:mm:ss",
    "mm/dd/yyyy hh:mm:ss", "mm-dd-yyyy hh:mm",    "mm/dd/yyyy hh:mm",    "mm-dd-yy",
    "mm/dd/yy",            "mm-dd-yy hh:mm:ss",   "mm/dd/yy hh:mm:ss",   "mm-dd-yy hh:mm",
    "mm/dd/yy hh:mm",      "hh:mm:ss",            "hh:mm",
};

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string YearDigits(int year) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, year);
    return ec == std::errc{} ? std::string(buf, end) : std::string();
}

}  // namespace

std::string FormatDateByName(std::string_view name, const DateTime& when) {
    const std::string pattern = AsciiLower(name);
    // The name must match a listed pattern exactly after lowering; any other name gives empty
    // text, so the scan below only sees known tokens.
    if (std::find(kDateFormatNames.begin(), kDateFormatNames.end(), pattern) == kDateFormatNames.end()) {
        return {};
    }
    const std::string year = YearDigits(when.Year);
    const auto two = [](int v) { return FormatNumber(v, "#00"); };
    std::string out;
    bool timePart = false;  // the "mm" after "hh" is the minute
    for (std::size_t i = 0; i < pattern.size();) {
        std::string_view rest = std::string_view(pattern).substr(i);
        // yyyy is tried before yy so that a four-letter run takes the whole year. For yy, a year
        // of 123 gives "23", and a year of one or two digits is kept whole.
        if (rest.starts_with("yyyy")) {
            out += year;
            i += 4;
        } else if (rest.starts_with("yy")) {
            out += year.size() > 2 ? year.substr(year.size() - 2) : year;
            i += 2;
        } else if (rest.starts_with("mm")) {
            // In "mm/dd/yy hh:mm" the first mm is the month and the last, coming after hh, is the
            // minute.
            out += two(timePart ? when.Minute : when.Month);
            i += 2;
        } else if (rest.starts_with("dd")) {
            out += two(when.Day);
            i += 2;
        } else if (rest.starts_with("hh")) {
            out += two(when.Hour);
            timePart = true;
            i += 2;
        } else if (rest.starts_with("ss")) {
            out += two(when.Second);
            i += 2;
        } else {
            out += pattern[i];  // "-", "/", ":", " ", "_"
            ++i;
        }
    }
    return out;
}

std::string FormatNow(std::string_view name) { return FormatDateByName(name, LocalNow()); }

// ---- Folders -------------------------------------------------------------------

bool IsPrintableAbsolutePath(std::string_view cp949) {
    std::string text = ReplaceNulWithSpace(cp949);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // After trimming, the first character must be a slash for the path to be absolute.
    if (text.front() != '/') return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // A byte sequence that is no character comes back from the round trip as "?".
    return ToCp949(FromCp949(text)) == text;
}

bool MakeFolderPath(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::path prefix;
    for (const fs::path& part : path) {
        prefix /= part;
        // Skips the root prefix and the empty element that a trailing separator yields, so only
        // real folder names are examined.
        if (part.empty() || prefix == prefix.root_path()) continue;
        if (fs::is_directory(prefix, ec)) continue;
        // The error_code overloads keep this from throwing. Success is judged by checking again
        // rather than by the return value, so a folder that already exists counts.
        fs::create_directory(prefix, ec);
        if (!fs::is_directory(prefix, ec)) return false;
    }
    return fs::is_directory(path, ec);
}

}  // namespace qirel
