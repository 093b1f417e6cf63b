#include "mainwindow/ui/prompts_qt.h"
#include "core/ui/qt_text.h"

#include <QFileDialog>
#include <QMessageBox>

namespace qirel {

namespace {

std::string U(const QString& s) { return s.toUtf8().toStdString(); }

QMessageBox::Icon ToQt(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Warning: return QMessageBox::Warning;
        case PromptIcon::Question: return QMessageBox::Question;
        case PromptIcon::Information: return QMessageBox::Information;
        case PromptIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        // Qt separates the patterns of one filter by blanks.
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.isEmpty() && pattern.isEmpty()) continue;
        if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
            out << description;
        else
            out << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

void QtPrompts::Show(std::string_view text, std::string_view title, PromptIcon icon) {
    QMessageBox box(ToQt(icon), Q(title), Q(text), QMessageBox::Ok, parent_);
    box.exec();
}

bool QtPrompts::Ask(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Question, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompts::AskRetry(std::string_view text, std::string_view title, PromptIcon icon) {
    QMessageBox box(ToQt(icon), Q(title), Q(text), QMessageBox::Retry | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Retry);
    return box.exec() == QMessageBox::Retry;
}

FileDialogResult QtPrompts::OpenFiles(const FileDialogRequest& request) { return Run(request, false); }

FileDialogResult QtPrompts::SaveFile(const FileDialogRequest& request) { return Run(request, true); }

std::optional<std::string> QtPrompts::ChooseFolder(std::string_view title, std::string_view start) {
    const QString chosen = QFileDialog::getExistingDirectory(parent_, Q(title), Q(start), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

FileDialogResult QtPrompts::Run(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(parent_, Q(request.title), Q(request.folder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : (request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));

    FileDialogResult result;
    result.filterIndex = request.filterIndex;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
    if (chosenFilter >= 0) result.filterIndex = static_cast<int>(chosenFilter) + 1;
    if (!accepted) return result;
    for (const QString& f : dialog.selectedFiles())
        if (!f.isEmpty()) result.paths.push_back(U(f));
    return result;
}

}  // namespace qirel
