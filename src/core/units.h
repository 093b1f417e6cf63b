// Unit codes, unit names and the conversion of values between unit codes.
// Pure functions: no state, nothing reported. Codes are the small integers
// the records and files hold; every code is range-checked where it is used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/language.h"

namespace qirel {

struct ForceUnit {
    enum : std::int16_t { gf = 0, kgf = 1, tf = 2, N = 3, kN = 4, lbf = 5, klbf = 6, Count = 7 };
};
struct LengthUnit {
    enum : std::int16_t { mm = 0, cm = 1, m = 2, ft = 3, in = 4, um = 5, Count = 6 };
};
// The squares of the length codes 0 to 4.
struct AreaUnit {
    enum : std::int16_t { mm2 = 0, cm2 = 1, m2 = 2, ft2 = 3, in2 = 4, Count = 5 };
};
// Force code × 5 + area code (0 to 34), and 35 for ksi. For the tear and peel
// tests the same codes 0 to 34 name a force per length (force code × 5 +
// length code 0 to 4); 35 has no meaning there.
struct StressUnit {
    enum : std::int16_t {
        kgf_mm2 = 5,
        MPa = 15,  // N/mm²
        Pa = 17,   // N/m²
        kPa = 22,  // kN/m²
        psi = 29,  // lbf/in²
        ksi = 35,  // 1000 psi
        Count = 36
    };
};
// Milliseconds and days exist for conversions only and have no name.
struct TimeUnit {
    enum : std::int16_t { sec = 0, min = 1, hour = 2, msec = 3, day = 4, Count = 5 };
};

// Unit names by code. The area names are spelled by language
// (0 Korean "mm²", 1 English "mm^2").
inline constexpr std::array<std::string_view, 7> kForceUnitNames = {"gf",  "kgf", "tf",  "N",
                                                                    "kN",  "lbf", "klbf"};
inline constexpr std::array<std::string_view, 6> kLengthUnitNames = {"mm", "cm", "m",
                                                                     "ft", "in", "um"};
inline constexpr std::array<LanguageText, 5> kAreaUnitNames{{
    {"mm²", "mm^2"},
    {"cm²", "cm^2"},
    {"m²", "m^2"},
    {"ft²", "ft^2"},
    {"in²", "in^2"},
}};
inline constexpr std::array<std::string_view, 3> kTimeUnitNames = {"sec", "min", "hour"};

// The name of a code, or "" for a code outside its table (and for an area
// name in a language other than 0 and 1).
std::string_view ForceUnitName(int code);
std::string_view LengthUnitName(int code);
std::string_view AreaUnitName(int code, int language);
std::string_view TimeUnitName(int code);

// value × the table factor (from, to); the value itself when either code lies
// outside the table. The factors are the fixed decimal values of the tables,
// not derived from one another (kgf→N 9.806614, N→kgf 0.101972).
double ChangeForceUnit(double value, int from, int to);
double ChangeLengthUnit(double value, int from, int to);
double ChangeAreaUnit(double value, int from, int to);

// A stress value in the target stress code: (force factor ÷ area factor) ×
// value, where a part outside its table counts as factor 1; 35 (ksi) is taken
// as 1000 psi. With `perLength` non-zero the codes name a force per length
// (tear and peel) and the length factor takes the place of the area factor,
// so that kgf/mm → kgf/cm multiplies by 10; a per-length code outside 0 to 34
// leaves the value unchanged.
double ChangeStressUnit(double value, int from, int to, int perLength = 0);

// The value in the target time code (sec, min, hour, msec, day); 0 when
// either code lies outside 0 to 4.
double ChangeTimeUnit(double value, int from, int to);

// The label of a stress code: `longForm` -1 gives the long label (the list of
// the graph setup), any other value the short one (captions, read-outs,
// exports). `perLength` non-zero names a force per length ("kgf/mm").
// `language` chooses the area spelling (the settings' Language: 0 Korean
// "mm²", 1 English "mm^2", any other value no area name). Codes outside
// 0 to 35 (0 to 34 per length) give "".
std::string GetStressUnitName(int code, int longForm, int perLength, int language);

}  // namespace qirel
