// The modal dialogs the main window opens, by name ("dlgLimit", "frmSpec",
// ...). A dialog that is not in the table is not built yet: the window keeps
// its menu item visible and disabled.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qirel {

class FrmMain;

class DialogLauncher {
public:
    virtual ~DialogLauncher() = default;
    virtual bool Has(std::string_view dialog) const = 0;
    // Shows the dialog modally over the main window; returns when it closed.
    virtual void Show(std::string_view dialog, FrmMain& main) = 0;
};

class DialogTable : public DialogLauncher {
public:
    using Opener = std::function<void(FrmMain&)>;
    void Add(std::string_view dialog, Opener open) { openers_[std::string(dialog)] = std::move(open); }
    bool Has(std::string_view dialog) const override { return openers_.find(dialog) != openers_.end(); }
    void Show(std::string_view dialog, FrmMain& main) override {
        auto it = openers_.find(dialog);
        if (it != openers_.end()) it->second(main);
    }

private:
    std::map<std::string, Opener, std::less<>> openers_;
};

// The dialogs of the main window's own subsystem (the titles dialog); the
// program adds those of the other subsystems (program_parts.h).
std::unique_ptr<DialogTable> MakeProgramDialogs();

}  // namespace qirel
