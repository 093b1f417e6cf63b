#include "calibration/ui/password_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/settings_record.h"

namespace qirel {

PasswordBox::PasswordBox(PasswordControls controls, CalibrationDialog dialog, Prompts& prompts,
                         CalibrationLockState& lock, PasswordChecks checks, std::function<bool()> saveSettings,
                         std::function<void(const PasswordEntryOutcome&)> unlocked, QObject* parent)
    : QObject(parent),
      c_(controls),
      dialog_(dialog),
      prompts_(prompts),
      lock_(lock),
      checks_(std::move(checks)),
      saveSettings_(std::move(saveSettings)),
      unlocked_(std::move(unlocked)) {
    c_.txtPassword->setEchoMode(QLineEdit::Password);
    c_.txtPassword->setMaxLength(10);
    c_.txtPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    c_.txtPassword->hide();
    c_.lblPassword->hide();
    c_.txtPassword->installEventFilter(this);
    connect(c_.cmdPassword, &QPushButton::clicked, this, [this] { Open(); });
}

void PasswordBox::Open() {
    c_.lblPassword->show();
    c_.txtPassword->show();
    c_.txtPassword->setFocus(Qt::OtherFocusReason);
    c_.cmdCancel->hide();
}

void PasswordBox::Give() {
    if (giving_ || !c_.txtPassword->isVisible()) return;
    giving_ = true;
    // Taken out of the box at once: a message shown below moves the focus,
    // and the box must not give the same entry twice.
    QString entry = c_.txtPassword->text().trimmed();
    c_.txtPassword->clear();
    PasswordEntryOutcome outcome;
    if (!entry.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        outcome = GiveCalibrationPassword(entry.toStdString(), dialog_, checks_, saveSettings_, lock_);
        QApplication::restoreOverrideCursor();
    }
    entry.fill(QChar(' '));
    if (outcome.accepted) {
        unlocked_(outcome);
    } else if (!entry.isEmpty()) {
        const CalibrationMessage m = WrongPasswordMessage(tSettings().Language);
        prompts_.Show(m.text, m.title, PromptIcon::Information);
    }
    c_.txtPassword->hide();
    c_.lblPassword->hide();
    c_.cmdCancel->show();
    giving_ = false;
}

bool PasswordBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != c_.txtPassword) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            c_.txtPassword->selectAll();
            return false;
        case QEvent::FocusOut: {
            // Only a move within the dialog gives the entry: a list or menu
            // that opens, or another window that takes the focus (an
            // assistive tool acting behind the dialog), gives nothing, and
            // the focus comes back to the box as it was.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason) Give();
            return false;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Give();
                return true;
            }
            if (key == Qt::Key_Escape) {
                c_.txtPassword->clear();
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace qirel
