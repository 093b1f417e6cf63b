/*
 * Holds shared Qt helpers for the calibration dialogs: a fixed-size window frame and its centring,
 * a group box with a blue title, text colours, the password row and OK/Cancel buttons, the
 * installation note, and the wiring of Adapt, OK and Cancel to an adapt callback the dialog
 * supplies. Each widget is created with the dialog as its parent, so Qt deletes it along with the
 * dialog. Object names let styles and lookups find each widget. MakeCalibrationButtons only
 * creates the widgets; the dialog lays them out and sets their captions.
 */
#include "calibration/ui/dialog_parts.h"

#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {

void MakeFixedDialog(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
}

void FixAndCentre(QDialog* dialog) {
    // The fixed size constraint ties the dialog to its layout's size hint, so adjustSize gives the
    // final size before the centring reads the width and height.
    if (QLayout* l = dialog->layout()) l->setSizeConstraint(QLayout::SetFixedSize);
    dialog->adjustSize();
    // The dialog is centred on its parent's screen, or on the primary screen when it has no
    // parent. With no screen at all, it stays where it is.
    QScreen* screen = dialog->parentWidget() ? dialog->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // For example, an area centred at (960, 540) and a 400 by 300 dialog put its top-left corner
    // at (760, 390).
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

QGroupBox* BlueFrame(const char* name, QWidget* parent) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(name);
    // The selector names this object, so only this box's title turns blue, not the titles of group
    // boxes nested inside it.
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1::title { color: #0000ff; }").arg(QLatin1String(name)));
    return frame;
}

void SetTextColour(QWidget* w, unsigned rgb) {
    QPalette p = w->palette();
    // rgb is read as 0xRRGGBB, so 0xFF0000 gives red 255, green 0 and blue 0.
    const QColor c(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                   static_cast<int>(rgb & 0xFF));
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void MakeCalibrationButtons(QDialog* dialog, QPushButton*& cmdPassword, QLabel*& lblPassword,
                            QLineEdit*& txtPassword, QPushButton*& cmdOk, QPushButton*& cmdCancel) {
    cmdPassword = new QPushButton(dialog);
    cmdPassword->setObjectName("cmdPassword");
    lblPassword = new QLabel(dialog);
    lblPassword->setObjectName("lblPassword");
    txtPassword = new QLineEdit(dialog);
    txtPassword->setObjectName("txtPassword");
    // Not "Password": in Korean that is the caption of the button that
    // opens the box, and both show while the box is open.
    txtPassword->setAccessibleName("Calibration password");
    txtPassword->setFixedWidth(110);
    cmdOk = new QPushButton(dialog);
    cmdOk->setObjectName("cmdOk");
    cmdCancel = new QPushButton(dialog);
    cmdCancel->setObjectName("cmdCancel");
}

QLabel* MakeInstallationNote(QDialog* dialog) {
    auto* note = new QLabel(dialog);
    note->setObjectName("lblInstallation");
    SetTextColour(note, 0xFF0000);
    note->hide();
    return note;
}

void ShowInstallationNote(QLabel* note, const PasswordChecks& checks, bool unlocked) {
    // An unset installationRead counts as read, so no note shows.
    const bool read = !checks.installationRead || checks.installationRead();
    const std::string text =
        MissingInstallationNote(tSettings().Language, read, !tSettings().Password.clean().empty());
    note->setText(Q(text));
    // Its caption is its name; hidden and empty it still says what it is.
    note->setAccessibleName(text.empty() ? QStringLiteral("Installation settings") : Q(text));
    // The note shows only while the dialog is locked and only when there is text, so it is hidden
    // on any call made after unlocking.
    note->setVisible(!unlocked && !text.empty());
}

void PlainButton(QPushButton* b, int width) {
    // The button does not become the default when it takes focus, so Enter does not press it that
    // way.
    b->setAutoDefault(false);
    b->setMinimumWidth(width);
}

void ConnectAdaptButtons(QDialog* dialog, QPushButton* cmdOk, QPushButton* cmdCancel, QPushButton* cmdAdapt,
                         std::function<bool()> adapt) {
    QObject::connect(cmdAdapt, &QPushButton::clicked, dialog, [dialog, adapt] {
        // Adapt keeps the dialog open when adapt succeeds, and closes it as rejected when adapt
        // returns false.
        if (!adapt()) dialog->reject();
    });
    QObject::connect(cmdOk, &QPushButton::clicked, dialog, [dialog, adapt] {
        // OK accepts the dialog whatever adapt returns.
        adapt();
        dialog->accept();
    });
    QObject::connect(cmdCancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
}

void ShowNotSaved(Prompts& prompts, const std::filesystem::path& file) { ReportWriteFailure(prompts, file); }

}  // namespace qirel
