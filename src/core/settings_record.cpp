#include "core/settings_record.h"

#include "core/password.h"
#include "core/result_items.h"

namespace qirel {

SettingsRecord tSettings;

// Filled again by SetSettingsDefaults; set here too so that nothing reads
// empty tables before start-up has run.
std::array<std::string, 11> aLoadUnitName{"gf", "kgf", "tf", "N", "kN", "lbf", "klbf"};
std::array<std::string, 11> aLengthUnitName{"mm", "cm", "m", "ft", "in", "um"};
std::array<std::string, 11> aTimeUnitName{"sec", "min", "hour"};
std::array<std::string, 11> aAreaUnitName{"mm^2", "cm^2", "m^2", "ft^2", "in^2"};
std::array<std::string, 11> aTempUnitName{"K", "'C", "'R", "'F"};
std::array<std::string, 6> aFormat{"#0", "#0.0", "#0.00", "#0.000", "#0.0000", "#0.00000"};

namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& p) { return p.string(); }

void FillUnitTables() {
    aLoadUnitName = {"gf", "kgf", "tf", "N", "kN", "lbf", "klbf"};
    aLengthUnitName = {"mm", "cm", "m", "ft", "in", "um"};
    aTimeUnitName = {"sec", "min", "hour"};
    aAreaUnitName = {};
    aTempUnitName = {};
    aFormat = {"#0", "#0.0", "#0.00", "#0.000", "#0.0000", "#0.00000"};
}

void SetUnitSpellings(int language) {
    if (language == 0) {
        aAreaUnitName[0] = "mm²";
        aAreaUnitName[1] = "cm²";
        aAreaUnitName[2] = "m²";
        aAreaUnitName[3] = "ft²";
        aAreaUnitName[4] = "in²";
        aTempUnitName[0] = "K";
        aTempUnitName[1] = "°C";
        aTempUnitName[2] = "°R";
        aTempUnitName[3] = "°F";
    } else if (language == 1) {
        aAreaUnitName[0] = "mm^2";
        aAreaUnitName[1] = "cm^2";
        aAreaUnitName[2] = "m^2";
        aAreaUnitName[3] = "ft^2";
        aAreaUnitName[4] = "in^2";
        aTempUnitName[0] = "K";
        aTempUnitName[1] = "'C";
        aTempUnitName[2] = "'R";
        aTempUnitName[3] = "'F";
    }
}

constexpr std::array<std::int16_t, 10> kDefaultDecimals{1, 2, 1, 1, 2, 0, 0, 0, 0, 1};

}  // namespace

void SetSettingsDefaults(const std::filesystem::path& folder) {
    static const SettingsRecord fresh{};  // copied, not built on the stack (it is large)
    tSettings = fresh;
    SettingsRecord& s = tSettings;

    const char* approval[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) s.Print.ApprovalTitle[static_cast<std::size_t>(i)].assign(approval[i]);
    s.CompanyText.assign("Serial VYX");
    if (IsStoredPasswordForm(tInstallation.InitialPassword)) s.Password.assign(tInstallation.InitialPassword);

    const std::string data = Text(folder / "Data");
    for (int k = 0; k < kTestKindCount; ++k) s.Folders.Data[static_cast<std::size_t>(k)].assign(data);
    s.Folders.Result.assign(data);
    s.Folders.Erp.assign(Text(folder / "ERP"));
    s.Folders.Logo.assign(Text(folder / "Company.bmp"));
    s.AutoName.Base.assign("Noname");
    s.AutoName.Folder.assign(data);

    const FixedText<30> blank30 = BlankText<30>();
    for (auto& t : s.Spec) {
        for (int i = 0; i < kResultItemPlaces; ++i) {
            auto u = static_cast<std::size_t>(i);
            t.Show[u] = 0;
            t.Order[u] = static_cast<std::int16_t>(i);
            t.SpecA[u] = blank30;
            t.SpecB[u] = blank30;
        }
        for (int i : {4, 5, 7, 9, 12, 14, 20}) t.Show[static_cast<std::size_t>(i)] = 1;
    }

    for (auto& c : s.SpecNames.Cells) c.clear();
    for (int language = 0; language < 2; ++language)
        for (int kind = 0; kind < kTestKindCount; ++kind)
            for (int item = 0; item < kResultItemCount; ++item)
                s.SpecNames.Cell(item, kind, language).assign(GetDefaultItemName(language, kind, item));

    FillUnitTables();
    SetUnitSpellings(1);
}

void SetLanguageUnitNames() { SetUnitSpellings(tSettings.Language); }

std::string CompanyPanelText() { return tSettings.CompanyText.clean(); }

int CurrentTestKind() { return IsValidTestKind(tSettings.TestKind) ? tSettings.TestKind : 0; }

GraphSetup& CurrentGraph() { return tSettings.Graph[static_cast<std::size_t>(CurrentTestKind())]; }

const std::string& UnitNameAt(const std::array<std::string, 11>& table, int code) {
    static const std::string empty;
    return code >= 0 && code < 11 ? table[static_cast<std::size_t>(code)] : empty;
}


const std::string& FormatForDecimals(int decimals, int fallback) {
    if (decimals < 0 || decimals > 5) decimals = fallback < 0 ? 0 : fallback > 5 ? 5 : fallback;
    return aFormat[static_cast<std::size_t>(decimals)];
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
