/*
 * Holds the main window's command tables as constant arrays and answers lookups over them by
 * linear search. The menu tree, toolbar and window buttons each map a control to a Command, which
 * is the only link between them. kAll and kNames must follow the enum's order by hand: the
 * static_asserts check only their counts. DialogOf and MenuItemOf go from a command back to its
 * control or dialog, giving an empty view when none matches.
 */
#include "mainwindow/commands.h"

#include <iterator>

namespace qirel {

namespace {

// Display order: each top menu comes before its items, and mnuDrag, a submenu of mnuSetup, comes
// before its three items. An entry with an empty name is a separator and carries Command::None.
constexpr MenuEntry kMenu[] = {
    {"mnuFile", "", Command::None, true},
    {"mnuOpen", "mnuFile", Command::Open},
    {"mnuLotSave", "mnuFile", Command::LotSave},
    {"mnuSaveAs", "mnuFile", Command::SaveAs},
    {"", "mnuFile"},
    {"mnuPreview", "mnuFile", Command::Preview},
    {"mnuPrint", "mnuFile", Command::Print},
    {"mnuPrintSet", "mnuFile", Command::PrintSet},
    {"mnuSurrounding", "mnuFile", Command::Surrounding},
    {"", "mnuFile"},
    {"mnuExit", "mnuFile", Command::Exit},

    {"mnuSetup", "", Command::None, true},
    {"mnuGraph", "mnuSetup", Command::Graph},
    {"mnuDrag", "mnuSetup", Command::None, true},
    {"mnuDrag_UDLR", "mnuDrag", Command::DragUDLR},
    {"mnuDrag_UD", "mnuDrag", Command::DragUD},
    {"mnuDrag_LR", "mnuDrag", Command::DragLR},
    {"mnuLimit", "mnuSetup", Command::Limit},
    {"mnuYield", "mnuSetup", Command::Yield},
    {"mnuBreak", "mnuSetup", Command::Break},
    {"mnuPointView", "mnuSetup", Command::PointView},
    {"", "mnuSetup"},
    {"mnuLineColor", "mnuSetup", Command::LineColor},
    {"mnuDataTitle", "mnuSetup", Command::DataTitle},
    {"mnuSpec", "mnuSetup", Command::Spec},
    {"mnuSpecName", "mnuSetup", Command::SpecName},
    {"", "mnuSetup"},
    {"mnuSetClick", "mnuSetup", Command::SetClick},
    {"mnuComm", "mnuSetup", Command::Comm},
    {"mnuCalibration", "mnuSetup", Command::Calibration},
    {"mnuCalibrationAD", "mnuSetup", Command::CalibrationAD},
    {"mnuPassword", "mnuSetup", Command::Password},

    {"mnuAnalysis", "", Command::None, true},
    {"mnuSmooth", "mnuAnalysis", Command::Smooth},
    {"mnuTextAscii", "mnuAnalysis", Command::TextAscii},
    {"mnuGraphAna", "mnuAnalysis", Command::GraphAna},
};

// Positions 9 and 10 have an empty key and Command::None, so a lookup by key must never match
// them.
constexpr ToolbarButton kToolbar[] = {
    {1, "btnFileOpen", Command::Open},     {2, "btnFileClose", Command::Clear},
    {3, "btnGraph", Command::Graph},       {4, "btnSetLimit", Command::Limit},
    {5, "btnYield", Command::Yield},       {6, "btnBreak", Command::Break},
    {7, "btnPointView", Command::PointView}, {8, "btnSetColor", Command::LineColor},
    {9, "", Command::None},                {10, "", Command::None},
    {11, "btnPrint", Command::Print},      {12, "btnPreview", Command::Preview},
    {13, "btnTextView", Command::TextAscii}, {14, "btnEdit", Command::GraphAna},
};

// cmdElon is a control array: index 0 copies the diameter after the break and index 1 the gauge
// length.
constexpr CommandButton kButtons[] = {
    {"cmdClear", -1, Command::Clear},      {"cmdQ", -1, Command::Spec},
    {"cmdSaveResult", -1, Command::SaveResult}, {"cmdSaveFile", -1, Command::AutoName},
    {"cmdElon", 0, Command::AfterBreakDiameter}, {"cmdElon", 1, Command::AfterBreakLength},
};

// Every command but None, in enum order, with the count checked just below.
constexpr Command kAll[] = {
    Command::Open,       Command::LotSave,     Command::SaveAs,        Command::Preview,    Command::Print,
    Command::PrintSet,   Command::Surrounding, Command::Exit,          Command::Graph,      Command::DragUDLR,
    Command::DragUD,     Command::DragLR,      Command::Limit,         Command::Yield,      Command::Break,
    Command::LineColor,  Command::DataTitle,   Command::Spec,          Command::SpecName,   Command::SetClick,
    Command::Comm,       Command::Calibration, Command::CalibrationAD, Command::Password,   Command::Smooth,
    Command::TextAscii,  Command::GraphAna,    Command::Clear,         Command::PointView,  Command::SaveResult,
    Command::AutoName,   Command::AfterBreakDiameter, Command::AfterBreakLength,
};
// None is 0, so AfterBreakLength's value equals the number of real commands (33). A command added
// after it without being listed here fails to compile.
static_assert(std::size(kAll) == static_cast<std::size_t>(Command::AfterBreakLength));

// Indexed by the enum's value, with "None" at 0, so each name must sit at its command's position.
constexpr std::string_view kNames[] = {
    "None",       "Open",        "LotSave",     "SaveAs",        "Preview",   "Print",     "PrintSet",
    "Surrounding", "Exit",       "Graph",       "DragUDLR",      "DragUD",    "DragLR",    "Limit",
    "Yield",      "Break",       "LineColor",   "DataTitle",     "Spec",      "SpecName",  "SetClick",
    "Comm",       "Calibration", "CalibrationAD", "Password",    "Smooth",    "TextAscii", "GraphAna",
    "Clear",      "PointView",   "SaveResult",  "AutoName",      "AfterBreakDiameter", "AfterBreakLength",
};
static_assert(std::size(kNames) == std::size(kAll) + 1);

struct DialogOfCommand {
    Command command;
    std::string_view dialog;
};

// Only commands that open a modal dialog appear here; Open, Print, Exit and the buttons have no
// entry.
constexpr DialogOfCommand kDialogs[] = {
    {Command::Surrounding, "dlgSurrounding"},
    {Command::Graph, "frmSetGraph"},
    {Command::Limit, "dlgLimit"},
    {Command::Yield, "dlgYield"},
    {Command::Break, "dlgBreak"},
    {Command::LineColor, "dlgSetLineColor"},
    {Command::DataTitle, "dlgInDataSub"},
    {Command::Spec, "frmSpec"},
    {Command::SpecName, "frmSpecName"},
    {Command::SetClick, "dlgSetClick"},
    {Command::Comm, "dlgComm"},
    {Command::Calibration, "dlgCalibration"},
    {Command::CalibrationAD, "dlgCalibrationAD"},
    {Command::Password, "dlgPasswordSet"},
    {Command::TextAscii, "dlgTextview"},
    {Command::GraphAna, "dlgDataSearch"},
    {Command::Preview, "frmPreview"},
    {Command::PrintSet, "dlgPrnUser"},
};

}  // namespace

std::span<const Command> AllCommands() { return kAll; }

// Uses the enum's value directly as an index into kNames.
std::string_view CommandName(Command command) {
    const auto i = static_cast<std::size_t>(command);
    // A value cast from an out-of-range integer gives "?" rather than reading past the table.
    return i < std::size(kNames) ? kNames[i] : std::string_view("?");
}

std::span<const MenuEntry> MainMenuTree() { return kMenu; }

std::span<const CommandButton> MainCommandButtons() { return kButtons; }

std::span<const ToolbarButton> MainToolbar() { return kToolbar; }

Command ToolbarCommand(std::string_view key) {
    // Returns at once for an empty key so a separator's key can never select a button.
    if (key.empty()) return Command::None;
    // The first match in position order wins.
    for (const auto& b : kToolbar)
        if (b.key == key) return b.command;
    return Command::None;
}

std::string_view DialogOf(Command command) {
    // Searched in table order; a command appearing twice would give its first dialog.
    for (const auto& d : kDialogs)
        if (d.command == command) return d.dialog;
    return {};
}

std::string_view MenuItemOf(Command command) {
    // None is returned at once, since separators and submenus also carry None.
    if (command == Command::None) return {};
    // Skips separators and submenus, so only an item that runs the command is named; the first
    // such item in display order is returned.
    for (const auto& m : kMenu)
        if (!m.name.empty() && !m.submenu && m.command == command) return m.name;
    return {};
}

}  // namespace qirel
