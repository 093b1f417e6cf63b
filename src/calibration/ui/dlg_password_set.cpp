/*
 * Builds three masked password boxes and the Ok and Cancel buttons. On Ok it hands the three
 * entries to ChangeCalibrationPassword, with one callback that stores the new password and one
 * that saves the settings in `folder_`, then shows the message that fits the result. InputBoxes
 * commits each box through CommitBox, which trims the text and cuts it to kPasswordBytes. The
 * entries are taken out of the boxes before the change runs and blanked after it, and the
 * destructor clears the boxes again. Ok accepts the dialog whatever the result, so only Cancel
 * rejects it.
 */
#include "calibration/ui/dlg_password_set.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calibration/ui/dialog_parts.h"
#include "core/ui/captions_qt.h"
#include "core/ui/input_boxes.h"
#include "core/fixed_text.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/support_func.h"

namespace qirel {

namespace {

// Used twice with two units: setMaxLength limits the box in characters, while CommitBox passes the
// UTF-8 text to CutToBytes with this count. A 30-character entry of non-ASCII letters can
// therefore still be cut.
constexpr int kPasswordBytes = 30;

constexpr LanguageText kTitle{"암호 변경", "Change Password"};
constexpr LanguageText kBoxTitles[3] = {
    {"현재 암호 입력:", "Current Password:"}, {"새 암호 입력:", "New Password:"}, {"새 암호 입력 확인:", "New Password Again:"}};
constexpr LanguageText kOk{"암호 변경", "Ok"};
constexpr LanguageText kCancel{"취소", "Cancel"};

}  // namespace

DlgPasswordSet::DlgPasswordSet(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent,
                               PasswordChecks checks)
    : QDialog(parent), folder_(folder), prompts_(prompts), checks_(std::move(checks)) {
    setObjectName("dlgPasswordSet");
    MakeFixedDialog(this);
    const int language = tSettings().Language;
    setWindowTitle(CaptionIn(kTitle, language));

    // Each label sits in column 0 of the grid and its box in column 1 of the same row.
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* names[] = {"Current password", "New password", "New password again"};
    for (int i = 0; i < 3; ++i) {
        lblTitle[U(i)] = new QLabel(CaptionIn(kBoxTitles[i], language), this);
        lblTitle[U(i)]->setObjectName(Indexed("lblTitle", i));
        txtBuff[U(i)] = new QLineEdit(this);
        txtBuff[U(i)]->setObjectName(Indexed("txtBuff", i));
        txtBuff[U(i)]->setAccessibleName(names[i]);
        txtBuff[U(i)]->setEchoMode(QLineEdit::Password);
        txtBuff[U(i)]->setMaxLength(kPasswordBytes);
        txtBuff[U(i)]->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        txtBuff[U(i)]->setFixedWidth(180);
        grid->addWidget(lblTitle[U(i)], i, 0, Qt::AlignRight);
        grid->addWidget(txtBuff[U(i)], i, 1);
    }
    root->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    cmdOk = new QPushButton(CaptionIn(kOk, language), this);
    cmdOk->setObjectName("cmdOk");
    cmdCancel = new QPushButton(CaptionIn(kCancel, language), this);
    cmdCancel->setObjectName("cmdCancel");
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOk, cmdCancel}) {
        PlainButton(b, 90);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    InputBoxes::Rules rules;
    rules.commit = [this](int box) { CommitBox(box); };
    rules.move = [](int box, int key) { return NextBox(box, key, 3, {}); };
    // boxes_ has the dialog as its parent, yet the destructor deletes it explicitly before it
    // clears the boxes.
    boxes_ = new InputBoxes(std::vector<QLineEdit*>(txtBuff.begin(), txtBuff.end()), std::move(rules), this);
    FixAndCentre(this);
}

DlgPasswordSet::~DlgPasswordSet() {
    delete boxes_;
    // Clearing leaves no typed password in any box's text once the dialog goes.
    for (QLineEdit* b : txtBuff) b->clear();
}

void DlgPasswordSet::CommitBox(int box) {
    QLineEdit* e = txtBuff[U(box)];
    // Blanks are trimmed first and the rest is cut to the byte count. The box is rewritten only
    // when that changed its text.
    const std::string kept = CutToBytes(TrimBlanks(e->text().toStdString()), kPasswordBytes);
    if (e->text().toStdString() != kept) e->setText(Q(kept));
}

void DlgPasswordSet::cmdOk_Click() {
    // Commits the box still being edited, so its text is trimmed and cut before it is read below.
    boxes_->CommitEdits();
    std::array<std::string, 3> entry;
    for (int i = 0; i < 3; ++i) {
        entry[U(i)] = txtBuff[U(i)]->text().toStdString();
        // Each box is emptied as soon as it is read, so the entries are out of the dialog before
        // the change runs.
        txtBuff[U(i)]->clear();
    }
    // The wait cursor covers only the change and its save, and it is restored before any message
    // is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PasswordChange r = ChangeCalibrationPassword(
        entry[0], entry[1], entry[2], checks_, [](std::string_view p) { return StoreCalibrationPassword(p); },
        [this] { return SaveSettings(folder_); });
    QApplication::restoreOverrideCursor();
    // The local copies are overwritten with blanks before the messages are shown.
    for (std::string& e : entry) std::fill(e.begin(), e.end(), ' ');
    switch (r) {
        // An empty entry and a successful change show nothing.
        case PasswordChange::NoEntry:
        case PasswordChange::Changed:
            break;
        case PasswordChange::NotSaved:
            // The message names the settings file that could not be written, inside `folder_`.
            ShowNotSaved(prompts_, folder_ / kSettingsFileName);
            break;
        case PasswordChange::NewMismatch: {
            const CalibrationMessage m = NewPasswordMismatchMessage(tSettings().Language);
            prompts_.Show(m.text, m.title, PromptIcon::Information);
            break;
        }
        // A refused current password and a password that could not be stored share one message.
        case PasswordChange::CurrentRefused:
        case PasswordChange::NotStored: {
            const CalibrationMessage m = PasswordChangeFailedMessage(tSettings().Language);
            prompts_.Show(m.text, m.title, PromptIcon::Information);
            break;
        }
    }
    // Reached after every result, so the dialog closes even when nothing changed.
    accept();
}

}  // namespace qirel
