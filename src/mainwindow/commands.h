// The main window's commands: one enum for every command of the menus, the
// toolbar and the window's command buttons, the menu tree, the toolbar keys,
// the buttons, and the dialog each command opens.
//
// Every command reaches its handler through this enum; a command that names
// no control of the window, or a dialog asked of a command that opens none,
// is a programming error (std::logic_error), never a silent no-op.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace qirel {

enum class Command {
    None,  // a table entry that carries no command (a submenu, a separator)
    // File
    Open, LotSave, SaveAs, Preview, Print, PrintSet, Surrounding, Exit,
    // Setup
    Graph, DragUDLR, DragUD, DragLR, Limit, Yield, Break, LineColor, DataTitle, Spec, SpecName,
    SetClick, Comm, Calibration, CalibrationAD, Password,
    // Analysis
    Smooth, TextAscii, GraphAna,
    // Buttons of the window: Clear, the point-view key, the result-grid export,
    // the automatic-name button and the two buttons that copy the size after
    // the break (diameter, gauge length) into every loaded sample
    Clear, PointView, SaveResult, AutoName, AfterBreakDiameter, AfterBreakLength,
};

// Every command (Command::None excepted), in the order of the enum.
std::span<const Command> AllCommands();

// The command's name in the code ("Open", "SaveResult"), for messages.
std::string_view CommandName(Command command);

// One entry of the menu bar: a top menu (no parent), a submenu, an item, or
// a separator (empty name).
struct MenuEntry {
    std::string_view name;    // control name, e.g. "mnuOpen"
    std::string_view parent;  // "" for a top menu
    Command command = Command::None;
    bool submenu = false;     // holds items of its own
};

// The menu tree in display order (top menus before their items).
std::span<const MenuEntry> MainMenuTree();

// One button of the toolbar by position (1..14); separators have no key.
struct ToolbarButton {
    int position;
    std::string_view key;
    Command command;
};

std::span<const ToolbarButton> MainToolbar();

// The command of a toolbar key: the first button of the table whose key
// matches; a key that matches none (a separator's) gives Command::None.
Command ToolbarCommand(std::string_view key);

// A command button of the window (not in a menu or the toolbar) and the
// command it runs: "cmdClear", "cmdQ", "cmdSaveResult", "cmdSaveFile",
// "cmdElon(0)" and "cmdElon(1)".
struct CommandButton {
    std::string_view name;  // control name
    int index;              // -1 for a single control
    Command command;
};

std::span<const CommandButton> MainCommandButtons();

// The modal dialog a command opens (e.g. "dlgLimit"), or "" for commands
// that open none.
std::string_view DialogOf(Command command);

// The menu item of a command ("mnuLimit"), or "" when it has none.
std::string_view MenuItemOf(Command command);

}  // namespace qirel
