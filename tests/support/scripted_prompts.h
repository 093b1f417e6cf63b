// The scripted operator that every test of the program's questions and
// dialogs uses.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/prompts.h"
#include "core/settings_record.h"

namespace qirel {

// The operator, scripted: what the program shows and asks is recorded, and
// questions and file dialogs take their answers from queues. A question or a
// dialog that nothing answers fails the test, unless a default answer is set.
class ScriptedPrompts : public Prompts {
public:
    static constexpr bool Yes = true;
    static constexpr bool No = false;
    struct Box {
        std::string text;
        std::string title;
        PromptIcon icon = PromptIcon::Information;
    };
    // Answers to Ask and to the dialogs, used in order.
    std::deque<bool> answers;
    std::deque<FileDialogResult> dialogs;
    // Answers to the folder chooser, used in order (nothing: cancelled).
    std::deque<std::optional<std::string>> folders;
    // The answer to every question beyond the queue (none: such a question
    // fails the test).
    std::optional<bool> defaultAnswer;
    // What was shown and asked, and the dialog requests.
    std::vector<Box> shown;
    std::vector<Box> asked;
    std::vector<FileDialogRequest> requests;
    // The folder chooser's title and starting folder, each time it opened.
    struct FolderRequest {
        std::string title;
        std::string start;
    };
    std::vector<FolderRequest> folderRequests;

    void Show(std::string_view text, std::string_view title, PromptIcon icon) override {
        shown.push_back({std::string(text), std::string(title), icon});
    }
    bool Ask(std::string_view text, std::string_view title) override {
        asked.push_back({std::string(text), std::string(title), PromptIcon::Question});
        if (answers.empty()) {
            if (defaultAnswer) return *defaultAnswer;
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // The next this many questions asked through AskOrClose are closed by
    // their title bar (no answer); the rest are answered as Ask is.
    int closes = 0;
    std::optional<bool> AskOrClose(std::string_view text, std::string_view title) override {
        if (closes > 0) {
            --closes;
            asked.push_back({std::string(text), std::string(title), PromptIcon::Question});
            return std::nullopt;
        }
        return Ask(text, title);
    }
    // Answered as Ask is, recorded with the warning icon.
    bool AskWarned(std::string_view text, std::string_view title) override {
        const std::size_t before = asked.size();
        const bool yes = Ask(text, title);
        asked[before].icon = PromptIcon::Warning;
        return yes;
    }
    // Retry is Yes, Cancel No.
    bool AskRetry(std::string_view text, std::string_view title, PromptIcon icon) override {
        const std::size_t before = asked.size();
        const bool retry = Ask(text, title);
        asked[before].icon = icon;
        return retry;
    }
    FileDialogResult OpenFiles(const FileDialogRequest& r) override { return Dialog(r); }
    FileDialogResult SaveFile(const FileDialogRequest& r) override { return Dialog(r); }
    std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override {
        folderRequests.push_back({std::string(title), std::string(start)});
        if (folders.empty()) {
            ADD_FAILURE() << "unexpected folder chooser: " << title;
            return std::nullopt;
        }
        std::optional<std::string> f = folders.front();
        folders.pop_front();
        return f;
    }

    // Cancel, or one chosen path.
    static FileDialogResult Cancel() { return {}; }
    static FileDialogResult Choose(std::string path, int filterIndex = 1) {
        return FileDialogResult{{std::move(path)}, filterIndex};
    }

    bool Done() const { return answers.empty() && dialogs.empty() && folders.empty(); }

private:
    FileDialogResult Dialog(const FileDialogRequest& r) {
        requests.push_back(r);
        if (dialogs.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << r.title;
            return {};
        }
        FileDialogResult d = dialogs.front();
        dialogs.pop_front();
        return d;
    }
};

}  // namespace qirel
