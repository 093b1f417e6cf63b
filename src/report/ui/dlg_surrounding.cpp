/*
 * Builds the folder settings dialog: one data folder row per test kind, an ERP folder row with its
 * switch, a logo file row, and the synchronisation switch. The constructor fills the boxes from
 * ReadFolderSettings on tSettings, captions the controls and fixes the size, and Form reads the
 * boxes back as a FolderSettingsForm. All kFolderBoxes line edits share one InputBoxes helper
 * whose commit trims blanks and cuts the text to kFolderBoxBytes. The folder button, the logo
 * button and OK each commit pending edits first. The dialog watches its boxes' events so that a
 * box shows its whole text as a tooltip only when the text is wider than the box.
 */
#include "report/ui/dlg_surrounding.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/settings.h"
#include "core/support_func.h"
#include "core/ui/input_boxes.h"
#include "report/ui/print_settings_controls.h"

namespace qirel {

using namespace settings_dialogs;

namespace {

// Index of the logo box in txtBuff. The test kind rows and kErpFolderRow use the other indices.
constexpr int kLogoBox = 8;

// Makes a text-less icon button. It is not auto-default, so gaining focus never makes it the
// dialog's default button, and its accessible name stands in for the missing text.
QPushButton* IconButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const QString& accessible) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoDefault(false);
    b->setAccessibleName(accessible);
    return b;
}

}  // namespace

DlgSurrounding::DlgSurrounding(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent)
    : QDialog(parent), folder_(folder), prompts_(prompts) {
    setObjectName("dlgSurrounding");
    MakeSettingsDialogFrame(this);
    Build();
    const FolderSettingsForm f = ReadFolderSettings(tSettings());
    // Test kind k fills box k, in the same order Form reads them back.
    for (int k = 0; k < kFolderKindRows; ++k) txtBuff[Ui(k)]->setText(Q(f.data[Ui(k)]));
    txtBuff[kErpFolderRow]->setText(Q(f.erp));
    txtBuff[kLogoBox]->setText(Q(f.logo));
    chkERP_Folder->setChecked(f.erpOn);
    chkCommFolder->setChecked(f.sync);
    FormLanguage();
    adjustSize();
    // The size is fixed only after the captions are set, so the hint fits the captions of the
    // current language.
    setFixedSize(sizeHint());
    // Placed 3000 and 1500 twips from the main window's corner.
    if (parent) move(parent->frameGeometry().topLeft() + QPoint(TwipsToPixels(3000), TwipsToPixels(1500)));
}

DlgSurrounding::~DlgSurrounding() = default;

void DlgSurrounding::Build() {
    for (int i = 0; i < kFolderBoxes; ++i) {
        txtBuff[Ui(i)] = new QLineEdit(this);
        txtBuff[Ui(i)]->setObjectName(IndexedName("txtBuff", i));
        txtBuff[Ui(i)]->setMaxLength(100);
        txtBuff[Ui(i)]->setMinimumWidth(360);
        // The dialog filters each box's events so eventFilter can refresh that box's tooltip.
        txtBuff[Ui(i)]->installEventFilter(this);
    }
    // There are eight labels and eight folder buttons; label 7 goes to the logo row, which has its
    // own button, cmdGetLogo.
    for (int i = 0; i < 8; ++i) {
        lblTitle[Ui(i)] = new QLabel(this);
        lblTitle[Ui(i)]->setObjectName(IndexedName("lblTitle", i));
        lblTitle[Ui(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cmdGetFolder[Ui(i)] = IconButton(this, IndexedName("cmdGetFolder", i), QStyle::SP_DirOpenIcon,
                                         QStringLiteral("Choose folder %1").arg(i + 1));
    }
    cmdGetLogo = IconButton(this, "cmdGetLogo(0)", QStyle::SP_FileDialogContentsView, "Choose logo file");
    for (int k = 0; k < kFolderKindRows; ++k) txtBuff[Ui(k)]->setAccessibleName(QStringLiteral("Data folder %1").arg(k + 1));
    txtBuff[kErpFolderRow]->setAccessibleName("ERP folder");
    txtBuff[kLogoBox]->setAccessibleName("Logo file");
    chkERP_Folder = new QCheckBox(this);
    chkERP_Folder->setObjectName("chkERP_Folder");
    chkCommFolder = new QCheckBox(this);
    chkCommFolder->setObjectName("chkCommFolder");
    MakeOkCancel(this, cmdOk, cmdCancel);

    auto frame = [this](const char* name) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        f->setFrameShape(QFrame::StyledPanel);
        auto* g = new QGridLayout(f);
        // Column 1 holds the box and takes all the spare width; the label and button columns keep
        // their natural size.
        g->setColumnStretch(1, 1);
        return std::pair{f, g};
    };
    auto [kinds, kindGrid] = frame("fraKinds");
    for (int k = 0; k < kFolderKindRows; ++k) {
        kindGrid->addWidget(lblTitle[Ui(k)], k, 0);
        kindGrid->addWidget(txtBuff[Ui(k)], k, 1);
        kindGrid->addWidget(cmdGetFolder[Ui(k)], k, 2);
    }
    auto [erp, erpGrid] = frame("fraErp");
    erpGrid->addWidget(chkERP_Folder, 0, 0);
    erpGrid->addWidget(txtBuff[kErpFolderRow], 0, 1);
    erpGrid->addWidget(cmdGetFolder[kErpFolderRow], 0, 2);
    auto [logo, logoGrid] = frame("fraLogo");
    logoGrid->addWidget(lblTitle[7], 0, 0);
    logoGrid->addWidget(txtBuff[kLogoBox], 0, 1);
    logoGrid->addWidget(cmdGetLogo, 0, 2);
    // The labels of the three frames share one column width.
    for (QGridLayout* g : {kindGrid, erpGrid, logoGrid}) g->setColumnMinimumWidth(0, 130);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkCommFolder);
    bottom->addStretch(1);
    bottom->addWidget(cmdOk);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addWidget(erp);
    layout->addWidget(logo);
    layout->addLayout(bottom);

    std::vector<QLineEdit*> boxes(txtBuff.begin(), txtBuff.end());
    InputBoxes::Rules rules;
    rules.commit = [this](int box) { CommitBox(box); };
    // Moves run over all kFolderBoxes boxes, with no test for whether a box is enabled.
    rules.move = [](int box, int key) { return NextBox(box, key, kFolderBoxes, nullptr); };
    rules.enterKeepsText = true;
    boxes_ = new InputBoxes(boxes, std::move(rules), this);
    // Each button captures its own row index by value, so it opens the chooser for its own box.
    for (int i = 0; i < 8; ++i) connect(cmdGetFolder[Ui(i)], &QPushButton::clicked, this, [this, i] { cmdGetFolder_Click(i); });
    connect(cmdGetLogo, &QPushButton::clicked, this, [this] { cmdGetLogo_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void DlgSurrounding::FormLanguage() {
    const int language = tSettings().Language;
    setWindowTitle(Q(FolderSettingsCaption("dlgSurrounding", language)));
    // Every label is captioned by its object name, and the four text buttons are captioned in the
    // loop below; the icon buttons get no caption.
    for (int i = 0; i < 8; ++i) lblTitle[Ui(i)]->setText(Q(FolderSettingsCaption(lblTitle[Ui(i)]->objectName().toStdString(), language)));
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(chkERP_Folder), static_cast<QAbstractButton*>(chkCommFolder),
                               static_cast<QAbstractButton*>(cmdOk), static_cast<QAbstractButton*>(cmdCancel)})
        b->setText(Q(FolderSettingsCaption(b->objectName().toStdString(), language)));
}

void DlgSurrounding::CommitBox(int box) {
    QLineEdit* e = txtBuff[Ui(box)];
    const std::string text = e->text().toStdString();
    // Blanks at either end are trimmed first, then the text is cut to kFolderBoxBytes bytes; for
    // example "  reports  " becomes "reports".
    const std::string kept = CutToBytes(TrimBlanks(text), kFolderBoxBytes);
    if (kept != text) e->setText(Q(kept));
}

FolderSettingsForm DlgSurrounding::Form() const {
    FolderSettingsForm f;
    for (int k = 0; k < kFolderKindRows; ++k) f.data[Ui(k)] = txtBuff[Ui(k)]->text().toStdString();
    f.erp = txtBuff[kErpFolderRow]->text().toStdString();
    f.logo = txtBuff[kLogoBox]->text().toStdString();
    f.erpOn = chkERP_Folder->isChecked();
    f.sync = chkCommFolder->isChecked();
    return f;
}

void DlgSurrounding::cmdGetFolder_Click(int row) {
    boxes_->CommitEdits();
    const int language = tSettings().Language;
    // PrepareFolderButton turns the typed text into the chooser's starting folder, and the box
    // shows that start even if the chooser is then cancelled.
    const std::string start = PrepareFolderButton(row, txtBuff[Ui(row)]->text().toStdString(), tSettings(), prompts_, language);
    txtBuff[Ui(row)]->setText(Q(start));
    // Only a chosen folder replaces the box's text; cancelling keeps the starting folder.
    if (auto chosen = prompts_.ChooseFolder(FolderChooserTitle(row, language), start))
        txtBuff[Ui(row)]->setText(Q(*chosen));
}

void DlgSurrounding::cmdGetLogo_Click() {
    boxes_->CommitEdits();
    // Whatever ChooseLogoFile returns replaces the box's text, given the box's current text as the
    // starting point.
    txtBuff[kLogoBox]->setText(Q(ChooseLogoFile(txtBuff[kLogoBox]->text().toStdString(), tSettings(), prompts_)));
}

void DlgSurrounding::cmdOk_Click() {
    boxes_->CommitEdits();
    // ApplyFolderSettings gets the prompts and the language, so it can ask or report in the
    // current language while storing the form in tSettings.
    ApplyFolderSettings(Form(), tSettings(), prompts_, tSettings().Language);
    // A failed save is reported, but the dialog still closes with the values already stored in
    // tSettings.
    if (!SaveSettings(folder_)) ShowSettingsNotSaved(prompts_, folder_);
    accept();
}

void DlgSurrounding::UpdateTip(int box) {
    QLineEdit* e = txtBuff[Ui(box)];
    // Six pixels of the content width are kept as a margin. For example, with a 360-pixel content
    // width and 356 pixels of text, 356 > 354, so the tooltip shows; a narrower text clears the
    // tooltip.
    const bool wider = e->fontMetrics().horizontalAdvance(e->text()) > e->contentsRect().width() - 6;
    e->setToolTip(wider ? e->text() : QString());
}

bool DlgSurrounding::eventFilter(QObject* watched, QEvent* event) {
    // Enter, ToolTip and MouseMove refresh the tooltip before Qt can show it, so it follows text
    // edited since the last check.
    if (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip || event->type() == QEvent::MouseMove) {
        for (int i = 0; i < kFolderBoxes; ++i)
            if (txtBuff[Ui(i)] == watched) UpdateTip(i);
    }
    // The event is always passed on, so the filter never consumes events of the boxes.
    return QDialog::eventFilter(watched, event);
}

}  // namespace qirel
