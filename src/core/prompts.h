// How the program's logic asks the operator: message boxes, Yes/No questions
// and the common file dialogs, in one interface. The windows provide its
// screen form (a modal box or dialog over the main window); tests script it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirel {

enum class PromptIcon { Information, Warning, Question, Critical };

// One showing of the common file dialog.
struct FileDialogRequest {
    std::string title;
    // Pairs of description and pattern, each followed by "|":
    // "Data File(*.dat)|*.dat|All File(*.*)|*.*|".
    std::string filter;
    int filterIndex = 1;   // 1 = the first pair
    std::string folder;    // where the dialog starts
    std::string fileName;  // proposed name, or a whole path
    bool multiSelect = false;
};

struct FileDialogResult {
    // The chosen files as whole paths, in the order the dialog gives them;
    // empty when the operator cancelled (or chose nothing).
    std::vector<std::string> paths;
    int filterIndex = 1;  // the filter chosen last
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // A box with an OK button.
    virtual void Show(std::string_view text, std::string_view title, PromptIcon icon) = 0;
    // A Yes/No box with the question icon, Yes the default: true for Yes.
    virtual bool Ask(std::string_view text, std::string_view title) = 0;
    // A Yes/No box with the warning icon and No the default, for a step that
    // may harm the operator's data: true for Yes.
    virtual bool AskWarned(std::string_view text, std::string_view title) = 0;
    // A question as Ask puts it, that the operator may also close by its
    // title bar or Esc: then nothing (no answer). By default a closed box
    // counts as No.
    virtual std::optional<bool> AskOrClose(std::string_view text, std::string_view title) { return Ask(text, title); }
    // A box with Retry and Cancel buttons: true for Retry.
    virtual bool AskRetry(std::string_view text, std::string_view title, PromptIcon icon) = 0;
    virtual FileDialogResult OpenFiles(const FileDialogRequest& request) = 0;
    virtual FileDialogResult SaveFile(const FileDialogRequest& request) = 0;
    // The folder chooser: a folder picked starting at `start`, or nothing
    // when the operator cancelled.
    virtual std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) = 0;
};

}  // namespace qirel
