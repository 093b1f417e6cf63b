/*
 * Edits the four limits of the current test kind, each as a row of check box, numeric box and unit
 * label, with InputBoxes handling the boxes by row index. Form_Load reads the test kind and load
 * range in force, gets the values to show from LimitDialogLoad and keeps them in shown_. Leaving
 * an edited box rewrites its text through LimitBoxText. On OK, pending edits are committed, every
 * box entry and check state is collected and handed with shown_ to LimitDialogCommit, and then the
 * settings are saved and the dialog is accepted.
 */
#include "machine/ui/dlg_limit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/calibration_records.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "core/ui/qt_text.h"
#include "machine/limit_setup.h"
#include "machine/ui/dialog_layout.h"
#include "core/ui/input_boxes.h"
#include "core/ui/value_label.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

struct RowDesign {
    const char* check;     // the check box's caption
    const char* checkTip;  // its tooltip
    const char* boxTip;    // the box's tooltip
    const char* boxName;   // the box's accessible name
};
// Rows 0 and 1 are the load limits and rows 2 and 3 the displacement limits. The constructor's i <
// 2 tests depend on this order.
constexpr RowDesign kRows[kLimitBoxes] = {
    {"+Load Limit:", "", "최대 하중값", "Load maximum"},
    {"-Load Limit:", "", "최소 하중값", "Load minimum"},
    {"+Disp Limit:", "시험 중에만 사용합니다.", "최대 변위값", "Displacement maximum"},
    {"-Disp Limit:", "시험 중에만 사용합니다.", "최소 변위값", "Displacement minimum"},
};

}  // namespace

dlgLimit::dlgLimit(std::filesystem::path folder, QWidget* parent) : QDialog(parent), folder_(std::move(folder)) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("LIMIT 설정"));

    fraLimit = new QFrame(this);
    fraLimit->setFrameShape(QFrame::Box);
    fraLimit->setFrameShadow(QFrame::Sunken);
    fraLimit->setFont(DialogFont());
    fraLimit->setAccessibleName(QStringLiteral("Limits"));
    auto* grid = new QGridLayout(fraLimit);
    grid->setHorizontalSpacing(8);
    const char* const unitNames[4] = {"Load maximum unit", "Load minimum unit", "Displacement maximum unit",
                                      "Displacement minimum unit"};
    for (int i = 0; i < kLimitBoxes; ++i) {
        const std::size_t b = static_cast<std::size_t>(i);
        auto* check = new QCheckBox(QString::fromUtf8(kRows[i].check), fraLimit);
        // The caption stands left of the box.
        check->setLayoutDirection(Qt::RightToLeft);
        check->setToolTip(QString::fromUtf8(kRows[i].checkTip));
        chkLimit[b] = check;
        auto* box = new QLineEdit(QStringLiteral("0.0"), fraLimit);
        box->setFont(DialogFont());
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setToolTip(QString::fromUtf8(kRows[i].boxTip));
        box->setAccessibleName(QString::fromUtf8(kRows[i].boxName));
        box->setFixedWidth(100);
        txtLimit[b] = box;
        // Form_Load replaces these design units with the units of the settings in force.
        auto* unit = new QLabel(i < 2 ? QStringLiteral("tf") : QStringLiteral("mm"), fraLimit);
        MarkValueLabel(unit, QString::fromUtf8(unitNames[i]));
        unit->setMinimumWidth(36);
        (i < 2 ? lblLoadUnit : lblDispUnit)[static_cast<std::size_t>(i % 2)] = unit;
        grid->addWidget(check, i, 0, Qt::AlignRight);
        grid->addWidget(box, i, 1);
        grid->addWidget(unit, i, 2);
    }

    // Up and Down go round the enabled boxes.
    InputBoxes::Rules rules;
    rules.commit = [this](int box) { BoxLeave(box); };
    rules.move = [this](int box, int key) {
        // The predicate reads a box's enabled state at the moment it is asked, so a box disabled
        // after opening is skipped as well.
        return NextBox(box, key, kLimitBoxes, [this](int b) { return txtLimit[static_cast<std::size_t>(b)]->isEnabled(); });
    };
    rules.enterKeepsText = true;
    rules.numbers = true;
    // The boxes are handed over in txtLimit's order, so an InputBoxes index is the same row index
    // that kRows, chkLimit and the value arrays use.
    boxes_ = new InputBoxes({txtLimit.begin(), txtLimit.end()}, std::move(rules), this);

    MakeOkCancel(this, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &dlgLimit::cmdOk_Click);

    LayOutWithButtons(this, fraLimit, {cmdOk, cmdCancel});

    Form_Load();
}

void dlgLimit::Form_Load() {
    kind_ = CurrentTestKind();
    range_ = tRangeOutput().LoadRange;
    // shown_ keeps what was shown at opening so that LimitDialogCommit receives it alongside the
    // final entries.
    shown_ = LimitDialogLoad(tSettings(), kind_, range_);
    const LimitDialogValues& v = shown_;
    for (QLabel* l : lblLoadUnit) l->setText(Q(v.forceUnit));
    for (QLabel* l : lblDispUnit) l->setText(Q(v.lengthUnit));
    for (std::size_t i = 0; i < kLimitBoxes; ++i) {
        // Box i and check box i take element i of the loaded values.
        boxes_->Set(static_cast<int>(i), v.boxes[i]);
        chkLimit[i]->setChecked(v.checked[i]);
    }
    FormLanguage();
}

void dlgLimit::FormLanguage() {
    const auto c = LimitDialogCaptionsFor(tSettings().Language, GetTestKindName(kind_));
    // When no captions exist for the language, the design title and button texts stay.
    if (!c) return;
    setWindowTitle(Q(c->title));
    cmdOk->setText(Q(c->ok));
    cmdCancel->setText(Q(c->cancel));
}

void dlgLimit::BoxLeave(int index) {
    // Only a new edit is re-formatted: a box the operator did not edit keeps
    // the stored value's text.
    if (!boxes_->NewEdit()) return;
    // LimitBoxText turns the typed text into the text shown, given the settings, the kind and the
    // row.
    boxes_->Reformat(index, LimitBoxText(tSettings(), kind_, index, boxes_->Text(index)));
}

void dlgLimit::cmdOk_Click() {
    // The kind and range are read again: the dialog is modal, so they are
    // those it opened with.
    kind_ = CurrentTestKind();
    range_ = tRangeOutput().LoadRange;
    // Pending edits are committed before each box's Entry is read, so a value still being typed is
    // taken.
    boxes_->CommitEdits();
    std::array<BoxEntry, kLimitBoxes> boxes;
    std::array<bool, kLimitBoxes> checked{};
    for (std::size_t i = 0; i < kLimitBoxes; ++i) {
        boxes[i] = boxes_->Entry(static_cast<int>(i));
        checked[i] = chkLimit[i]->isChecked();
    }
    LimitDialogCommit(tSettings(), kind_, range_, shown_, boxes, checked);
    // The dialog is accepted after the save without any result being checked.
    SaveSettingsReported(folder_);
    accept();
}

}  // namespace qirel
