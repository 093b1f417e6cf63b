// The modal dialogs the main window opens, by the command that opens them
// (Command::Limit opens "dlgLimit", DialogOf in commands.h). A dialog that is
// not in the table is not built yet: the window keeps its menu item visible
// and disabled.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "mainwindow/commands.h"

namespace qirel {

class FrmMain;

class DialogLauncher {
public:
    virtual ~DialogLauncher() = default;
    virtual bool Has(Command command) const = 0;
    // Shows the command's dialog modally over the main window; returns when
    // it closed. A command whose dialog is not built is a programming error.
    virtual void Show(Command command, FrmMain& main) = 0;
};

class DialogTable : public DialogLauncher {
public:
    using Opener = std::function<void(FrmMain&)>;
    // A command that opens no dialog (DialogOf gives "") is a programming
    // error (std::logic_error).
    void Add(Command command, Opener open) {
        if (DialogOf(command).empty())
            throw std::logic_error("command " + std::string(CommandName(command)) + " opens no dialog");
        openers_[command] = std::move(open);
    }
    bool Has(Command command) const override { return openers_.count(command) != 0; }
    void Show(Command command, FrmMain& main) override {
        auto it = openers_.find(command);
        if (it == openers_.end())
            throw std::logic_error("no dialog built for command " + std::string(CommandName(command)));
        it->second(main);
    }

private:
    std::map<Command, Opener> openers_;
};

// The dialogs of the main window's own subsystem (the titles dialog); the
// program adds those of the other subsystems (program_parts.h).
std::unique_ptr<DialogTable> MakeProgramDialogs();

}  // namespace qirel
