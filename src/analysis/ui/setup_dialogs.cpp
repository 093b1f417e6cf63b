#include "analysis/ui/setup_dialogs.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/settings.h"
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
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    connect(cmdAdapt, &QPushButton::clicked, this, [this] { Adapt(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        Adapt();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void SetupDialog::WatchBoxes(std::vector<QLineEdit*> boxes) {
    boxes_ = std::move(boxes);
    for (QLineEdit* b : boxes_) b->installEventFilter(this);
}

void SetupDialog::Adapt() {
    for (int b = 0; b < static_cast<int>(boxes_.size()); ++b)
        if (boxes_[static_cast<std::size_t>(b)]->hasFocus()) LeaveBox(b);
    if (!cmdAdapt->isEnabled()) return;
    cmdAdapt->setEnabled(false);
    if (Store(folder_)) return;
    ReportWriteFailure(prompts_, folder_ / kSettingsFileName);
}

int SetupDialog::BoxOf(QObject* o) const {
    for (std::size_t b = 0; b < boxes_.size(); ++b)
        if (boxes_[b] == o) return static_cast<int>(b);
    return -1;
}

void SetupDialog::FocusBox(int box) {
    QLineEdit* e = boxes_[static_cast<std::size_t>(box)];
    e->selectAll();
    oldText_ = e->text().toStdString();
}

void SetupDialog::LeaveBox(int box) {
    QLineEdit* e = boxes_[static_cast<std::size_t>(box)];
    const std::string kept = CommitBox(box, e->text().toStdString());
    if (e->text().toStdString() != kept) e->setText(Q(kept));
    if (kept != oldText_) cmdAdapt->setEnabled(true);
}

bool SetupDialog::eventFilter(QObject* watched, QEvent* event) {
    const int box = BoxOf(watched);
    if (box < 0) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            FocusBox(box);
            return false;
        case QEvent::FocusOut:
            LeaveBox(box);
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                LeaveBox(box);
                FocusBox(box);
                return true;
            }
            if (key == Qt::Key_Escape) {
                QLineEdit* e = boxes_[static_cast<std::size_t>(box)];
                e->setText(Q(oldText_));
                e->selectAll();
                return true;
            }
            const int next = BoxForKey(box, key);
            if (next < 0) return false;
            boxes_[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace qirel
