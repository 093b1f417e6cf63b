/*
 * Implements SetupDialog: the three buttons, how they are wired, and the commit path of the text
 * boxes. InputBoxes calls LeaveBox on a commit and BoxForKey on an arrow key. LeaveBox hands an
 * edited box's text to the subclass's CommitBox, shows the text it returns and enables Adapt.
 * Adapt commits any pending edit first, then runs Store only while it is enabled, and reports a
 * failed write against the settings file in folder_. cmdAdapt must exist before any box commits,
 * since both paths use it.
 */
#include "analysis/ui/setup_dialogs.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/settings.h"
#include "core/ui/input_boxes.h"
#include "core/write_failure.h"

namespace qirel {

SetupDialog::SetupDialog(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent)
    : QDialog(parent), folder_(folder), prompts_(prompts) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
}

void SetupDialog::AddButtons(QBoxLayout* layout) {
    MakeButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOk, cmdCancel, cmdAdapt}) buttons->addWidget(b);
    layout->addLayout(buttons);
}

void SetupDialog::MakeButtons() {
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName("cmdOk");
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    cmdAdapt = new QPushButton(this);
    cmdAdapt->setObjectName("cmdAdapt");
    for (QPushButton* b : {cmdOk, cmdCancel, cmdAdapt}) {
        // With auto-default off, Enter in a text box stays with the box's own rules and never
        // clicks a button.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    connect(cmdAdapt, &QPushButton::clicked, this, [this] { Adapt(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // accept follows Adapt whether or not Store succeeded, after any failure message.
        Adapt();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void SetupDialog::WatchBoxes(std::vector<QLineEdit*> boxes, bool numbers) {
    InputBoxes::Rules rules;
    rules.commit = [this](int box) { LeaveBox(box); };
    rules.move = [this](int box, int key) { return BoxForKey(box, key); };
    rules.enterKeepsText = true;
    rules.numbers = numbers;
    rules.prompts = &prompts_;
    boxes_ = new InputBoxes(boxes, std::move(rules), this);
}

void SetupDialog::Adapt() {
    // Committing first can enable Adapt for an edit still open in a box, so an uncommitted edit is
    // stored too.
    if (boxes_) boxes_->CommitEdits();
    if (!cmdAdapt->isEnabled()) return;
    // Adapt is disabled before storing, so after a failed write it stays disabled until the next
    // edit.
    cmdAdapt->setEnabled(false);
    if (Store(folder_)) return;
    ReportWriteFailure(prompts_, folder_ / kSettingsFileName);
}

void SetupDialog::LeaveBox(int box) {
    // Only a new edit is re-formatted: a box the operator did not edit keeps
    // the stored value's text.
    if (!boxes_->NewEdit()) return;
    // The box shows the text CommitBox kept, which can differ from what was typed.
    boxes_->Reformat(box, CommitBox(box, boxes_->Text(box)));
    cmdAdapt->setEnabled(true);
}

}  // namespace qirel
