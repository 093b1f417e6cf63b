/*
 * Builds a dialog that converts a chosen loaded sample's points into text rows, lets the operator
 * pick sampling, columns, range and file kind, and shows the rows in a table. BuildControls
 * creates and wires every widget, then Form_Load fills them from tSettings().TextExport and the
 * loaded samples, so the two must run in that order. User actions go to view_ (SelectSample,
 * Apply, Save), and view_ calls back into the window methods below the last divider to store
 * options, lay out the grid, show rows, progress and a busy cursor. The export settings are shared
 * state: Form_Load reads them, and SaveTextOptions and the file-kind buttons write and save them.
 */
#include "tools/ui/dlg_textview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/result_grid.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/ui/captions_qt.h"
#include "core/ui/input_boxes.h"
#include "core/ui/qt_text.h"
#include "core/ui/value_label.h"
#include "core/write_failure.h"
#include "tools/ui/text_rows_model.h"

namespace qirel {

namespace {

// Positions and sizes are kept in twips and divided by 15 to give pixels; for example 8700 / 15 =
// 580, and 1400 / 15 = 93 by integer division.
constexpr int kTwipsPerPixel = 15;
// The dialog's place, from the main window's top-left corner, and its width.
constexpr int kLeftTwips = 8700;
constexpr int kTopTwips = 1400;
// 6360 / 15 = 424 pixels, used only as the dialog's minimum width, since the layout fixes the real
// size.
constexpr int kWidthTwips = 6360;
// Rows of the grid in view.
constexpr int kPageRows = 20;
// Background that PaintBox gives a disabled box, so a box the rules switched off reads as greyed
// out.
const QColor kDisabledBoxColor(0xE0, 0xE0, 0xE0);

// Formats with thousands commas; for example -1234567 gives digits "1234567", commas go in at
// index 4 and then 1 to make "1,234,567", and the sign is added back in front.
QString Grouped(std::int64_t n) {
    // "#,###,##0"
    QString digits = QString::number(n < 0 ? -n : n);
    // Inserting from the right keeps earlier insert positions valid; i > 0 stops a leading comma,
    // so "123" (i starts at 0) gets none.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// The decimals of range box k (2..11): those of its channel's quantity in the
// current test kind's graph setup.
int RangeDecimals(int k) { return GraphDecimals(CurrentGraph(), ChannelQuantity((k - 2) / 2)); }

}  // namespace

// view_ is given the prompts and this window, which it calls back through the methods under the
// last divider.
dlgTextview::dlgTextview(Prompts& prompts, std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)), prompts_(prompts), view_(prompts, *this) {
    setObjectName(QStringLiteral("dlgTextview"));
    // A fixed-size dialog with a title bar and close button only; CustomizeWindowHint drops the
    // other title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("텍스트 보기"));
    // Form_Load writes into the controls, so they must exist first.
    BuildControls();
    Form_Load();
}

dlgTextview::~dlgTextview() = default;

void dlgTextview::BuildControls() {
    // Sets a widget's object name from a Latin-1 literal and returns the widget, so creation and
    // naming fit in one statement.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    // The chosen sample and its point count.
    lblTitle[0] = new QLabel(QStringLiteral("데이터파일 선택:"), this);
    cboFilename = new QComboBox(this);
    named(cboFilename, "cboFilename");
    lblTitle[0]->setBuddy(cboFilename);
    lblTitle[2] = new QLabel(QStringLiteral("총데이터개수"), this);
    lblTotal = new QLabel(this);
    named(lblTotal, "lblTotal");
    MarkValueLabel(lblTotal, QStringLiteral("Total records"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFrameShape(QFrame::Panel);
    lblTotal->setFrameShadow(QFrame::Sunken);
    lblTotal->setMinimumWidth(90);

    // Sampling: by time interval or by point step.
    kindGroup_ = new QButtonGroup(this);
    // Box 0 is the interval, box 1 the step, and boxes 2..11 are from/to pairs for time,
    // displacement, load, elongation and strength. Boxes 8..11 are hidden and never placed in a
    // layout, yet they still load and store values.
    for (int i = 0; i < 12; ++i) {
        txtBuff[static_cast<std::size_t>(i)] = new QLineEdit(this);
        named(txtBuff[static_cast<std::size_t>(i)], qPrintable(QStringLiteral("txtBuff(%1)").arg(i)));
        txtBuff[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignRight);
        if (i >= 2) txtBuff[static_cast<std::size_t>(i)]->setMaxLength(10);
        if (i >= 8) txtBuff[static_cast<std::size_t>(i)]->hide();
    }
    static const char* const kBoxNames[12] = {"Interval", "Step", "Time from", "Time to", "Disp from", "Disp to",
                                              "Load from", "Load to", "Elong from", "Elong to", "Strength from",
                                              "Strength to"};
    for (int i = 0; i < 12; ++i) txtBuff[static_cast<std::size_t>(i)]->setAccessibleName(QString::fromLatin1(kBoxNames[i]));
    // InputBoxes reports a committed box through Reformat, and an index into boxes_ is the same as
    // the index into txtBuff.
    InputBoxes::Rules rules;
    rules.commit = [this](int k) { Reformat(k); };
    // Up and Down go round the boxes that are enabled and shown.
    rules.move = [this](int k, int key) {
        // The predicate makes Up and Down skip the hidden boxes 8..11 and whichever sampling or
        // range boxes the rules have disabled.
        return NextBox(k, key, 12, [this](int b) {
            const QLineEdit* box = txtBuff[static_cast<std::size_t>(b)];
            return box->isEnabled() && box->isVisibleTo(this);
        });
    };
    rules.numbers = true;
    rules.prompts = &prompts_;
    boxes_ = new InputBoxes({txtBuff.begin(), txtBuff.end()}, std::move(rules), this);
    for (int i = 0; i < 4; ++i) {
        lblUnit[static_cast<std::size_t>(i)] = new QLabel(this);
        named(lblUnit[static_cast<std::size_t>(i)], qPrintable(QStringLiteral("lblUnit(%1)").arg(i)));
    }
    static const char* const kUnitNames[4] = {"Interval unit", "Time unit", "Displacement unit", "Load unit"};
    for (int i = 0; i < 4; ++i) MarkValueLabel(lblUnit[static_cast<std::size_t>(i)], QString::fromLatin1(kUnitNames[i]));
    lblTitle[1] = new QLabel(QStringLiteral("개씩"), this);
    lblTitle[1]->setAccessibleName(QStringLiteral("Points per row"));
    auto* sampling = new QGridLayout;
    // Row 0 pairs "time" with the interval box and its unit; row 1 pairs "count" with the step box
    // and the points-per-row label.
    for (int i = 0; i < 2; ++i) {
        optKind[static_cast<std::size_t>(i)] = new QRadioButton(i == 0 ? QStringLiteral("시간") : QStringLiteral("개수"), this);
        named(optKind[static_cast<std::size_t>(i)], i == 0 ? "optKind(0)" : "optKind(1)");
        // Its caption ("Time") is also a column's and a range's.
        optKind[static_cast<std::size_t>(i)]->setAccessibleName(i == 0 ? QStringLiteral("Sample by time")
                                                                       : QStringLiteral("Sample by count"));
        // Button id equals the optKind index, and idToggled reruns ApplySamplingRule when a button
        // turns on.
        kindGroup_->addButton(optKind[static_cast<std::size_t>(i)], i);
        sampling->addWidget(optKind[static_cast<std::size_t>(i)], i, 0);
        sampling->addWidget(txtBuff[static_cast<std::size_t>(i)], i, 1);
    }
    sampling->addWidget(lblUnit[0], 0, 2);
    sampling->addWidget(lblTitle[1], 1, 2);
    sampling->setColumnStretch(1, 1);

    // File kind of the export.
    fraExt = new QGroupBox(QStringLiteral("확장자명"), this);
    extGroup_ = new QButtonGroup(this);
    auto* ext = new QVBoxLayout(fraExt);
    for (int i = 0; i < 2; ++i) {
        optTxtCsv[static_cast<std::size_t>(i)] = new QRadioButton(i == 0 ? QStringLiteral("*.txt") : QStringLiteral("*.csv"), fraExt);
        named(optTxtCsv[static_cast<std::size_t>(i)], i == 0 ? "optTxtCsv(0)" : "optTxtCsv(1)");
        // The id (0 txt, 1 csv) is exactly the value written to TextExport.FileKind.
        extGroup_->addButton(optTxtCsv[static_cast<std::size_t>(i)], i);
        ext->addWidget(optTxtCsv[static_cast<std::size_t>(i)]);
    }

    // The columns.
    fraCha = new QGroupBox(QStringLiteral("표시"), this);
    auto* cha = new QGridLayout(fraCha);
    // Six column checkboxes in two rows of three; their captions come from FormLanguage.
    for (int k = 0; k < 6; ++k) {
        chkItem[static_cast<std::size_t>(k)] = new QCheckBox(fraCha);
        named(chkItem[static_cast<std::size_t>(k)], qPrintable(QStringLiteral("chkItem(%1)").arg(k)));
        cha->addWidget(chkItem[static_cast<std::size_t>(k)], k / 3, k % 3);
    }

    // The range.
    chkLimit = new QCheckBox(QStringLiteral("구간선택"), this);
    named(chkLimit, "chkLimit");
    itemGroup_ = new QButtonGroup(this);
    auto* range = new QGridLayout;
    range->addWidget(chkLimit, 0, 0, 1, 5);
    // Channel c uses boxes 2c+2 and 2c+3 and unit label c+1; for example c = 1 (displacement)
    // gives boxes 4 and 5 and lblUnit[2].
    for (int c = 0; c < 3; ++c) {
        optItem[static_cast<std::size_t>(c)] = new QRadioButton(this);
        named(optItem[static_cast<std::size_t>(c)], qPrintable(QStringLiteral("optItem(%1)").arg(c)));
        static const char* const kRangeNames[3] = {"Time range", "Disp range", "Load range"};
        optItem[static_cast<std::size_t>(c)]->setAccessibleName(QString::fromLatin1(kRangeNames[c]));
        itemGroup_->addButton(optItem[static_cast<std::size_t>(c)], c);
        range->addWidget(optItem[static_cast<std::size_t>(c)], c + 1, 0);
        range->addWidget(txtBuff[static_cast<std::size_t>(2 * c + 2)], c + 1, 1);
        auto* dash = new QLabel(QStringLiteral("~"), this);
        dash->setAccessibleName(QStringLiteral("to"));
        range->addWidget(dash, c + 1, 2);
        range->addWidget(txtBuff[static_cast<std::size_t>(2 * c + 3)], c + 1, 3);
        range->addWidget(lblUnit[static_cast<std::size_t>(c + 1)], c + 1, 4);
    }
    range->setColumnStretch(1, 1);
    range->setColumnStretch(3, 1);

    // The rows: a view of every kept row.
    model_ = new TextRowsModel(this);
    grdTextView = new QTableView(this);
    named(grdTextView, "grdTextView");
    grdTextView->setAccessibleName(QStringLiteral("Converted rows"));
    grdTextView->setModel(model_);
    grdTextView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move from row to row; Tab and Shift+Tab leave the rows.
    grdTextView->setTabKeyNavigation(false);
    grdTextView->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTextView->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTextView->setWordWrap(false);
    grdTextView->verticalHeader()->hide();
    grdTextView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height of the font height plus 6, which the table height below relies on.
    const int rowHeight = fontMetrics().height() + 6;
    grdTextView->verticalHeader()->setDefaultSectionSize(rowHeight);
    grdTextView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdTextView->horizontalHeader()->setMinimumSectionSize(40);
    // A bar only where the rows do not all fit.
    grdTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Two header lines (title and unit) and a page of rows.
    const int headerHeight = 2 * fontMetrics().height() + 10;
    grdTextView->horizontalHeader()->setFixedHeight(headerHeight);
    grdTextView->setFixedHeight(headerHeight + kPageRows * rowHeight + 2 * grdTextView->frameWidth() +
                                grdTextView->horizontalScrollBar()->sizeHint().height());
    // vsbCnt is the table's own scroll bar, only renamed for lookup and accessibility.
    vsbCnt = grdTextView->verticalScrollBar();
    vsbCnt->setObjectName(QStringLiteral("vsbCnt"));
    vsbCnt->setAccessibleName(QStringLiteral("Row position"));

    // Buttons and progress.
    prbDataRead = new QProgressBar(this);
    named(prbDataRead, "prbDataRead");
    prbDataRead->setAccessibleName(QStringLiteral("Progress"));
    prbDataRead->setRange(0, 100);
    // Keeping the size while hidden stops the Save, Ok and Cancel buttons from shifting when the
    // progress bar shows or hides.
    QSizePolicy keep = prbDataRead->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    prbDataRead->setSizePolicy(keep);
    prbDataRead->hide();
    cmdSave = new QPushButton(this);
    named(cmdSave, "cmdSave");
    cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdSave->setAccessibleName(QStringLiteral("Text Save"));
    // With autoDefault off, none of these buttons becomes the default one, so Enter in an input
    // box presses none of them.
    cmdSave->setAutoDefault(false);
    cmdOk = new QPushButton(QStringLiteral("확인"), this);
    named(cmdOk, "cmdOk");
    cmdCancel = new QPushButton(QStringLiteral("취소"), this);
    named(cmdCancel, "cmdCancel");
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lblTitle[0]);
    top->addWidget(cboFilename, 1);
    auto* total = new QHBoxLayout;
    total->addWidget(lblTitle[2]);
    total->addWidget(lblTotal);
    total->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(sampling);
    left->addLayout(total);
    left->addLayout(range);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(fraCha);
    right->addWidget(fraExt);
    right->addStretch(1);
    auto* options = new QHBoxLayout;
    options->addLayout(left, 1);
    options->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(prbDataRead, 1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(grdTextView);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(kWidthTwips / kTwipsPerPixel);

    // activated fires only on the operator's choice, not on setCurrentIndex in Form_Load. The item
    // data holds the sample slot that view_ is switched to, and the total is then refreshed.
    connect(cboFilename, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        view_.SelectSample(cboFilename->itemData(index).toInt());
        lblTotal->setText(Grouped(view_.RowCount()));
    });
    connect(kindGroup_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) ApplySamplingRule();
    });
    // A group toggle fires once for the button turned off and once for the one turned on; only the
    // one turned on is stored and saved.
    connect(extGroup_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on) return;
        tSettings().TextExport.FileKind = static_cast<std::int16_t>(id);
        SaveSettingsReported(folder_, &prompts_);
    });
    connect(chkLimit, &QCheckBox::toggled, this, [this] { ApplyRangeRule(); });
    connect(itemGroup_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) ApplyRangeRule();
    });
    // Ok hands the work to view_ and does not close the dialog itself; only Cancel rejects.
    connect(cmdOk, &QPushButton::clicked, this, [this] { view_.Apply(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { view_.Save(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Places the dialog relative to the main window and loads the stored export options, the sample
// list and the unit captions into the controls.
void dlgTextview::Form_Load() {
    if (QWidget* main = parentWidget()) {
        // Offset from the main window's frame corner by (580, 93) pixels; with no parent the
        // dialog keeps its default place.
        const QPoint origin = main->window()->frameGeometry().topLeft();
        move(origin + QPoint(kLeftTwips / kTwipsPerPixel, kTopTwips / kTwipsPerPixel));
    }
    const TextExportOptions& o = tSettings().TextExport;

    cboFilename->clear();
    const int count = nSampleCount();
    cboFilename->setEnabled(count >= 1);
    // Item data is the slot index, so the combo index and the slot agree only because slots are
    // added in order from 0.
    for (int slot = 0; slot < count; ++slot) cboFilename->addItem(Q(GetSampleLabel(slot)), slot);
    if (count >= 1) cboFilename->setCurrentIndex(0);

    // A stored value other than 0 or 1 leaves both buttons unchecked; ApplySamplingRule then
    // treats that as "by count", enabling the step box only.
    if (o.Sampling == 0 || o.Sampling == 1) optKind[static_cast<std::size_t>(o.Sampling)]->setChecked(true);
    ApplySamplingRule();
    // Stored values are shown at fixed decimals: interval 2, step 0, and each range box at its
    // channel's graph decimals.
    boxes_->Set(0, FormatFixed(o.Interval, 2));
    boxes_->Set(1, FormatFixed(o.Step, 0));
    // Stored range k belongs to box k+2; for example Range[3] is the displacement "to" box 5.
    for (int k = 0; k < 10; ++k) boxes_->Set(k + 2, FormatFixed(o.Range[static_cast<std::size_t>(k)], RangeDecimals(k + 2)));
    // Without the blocker, the programmatic check would fire idToggled and save the settings file
    // again.
    if (o.FileKind == 0 || o.FileKind == 1) {
        // The stored choice shown: nothing to store again.
        const QSignalBlocker quiet(extGroup_);
        optTxtCsv[static_cast<std::size_t>(o.FileKind)]->setChecked(true);
    }
    // A column is checked only when its stored flag is exactly 1.
    for (int k = 0; k < 6; ++k) chkItem[static_cast<std::size_t>(k)]->setChecked(o.Column[static_cast<std::size_t>(k)] == 1);
    if (o.RangeChannel >= 0 && o.RangeChannel < 3) optItem[static_cast<std::size_t>(o.RangeChannel)]->setChecked(true);
    // toggled fires only when the state changes, so the ApplyRangeRule call at the end covers an
    // unchanged state.
    chkLimit->setChecked(o.RangeOn != 0);

    // Units 0 and 1 both show the time unit: one belongs to the interval, the other to the time
    // range.
    lblUnit[0]->setText(Q(UnitNameAt(aTimeUnitName(), tSettings().Units.Time)));
    lblUnit[1]->setText(Q(UnitNameAt(aTimeUnitName(), tSettings().Units.Time)));
    lblUnit[2]->setText(Q(UnitNameAt(aLengthUnitName(), tSettings().Units.Length)));
    lblUnit[3]->setText(Q(UnitNameAt(aLoadUnitName(), tSettings().Units.Load)));

    lblTotal->setText(Grouped(view_.RowCount()));
    FormLanguage();
    BuildTextGridHeader();
    ApplyRangeRule();
}

// Sets captions for Korean or English only; the checkbox and range captions are set one by one
// through CaptionIn.
void dlgTextview::FormLanguage() {
    static constexpr LanguageText kItems[6] = {{"순번", "Number"}, {"시간", "Time"},  {"변위", "Disp"},
                                               {"하중", "Load"},   {"신율", "Elong"}, {"강도", "Strength"}};
    static constexpr LanguageText kChannels[3] = {{"시간", "Time"}, {"변위", "Disp"}, {"하중", "Load"}};
    static constexpr LanguageText kSaveTip{"텍스트 저장", "Text Save"};
    // Other language codes leave the captions as they are.
    const int language = tSettings().Language;
    if (language != kLanguageKorean && language != kLanguageEnglish) return;
    SetCaptions({{this, {"텍스트 보기", "ASCII CONVERSION"}},
                 {lblTitle[0], {"데이터파일 선택:", "Data File:"}},
                 {optKind[0], {"시간", "Time"}},
                 {optKind[1], {"개수", "Count"}},
                 {lblTitle[1], {"개씩", ""}},
                 {lblTitle[2], {"총데이터개수", "Total Record"}},
                 {fraExt, {"확장자명", "Ext"}},
                 {fraCha, {"표시", "View"}},
                 {chkLimit, {"구간선택", "Range"}},
                 {cmdOk, {"확인", "Ok"}},
                 {cmdCancel, {"취소", "Cancel"}}},
                language);
    for (int k = 0; k < 6; ++k) chkItem[static_cast<std::size_t>(k)]->setText(CaptionIn(kItems[k], language));
    for (int c = 0; c < 3; ++c) optItem[static_cast<std::size_t>(c)]->setText(CaptionIn(kChannels[c], language));
    cmdSave->setToolTip(CaptionIn(kSaveTip, language));
}

void dlgTextview::PaintBox(QLineEdit* box) {
    QPalette p = box->palette();
    // An enabled box gets the dialog's active base colour, and a disabled one gets the fixed grey.
    p.setColor(QPalette::Base, box->isEnabled() ? palette().color(QPalette::Active, QPalette::Base) : kDisabledBoxColor);
    box->setPalette(p);
}

// Exactly one of the interval and step boxes is enabled, following the time button; its label or
// unit follows it.
void dlgTextview::ApplySamplingRule() {
    const bool byTime = optKind[0]->isChecked();
    txtBuff[0]->setEnabled(byTime);
    lblUnit[0]->setEnabled(byTime);
    txtBuff[1]->setEnabled(!byTime);
    lblTitle[1]->setEnabled(!byTime);
    PaintBox(txtBuff[0]);
    PaintBox(txtBuff[1]);
}

// Disables every range box and unit first, then enables only the checked channel's pair and unit,
// so a channel switch never leaves an old pair enabled.
void dlgTextview::ApplyRangeRule() {
    const bool on = chkLimit->isChecked();
    for (QRadioButton* o : optItem) o->setEnabled(on);
    for (int k = 2; k < 12; ++k) txtBuff[static_cast<std::size_t>(k)]->setEnabled(false);
    for (int u = 1; u < 4; ++u) lblUnit[static_cast<std::size_t>(u)]->setEnabled(false);
    if (!on) return;  // the boxes keep their colour
    const int c = itemGroup_->checkedId();
    // checkedId is -1 when no channel button is checked, and then every range box stays disabled.
    if (c >= 0 && c < 3) {
        txtBuff[static_cast<std::size_t>(2 * c + 2)]->setEnabled(true);
        txtBuff[static_cast<std::size_t>(2 * c + 3)]->setEnabled(true);
        lblUnit[static_cast<std::size_t>(c + 1)]->setEnabled(true);
    }
    // Boxes 8..11 are painted too; they are always disabled here.
    for (int k = 2; k < 12; ++k) PaintBox(txtBuff[static_cast<std::size_t>(k)]);
}

// Commit hook: reformats only boxes the operator edited. Box 0 goes to 2 decimals, box 1 through
// StepFromText to a whole number, and range box k to channel (k - 2) / 2's graph decimals; for
// example box 7 uses the load channel.
void dlgTextview::Reformat(int k) {
    // A box the operator did not edit keeps the text of the stored option: a
    // stored step below 1 would become 1, a change he never made.
    if (!boxes_->NewEdit()) return;
    const std::string text = boxes_->Text(k);
    std::string shown;
    if (k == 0) shown = FormatFixed(ParseLeadingNumber(text), 2);
    else if (k == 1) shown = FormatFixed(StepFromText(text), 0);
    else shown = FormatFixed(ParseLeadingNumber(text), RangeDecimals(k));
    boxes_->Reformat(k, shown);
}

// Reruns the range rule whenever the dialog is shown, and below whenever it becomes the active
// window, so the enabled boxes match the checkbox and channel again.
void dlgTextview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ApplyRangeRule();
}

void dlgTextview::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ApplyRangeRule();
}

// ---- What the conversion's logic asks of the window ----

void dlgTextview::SaveTextOptions() {
    // Commits any pending box edit first, so its reformatted value and edited flag are in place
    // before the entries are read.
    boxes_->CommitEdits();
    TextOptionEntries e;
    e.byTime = optKind[0]->isChecked();
    // What the operator typed into a box he edited, not its display.
    e.interval = boxes_->Entry(0).text;
    e.step = boxes_->Entry(1).text;
    for (int k = 0; k < 10; ++k) e.range[static_cast<std::size_t>(k)] = boxes_->Entry(k + 2).text;
    for (int k = 0; k < 6; ++k) e.columns[static_cast<std::size_t>(k)] = chkItem[static_cast<std::size_t>(k)]->isChecked();
    e.rangeChannel = itemGroup_->checkedId();
    e.rangeOn = chkLimit->isChecked();
    // Each box's edited flag goes with its text, so StoreTextOptions receives both for every box.
    for (int b = 0; b < boxes_->Count(); ++b) e.edited[static_cast<std::size_t>(b)] = boxes_->Edited(b);
    StoreTextOptions(e, tSettings().TextExport);
    // The boxes as they stand show the stored options now.
    for (int b = 0; b < boxes_->Count(); ++b) boxes_->Set(b, boxes_->Text(b));
    // Writes the settings to folder_, passing prompts_ to the save call.
    SaveSettingsReported(folder_, &prompts_);
}

void dlgTextview::BuildTextGridHeader() { model_->SetLayout(view_.GridLayout()); }

void dlgTextview::ShowTextPage() {
    // The model is given a pointer to view_'s rows, not a copy, and the view returns to the top.
    model_->SetRows(&view_.Rows());
    grdTextView->scrollToTop();
    // The first row becomes current when there is one; an empty result leaves no current row.
    if (model_->rowCount() > 0) grdTextView->setCurrentIndex(model_->index(0, 0));
}

// Every show or hide starts the bar from 0, so an earlier run's percentage never flashes.
void dlgTextview::ShowProgress(bool shown) {
    prbDataRead->setValue(0);
    prbDataRead->setVisible(shown);
}

void dlgTextview::SetProgress(int percent) { prbDataRead->setValue(percent); }

// Qt keeps override cursors on a stack, so each SetBusy(true) must be matched by one
// SetBusy(false) to bring the normal cursor back.
void dlgTextview::SetBusy(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

}  // namespace qirel
