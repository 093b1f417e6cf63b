/*
 * Fills the graph setup dialog's form from the settings record, clamps what the operator types
 * into the count and range boxes once a box is left, and lists the names offered by the unit
 * lists. LoadGraphSetupForm reads the graph setup of the kind's place together with the display
 * settings, writing each range as text in its row's stored decimals. The Of functions parse the
 * leading number of a box and keep it in range, and their Text twins format that result back as a
 * whole number for the box to show.
 */
#include "graph/set_graph.h"

#include <cmath>

#include "core/language.h"
#include "core/numfmt.h"
#include "core/units.h"

namespace qirel {

namespace {

// The "#0" pattern shows the value with no decimals.
std::string WholeText(std::int64_t n) { return FormatNumber(static_cast<double>(n), "#0"); }

}  // namespace

// Entry 4 is never edited here: row 4 (time) maps to entry 5, and rows 0..3 map to themselves.
int RangeEntryOfRow(int row) { return row == 4 ? 5 : row; }

std::string RangeText(double value, const GraphSetup& g, int d) {
    return FormatNumber(value, DecimalsPattern(GraphDecimals(g, d)));
}

GraphSetupForm LoadGraphSetupForm(const SettingsRecord& s, int kind) {
    GraphSetupForm f;
    f.kind = kind;
    const GraphSetup& g = s.Graph[KindPlace(kind)];
    f.xQuantity = g.XQuantity;
    f.yQuantity = {g.YQuantity[0], g.YQuantity[1]};
    // An axis counts as shown when its flag is -1.
    f.secondYAxis = g.YAxisShown[1] == -1;
    f.xLinesFixed = g.XLinesFixed != 0;
    f.yLinesFixed = g.YLinesFixed != 0;
    f.lines = {WholeText(g.XLines), WholeText(g.YLines)};
    // A stored code outside 0..5 gives -1, so the list shows no entry and Apply keeps the stored
    // value.
    f.insertLinesX = ListIndexOf(g.InsertLinesX, kInsertLineChoices);
    f.insertLinesY = ListIndexOf(g.InsertLinesY, kInsertLineChoices);
    f.insertLineStyle = ListIndexOf(g.InsertLineStyle, kInsertLineStyles);
    // Row r fills boxes 2r (minimum) and 2r+1 (maximum) from AxisRange 2e and 2e+1 of its entry e.
    // For example, row 4 reads entries 10 and 11 into boxes 8 and 9.
    for (int row = 0; row < kSetGraphQuantities; ++row) {
        const auto entry = static_cast<std::size_t>(RangeEntryOfRow(row));
        f.range[static_cast<std::size_t>(2 * row)] = RangeText(g.AxisRange[2 * entry], g, row);
        f.range[static_cast<std::size_t>(2 * row + 1)] = RangeText(g.AxisRange[2 * entry + 1], g, row);
    }
    // The range boxes show the stored values, so none counts as typed and Apply keeps those values
    // unrounded.
    f.rangeEdited.fill(false);
    for (std::size_t i = 0; i < f.decimals.size(); ++i) f.decimals[i] = WholeText(g.Decimals[i]);
    f.autoScale = {s.View.AutoScale[0] != 0, s.View.AutoScale[1] != 0};
    // A TailCut of 0 turns the break-point view on.
    f.breakPointView = s.TailCut == 0;
    f.loadUnit = s.Units.Load;
    f.lengthUnit = s.Units.Length;
    f.stressUnit = s.Units.Stress;
    f.areaUnit = s.Units.Area;
    f.timeUnit = s.Units.Time;
    return f;
}

// nearbyint rounds in the current rounding mode. A NaN fails n > 0 and gives 1. For example, "25"
// gives 19, and "-3" gives 1.
std::int32_t LineCountOf(std::string_view text) {
    const double n = std::nearbyint(ParseLeadingNumber(text));
    if (!(n > 0)) return 1;
    if (n >= 20) return 19;
    return static_cast<std::int32_t>(n);
}

std::string LineCountText(std::string_view text) { return WholeText(LineCountOf(text)); }

// For example, "2.5" rounds to 2, and "7" is held at 4.
std::int16_t DecimalsCountOf(std::string_view text) {
    const std::int16_t n = RoundHalfEven16(ParseLeadingNumber(text));
    if (n < 0) return 0;
    if (n > 4) return 4;
    return n;
}

std::string DecimalsCountText(std::string_view text) { return WholeText(DecimalsCountOf(text)); }

std::string RangeBoxText(std::string_view text, const GraphSetup& g, int box) {
    return RangeText(ParseLeadingNumber(text), g, DecimalsOfRangeBox(box));
}

std::vector<std::string> LoadUnitEntries() {
    std::vector<std::string> v;
    for (int c = 0; c < kLoadUnitChoices; ++c) v.emplace_back(ForceUnitName(c));
    return v;
}

std::vector<std::string> LengthUnitEntries() {
    std::vector<std::string> v;
    for (int c = 0; c < kLengthUnitChoices; ++c) v.emplace_back(LengthUnitName(c));
    return v;
}

std::vector<std::string> AreaUnitEntries(int language) {
    // Any language other than Korean is spelled in English.
    const int spelling = language == kLanguageKorean ? kLanguageKorean : kLanguageEnglish;
    std::vector<std::string> v;
    for (int c = 0; c < kAreaUnitChoices; ++c) v.emplace_back(AreaUnitName(c, spelling));
    return v;
}

std::vector<std::string> TimeUnitEntries() { return {std::string(TimeUnitName(TimeUnit::sec))}; }

std::vector<std::string> StrengthUnitEntries(bool perLength, int language) {
    const int spelling = language == kLanguageKorean ? kLanguageKorean : kLanguageEnglish;
    std::vector<std::string> v;
    for (int c = 0; c < kStressUnitChoices; ++c) v.push_back(GetStressUnitName(c, -1, perLength ? 1 : 0, spelling));
    return v;
}

}  // namespace qirel
