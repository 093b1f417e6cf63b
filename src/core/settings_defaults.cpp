/*
 * Resets tSettings() to a default-built record, then fills in what a new installation needs beyond
 * the member initializers: approval titles, company text, the initial password when it is already
 * in stored form, the folders under `folder`, the curve colours, the automatic-name base and
 * folder, and the result-item tables and names. It ends by replacing the five unit-name tables
 * with the English spellings of UnitNameTables.
 */
#include "core/settings_defaults.h"

#include <string>

#include "core/password.h"
#include "core/result_items.h"
#include "core/settings_record.h"

namespace qirel {

namespace {

std::string Text(const std::filesystem::path& p) { return p.string(); }

}  // namespace

void SetSettingsDefaults(const std::filesystem::path& folder) {
    static const SettingsRecord fresh{};  // copied, not built on the stack (it is large)
    tSettings() = fresh;
    SettingsRecord& s = tSettings();

    const char* approval[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) s.Print.ApprovalTitle[static_cast<std::size_t>(i)].assign(approval[i]);
    s.CompanyText.assign("Serial VYX");
    // A password that is not in stored form is not copied, so Password keeps the record's empty
    // default.
    if (IsStoredPasswordForm(tInstallation().InitialPassword)) s.Password.assign(tInstallation().InitialPassword);

    const std::string data = Text(folder / "Data");
    for (int k = 0; k < kTestKindCount; ++k) s.Folders.Data[static_cast<std::size_t>(k)].assign(data);
    s.Folders.Result.assign(data);
    s.Folders.Erp.assign(Text(folder / "ERP"));
    s.Folders.Logo.assign(Text(folder / "Company.bmp"));
    // Slot s gets the same colour for every quantity q at s + 10 × q, which fills all 40 entries.
    for (std::size_t slot = 0; slot < kDefaultCurveColors.size(); ++slot)
        for (std::size_t quantity = 0; quantity < 4; ++quantity)
            s.Colors.Curve[slot + 10 * quantity] = kDefaultCurveColors[slot];
    s.AutoName.Base.assign("Noname");
    s.AutoName.Folder.assign(data);

    const FixedText<30> blank30 = BlankText<30>();
    for (auto& t : s.Spec) {
        for (int i = 0; i < kResultItemPlaces; ++i) {
            auto u = static_cast<std::size_t>(i);
            t.Show[u] = 0;
            // Order starts as the identity, with item i at position i, and every item is hidden
            // until the list below.
            t.Order[u] = static_cast<std::int16_t>(i);
            t.SpecA[u] = blank30;
            t.SpecB[u] = blank30;
        }
        // Only these seven items start out shown in every test kind's table.
        for (int i : {4, 5, 7, 9, 12, 14, 20}) t.Show[static_cast<std::size_t>(i)] = 1;
    }

    // All 2,000 cells are cleared first, so only items 0..34 of the kTestKindCount kinds get a
    // name in each language, and every other cell stays empty.
    for (auto& c : s.SpecNames.Cells) c.clear();
    for (int language = 0; language < 2; ++language)
        for (int kind = 0; kind < kTestKindCount; ++kind)
            for (int item = 0; item < kResultItemCount; ++item)
                s.SpecNames.Cell(item, kind, language).assign(GetDefaultItemName(language, kind, item));

    const UnitNameTables names;  // English area and temperature spellings
    aLoadUnitName() = names.Load;
    aLengthUnitName() = names.Length;
    aTimeUnitName() = names.Time;
    aAreaUnitName() = names.Area;
    aTempUnitName() = names.Temp;
}

}  // namespace qirel
