/*
 * Looks up screen-reader names and value descriptions for the main window's controls from fixed
 * English tables. Both lookups first build a key, the bare control name for index -1 or
 * "name(index)" otherwise, and search a flat table of single entries. If that fails, an indexed
 * control goes through rules keyed by control name. Each rule either picks from a small array by
 * index or composes a name from the index (step, lot row, tick). An index the rules do not cover
 * gives an empty string, not an error.
 */
#include "mainwindow/accessible_names.h"

#include <array>

namespace qirel {

namespace {

// One row of a lookup table: the key exactly as AccessibleName or ValueDescription builds it, and
// the text it yields. Both views point at string literals, so the tables own no storage.
struct Single {
    // Compared whole against the built key, so an indexed entry carries its index in parentheses,
    // e.g. "txtMaster(0)", and a single control carries none.
    std::string_view control;
    std::string_view name;
};

// Controls without a caption of their own, or whose caption is a symbol.
constexpr Single kSingle[] = {
    // Toolbar keys (icon only).
    {"btnFileOpen", "Open files"},
    {"btnFileClose", "Clear"},
    {"btnGraph", "Graph setup"},
    {"btnSetLimit", "Limits"},
    {"btnYield", "Yield setup"},
    {"btnBreak", "Break setup"},
    {"btnPointView", "Result marks"},
    {"btnSetColor", "Line colours"},
    {"btnPrint", "Print"},
    {"btnPreview", "Print preview"},
    {"btnTextView", "ASCII conversion"},
    {"btnEdit", "Curve tracer"},
    // The graph and its read-out.
    {"graMain", "Graph"},
    {"txtMaster(0)", "Axis maximum"},
    {"txtMaster(1)", "Axis minimum"},
    // The result panel and the button row above it.
    {"sstResult", "Result pages"},
    {"grdResult", "Result grid"},
    {"txtStatusBox", "Message history"},
    {"cmdSaveResult", "Save results"},
    {"cmdQ", "Result items"},
    {"cmdClear", "Clear"},
    {"cmdAutoSize", "Auto size"},
    {"chkCross", "Cross hair"},
    {"chkWidth", "Interval"},
    {"chkReYield", "Yield by hand"},
    {"cmdSavePicture", "Save graph picture"},
    {"chkGraphTry", "Time from zero"},
    // The right-hand column.
    {"cmdSaveFile", "Choose file name"},
    {"cmdUpFast", "Jog up fast"},
    {"cmdDownFast", "Jog down fast"},
    {"cmdUp", "Jog up slow"},
    {"cmdDown", "Jog down slow"},
    {"sliMControl(0)", "Jog speed"},
    {"cmdCtrlReturn", "Indicator return"},
    // The test-condition panel.
    {"sstInfo", "Test conditions"},
    {"txtCntBuff(0)", "Passes"},
    {"txtDataBuff(10)", "Remark"},
    {"chkStartLoad", "Start load on"},
    {"chkBoundDisp", "Displacement target on"},
    {"chkBoundLoad", "Load target on"},
};

// Labels that show a value: what the value is.
constexpr Single kValues[] = {
    // The graph's read-out and axis units.
    {"lblPointX", "Cursor X"},
    {"lblXunit", "X axis unit"},
    {"lblElastic", "Elastic slope"},
    {"lblElasticUnit", "Elastic slope unit"},
    // The right-hand column.
    {"lblFileName", "File name"},
    {"lblCross", "Crosshead range"},
    // The step programme's counters.
    {"lblBCurCounter", "Passes done"},
    {"lblStepCounter", "Current step"},
    {"lblStepSetCounter", "Steps set"},
    // The status bar.
    {"stbInfoPanel(1)", "Status"},
    {"stbInfoPanel(2)", "Message"},
    {"stbInfoPanel(3)", "Company"},
};

// Indexed by channel, in the order load, displacement, extension; read by the lblMonit rule and by
// LiveValueDescription.
constexpr std::array<std::string_view, 3> kLive{"Live load", "Live displacement", "Live extension"};
// Names of lblMonitUnit(0..2), in the same channel order as kLive.
constexpr std::array<std::string_view, 3> kLiveUnit{"Live load unit", "Live displacement unit", "Live extension unit"};
// Only the third entry is ever read, through the lblMonitTitle(2) rule.
constexpr std::array<std::string_view, 3> kLiveTitle{"Load", "Displacement", "Extension"};
// Names of optSpeedUnit(0..5); indexes 2 and 5 are the two jogs at the set speed.
constexpr std::array<std::string_view, 6> kJogSpeed{"Jog fast 500", "Jog fast 200", "Jog fast at the set speed",
                                                    "Jog slow 50", "Jog slow 10", "Jog slow at the set speed"};
// Lower-case column words, appended after "Lot row N" and picked by index % 6.
constexpr std::array<std::string_view, 6> kSize{"width", "thickness", "diameter", "wall", "area", "gauge length"};
// Names of txtValue(0..5); capitalised because each stands alone.
constexpr std::array<std::string_view, 6> kSampleSize{"Width", "Thickness", "Diameter", "Wall", "Area", "Gauge length"};
// The test-speed frame's boxes by row (start load, speed, the two targets)
// and column (value, hold time).
constexpr std::array<std::string_view, 6> kTestCondition{"Start load",          "Test speed",
                                                         "Displacement target", "Displacement target hold time",
                                                         "Load target",         "Load target hold time"};
// The filter boxes: the window before saving (load, displacement,
// extension) and after saving (load, displacement).
constexpr std::array<std::string_view, 5> kFilterWindow{"Load filter window", "Displacement filter window",
                                                        "Extension filter window", "Load filter window after saving",
                                                        "Displacement filter window after saving"};
// The analysis conditions: three elongation points, the X range of the
// maximum, minimum and average, and the sizes after the break.
constexpr std::array<std::string_view, 7> kAnalysisCondition{
    "Elongation point 1", "Elongation point 2",   "Elongation point 3", "Average range from",
    "Average range to",   "Diameter after break", "Length after break"};
// Column words of the step table, picked by index % 4 and appended after "Step N".
constexpr std::array<std::string_view, 4> kStepColumn{"speed", "displacement", "load", "hold time"};
constexpr std::array<std::string_view, 2> kSource{"Crosshead displacement", "Extension"};
constexpr std::array<std::string_view, 3> kFilter{"Load filter", "Displacement filter", "Extension filter"};

// Shorthand for composing numbered names; names count from 1, so callers pass index + 1.
std::string N(int n) { return std::to_string(n); }

}  // namespace

// Example: ("cmdUpFast", -1) builds the key "cmdUpFast" and finds "Jog up fast"; ("txtMaster", 1)
// builds "txtMaster(1)" and finds "Axis minimum".
std::string AccessibleName(std::string_view control, int index) {
    const std::string key =
        index < 0 ? std::string(control) : std::string(control) + "(" + std::to_string(index) + ")";
    // The table is searched before the rules, so txtDataBuff(10) gets "Remark" here and never
    // reaches the txtDataBuff rule.
    for (const Single& s : kSingle)
        if (s.control == key) return std::string(s.name);
    // An unlisted single control gets an empty name; every rule below is for indexed controls
    // only.
    if (index < 0) return {};
    // Checks only the upper bound, because a negative index has already returned above. An index
    // past the table's end gives "".
    const auto at = [index](const auto& table) {
        return index < static_cast<int>(table.size()) ? std::string(table[static_cast<std::size_t>(index)])
                                                      : std::string();
    };
    // lblMonitTitle(2) gives "Extension"; indexes 0 and 1 match no rule and end with "".
    if (control == "lblMonitTitle" && index == 2) return at(kLiveTitle);
    if (control == "optSpeedUnit") return at(kJogSpeed);
    // Index 0 is the fast jog box and 1 the slow one; any other index gives "".
    if (control == "txtMotor") return index == 0 ? "Fast jog speed" : index == 1 ? "Slow jog speed" : "";
    if (control == "optCurDisp") return at(kSource);
    // Indexes 0..9 give "Information 1" to "Information 10". An index above 10 is in neither the
    // table nor this rule and ends with "".
    if (control == "txtDataBuff" && index < 10) return "Information " + N(index + 1);
    if (control == "txtBuff") return at(kTestCondition);
    if (control == "txtValue") return at(kSampleSize);
    if (control == "txtFilter") return at(kFilterWindow);
    if (control == "txtAnaBuff") return at(kAnalysisCondition);
    // Ten rows of six boxes. Example: index 13 → row 13 / 6 + 1 = 3, column 13 % 6 = 1 → "Lot row
    // 3 thickness". The bound keeps the row count at ten; the column is always 0..5.
    if (control == "txtValLot" && index < 60)
        return "Lot row " + N(index / 6 + 1) + " " + std::string(kSize[static_cast<std::size_t>(index % 6)]);
    if (control == "chkFilter") return at(kFilter);
    // No upper bound: any index names a lot row, index 0 → "Lot row 1".
    if (control == "optDataCur") return "Lot row " + N(index + 1);
    if (control == "chkHold0") return "Step " + N(index + 1);
    if (control == "chkRepeat") return "Step " + N(index + 1) + " repeat";
    // Two options per step: an even index ends the step at its displacement, an odd one at its
    // load. Example: 5 → step 3, "Step 3 ends at its load".
    if (control == "optMtd0Ctrl")
        return "Step " + N(index / 2 + 1) + (index % 2 == 0 ? " ends at its displacement" : " ends at its load");
    // Ten steps of four columns. Example: 9 → step 9 / 4 + 1 = 3, column 9 % 4 = 1 → "Step 3
    // displacement".
    if (control == "txtHold0" && index < 40)
        return "Step " + N(index / 4 + 1) + " " + std::string(kStepColumn[static_cast<std::size_t>(index % 4)]);
    // Any index other than 0 gets the length name.
    if (control == "cmdElon") return index == 0 ? "Calculate diameter after break" : "Calculate length after break";
    return {};
}

// Same two stages as AccessibleName, with kValues as the table. Example: ("lblX", 2) misses the
// table, and the lblX rule gives "X tick 3".
std::string ValueDescription(std::string_view control, int index) {
    const std::string key =
        index < 0 ? std::string(control) : std::string(control) + "(" + std::to_string(index) + ")";
    for (const Single& s : kValues)
        if (s.control == key) return std::string(s.name);
    if (index < 0) return {};
    const auto at = [index](const auto& table) {
        return index < static_cast<int>(table.size()) ? std::string(table[static_cast<std::size_t>(index)])
                                                      : std::string();
    };
    // Indexed by channel like kLive; index 3 or more gives "".
    if (control == "lblMonit") return at(kLive);
    if (control == "lblMonitUnit") return at(kLiveUnit);
    if (control == "lblX" && index < 20) return "X tick " + N(index + 1);
    // Indexes 0–19 tick the first Y axis and 20–39 the second, counting again from 1. Example: 23
    // → "Second Y tick 4".
    if (control == "lblY" && index < 40) return (index < 20 ? "Y tick " : "Second Y tick ") + N(index % 20 + 1);
    if (control == "lblYunit" && index < 2) return index == 0 ? "Y axis unit" : "Second Y axis unit";
    if (control == "lblPointY" && index < 2) return index == 0 ? "Cursor Y" : "Cursor second Y";
    return {};
}

// There is no key lookup, so both ends of the channel are checked here. Example: channel 1, unit
// "mm" → "Live displacement in mm"; channel 3 or -1 → "".
std::string LiveValueDescription(int channel, std::string_view unit) {
    if (channel < 0 || channel >= static_cast<int>(kLive.size())) return {};
    return std::string(kLive[static_cast<std::size_t>(channel)]) + " in " + std::string(unit);
}

}  // namespace qirel
