// The prompts on the screen: message boxes, questions and the common file
// dialogs, modal over a parent window.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "core/prompts.h"

namespace qirel {

// The filter of a request ("Data File(*.dat)|*.dat|All File(*.*)|*.*|") as
// the dialog's name filters: each description, followed by its pattern in
// parentheses unless the description already ends with it.
QStringList QtNameFilters(std::string_view filter);

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void Show(std::string_view text, std::string_view title, PromptIcon icon) override;
    bool Ask(std::string_view text, std::string_view title) override;
    std::optional<bool> AskOrClose(std::string_view text, std::string_view title) override;
    bool AskWarned(std::string_view text, std::string_view title) override;
    bool AskRetry(std::string_view text, std::string_view title, PromptIcon icon) override;
    FileDialogResult OpenFiles(const FileDialogRequest& request) override;
    FileDialogResult SaveFile(const FileDialogRequest& request) override;
    // The desktop's folder dialog, folders only (Linux has no drive list).
    std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override;

private:
    FileDialogResult Run(const FileDialogRequest& request, bool save);
    QPointer<QWidget> parent_;
};

}  // namespace qirel
