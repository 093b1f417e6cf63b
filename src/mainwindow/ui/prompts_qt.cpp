#include "mainwindow/ui/prompts_qt.h"
#include "core/ui/qt_text.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <optional>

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

// The file dialog whose name box takes a name holding a '"' as that name.
// Qt's own dialog reads '"' as the bounds of the names of a list ("a.dat"
// "b.dat", as it shows a choice of several files), so a typed q"uote.csv
// would come back as uote.csv and an Open of q"uote.dat would stay disabled.
// Here a text holding a '"' that is no such list is one name, as typed: a
// save takes it, an open takes it when a file of that name exists and
// otherwise says it is not found, by that name. A quoted list goes on as the
// dialog reads it; but the list the dialog itself writes for the files
// chosen in its view ("b.dat" "q"uote.dat") opens the files chosen there,
// whatever their names. (A dialog of the desktop's own has no
// name box here and is left as it is.)
class NamedAsTypedDialog : public QFileDialog {
public:
    NamedAsTypedDialog(QWidget* parent, const QString& title, const QString& folder)
        : QFileDialog(parent, title, folder) {}

    // Once the mode is set: the name box and the accept button.
    void Watch(bool save) {
        name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            accept_ = buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        if (!name_ || !accept_) return;
        // After the dialog's own update of the button, which judges the
        // name as a list.
        connect(name_, &QLineEdit::textChanged, this, [this] { KeepAcceptUsable(); });
        accept_->installEventFilter(this);
    }

    // The files taken as typed or as chosen in the view, when the dialog was
    // accepted with them.
    const std::optional<QStringList>& Chosen() const { return chosen_; }

    void accept() override {
        // The dialog's own list of the files chosen in its view: those files
        // (its reading of the list by its quotes would give other names, and
        // even choose the folder).
        if (name_) {
            const ViewChoice choice = ChosenInView();
            if (!choice.text.isEmpty() && name_->text() == choice.text) {
                chosen_ = choice.files;
                QDialog::accept();
                return;
            }
        }
        // A list of names in the name box, typed or set by an assistive
        // tool: every name of it, found or not and whatever the filter shows
        // (the dialog's own reading keeps only those it chose in its view
        // and drops the others without a word). The program opens each or
        // tells why it did not.
        if (const QStringList listed = ListedNames(); !listed.isEmpty()) {
            chosen_ = listed;
            QDialog::accept();
            return;
        }
        const QString path = TypedName();
        if (path.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            name_->clear();
            return;
        }
        if (acceptMode() == AcceptOpen && !info.exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QCoreApplication::translate("QFileDialog",
                                                             "%1\nFile not found.\nPlease verify the "
                                                             "correct file name was given.")
                                     .arg(info.fileName()));
            return;
        }
        chosen_ = QStringList{path};
        QDialog::accept();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == accept_ && event->type() == QEvent::EnabledChange) KeepAcceptUsable();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Whether a text is a list of names each in quotes, with blanks around.
    static bool IsQuotedList(const QString& text) {
        bool any = false;
        for (qsizetype i = 0; i < text.size();) {
            if (text[i].isSpace()) {
                ++i;
                continue;
            }
            if (text[i] != QLatin1Char('"')) return false;
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) return false;
            any = true;
            i = close + 1;
        }
        return any;
    }

    // The files chosen in the view (folders left out), and the text the
    // dialog itself writes into the name box for them when they are several:
    // each name in quotes, a blank between; empty for fewer than two.
    struct ViewChoice {
        QString text;
        QStringList files;
    };
    ViewChoice ChosenInView() const {
        const auto* view = findChild<QListView*>(QStringLiteral("listView"));
        if (!view || !view->selectionModel()) return {};
        ViewChoice choice;
        QStringList names;
        for (const QModelIndex& row : view->selectionModel()->selectedRows()) {
            const QString file = row.data(QFileSystemModel::FilePathRole).toString();
            if (QFileInfo(file).isDir()) continue;
            choice.files << file;
            names << QLatin1Char('"') + row.data().toString() + QLatin1Char('"');
        }
        if (names.size() >= 2) choice.text = names.join(QLatin1Char(' '));
        return choice;
    }

    // A name of the name box as a whole path (a leading "~/" is the home
    // folder; a relative name is in the dialog's folder).
    QString WholePath(QString typed) const {
        if (typed.startsWith(QStringLiteral("~/"))) typed = QDir::homePath() + typed.mid(1);
        return QDir::cleanPath(directory().absoluteFilePath(typed));
    }

    // For an open of several files: the whole paths of the names of a quoted
    // list in the name box, in their order; empty for any other text.
    QStringList ListedNames() const {
        if (!name_ || acceptMode() != AcceptOpen || fileMode() != ExistingFiles) return {};
        const QString text = name_->text();
        if (!IsQuotedList(text)) return {};
        QStringList paths;
        for (qsizetype open = text.indexOf(QLatin1Char('"')); open >= 0;
             open = text.indexOf(QLatin1Char('"'), text.indexOf(QLatin1Char('"'), open + 1) + 1)) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
            const QString name = text.mid(open + 1, close - open - 1);
            if (!name.isEmpty()) paths << WholePath(name);
        }
        return paths;
    }

    // The whole path of the typed text as one name, when it holds a '"' and
    // is no quoted list, nor the dialog's own list of the files chosen in its
    // view; else empty.
    QString TypedName() const {
        if (!name_) return {};
        const QString text = name_->text();
        if (!text.contains(QLatin1Char('"'))) return {};
        if (IsQuotedList(text)) return {};
        return WholePath(text);
    }

    // The accept button stays usable for a name typed as one: any name for a
    // save, an existing file or folder for an open.
    void KeepAcceptUsable() {
        if (!accept_ || accept_->isEnabled()) return;
        // A list of names opens each, or names it as not loaded.
        if (!ListedNames().isEmpty()) {
            accept_->setEnabled(true);
            return;
        }
        const QString path = TypedName();
        if (path.isEmpty() || QFileInfo(path).fileName().isEmpty()) return;
        if (acceptMode() == AcceptOpen && !QFileInfo::exists(path)) return;
        accept_->setEnabled(true);
    }

    QLineEdit* name_ = nullptr;
    QPushButton* accept_ = nullptr;
    std::optional<QStringList> chosen_;
};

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

std::optional<bool> QtPrompts::AskOrClose(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Question, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    // The title bar's close and Esc press a button of their own, never shown:
    // they answer neither Yes nor No.
    QAbstractButton* closed = box.addButton(QMessageBox::Cancel);
    closed->hide();
    closed->setAccessibleName(QStringLiteral("Close without an answer"));
    box.setEscapeButton(closed);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Yes)) return true;
    if (box.clickedButton() == box.button(QMessageBox::No)) return false;
    return std::nullopt;
}

bool QtPrompts::AskWarned(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Warning, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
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
    NamedAsTypedDialog dialog(parent_, Q(request.title), Q(request.folder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : (request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    dialog.Watch(save);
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
    if (dialog.Chosen()) {
        for (const QString& f : *dialog.Chosen()) result.paths.push_back(U(f));
        return result;
    }
    for (const QString& f : dialog.selectedFiles())
        if (!f.isEmpty()) result.paths.push_back(U(f));
    return result;
}

}  // namespace qirel
