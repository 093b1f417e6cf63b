#include "core/settings_record.h"


namespace qirel {

namespace {

void SetUnitSpellings(int language) {
    if (language == 0) {
        aAreaUnitName()[0] = "mm²";
        aAreaUnitName()[1] = "cm²";
        aAreaUnitName()[2] = "m²";
        aAreaUnitName()[3] = "ft²";
        aAreaUnitName()[4] = "in²";
        aTempUnitName()[0] = "K";
        aTempUnitName()[1] = "°C";
        aTempUnitName()[2] = "°R";
        aTempUnitName()[3] = "°F";
    } else if (language == 1) {
        aAreaUnitName()[0] = "mm^2";
        aAreaUnitName()[1] = "cm^2";
        aAreaUnitName()[2] = "m^2";
        aAreaUnitName()[3] = "ft^2";
        aAreaUnitName()[4] = "in^2";
        aTempUnitName()[0] = "K";
        aTempUnitName()[1] = "'C";
        aTempUnitName()[2] = "'R";
        aTempUnitName()[3] = "'F";
    }
}

constexpr std::array<std::int16_t, 10> kDefaultDecimals{1, 2, 1, 1, 2, 0, 0, 0, 0, 1};

}  // namespace

void SetLanguageUnitNames() { SetUnitSpellings(tSettings().Language); }

std::string CompanyPanelText() { return tSettings().CompanyText.clean(); }

int CurrentTestKind() { return IsValidTestKind(tSettings().TestKind) ? tSettings().TestKind : 0; }

GraphSetup& CurrentGraph() { return tSettings().Graph[static_cast<std::size_t>(CurrentTestKind())]; }

const std::string& UnitNameAt(const std::array<std::string, 11>& table, int code) {
    static const std::string empty;
    return code >= 0 && code < 11 ? table[static_cast<std::size_t>(code)] : empty;
}


const std::string& FormatForDecimals(int decimals, int fallback) {
    if (decimals < 0 || decimals > 5) decimals = fallback < 0 ? 0 : fallback > 5 ? 5 : fallback;
    static const std::array<std::string, 6> formats{"#0", "#0.0", "#0.00", "#0.000", "#0.0000", "#0.00000"};
    return formats[static_cast<std::size_t>(decimals)];
}

int GraphDecimals(const GraphSetup& g, int d) {
    if (d < 0 || d > 9) return 0;
    int v = g.Decimals[static_cast<std::size_t>(d)];
    return v >= 0 && v <= 5 ? v : kDefaultDecimals[static_cast<std::size_t>(d)];
}

const std::string& GraphDecimalsFormat(const GraphSetup& g, int d) {
    return FormatForDecimals(GraphDecimals(g, d));
}

}  // namespace qirel
