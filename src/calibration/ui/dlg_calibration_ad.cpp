/*
 * Builds and runs the A/D linearisation dialog: two channel tabs, a table of kAdPoints points with
 * a capture button and input and true-value boxes, and kAdSegments segment switches with slope
 * labels and a correction switch. The dialog keeps no values of its own. Every action goes to
 * editor_, and then ShowEditor rewrites all controls from editor_, and EnableControls sets what
 * may be used from the lock and the editor's state. Pending box edits are committed before any
 * capture, tab change, even split or Adapt, so typed text reaches the editor through CommitBox
 * first. Adapt stores through SaveCalibration, and when a channel is refused it shows that channel
 * and can send the operator back to it.
 */
#include "calibration/ui/dlg_calibration_ad.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include "calibration/ui/dialog_parts.h"
#include "core/ui/captions_qt.h"
#include "core/ui/input_boxes.h"
#include "core/ui/value_label.h"
#include "calibration/ui/password_box.h"
#include "core/calibration_records.h"
#include "core/settings.h"
#include "machine/conditioning.h"

namespace qirel {

namespace {

}  // namespace

DlgCalibrationAD::DlgCalibrationAD(const std::filesystem::path& folder, Prompts& prompts, CalibrationLockState& lock,
                                   const std::array<double, 3>& rawValues, QWidget* parent, PasswordChecks checks)
    : QDialog(parent),
      folder_(folder),
      prompts_(prompts),
      lock_(lock),
      rawValues_(rawValues),
      editor_(aLinearisation()),
      checks_(std::move(checks)) {
    setObjectName("dlgCalibrationAD");
    MakeFixedDialog(this);
    Build();
    // Opening: the load tab, the lock state, the captions, Adapt disabled.
    ShowChannel(0);
    ShowLockState();
    FormLanguage();
    FixAndCentre(this);
}

DlgCalibrationAD::~DlgCalibrationAD() {
    // The box rules go first: no box left while the controls are taken down
    // may call back into the dialog.
    delete boxes_;
    delete password_;
}

void DlgCalibrationAD::Build() {
    auto* root = new QVBoxLayout(this);
    root->setSpacing(6);

    // The tab index is the channel handed to ShowChannel; the tab texts come from FormLanguage.
    sstADch = new QTabBar(this);
    sstADch->setObjectName("sstADch");
    sstADch->setAccessibleName("Channel");
    sstADch->addTab(QString());
    sstADch->addTab(QString());
    sstADch->setDrawBase(false);
    sstADch->setExpanding(false);
    root->addWidget(sstADch);

    fraTable = new QFrame(this);
    fraTable->setObjectName("fraTable");
    fraTable->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(fraTable);
    grid->setVerticalSpacing(3);
    // Columns 2..4 are headed input, true value and slope.
    for (int c = 0; c < 3; ++c) {
        lblTitle[U(c)] = new QLabel(this);
        lblTitle[U(c)]->setObjectName(Indexed("lblTitle", c));
        lblTitle[U(c)]->setAlignment(Qt::AlignCenter);
        grid->addWidget(lblTitle[U(c)], 0, c + 2);
    }
    // Point k sits on row k+1, and its boxes are txtAD[2k] (input) and txtAD[2k+1] (true value);
    // point 3, for example, uses boxes 6 and 7.
    for (int k = 0; k < kAdPoints; ++k) {
        cmdGetVolt[U(k)] = new QPushButton("..", this);
        cmdGetVolt[U(k)]->setObjectName(Indexed("cmdGetVolt", k));
        cmdGetVolt[U(k)]->setAccessibleName(QStringLiteral("Capture point %1").arg(k));
        PlainButton(cmdGetVolt[U(k)], 28);
        cmdGetVolt[U(k)]->setFixedWidth(28);
        grid->addWidget(cmdGetVolt[U(k)], k + 1, 1);
        for (int c = 0; c < 2; ++c) {
            QLineEdit*& box = txtAD[U(2 * k + c)];
            box = new QLineEdit(this);
            box->setObjectName(Indexed("txtAD", 2 * k + c));
            box->setAccessibleName(QStringLiteral("%1 of point %2").arg(c == 0 ? "Input" : "True value").arg(k));
            box->setAlignment(Qt::AlignRight);
            box->setMaxLength(9);
            box->setFixedWidth(90);
            grid->addWidget(box, k + 1, c + 2);
        }
        connect(cmdGetVolt[U(k)], &QPushButton::clicked, this, [this, k] {
            // A value typed into the point's box gives way to the reading.
            boxes_->CommitEdits();
            // The reading taken is the one for the channel editor_ currently shows.
            editor_.Capture(k, rawValues_[U(editor_.Channel())]);
            ShowEditor();
        });
    }
    for (int i = 0; i < kAdSegments; ++i) {
        chkCal[U(i)] = new QCheckBox(this);
        chkCal[U(i)]->setObjectName(Indexed("chkCal", i));
        chkCal[U(i)]->setAccessibleName(QStringLiteral("Segment %1").arg(i));
        // Segment i sits on row i+2, the row of point i+1, which is where the segment ends (see
        // Adapt's focus step).
        grid->addWidget(chkCal[U(i)], i + 2, 0);
        lblVector[U(i)] = new QLabel(this);
        lblVector[U(i)]->setObjectName(Indexed("lblVector", i));
        MarkValueLabel(lblVector[U(i)], QStringLiteral("Slope of segment %1").arg(i));
        lblVector[U(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblVector[U(i)]->setMinimumWidth(70);
        lblVector[U(i)]->setFrameShape(QFrame::Panel);
        lblVector[U(i)]->setFrameShadow(QFrame::Sunken);
        grid->addWidget(lblVector[U(i)], i + 2, 4);
        connect(chkCal[U(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            // ShowEditor blocks this box's signals while it sets it, so rewriting the state does
            // not call SwitchSegment again.
            editor_.SwitchSegment(i, on);
            ShowEditor();
        });
    }
    chkEnable = new QCheckBox(this);
    chkEnable->setObjectName("chkEnable");
    chkEnable->setAccessibleName("Correction on");
    connect(chkEnable, &QCheckBox::toggled, this, [this](bool on) {
        editor_.SwitchCorrection(on);
        ShowEditor();
    });
    cmdAdapt = new QPushButton(this);
    cmdAdapt->setObjectName("cmdAdapt");
    PlainButton(cmdAdapt, 70);
    auto* below = new QHBoxLayout;
    below->addWidget(chkEnable);
    below->addStretch(1);
    below->addWidget(cmdAdapt);
    // The row under the last point, spanning all five columns.
    grid->addLayout(below, kAdPoints + 1, 0, 1, 5);
    root->addWidget(fraTable);

    lblInstallation = MakeInstallationNote(this);
    root->addWidget(lblInstallation);
    MakeCalibrationButtons(this, cmdPassword, lblPassword, txtPassword, cmdOk, cmdCancel);
    cmdEven = new QPushButton(this);
    cmdEven->setObjectName("cmdEven");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdEven);
    buttons->addWidget(cmdPassword);
    buttons->addStretch(1);
    buttons->addWidget(lblPassword);
    buttons->addWidget(txtPassword);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    for (QPushButton* button : {cmdEven, cmdPassword, cmdOk, cmdCancel}) PlainButton(button, 70);
    root->addLayout(buttons);
    // Ok closes unless the operator goes back to a refused channel; Cancel
    // at a refusal closes after Adapt too.
    connect(cmdAdapt, &QPushButton::clicked, this, [this] {
        // Done and Retry both leave the dialog open; only Close ends it.
        if (Adapt() == AdaptEnd::Close) reject();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        switch (Adapt()) {
            case AdaptEnd::Done: accept(); break;
            case AdaptEnd::Retry: break;
            case AdaptEnd::Close: reject(); break;
        }
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    connect(sstADch, &QTabBar::currentChanged, this, [this](int tab) {
        // What was typed belongs to the channel it was typed for, and stays
        // with it until Ok, Adapt or Cancel.
        boxes_->CommitEdits();
        ShowChannel(tab);
    });
    connect(cmdEven, &QPushButton::clicked, this, [this] {
        boxes_->CommitEdits();
        // Edits are committed first so the even split starts from what was typed.
        editor_.EvenDistribution();
        ShowEditor();
    });
    InputBoxes::Rules rules;
    rules.commit = [this](int box) { CommitBox(box); };
    rules.move = [this](int box, int key) {
        // Only enabled boxes are reached; unlike the machine dialog, visibility is not tested.
        return NextBox(box, key, kAdBoxes, [this](int b) { return txtAD[U(b)]->isEnabled(); });
    };
    rules.numbers = true;
    rules.prompts = &prompts_;
    boxes_ = new InputBoxes(std::vector<QLineEdit*>(txtAD.begin(), txtAD.end()), std::move(rules), this);

    password_ = new PasswordBox(
        {cmdPassword, lblPassword, txtPassword, cmdCancel}, CalibrationDialog::Linearisation, prompts_, lock_, checks_,
        [this] { return SaveSettings(folder_); }, [this](const PasswordEntryOutcome&) { ShowLockState(); }, this);
}

void DlgCalibrationAD::FormLanguage() {
    // The channel tabs, and the tooltip of the even-split button (none in English).
    static constexpr LanguageText kTabs[2] = {{"하중", "LOAD"}, {"변위", "DISP"}};
    static constexpr LanguageText kEvenTip{"첫번째와 마지막번째를 기준으로 균등 배분", ""};
    const int language = tSettings().Language;
    setWindowTitle("A/D CALIBRATION");
    for (int t = 0; t < 2; ++t) sstADch->setTabText(t, CaptionIn(kTabs[t], language));
    // These three captions are the same in every language.
    lblTitle[0]->setText(Q("입력값"));
    lblTitle[1]->setText(Q("교정값"));
    chkEnable->setText(Q("적용"));
    SetCaptions({{lblTitle[2], {"계수", "Vector"}},
                 {cmdEven, {"균등 배분", "Division"}},
                 {cmdOk, {"확인", "Ok"}},
                 {cmdCancel, {"취소", "Cancel"}},
                 {cmdAdapt, {"적용", "Adapt"}},
                 {cmdPassword, {"수치변경", "Change"}},
                 {lblPassword, {"암호:", "Password:"}}},
                language);
    cmdEven->setToolTip(CaptionIn(kEvenTip, language));
}

void DlgCalibrationAD::ShowChannel(int channel) {
    editor_.ShowChannel(channel);
    ShowEditor();
}

void DlgCalibrationAD::ShowEditor() {
    {
        // Blocked so that setting the box from editor_ does not send SwitchCorrection back to it.
        const QSignalBlocker block(chkEnable);
        chkEnable->setChecked(editor_.CorrectionOn());
    }
    for (int i = 0; i < kAdSegments; ++i) {
        {
            const QSignalBlocker block(chkCal[U(i)]);
            chkCal[U(i)]->setChecked(editor_.SegmentOn(i));
        }
        lblVector[U(i)]->setText(Q(editor_.SlopeText(i)));
    }
    for (int b = 0; b < kAdBoxes; ++b) boxes_->Set(b, editor_.BoxText(b));
    // Enabling comes last, because what may be used depends on the state just shown.
    EnableControls();
}

void DlgCalibrationAD::EnableControls() {
    const bool unlocked = lock_.unlocked;
    for (int k = 0; k < kAdPoints; ++k) {
        // A point's capture button and both of its boxes share one usable state.
        const bool usable = unlocked && editor_.PointUsable(k);
        cmdGetVolt[U(k)]->setEnabled(usable);
        txtAD[U(2 * k)]->setEnabled(usable);
        txtAD[U(2 * k + 1)]->setEnabled(usable);
    }
    for (int i = 0; i < kAdSegments; ++i) {
        chkCal[U(i)]->setEnabled(unlocked && editor_.SwitchUsable(i));
        lblVector[U(i)]->setEnabled(unlocked && editor_.SlopeUsable(i));
    }
    chkEnable->setEnabled(unlocked);
    for (QLabel* l : lblTitle) l->setEnabled(unlocked);
    // Adapt is never hidden in this dialog; it is only disabled while locked or when editor_
    // allows no Adapt.
    cmdAdapt->setEnabled(unlocked && editor_.AdaptEnabled());
}

void DlgCalibrationAD::ShowLockState() {
    const bool unlocked = lock_.unlocked;
    // Even split and OK are hidden while locked, and the password button only shows then.
    cmdEven->setVisible(unlocked);
    cmdOk->setVisible(unlocked);
    cmdPassword->setVisible(!unlocked);
    ShowInstallationNote(lblInstallation, checks_, unlocked);
    EnableControls();
}

void DlgCalibrationAD::CommitBox(int box) {
    // Commits are dropped while locked or for a disabled box. Otherwise the whole entry, text and
    // edited flag, goes to editor_.
    if (!lock_.unlocked || !txtAD[U(box)]->isEnabled()) return;
    editor_.CommitBox(box, boxes_->Entry(box));
    ShowEditor();
}

DlgCalibrationAD::AdaptEnd DlgCalibrationAD::Adapt() {
    boxes_->CommitEdits();
    // While locked, nothing is stored and Done lets OK accept.
    if (!lock_.unlocked) return AdaptEnd::Done;
    const AdEditor::AdaptOutcome done = editor_.Adapt([this] { return SaveCalibration(folder_); });
    if (done.stored == AdEditor::Adapted::NotWritten) ShowNotSaved(prompts_, folder_ / kCalibrationFileName);
    // A negative refused means no channel was refused.
    if (done.refused < 0) {
        ShowEditor();
        return AdaptEnd::Done;
    }
    // The refused channel is shown with its reason; the other is stored.
    if (done.refused != sstADch->currentIndex()) sstADch->setCurrentIndex(done.refused);
    else ShowEditor();
    const CalibrationMessage m = RefusedChannelMessage(editor_, done.refused, tSettings().Language);
    if (!prompts_.AskRetry(m.text, m.title, PromptIcon::Warning)) return AdaptEnd::Close;
    // Back to the input of the segment's end point, its edits as typed.
    const int segment = editor_.FirstNonRisingSegment();
    // Focus goes to the input of the segment's end point: segment 2 selects txtAD[6], the input of
    // point 3. When no segment is found, focus stays where it is.
    if (segment >= 0) {
        QLineEdit* box = txtAD[U(2 * (segment + 1))];
        box->setFocus();
        box->selectAll();
    }
    return AdaptEnd::Retry;
}

}  // namespace qirel
