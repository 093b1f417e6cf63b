/*
 * Tests the command tables of the main window: toolbar keys, the menu tree, the command buttons
 * and the dialog and menu item of each command. It checks that every command in AllCommands has a
 * distinct name and at least one control. Each toolbar command must also be reachable from the
 * keyboard through a menu item or a button.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mainwindow/commands.h"

using namespace qirel;

TEST(Toolbar, KeysDispatchToTheirCommands) {
    struct Case {
        const char* key;
        Command want;
    } cases[] = {
        {"btnFileOpen", Command::Open},      {"btnFileClose", Command::Clear},
        {"btnGraph", Command::Graph},        {"btnSetLimit", Command::Limit},
        {"btnYield", Command::Yield},        {"btnBreak", Command::Break},
        {"btnPointView", Command::PointView}, {"btnSetColor", Command::LineColor},
        {"btnPrint", Command::Print},        {"btnPreview", Command::Preview},
        {"btnTextView", Command::TextAscii}, {"btnEdit", Command::GraphAna},
        {"", Command::None},                 {"btnNothing", Command::None},
        {"btnfileopen", Command::None},
    };
    // The match is exact and case-sensitive, so "btnfileopen" and the empty key both give
    // Command::None.
    for (const auto& c : cases) EXPECT_EQ(ToolbarCommand(c.key), c.want) << c.key;
    int separators = 0;
    // Entries with an empty key count as separators, and the table must hold exactly two.
    for (const auto& b : MainToolbar()) separators += b.key.empty();
    EXPECT_EQ(separators, 2);
    EXPECT_EQ(MainToolbar()[8].position, 9);
}

TEST(Menus, TreeIsWellFormedAndItemsOpenTheirDialogs) {
    std::set<std::string> containers;
    std::set<std::string> names;
    for (const auto& m : MainMenuTree()) {
        if (!m.parent.empty()) {
            // A parent must already have appeared as a submenu entry, so the tree lists each
            // container before its children.
            EXPECT_TRUE(containers.count(std::string(m.parent))) << m.name;
        }
        if (m.submenu) containers.insert(std::string(m.name));
        // Entries with an empty name are left out of the uniqueness check.
        if (!m.name.empty()) {
            EXPECT_TRUE(names.insert(std::string(m.name)).second) << m.name;
        }
    }
    EXPECT_EQ(DialogOf(Command::Spec), "frmSpec");
    EXPECT_EQ(DialogOf(Command::DataTitle), "dlgInDataSub");
    EXPECT_EQ(DialogOf(Command::GraphAna), "dlgDataSearch");
    // Commands that open no dialog give an empty name.
    EXPECT_EQ(DialogOf(Command::Print), "");
    EXPECT_EQ(DialogOf(Command::Exit), "");
    EXPECT_EQ(MenuItemOf(Command::Limit), "mnuLimit");
    EXPECT_EQ(MenuItemOf(Command::PointView), "mnuPointView");
    EXPECT_EQ(MenuItemOf(Command::None), "");
}

TEST(Commands, EveryCommandHasAControlAndANameOfItsOwn) {
    std::set<std::string_view> names;
    for (Command c : AllCommands()) {
        EXPECT_TRUE(names.insert(CommandName(c)).second) << CommandName(c);
        int controls = 0;
        // Counted controls are named non-submenu menu items, toolbar entries with a key, and every
        // command button.
        for (const auto& m : MainMenuTree()) controls += !m.submenu && !m.name.empty() && m.command == c;
        for (const auto& b : MainToolbar()) controls += !b.key.empty() && b.command == c;
        for (const auto& b : MainCommandButtons()) controls += b.command == c;
        EXPECT_GT(controls, 0) << CommandName(c);
    }
    // A toolbar key takes no focus: the keyboard reaches its command through
    // a menu item or a button.
    for (const auto& b : MainToolbar()) {
        if (b.key.empty()) continue;
        bool button = false;
        // Scans every button for the same command; any one match is enough.
        for (const auto& c : MainCommandButtons()) button = button || c.command == b.command;
        EXPECT_TRUE(!MenuItemOf(b.command).empty() || button) << b.key;
    }
    // None has a name but is not listed among AllCommands.
    EXPECT_EQ(names.count("None"), 0u);
    EXPECT_EQ(CommandName(Command::None), "None");
    // The buttons of the window by their controls.
    EXPECT_EQ(MainCommandButtons().size(), 6u);
    EXPECT_EQ(MainCommandButtons()[1].name, "cmdQ");
    EXPECT_EQ(MainCommandButtons()[1].command, Command::Spec);
}
