/*
 * Converts values between unit codes by looking up fixed factor tables indexed [from][to], and
 * builds unit labels from name arrays. A stress code is split into a force code (code ÷ 5) and an
 * area or length code (code mod 5); their factors are looked up separately and combined. Time
 * units have no table and convert by direct arithmetic. A code outside its table yields an
 * unchanged value, a factor of 1, 0 or an empty name.
 */
#include "core/units.h"

namespace qirel {
namespace {

// Row: from, column: to. Each entry is the exact decimal value of the
// conversion table; opposite entries are deliberately not exact reciprocals.
constexpr double kForceFactor[7][7] = {
    {1, 0.001, 0.000001, 0.009806614, 0.000009806614, 0.002204615, 0.000002204615},
    {1000, 1, 0.001, 9.806614, 0.009806614, 2.204615, 0.002204615},
    {1000000, 1000, 1, 9806.614, 9.806614, 2204.615, 2.204615},
    {101.972, 0.101972, 0.000101972, 1, 0.001, 0.224809, 0.000224809},
    {101972, 101.972, 0.101972, 1000, 1, 224.809, 0.224809},
    {453.5939, 0.4535939, 0.0004535939, 4.44822, 0.00444822, 1, 0.001},
    {453593.9, 453.5939, 0.4535939, 4448.22, 4.44822, 1000, 1},
};

// Rows and columns follow the LengthUnit codes, um included, so mm→in multiplies by 0.03937008.
constexpr double kLengthFactor[6][6] = {
    {1, 0.1, 0.001, 0.00328084, 0.03937008, 1000},
    {10, 1, 0.01, 0.0328084, 0.3937008, 10000},
    {1000, 100, 1, 3.28084, 39.37008, 1000000},
    {304.8, 30.48, 0.3048, 1, 12, 304800},
    {25.4, 2.54, 0.0254, 0.08333334, 1, 25400},
    {0.001, 0.0001, 0.000001, 0.00000328084, 0.00003937008, 1},
};

// Indexed by AreaUnit codes; mm²→in² is 0.001550003, used by the psi conversions.
constexpr double kAreaFactor[5][5] = {
    {1, 0.01, 0.000001, 0.00001076391, 0.001550003},
    {100, 1, 0.0001, 0.001076391, 0.1550003},
    {1000000, 10000, 1, 10.76391, 1550.003},
    {92903.05, 929.0305, 0.09290305, 1, 144},
    {645.16, 6.4516, 0.00064516, 0.006944444, 1},
};

// Shared by the three plain conversions; N is taken from the table, so one bounds check serves
// every square table.
template <std::size_t N>
double Convert(const double (&table)[N][N], double value, int from, int to) {
    // A bad code leaves the value as it is rather than failing, which ChangeStressUnit relies on
    // when it passes 1 to get a factor of 1 for an out-of-table part.
    if (from < 0 || to < 0 || from >= static_cast<int>(N) || to >= static_cast<int>(N)) {
        return value;
    }
    return value * table[from][to];
}

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int code) {
    if (code < 0 || code >= static_cast<int>(N)) return {};
    return names[static_cast<std::size_t>(code)];
}

}  // namespace

std::string_view ForceUnitName(int code) { return NameAt(kForceUnitNames, code); }
std::string_view LengthUnitName(int code) { return NameAt(kLengthUnitNames, code); }
std::string_view TimeUnitName(int code) { return NameAt(kTimeUnitNames, code); }

std::string_view AreaUnitName(int code, int language) {
    if (code < 0 || code >= static_cast<int>(kAreaUnitNames.size())) return {};
    // A language with no spelling in the entry yields an empty name.
    return kAreaUnitNames[static_cast<std::size_t>(code)].Exactly(language).value_or(std::string_view{});
}

double ChangeForceUnit(double value, int from, int to) {
    return Convert(kForceFactor, value, from, to);
}

double ChangeLengthUnit(double value, int from, int to) {
    return Convert(kLengthFactor, value, from, to);
}

double ChangeAreaUnit(double value, int from, int to) {
    return Convert(kAreaFactor, value, from, to);
}

double ChangeStressUnit(double value, int from, int to, int perLength) {
    if (perLength != 0) {
        // Force per length: kgf/mm, N/cm, ... (the remainder is a length code).
        if (from < 0 || from >= 35 || to < 0 || to >= 35) return value;
        // Example: kgf/mm (5) to kgf/cm (6) gives force factor 1 and length factor mm→cm 0.1, so
        // the value is multiplied by 10.
        double forceFactor = ChangeForceUnit(1, from / 5, to / 5);
        double lengthFactor = ChangeLengthUnit(1, from % 5, to % 5);
        return (forceFactor / lengthFactor) * value;
    }
    // ksi has no force/area split, so it is rewritten as 1000 times the psi value before the table
    // lookup and divided back out at the end.
    if (from == StressUnit::ksi) {
        value = value * 1000;
        from = StressUnit::psi;
    }
    bool toKsi = false;
    if (to == StressUnit::ksi) {
        toKsi = true;
        to = StressUnit::psi;
    }
    // Division truncates toward zero and the remainder keeps the code's sign,
    // so a negative code falls outside both tables and counts as factor 1.
    double forceFactor = ChangeForceUnit(1, from / 5, to / 5);
    double areaFactor = ChangeAreaUnit(1, from % 5, to % 5);
    // Example: MPa (15) to psi (29) takes N→lbf 0.224809 over mm²→in² 0.001550003, about 145.04; 1
    // ksi to MPa becomes 1000 psi times 4.44822 ÷ 645.16, about 6.895.
    double result = (forceFactor / areaFactor) * value;
    if (toKsi) result = result / 1000;
    return result;
}

// Every pair of the five codes is spelled out; a from or to outside them drops through to the
// final return of 0, unlike the table conversions, which return the value unchanged.
double ChangeTimeUnit(double value, int from, int to) {
    const double x = value;
    switch (from) {
        case TimeUnit::sec:
            switch (to) {
                case TimeUnit::sec: return x;
                case TimeUnit::min: return x / 60;
                case TimeUnit::hour: return x / 3600;
                case TimeUnit::msec: return x * 1000;
                case TimeUnit::day: return x / 86400;
            }
            break;
        case TimeUnit::min:
            switch (to) {
                case TimeUnit::sec: return x * 60;
                case TimeUnit::min: return x;
                case TimeUnit::hour: return x / 60;
                case TimeUnit::msec: return (x * 60) * 1000;
                case TimeUnit::day: return x / 1440;
            }
            break;
        case TimeUnit::hour:
            switch (to) {
                case TimeUnit::sec: return x * 3600;
                case TimeUnit::min: return x * 60;
                case TimeUnit::hour: return x;
                case TimeUnit::msec: return (x * 3600) * 1000;
                case TimeUnit::day: return x / 24;
            }
            break;
        case TimeUnit::msec:
            switch (to) {
                case TimeUnit::sec: return x / 1000;
                case TimeUnit::min: return x / 60000;
                case TimeUnit::hour: return x / 3600000;
                case TimeUnit::msec: return x;
                case TimeUnit::day: return x / 86400000;
            }
            break;
        case TimeUnit::day:
            switch (to) {
                case TimeUnit::sec: return x * 86400;
                case TimeUnit::min: return x * 1440;
                case TimeUnit::hour: return x * 24;
                case TimeUnit::msec: return (x * 86400) * 1000;
                case TimeUnit::day: return x;
            }
            break;
    }
    return 0;
}

std::string GetStressUnitName(int code, int longForm, int perLength, int language) {
    if (code < 0) return {};
    if (perLength != 0) {
        // Per length, the remainder picks from the first five length names, so micrometres never
        // appear; code 5 reads kgf/mm.
        if (code > 34) return {};
        std::string label(ForceUnitName(code / 5));
        label += '/';
        label += LengthUnitName(code % 5);
        return label;
    }
    if (code > StressUnit::ksi) return {};
    // Only -1 selects the long form; 0, 1 or any other value gives the short one.
    const bool isLong = longForm == -1;
    if (code == StressUnit::ksi) return isLong ? "ksi  (1000 psi)" : "ksi";

    std::string label(ForceUnitName(code / 5));
    label += '/';
    label += AreaUnitName(code % 5, language);

    // Four labels have names of their own (only with an area name, that is in
    // Korean or English).
    std::string_view alias;
    // The aliases apply only in the two languages with area spellings. Example: code 15 in English
    // gives "MPa" short and "N/mm^2  (MPa)" long, while code 5 has no alias and reads kgf/mm^2
    // both ways.
    if (language == kLanguageKorean || language == kLanguageEnglish) {
        switch (code) {
            case StressUnit::Pa: alias = "Pa"; break;
            case StressUnit::kPa: alias = "kPa"; break;
            case StressUnit::MPa: alias = "MPa"; break;
            case StressUnit::psi: alias = "psi"; break;
            default: break;
        }
    }
    if (alias.empty()) return label;
    if (!isLong) return std::string(alias);
    label += "  (";
    label += alias;
    label += ')';
    return label;
}

}  // namespace qirel
