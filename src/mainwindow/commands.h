// The main window's commands: the menu tree, the toolbar keys and the dialog
// each command opens.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace qirel {

enum class Command {
    None,
    // File
    Open, LotSave, SaveAs, Preview, Print, PrintSet, Surrounding, Exit,
    // Setup
    Graph, DragUDLR, DragUD, DragLR, Limit, Yield, Break, LineColor, DataTitle, Spec, SpecName,
    SetClick, Comm, Calibration, CalibrationAD, Password,
    // Analysis
    Smooth, TextAscii, GraphAna,
    // Buttons
    Clear, PointView,
};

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
// matches; a key that matches none gives Command::None.
Command ToolbarCommand(std::string_view key);

// The modal dialog a command opens (e.g. "dlgLimit"), or "" for commands
// that open none.
std::string_view DialogOf(Command command);

// The menu item of a command ("mnuLimit"), or "" when it has none.
std::string_view MenuItemOf(Command command);

}  // namespace qirel
