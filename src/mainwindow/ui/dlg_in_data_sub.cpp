/*
 * Builds the titles dialog: one line edit per title box, the remark and company boxes in their own
 * frames, and OK and Cancel below. On opening, the boxes take the titles from the data-info record
 * and the company text from the settings, and the titles' change flags are copied. InputBoxes
 * routes each box's commit into CommitBox, which may reformat the text and raise that box's flag.
 * Ok commits again, stores every box and the list check boxes, shows them on the main window and
 * writes both files; reject puts the copied flags back unless Ok ran.
 */
#include "mainwindow/ui/dlg_in_data_sub.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data_info.h"
#include "core/settings_record.h"
#include "core/ui/input_boxes.h"
#include "core/ui/qt_text.h"
#include "core/write_failure.h"
#include "mainwindow/captions.h"
#include "mainwindow/layout.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {

namespace {
}  // namespace

DlgInDataSub::DlgInDataSub(FrmMain& main) : QDialog(&main), main_(main) {
    setObjectName("dlgInDataSub");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(TwipsToPixels(3600), TwipsToPixels(5640));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 6);
    v->setSpacing(3);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    // The dialog filters every box for mouse moves, which feed the tool tip; mouse tracking makes
    // those moves arrive without a button held.
    for (int i = 0; i < kTitleBoxes; ++i) {
        txtBuff[i] = new QLineEdit(this);
        txtBuff[i]->setObjectName(QString("txtBuff(%1)").arg(i));
        txtBuff[i]->setAccessibleName(i == kRemarkTitleBox ? QStringLiteral("Remark title")
                                      : i == kCompanyBox   ? QStringLiteral("Company")
                                                           : QStringLiteral("Title %1").arg(i + 1));
        txtBuff[i]->setMaxLength(TitleBoxMaxLength(i));
        txtBuff[i]->setFixedHeight(20);
        txtBuff[i]->installEventFilter(this);
        txtBuff[i]->setMouseTracking(true);
    }
    InputBoxes::Rules rules;
    rules.commit = [this](int box) { CommitBox(box); };
    // Up gives NextTitleBox a step of -1 and Down a step of +1; any other key gives -1.
    rules.move = [](int box, int key) {
        if (key != Qt::Key_Up && key != Qt::Key_Down) return -1;
        return NextTitleBox(box, key == Qt::Key_Up ? -1 : 1);
    };
    rules.enterKeepsText = true;
    boxes_ = new InputBoxes({txtBuff.begin(), txtBuff.end()}, std::move(rules), this);
    // The grid holds boxes 0 to 9, each beside its list check box.
    for (int i = 0; i < 10; ++i) {
        chkLot[i] = new QCheckBox(this);
        chkLot[i]->setObjectName(QString("chkLot(%1)").arg(i));
        chkLot[i]->setAccessibleName(QStringLiteral("Title %1 in the list").arg(i + 1));
        grid->addWidget(txtBuff[i], i, 0);
        grid->addWidget(chkLot[i], i, 1);
    }
    v->addLayout(grid);
    auto* remarkFrame = new QGroupBox(this);
    auto* rv = new QVBoxLayout(remarkFrame);
    rv->setContentsMargins(6, 4, 6, 4);
    rv->addWidget(txtBuff[kRemarkTitleBox]);
    v->addWidget(remarkFrame);
    fraCompany = new QGroupBox(this);
    fraCompany->setObjectName("fraCompany");
    auto* cv = new QVBoxLayout(fraCompany);
    cv->setContentsMargins(6, 4, 6, 4);
    cv->addWidget(txtBuff[kCompanyBox]);
    v->addWidget(fraCompany);
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName("cmdOk");
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    for (auto* b : {cmdOk, cmdCancel}) {
        // Neither button is a default, so Enter in a box is left to the box rules and does not
        // press OK.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Opening: the check boxes stay hidden; the boxes show the records.
    for (auto* c : chkLot) c->hide();
    // Titles up to and including the remark box come from the data-info record, and the company
    // box comes from the settings.
    for (int i = 0; i <= kRemarkTitleBox; ++i) txtBuff[i]->setText(Q(tDataInfo().Title[static_cast<std::size_t>(i)].clean()));
    txtBuff[kCompanyBox]->setText(Q(tSettings().CompanyText.clean()));
    // The flags as they stood at opening are what reject restores.
    for (int i = 0; i <= kRemarkTitleBox; ++i) flagsAtOpen_[static_cast<std::size_t>(i)] = aInfoChanged()[static_cast<std::size_t>(i)];

    // Captions: the Korean ones are the built texts.
    const bool english = tSettings().Language == kLanguageEnglish;
    setWindowTitle(english ? "Set Title" : "데이터 항목 설정");
    fraCompany->setTitle(english ? "Company" : "회사명");
    cmdOk->setText(english ? "Ok" : "확인");
    cmdCancel->setText(english ? "Cancel" : "취소");
}

void DlgInDataSub::CommitBox(int box) {
    // Once Ok or reject has set closing_, a late commit changes neither the text nor the flags.
    if (closing_) return;
    // CommitTitleBox gives the text to keep, and the box is rewritten through InputBoxes only when
    // that text differs from what it shows.
    const std::string kept = CommitTitleBox(box, txtBuff[box]->text().toStdString());
    if (txtBuff[box]->text().toStdString() != kept) boxes_->Reformat(box, kept);
    // The flag is raised only when TitleBoxMarksChange finds a change between the kept text and
    // the box's old text; it is never lowered here.
    if (TitleBoxMarksChange(box, kept, boxes_->OldText())) aInfoChanged()[static_cast<std::size_t>(box)] = true;
}

// Events other than mouse moves go to the base filter, and a mouse move returns false so the box
// still receives it.
bool DlgInDataSub::eventFilter(QObject* watched, QEvent* event) {
    // A title too wide for its box shows whole in a tip.
    if (event->type() != QEvent::MouseMove) return QDialog::eventFilter(watched, event);
    for (QLineEdit* e : txtBuff)
        if (e == watched) {
            // Example: a text 250 pixels wide in a 200-pixel box gets the whole text as its tip,
            // while a 150-pixel text clears the tip.
            const int textWidth = QFontMetrics(e->font()).horizontalAdvance(e->text());
            e->setToolTip(textWidth > e->width() ? e->text() : QString());
        }
    return false;
}

void DlgInDataSub::Ok() {
    // CommitEdits runs first, while closing_ is still false, so that a pending edit still goes
    // through CommitBox and can raise its flag.
    boxes_->CommitEdits();
    // A checked box stores -1 and an unchecked one stores 0.
    for (int i = 0; i < 10; ++i) tSettings().InfoInList[static_cast<std::size_t>(i)] = chkLot[i]->isChecked() ? -1 : 0;
    for (int i = 0; i <= kRemarkTitleBox; ++i) {
        const std::string text = CommitTitleBox(i, txtBuff[i]->text().toStdString());
        tDataInfo().Title[static_cast<std::size_t>(i)].assign(text);
        main_.Conditions().ShowDataTitle(i, Q(text));
    }
    const std::string company = CommitTitleBox(kCompanyBox, txtBuff[kCompanyBox]->text().toStdString());
    tSettings().CompanyText.assign(company);
    main_.ShowCompanyText(Q(company));
    // The titles are in the data info and the list flags and company text in the settings, so both
    // are written.
    SaveDataInfoReported(main_.Folder());
    SaveSettingsReported(main_.Folder());
    // accepted_ keeps a later reject from undoing the flags that Ok's commits raised.
    accepted_ = true;
    closing_ = true;
    accept();
}

void DlgInDataSub::reject() {
    // Cancel and the close box store nothing; the title flags go back to
    // what they were when the dialog opened, so that an earlier confirmed
    // edit still reaches the loaded files.
    closing_ = true;
    if (!accepted_)
        for (int i = 0; i <= kRemarkTitleBox; ++i)
            aInfoChanged()[static_cast<std::size_t>(i)] = flagsAtOpen_[static_cast<std::size_t>(i)];
    QDialog::reject();
}

}  // namespace qirel
