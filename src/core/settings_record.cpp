/*
 * Gives checked access to the codes the settings record stores. The current test kind falls back
 * to 0, unit names fall back to "" and decimal formats fall back to a default when a code is out
 * of range, and the language picks the area and temperature spellings. Each function reads
 * tSettings() when it is called, so it follows the settings last loaded or changed.
 */
#include "core/settings_record.h"

#include "core/language.h"
#include "core/units.h"

namespace qirel {

namespace {

// The temperature units as each language spells them.
constexpr std::array<LanguageText, 4> kTempSpellings{{
    {"K", "K"},
    {"°C", "'C"},
    {"°R", "'R"},
    {"°F", "'F"},
}};

// A language other than Korean and English leaves the spellings as they are.
void SetUnitSpellings(int language) {
    // Exactly gives no text for a language without its own spelling, and that place keeps the name
    // it has.
    for (std::size_t i = 0; i < kAreaUnitNames.size(); ++i)
        if (const auto name = kAreaUnitNames[i].Exactly(language)) aAreaUnitName()[i] = *name;
    for (std::size_t i = 0; i < kTempSpellings.size(); ++i)
        if (const auto name = kTempSpellings[i].Exactly(language)) aTempUnitName()[i] = *name;
}

// These match the Decimals initializer of GraphSetup and are used when a stored count lies outside
// 0..5.
constexpr std::array<std::int16_t, 10> kDefaultDecimals{1, 2, 1, 1, 2, 0, 0, 0, 0, 1};

}  // namespace

void SetLanguageUnitNames() { SetUnitSpellings(tSettings().Language); }

std::string GetTestKindName(int kind) { return GetTestKindName(kind, tSettings().Language); }

std::string CompanyPanelText() { return tSettings().CompanyText.clean(); }

int CurrentTestKind() { return IsValidTestKind(tSettings().TestKind) ? tSettings().TestKind : 0; }

GraphSetup& CurrentGraph() { return tSettings().Graph[static_cast<std::size_t>(CurrentTestKind())]; }

const std::string& UnitNameAt(const std::array<std::string, 11>& table, int code) {
    static const std::string empty;
    return code >= 0 && code < 11 ? table[static_cast<std::size_t>(code)] : empty;
}


const std::string& FormatForDecimals(int decimals, int fallback) {
    // Example: decimals 7 with fallback 9 gives 5, so "#0.00000"; decimals -1 with the default
    // fallback gives "#0".
    if (decimals < 0 || decimals > 5) decimals = fallback < 0 ? 0 : fallback > 5 ? 5 : fallback;
    static const std::array<std::string, 6> formats{"#0", "#0.0", "#0.00", "#0.000", "#0.0000", "#0.00000"};
    return formats[static_cast<std::size_t>(decimals)];
}

int GraphDecimals(const GraphSetup& g, int d) {
    // An entry outside 0..9 gives 0 places; for d = 1 a stored 8 gives the default 2.
    if (d < 0 || d > 9) return 0;
    int v = g.Decimals[static_cast<std::size_t>(d)];
    return v >= 0 && v <= 5 ? v : kDefaultDecimals[static_cast<std::size_t>(d)];
}

const std::string& GraphDecimalsFormat(const GraphSetup& g, int d) {
    return FormatForDecimals(GraphDecimals(g, d));
}

}  // namespace qirel
