/*
 * Gives the result items a results table shows, by item index: their names, codes, units, number
 * formats and values. Two tables indexed by item hold each item's name and code, and its unit kind
 * with the graph decimals entry that formats it. Unit names and decimals come from the settings
 * and graph setup in use. The test kind that picks the names and the stress unit is that of the
 * first loaded sample, or else the current test's. Values come from the test information and
 * result records, some from the curve point at a result index of a loaded sample, and every public
 * value function turns a non-finite value into 0.
 */
#include "core/result_items.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/data_info.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_record.h"
#include "core/settings_record.h"
#include "core/units.h"

namespace qirel {

namespace {

// One row of kItems: the item's name in both languages and the short code GetItemCode gives.
struct ItemText {
    LanguageText name;  // a null Korean view: the Korean name depends on the test kind
    const char* code;
};

// Indexed by item number, so a row's place is its item number. Items 14, 24 and 25 have a null
// Korean view, which GetDefaultItemName resolves through KoreanByKind. Items 32 to 34 have an
// empty code.
constexpr std::array<ItemText, kResultItemCount> kItems{{
    {{" 사각폭 ", "Width"}, "WIDTH"},
    {{"사각두께", "Thick"}, "THICK"},
    {{"외경지름", "Diameter"}, "CYRCLE"},
    {{"외경두께", "Di.Thick"}, "C.THICK"},
    {{" 단면적 ", "Section"}, "S.A"},
    {{"표점거리", "Length"}, "G.L"},
    {{"시험속도", "Speed"}, "SPEED"},
    {{"항복하중", "Yield Load"}, "Y.L"},
    {{"항복변위", "Yield Disp"}, "Y.D"},
    {{"항복강도", "Yield Strength"}, "Y.S"},
    {{"항복연신율", "Yield Elong"}, "Y.E.L"},
    {{"항복시간", "Yield Time"}, "Y.T"},
    {{"최대하중", "Max Load"}, "T.L"},
    {{"최대변위", "Max Disp"}, "T.D"},
    {{{}, "Max Strength"}, "T.S"},
    {{"최대연신율", "Max Elong"}, "T.E.L"},
    {{"최대시간", "Max Time"}, "T.T"},
    {{"파단하중", "Break Load"}, "B.L"},
    {{"파단변위", "Break Disp"}, "B.D"},
    {{"파단강도", "Break Strength"}, "B.S"},
    {{"파단연신율", "Break Elong"}, "B.E.L"},
    {{"파단시간", "Break Time"}, "B.T"},
    {{"수축율", "Retract ratio"}, "R.A"},
    {{"휨강도", "Bending Strength"}, "B.S"},
    {{{}, "Modulus"}, "Modulus"},
    {{{}, "Young's Modulus"}, "Young's Modulus"},
    {{"구간최대", "Width Max."}, "W.MAX"},
    {{"구간최소", "Width Min."}, "W.MIN"},
    {{"구간평균", "Width Ave."}, "W.AVE"},
    {{"구간면적", "Width Area"}, "W.Area"},
    {{"지정평균하중", "Chk.Ave Load"}, "Chk.Ave Load"},
    {{"지정평균강도", "Chk.Ave Strength"}, "Chk.Ave Stress"},
    {{"신율", "Elong"}, ""},
    {{"신율", "Elong"}, ""},
    {{"신율", "Elong"}, ""},
}};

// Korean names of items 14, 24 and 25 by test kind: kind 0, 1, 2 and 3, 4, 5,
// any other kind.
const char* KoreanByKind(int item, int kind) {
    static constexpr std::array<const char*, 6> k14{"인장강도", "압축강도", "굽힘강도", "인열강도", "접착강도", "최대강도"};
    static constexpr std::array<const char*, 6> k24{"인장탄성율", "압축탄성율", "굽힘탄성율", "탄성율", "탄성율", "탄성율"};
    static constexpr std::array<const char*, 6> k25{"인장영계수", "압축영계수", "굽힘영계수", "영계수", "영계수", "영계수"};
    // Maps the kind to a column, with kinds 2 and 3 sharing column 2 and every unlisted kind,
    // negative ones included, going to column 5. For example item 24 with kind 3 takes the third
    // entry of k24.
    int col = kind == 0 ? 0 : kind == 1 ? 1 : (kind == 2 || kind == 3) ? 2 : kind == 4 ? 3 : kind == 5 ? 4 : 5;
    // Any item other than 14 and 24 reads k25, so callers must pass only 14, 24 or 25.
    const auto& row = item == 14 ? k14 : item == 24 ? k24 : k25;
    return row[static_cast<std::size_t>(col)];
}

// What an item's unit is and which decimals entry formats it.
enum class Unit { Length, Area, Speed, Load, Stress, Percent, Time, YQuantity, YTimesX };

// One row of kItemFormats: the item's unit kind and the decimals entry that formats it.
struct ItemFormat {
    Unit unit;
    int decimals;  // GraphSetup.Decimals entry; -1: that of the Y quantity
};

// Indexed by item like kItems. The decimals column is the index passed to GraphDecimalsFormat, and
// -1 rows take the graph's first Y quantity instead (see GetItemFormat).
constexpr std::array<ItemFormat, kResultItemCount> kItemFormats{{
    {Unit::Length, 1},  {Unit::Length, 1},  {Unit::Length, 1},  {Unit::Length, 1},     // 0..3
    {Unit::Area, 1},    {Unit::Length, 1},  {Unit::Speed, 1},                          // 4..6
    {Unit::Load, 0},    {Unit::Length, 1},  {Unit::Stress, 2},  {Unit::Percent, 3},    // 7..10
    {Unit::Time, 4},                                                                   // 11
    {Unit::Load, 0},    {Unit::Length, 1},  {Unit::Stress, 2},  {Unit::Percent, 3},    // 12..15
    {Unit::Time, 4},                                                                   // 16
    {Unit::Load, 0},    {Unit::Length, 1},  {Unit::Stress, 2},  {Unit::Percent, 3},    // 17..20
    {Unit::Time, 4},                                                                   // 21
    {Unit::Percent, 3}, {Unit::Stress, 2},  {Unit::Stress, 2},  {Unit::Stress, 2},     // 22..25
    {Unit::YQuantity, -1}, {Unit::YQuantity, -1}, {Unit::YQuantity, -1},               // 26..28
    {Unit::YTimesX, -1},                                                               // 29
    {Unit::Load, 0},    {Unit::Stress, 2},                                             // 30, 31
    {Unit::Stress, 2},  {Unit::Stress, 2},  {Unit::Stress, 2},                         // 32..34
}};

// The unit of an axis quantity: 0 load, 1 length, 2 stress, 3 "%", 4 time
// only where `withTime`; any other code "".
std::string QuantityUnit(int quantity, bool withTime) {
    switch (quantity) {
        case 0: return UnitNameAt(aLoadUnitName(), tSettings().Units.Load);
        case 1: return UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
        case 2: return StressUnitText();
        case 3: return "%";
        case 4: return withTime ? UnitNameAt(aTimeUnitName(), tSettings().Units.Time) : std::string();
        default: return {};
    }
}

// The name cell's language: 0 Korean, any other value English.
int NameLanguage() { return tSettings().Language == kLanguageKorean ? kLanguageKorean : kLanguageEnglish; }

// The one range check the unit, format and area lookups share before indexing the tables.
bool IsItem(int item) { return item >= 0 && item < kResultItemCount; }

}  // namespace

std::string GetDefaultItemName(int language, int kind, int item) {
    if (item < 0 || item >= kResultItemCount) return {};
    // An empty optional means the language has no name for this item, and the result is "".
    const auto name = kItems[static_cast<std::size_t>(item)].name.Exactly(language);
    if (!name) return {};
    // A view with null data is the marker for a kind-dependent Korean name. An empty but non-null
    // view is returned as "".
    return name->data() ? std::string(*name) : KoreanByKind(item, kind);
}

std::string GetItemCode(int item) {
    // The bound is 32, not kResultItemCount, so items 32 to 34 and anything beyond give "".
    if (item < 0 || item >= 32) return {};
    return kItems[static_cast<std::size_t>(item)].code;
}

std::string StressUnitText() {
    // Passes 1 as the third argument when the kind shown counts per length, so the stress unit
    // follows the loaded samples rather than only the settings.
    return GetStressUnitName(tSettings().Units.Stress, 0, IsPerLengthKind(ShownItemsKind()) ? 1 : 0,
                             tSettings().Language);
}

int ShownItemsKind() {
    // Loaded samples win over the current test, so the names and units match what is on screen. An
    // invalid stored kind falls back to 0, which keeps the Graph index in GetItemTitle within the
    // kinds.
    if (nSampleCount() > 0) {
        int kind = aSampleInfo(0).TestKind;
        return IsValidTestKind(kind) ? kind : 0;
    }
    return CurrentTestKind();
}

std::string GetItemTitle(int item) {
    const int kind = ShownItemsKind();
    std::string name = tSettings().SpecNames.Name(item, kind, NameLanguage());
    // The elongation items carry their elongation point in the title, formatted with decimals
    // entry 3. For example ElongPoint[0] = 0.2 gives the name, " 0.2", then " %".
    if (item >= 32 && item <= 34) {
        const auto& graph = tSettings().Graph[static_cast<std::size_t>(kind)];
        name += " " + FormatNumber(tSettings().ElongPoint[static_cast<std::size_t>(item - 32)],
                                   GraphDecimalsFormat(graph, 3)) +
                " %";
    }
    return name;
}

std::string GetItemUnit(int item) {
    if (!IsItem(item)) return {};
    const GraphSetup& graph = CurrentGraph();
    switch (kItemFormats[static_cast<std::size_t>(item)].unit) {
        case Unit::Length: return UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
        case Unit::Area: return UnitNameAt(aAreaUnitName(), tSettings().Units.Area);
        case Unit::Speed: return UnitNameAt(aLengthUnitName(), tSettings().Units.Length) + "/min";
        case Unit::Load: return UnitNameAt(aLoadUnitName(), tSettings().Units.Load);
        case Unit::Stress: return StressUnitText();
        case Unit::Percent: return "%";
        case Unit::Time: return UnitNameAt(aTimeUnitName(), tSettings().Units.Time);
        case Unit::YQuantity: return QuantityUnit(graph.YQuantity[0], false);
        // For example Y quantity 0 (load) over X quantity 4 (time) gives the load unit, "*", then
        // the time unit. Time is allowed only on the X side.
        case Unit::YTimesX: return QuantityUnit(graph.YQuantity[0], false) + "*" + QuantityUnit(graph.XQuantity, true);
    }
    return {};
}

std::string GetItemFormat(int item) {
    if (!IsItem(item)) return "#0.0";
    const GraphSetup& graph = CurrentGraph();
    int d = kItemFormats[static_cast<std::size_t>(item)].decimals;
    if (d < 0) {
        // The Y quantity code stands in as the decimals entry. A code outside 0 to 3 yields "",
        // not a format.
        d = graph.YQuantity[0];
        if (d < 0 || d > 3) return {};
    }
    return GraphDecimalsFormat(graph, d);
}

// In kItemFormats only item 4 has the Area unit.
bool IsAreaItem(int item) { return IsItem(item) && kItemFormats[static_cast<std::size_t>(item)].unit == Unit::Area; }

std::string FormatSectionArea(double area) {
    if (!std::isfinite(area)) area = 0;
    const GraphSetup& graph = CurrentGraph();
    // The coarser of decimals entries 1 and 5 is the fewest decimals an area is ever shown with.
    const int least = std::max(GraphDecimals(graph, 1), GraphDecimals(graph, 5));
    constexpr int kSignificant = 3;
    constexpr int kMostDecimals = 10;
    constexpr double kLargestFixed = 1e15;
    // Handling zero here keeps log10 below from seeing 0.
    if (area == 0) return FormatFixed(0, least);
    if (std::fabs(area) >= kLargestFixed) return FormatSignificant(area);
    // The decimals that show its first three significant digits.
    const int first = static_cast<int>(std::floor(std::log10(std::fabs(area))));
    // Shows three significant digits but never fewer than `least` decimals. For example 0.012345
    // with least 1 gives first = -2 and 4 decimals, "0.0123". 1234.5 gives first = 3 and stays at
    // 1 decimal.
    int decimals = std::max(least, kSignificant - 1 - first);
    // Areas below about 1e-8 would need more than ten decimals and switch to the significant-digit
    // form.
    if (decimals > kMostDecimals) return FormatSignificant(area);
    std::string text = FormatFixed(area, decimals);
    // Zeros beyond the column's decimals say nothing.
    while (decimals > least && text.back() == '0') {
        text.pop_back();
        --decimals;
    }
    if (text.back() == '.') text.pop_back();
    return text;
}

namespace {

// A value that is no finite number (a damaged or foreign file) shows and
// counts as 0.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Declared ahead because ItemValue falls back to it for every item it does not read from the
// curve.
double RecordItemValue(const DataInfoRecord& info, const ResultRecord& result, int item);

// An item's value with the curve points read from `sample` (none: zeros).
double ItemValue(const LoadedSample* sample, const DataInfoRecord& info, const ResultRecord& result, int item) {
    auto point = [sample](std::int32_t index) { return sample ? SamplePoint(*sample, index) : CurvePoint{}; };
    // Yield, maximum and break values come from the curve point at the stored index. Items 12, 14
    // and 20 stay on the record's own values.
    switch (item) {
        case 7: return point(result.YieldIndex).Load;
        case 8: return point(result.YieldIndex).Disp;
        case 9: return point(result.YieldIndex).Strength;
        case 10: return point(result.YieldIndex).Elong;
        case 11: return point(result.YieldIndex).Time;
        case 12: return result.Load[kResultMax];
        case 13: return point(result.MaxIndex).Disp;
        case 14: return result.Strength[kResultMax];
        case 15: return point(result.MaxIndex).Elong;
        case 16: return point(result.MaxIndex).Time;
        case 17: return point(result.BreakIndex).Load;
        case 18: return point(result.BreakIndex).Disp;
        case 19: return point(result.BreakIndex).Strength;
        case 20: return result.Elong[kResultBreak];
        case 21: return point(result.BreakIndex).Time;
        default: return RecordItemValue(info, result, item);
    }
}

double RecordItemValue(const DataInfoRecord& info, const ResultRecord& result, int item) {
    if (item >= 7 && item <= 21) {
        // Items 7 to 21 form three groups of five, in the order load, displacement, strength,
        // elongation and time. For example item 18 gives k = 11 / 5 = 2 (break) and 11 % 5 = 1, so
        // it returns Disp[2].
        const auto k = static_cast<std::size_t>((item - 7) / 5);  // 0 yield, 1 maximum, 2 break
        switch ((item - 7) % 5) {
            case 0: return result.Load[k];
            case 1: return result.Disp[k];
            case 2: return result.Strength[k];
            case 3: return result.Elong[k];
            default: return result.Time[k];
        }
    }
    switch (item) {
        case 0: return info.Width;
        case 1: return info.Thickness;
        case 2: return info.Diameter;
        case 3: return info.Wall;
        case 4: return info.Area;
        case 5: return info.GaugeLength;
        case 6: return info.Speed;
        case 22: return result.ReductionOfArea;
        case 23: return result.BendingStrength;
        case 24: return result.Modulus;
        case 25: return result.YoungModulus;
        case 26: return result.IntervalMax;
        case 27: return result.IntervalMin;
        case 28: return result.IntervalAvg;
        case 29: return result.IntervalArea;
        case 30: return result.CheckAvgLoad;
        case 31: return result.CheckAvgStrength;
        case 32: return result.StrengthAtElong[0];
        case 33: return result.StrengthAtElong[1];
        case 34: return result.StrengthAtElong[2];
        // Any item outside the table, negative ones included, reads as 0.
        default: return 0;
    }
}

}  // namespace

double GetItemValue(const LoadedSample& sample, int item) {
    return Finite(ItemValue(&sample, sample.Info, sample.Result, item));
}

double GetItemValue(int slot, const DataInfoRecord& info, const ResultRecord& result, int item) {
    // When Find gives a null pointer, the curve-point items read as 0 while the record items keep
    // their values.
    return Finite(ItemValue(LoadedSamples().Find(slot), info, result, item));
}

// Reads the records alone, with no curve. Items 7 to 21 therefore always come from the result
// arrays.
double GetRecordItemValue(const DataInfoRecord& info, const ResultRecord& result, int item) {
    return Finite(RecordItemValue(info, result, item));
}

}  // namespace qirel
