/*
 * Builds the print setup dialog, loads its controls from the print part of tSettings, and on OK
 * writes them back and saves the settings file. The constructor runs Build to make the widgets,
 * lay them out and wire them, then Fill with a form read from a copy of the settings, then
 * FormLanguage for the captions. Seven line edits share one InputBoxes helper: box 0 holds the own
 * title, box 1 the signature column count, and boxes 2 to 6 the signature titles. Two check boxes
 * switch their boxes on and off through OwnTitleRule and ApprovalRule, and Form gathers every
 * control back into a PrintSettingsForm for cmdOk_Click.
 */
#include "report/ui/dlg_prn_user.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/settings.h"
#include "core/ui/input_boxes.h"
#include "report/ui/print_settings_controls.h"

namespace qirel {

namespace {

using namespace settings_dialogs;

// Index in txtBuff of the own title box; CommitBox sends its text to CommitOwnTitle.
constexpr int kOwnTitleBox = 0;
// Index of the signature column count box. It is the only box not switched to text, so it takes
// numbers, and CommitBox sends it to CommitApprovalCount; every other index except kOwnTitleBox
// goes to CommitApprovalTitle.
constexpr int kCountBox = 1;

}  // namespace

DlgPrnUser::DlgPrnUser(const std::filesystem::path& folder, Prompts& prompts, QWidget* parent)
    : QDialog(parent), folder_(folder), prompts_(prompts) {
    setObjectName("dlgPrnUser");
    MakeSettingsDialogFrame(this);
    Build();
    // Read from a copy: the titles' NUL characters turn into blanks in the
    // record only when Ok stores the dialog, never on Cancel or Esc.
    SettingsRecord shown = tSettings();
    Fill(ReadPrintSettings(shown));
    FormLanguage();
    // The size is fixed only after the captions are set, so the hint covers the longest caption in
    // the chosen language; the user cannot resize the dialog afterwards.
    adjustSize();
    setFixedSize(sizeHint());
}

DlgPrnUser::~DlgPrnUser() = default;

// Each control gets an object name because FormLanguage looks up its caption by that name.
void DlgPrnUser::Build() {
    auto check = [this](QCheckBox*& box, const char* name) {
        box = new QCheckBox(this);
        box->setObjectName(name);
    };
    check(chkPrnUserTitle, "chkPrnUserTitle");
    // Box order is fixed: 0 is the own title, 1 the column count, 2 to 6 the signature titles.
    // CommitBox, Fill, Form and the Tab moves all rely on these indices.
    for (int i = 0; i < 7; ++i) {
        txtBuff[Ui(i)] = new QLineEdit(this);
        txtBuff[Ui(i)]->setObjectName(IndexedName("txtBuff", i));
    }
    txtBuff[0]->setMaxLength(100);
    txtBuff[0]->setAccessibleName("Print title");
    txtBuff[1]->setAccessibleName("Signature columns");
    txtBuff[1]->setMaximumWidth(50);
    for (int i = 2; i < 7; ++i) {
        txtBuff[Ui(i)]->setMaxLength(10);
        txtBuff[Ui(i)]->setMaximumWidth(90);
        // The titles are numbered from 1, so box 2 is read out as "Signature title 1".
        txtBuff[Ui(i)]->setAccessibleName(QStringLiteral("Signature title %1").arg(i - 1));
    }
    lblFontSize = new QLabel(this);
    lblFontSize->setObjectName("lblFontSize");
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName("cboFontSize(0)");
    lblFontSize->setBuddy(cboFontSize);
    // One item per size from kTitleSizeFirst to kTitleSizeLast, so the combo index, not the size
    // itself, is what Fill and Form pass as titleSizeIndex.
    for (int size = kTitleSizeFirst; size <= kTitleSizeLast; ++size) cboFontSize->addItem(QString::number(size));
    auto* languages = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optLanguage[Ui(i)] = new QRadioButton(this);
        optLanguage[Ui(i)]->setObjectName(IndexedName("optLanguage", i));
        // Group ids 0 and 1 match the language value, and sharing one group makes the two radio
        // buttons exclusive.
        languages->addButton(optLanguage[Ui(i)], i);
    }
    check(chkPrnHori, "chkPrnHori");
    check(chkSampInfo, "chkSampInfo");
    check(chkLotGraph, "chkLotGraph");
    check(chkGraphTail, "chkGraphTail");
    check(chkDisResult, "chkDisResult");
    check(chkDisGraph, "chkDisGraph");
    check(chkGraphSave, "chkGraphSave");
    check(chkMarkBlack, "chkMarkBlack");
    check(chkDecision, "chkDecision");
    check(chkRstAver, "chkRstAver");
    check(chkKS_Aver, "chkKS_Aver");
    check(chkRstDiff, "chkRstDiff");
    check(chkRstStan, "chkRstStan");
    MakeOkCancel(this, cmdOk, cmdCancel);

    // The upper frame: the report options on the left, the title size and
    // the language on the right.
    auto* upper = new QFrame(this);
    upper->setObjectName("fraOptions");
    upper->setFrameShape(QFrame::StyledPanel);
    auto* left = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(chkPrnUserTitle);
    titleRow->addWidget(txtBuff[0], 1);
    left->addLayout(titleRow);
    for (QCheckBox* b : {chkPrnHori, chkSampInfo, chkLotGraph, chkGraphTail, chkDisResult, chkDisGraph, chkGraphSave})
        left->addWidget(b);
    auto* approvalRow = new QHBoxLayout;
    approvalRow->addWidget(chkDecision);
    approvalRow->addWidget(txtBuff[1]);
    approvalRow->addStretch(1);
    left->addLayout(approvalRow);
    auto* titles = new QHBoxLayout;
    for (int i = 2; i < 7; ++i) titles->addWidget(txtBuff[Ui(i)]);
    titles->addStretch(1);
    left->addLayout(titles);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(lblFontSize);
    right->addWidget(cboFontSize);
    right->addSpacing(12);
    right->addWidget(optLanguage[0]);
    right->addWidget(optLanguage[1]);
    right->addWidget(chkMarkBlack);
    right->addStretch(1);
    auto* upperLayout = new QHBoxLayout(upper);
    upperLayout->addLayout(left, 1);
    upperLayout->addSpacing(16);
    upperLayout->addLayout(right);

    // The lower frame: the statistic rows.
    auto* lower = new QFrame(this);
    lower->setObjectName("fraStatistics");
    lower->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(lower);
    grid->addWidget(chkRstAver, 0, 0);
    grid->addWidget(chkKS_Aver, 1, 0);
    grid->addWidget(chkRstDiff, 0, 1);
    grid->addWidget(chkRstStan, 1, 1);
    // These two stay hidden but are still filled and read back, so their stored values pass
    // through unchanged.
    chkMarkBlack->hide();
    chkRstDiff->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(lower);
    layout->addLayout(buttons);

    // Toggling re-applies the enabling rules. Fill also calls them directly, because setChecked
    // emits toggled only when the state changes.
    connect(chkPrnUserTitle, &QCheckBox::toggled, this, [this] { OwnTitleRule(); });
    connect(chkDecision, &QCheckBox::toggled, this, [this] { ApprovalRule(); });
    // Average and KS Average exclude each other when ticked.
    connect(chkRstAver, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking one does not tick the other, so both may be off at once.
        if (on) chkKS_Aver->setChecked(false);
    });
    connect(chkKS_Aver, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkRstAver->setChecked(false);
    });
    InputBoxes::Rules rules;
    rules.commit = [this](int box) { CommitBox(box); };
    rules.move = [this](int box, int key) {
        // NextBox is given all seven boxes and a test that reports whether a box is enabled.
        return NextBox(box, key, 7, [this](int b) { return txtBuff[Ui(b)]->isEnabled(); });
    };
    // The column count takes a number (one too large to keep is refused and
    // told); the titles take text.
    rules.numbers = true;
    rules.prompts = &prompts_;
    // The boxes go in txtBuff order, so InputBoxes indices equal txtBuff indices; CommitBox
    // depends on this.
    boxes_ = new InputBoxes({txtBuff.begin(), txtBuff.end()}, std::move(rules), this);
    for (int b = 0; b < boxes_->Count(); ++b)
        if (b != kCountBox) boxes_->TakesText(b);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void DlgPrnUser::Fill(const PrintSettingsForm& f) {
    // f.language is used as an index into the two radio buttons, so it must be 0 or 1.
    optLanguage[Ui(f.language)]->setChecked(true);
    chkPrnUserTitle->setChecked(f.ownTitleOn);
    // The rule runs here because the check may already have been in this state, in which case no
    // toggled signal fires.
    OwnTitleRule();
    txtBuff[0]->setText(Q(f.ownTitle));
    cboFontSize->setCurrentIndex(f.titleSizeIndex);
    chkPrnHori->setChecked(f.landscape);
    chkSampInfo->setChecked(f.sampleInfoApart);
    chkLotGraph->setChecked(f.divisionGraph);
    chkGraphTail->setChecked(f.curveLabels);
    chkDisResult->setChecked(f.hideResult);
    chkDisGraph->setChecked(f.hideGraph);
    chkGraphSave->setChecked(f.saveGraphBmp);
    chkMarkBlack->setChecked(f.markBlack);
    chkDecision->setChecked(f.approvalOn);
    ApprovalRule();
    txtBuff[1]->setText(Q(f.approvalCount));
    // Stored title i goes to box i + 2, so the first title fills box 2.
    for (int i = 0; i < kApprovalTitleBoxes; ++i) txtBuff[Ui(i + 2)]->setText(Q(f.approvalTitles[Ui(i)]));
    chkRstAver->setChecked(f.average);
    chkKS_Aver->setChecked(f.ksAverage);
    chkRstDiff->setChecked(f.maxMin);
    chkRstStan->setChecked(f.stdDev);
}

void DlgPrnUser::FormLanguage() {
    const int language = tSettings().Language;
    setWindowTitle(Q(PrintSettingsCaptionOf("dlgPrnUser", language)));
    // Any button whose object name has a caption is retitled. An empty caption leaves the button's
    // text as it was.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        const std::string caption = PrintSettingsCaptionOf(b->objectName().toStdString(), language);
        if (!caption.empty()) b->setText(Q(caption));
    }
    // The label is not a button, so the loop skips it and it is captioned on its own.
    lblFontSize->setText(Q(PrintSettingsCaptionOf("lblFontSize", language)));
}

void DlgPrnUser::OwnTitleRule() { SetBoxUsable(txtBuff[0], chkPrnUserTitle->isChecked()); }

void DlgPrnUser::ApprovalRule() {
    for (int i = 1; i < 7; ++i) SetBoxUsable(txtBuff[Ui(i)], chkDecision->isChecked());
}

// Routes the box by index. The text is reset only when cleaning changed it, so an unchanged box is
// left untouched.
void DlgPrnUser::CommitBox(int box) {
    QLineEdit* e = txtBuff[Ui(box)];
    const std::string text = e->text().toStdString();
    const std::string kept = box == kOwnTitleBox ? CommitOwnTitle(text)
                             : box == kCountBox  ? CommitApprovalCount(text)
                                                 : CommitApprovalTitle(text);
    if (kept != text) e->setText(Q(kept));
}

PrintSettingsForm DlgPrnUser::Form() const {
    PrintSettingsForm f;
    f.ownTitleOn = chkPrnUserTitle->isChecked();
    f.ownTitle = txtBuff[0]->text().toStdString();
    f.titleSizeIndex = cboFontSize->currentIndex();
    // Language is 0 when the first radio button is checked and 1 otherwise.
    f.language = optLanguage[0]->isChecked() ? 0 : 1;
    f.landscape = chkPrnHori->isChecked();
    f.sampleInfoApart = chkSampInfo->isChecked();
    f.divisionGraph = chkLotGraph->isChecked();
    f.curveLabels = chkGraphTail->isChecked();
    f.hideResult = chkDisResult->isChecked();
    f.hideGraph = chkDisGraph->isChecked();
    f.saveGraphBmp = chkGraphSave->isChecked();
    f.markBlack = chkMarkBlack->isChecked();
    f.approvalOn = chkDecision->isChecked();
    f.approvalCount = txtBuff[1]->text().toStdString();
    for (int i = 0; i < kApprovalTitleBoxes; ++i) f.approvalTitles[Ui(i)] = txtBuff[Ui(i + 2)]->text().toStdString();
    f.average = chkRstAver->isChecked();
    f.ksAverage = chkKS_Aver->isChecked();
    f.maxMin = chkRstDiff->isChecked();
    f.stdDev = chkRstStan->isChecked();
    return f;
}

void DlgPrnUser::cmdOk_Click() {
    // Commits a box still being edited, so its cleaned text reaches Form.
    boxes_->CommitEdits();
    (void)ReadPrintSettings(tSettings());  // the titles' NUL characters become blanks
    StorePrintSettings(Form(), tSettings());
    // A failed save is reported, but the dialog still closes with the values already stored in
    // tSettings.
    if (!SaveSettings(folder_)) ShowSettingsNotSaved(prompts_, folder_);
    accept();
}

}  // namespace qirel
