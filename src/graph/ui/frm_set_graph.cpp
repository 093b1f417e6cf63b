/*
 * Builds the graph setup dialog in code, connects its handlers, and loads the stored setup of the
 * current test kind into it. Every control's handler records the choice and enables Apply only
 * when the value differs from the stored one. Form() gathers what the dialog shows, and
 * ApplyGraphSetupToProgram uses that when Apply or Ok is pressed. The line-count, range and
 * decimals boxes share one InputBoxes set in that order, and the constants below index that set.
 * The constructor must run BuildControls, Connect and Form_Load in that order, and Form_Load
 * disables Apply last because its setters have already fired the handlers.
 */
#include "graph/ui/frm_set_graph.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/box_entry.h"
#include "core/prompts.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"
#include "core/ui/captions_qt.h"
#include "core/ui/input_boxes.h"
#include "core/ui/qt_text.h"
#include "core/ui/value_label.h"
#include "core/write_failure.h"
#include "graph/graph_setup.h"
#include "graph/tick_layout.h"
#include "graph/ui/frame_titles.h"
#include "graph/ui/painter_surface.h"

namespace qirel {

namespace {

// The first box of each array in the dialog's set of boxes.
constexpr int kLineBox = 0;
// The two grid line-count boxes come first in the set, so the range boxes start at 2.
constexpr int kRangeBox = 2;
// The decimals boxes follow the range boxes. BuildControls fills ten range boxes, so with
// kSetGraphRangeBoxes at ten the decimals start at box 12.
constexpr int kPointBox = kRangeBox + kSetGraphRangeBoxes;

// Words for the accessible names of the axis options, indexed by the same row index as the options
// and the stored quantity.
constexpr std::array<const char*, 5> kQuantityNames = {"load", "displacement", "strength", "elongation", "time"};
// Row words for the accessible names of the range and decimals boxes. The sixth row, Area, has
// only a decimals box.
constexpr std::array<const char*, 6> kRowNames = {"Load", "Displacement", "Strength", "Elongation", "Time", "Area"};

// A sample of one inserted-line style beside its option.
class LineSample : public QWidget {
public:
    // The fixed size gives the sample a short horizontal strip beside its option in the style
    // grid.
    LineSample(int style, QWidget* parent) : QWidget(parent), style_(style) { setFixedSize(60, 12); }

protected:
    // Draws one line across the middle of the widget in the pen style that ToPenStyle gives for
    // the option's index.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, ToPenStyle(style_)));
        p.drawLine(0, height() / 2, width(), height() / 2);
    }

private:
    int style_;
};

// Sets both WindowText and ButtonText so that labels and the check box text turn blue. BlueTitle,
// by contrast, colours only a group box's title.
void Blue(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    w->setPalette(pal);
}

// A group box whose title alone is blue (its controls keep their colours).

QLineEdit* MakeBox(QWidget* parent, const QString& name, const QString& accessible, int maxLength,
                   Qt::Alignment align, int width) {
    // Object names follow the "txtBuff(n)" pattern given by the caller. maxLength caps how many
    // characters the operator can type, and the width is fixed so the grid columns line up.
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setMaxLength(maxLength);
    e->setAlignment(align);
    e->setFixedWidth(width);
    return e;
}

// A list named by its chosen item, as Qt names it; its caption says what it
// is for.
QComboBox* MakeList(QWidget* parent, const QString& name, QLabel* caption) {
    // The caption becomes the list's buddy, so the caption's shortcut moves focus to the list.
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    caption->setBuddy(c);
    return c;
}

// QSignalBlocker keeps clear() and addItem() from emitting currentIndexChanged, so refilling a
// list never runs the Apply-enabling handler. Each item's data is its position in the entries.
void Fill(QComboBox* c, const std::vector<std::string>& entries) {
    QSignalBlocker block(c);
    c->clear();
    for (std::size_t i = 0; i < entries.size(); ++i) c->addItem(Q(entries[i]), static_cast<int>(i));
}

// Selects the list index, or nothing when the list has no such entry.
void Select(QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1); }

// Sets one option of a group on, or none.
void SetOption(QButtonGroup* group, const std::array<QRadioButton*, 5>& options, int index) {
    // In an exclusive group, checking one option unchecks the others.
    if (index >= 0 && index < 5) {
        options[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive QButtonGroup does not let its checked button be unchecked. Exclusivity is
    // lifted while all options are cleared and restored afterwards, which leaves the group with
    // none checked.
    group->setExclusive(false);
    for (QRadioButton* o : options) o->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

// The controls must exist before Connect wires them. The handlers must be connected before
// Form_Load, because Form_Load relies on the setters running them and then disables Apply as its
// final step.
FrmSetGraph::FrmSetGraph(const std::filesystem::path& folder, GraphSetupHost& host,
                         KeptAxisRanges& keptRanges, QWidget* parent)
    : QDialog(parent), folder_(folder), host_(host), keptRanges_(keptRanges) {
    setObjectName("frmSetGraph");
    // A fixed-size dialog with a title bar and a close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // A placeholder title. FormLanguage replaces it with the test kind's name in Korean or
    // English.
    setWindowTitle(QString::fromUtf8("화면범위설정 ( )"));
    BuildControls();
    Connect();
    Form_Load();
}

// ---------------------------------------------------------------------------
// Controls

void FrmSetGraph::BuildControls() {
    // The axis-quantity table: a column of options per axis.
    fraAxle = new QGroupBox(this);
    fraAxle->setObjectName("fraAxle");
    auto* axle = new QGridLayout(fraAxle);
    // Grid columns: 0 holds the row caption, 1 the X options, 2 the Y options, 3 the second-Y
    // options. Row 0 holds the axis headings.
    axle->setHorizontalSpacing(14);
    lblAxisX = new QLabel(QString::fromUtf8("X축"), fraAxle);
    lblAxisY = new QLabel(QString::fromUtf8("Y축"), fraAxle);
    chkY1 = new QCheckBox("Y1", fraAxle);
    lblAxisX->setObjectName("lblAxisX");
    lblAxisY->setObjectName("lblAxisY");
    chkY1->setObjectName("chkY1");
    chkY1->setAccessibleName("Second Y axis");
    for (QWidget* w : {static_cast<QWidget*>(lblAxisX), static_cast<QWidget*>(lblAxisY), static_cast<QWidget*>(chkY1)})
        Blue(w);
    axle->addWidget(lblAxisX, 0, 1, Qt::AlignHCenter);
    axle->addWidget(lblAxisY, 0, 2, Qt::AlignHCenter);
    axle->addWidget(chkY1, 0, 3, Qt::AlignHCenter);
    // Each axis column gets its own group, so one option per column can be checked. The id of each
    // button is its row, which is the quantity index.
    xGroup_ = new QButtonGroup(this);
    yGroup_ = new QButtonGroup(this);
    y1Group_ = new QButtonGroup(this);
    // Row captions in Korean. FormLanguage resets them when the language is Korean or English.
    static const char* const kVcTitles[5] = {"하중:", "변위:", "강도:", "신율:", "시간:"};
    for (int r = 0; r < 5; ++r) {
        const auto i = static_cast<std::size_t>(r);
        lblVcTitle[i] = new QLabel(QString::fromUtf8(kVcTitles[r]), fraAxle);
        lblVcTitle[i]->setObjectName(QString("lblVcTitle(%1)").arg(r));
        axle->addWidget(lblVcTitle[i], r + 1, 0);
        const QString quantity = kQuantityNames[i];
        optX[i] = new QRadioButton(fraAxle);
        optX[i]->setObjectName(QString("optX(%1)").arg(r));
        optX[i]->setAccessibleName("X axis " + quantity);
        optY[i] = new QRadioButton(fraAxle);
        optY[i]->setObjectName(QString("optY(%1)").arg(r));
        optY[i]->setAccessibleName("Y axis " + quantity);
        optY1[i] = new QRadioButton(fraAxle);
        optY1[i]->setObjectName(QString("optY1(%1)").arg(r));
        optY1[i]->setAccessibleName("Second Y axis " + quantity);
        xGroup_->addButton(optX[i], r);
        yGroup_->addButton(optY[i], r);
        y1Group_->addButton(optY1[i], r);
        axle->addWidget(optX[i], r + 1, 1, Qt::AlignHCenter);
        axle->addWidget(optY[i], r + 1, 2, Qt::AlignHCenter);
        axle->addWidget(optY1[i], r + 1, 3, Qt::AlignHCenter);
    }
    // Time lies on the X axis only.
    optY[4]->hide();
    // Hidden buttons stay in their groups, so SetOption can still address index 4 of optY and
    // optY1.
    optY1[4]->hide();

    // The range, unit and decimals table.
    fraRange = new QGroupBox(this);
    fraRange->setObjectName("fraRange");
    auto* range = new QGridLayout(fraRange);
    range->setHorizontalSpacing(6);
    static const char* const kTitles[4] = {"Min", "Max", "Unit", "Decimal"};
    // Column 2 holds the dash between Min (column 1) and Max (column 3), so the headings skip it.
    // Columns 4 and 5 hold the unit and the decimals.
    static const int kTitleColumn[4] = {1, 3, 4, 5};
    for (int t = 0; t < 4; ++t) {
        auto*& l = lblTitle[static_cast<std::size_t>(t)];
        l = new QLabel(kTitles[t], fraRange);
        l->setObjectName(QString("lblTitle(%1)").arg(t));
        Blue(l);
        range->addWidget(l, 0, kTitleColumn[t], Qt::AlignHCenter);
    }
    static const char* const kGrTitles[6] = {"하중:", "변위:", "강도:", "신율:", "시간:", "면적:"};
    for (int r = 0; r < 6; ++r) {
        const auto i = static_cast<std::size_t>(r);
        lblGrTitle[i] = new QLabel(QString::fromUtf8(kGrTitles[r]), fraRange);
        lblGrTitle[i]->setObjectName(QString("lblGrTitle(%1)").arg(r));
        range->addWidget(lblGrTitle[i], r + 1, 0);
        // Only the first five rows get a min/max pair. The Area row (r == 5) has a unit and
        // decimals only.
        if (r < 5) {
            for (int k = 0; k < 2; ++k) {
                // Row r's minimum is txtBuff[2r] and its maximum txtBuff[2r+1]. For example, the
                // Strength row (r = 2) uses txtBuff 4 and 5, which are set boxes 6 and 7.
                const int b = 2 * r + k;
                txtBuff[static_cast<std::size_t>(b)] =
                    MakeBox(fraRange, QString("txtBuff(%1)").arg(b), QString(kRowNames[r]) + (k == 0 ? " minimum" : " maximum"),
                            10, Qt::AlignRight | Qt::AlignVCenter, 90);
                // Default text shown until Form_Load puts the stored values in the boxes.
                txtBuff[static_cast<std::size_t>(b)]->setText(k == 0 ? "0.00" : "10.00");
                range->addWidget(txtBuff[static_cast<std::size_t>(b)], r + 1, k == 0 ? 1 : 3);
            }
            auto* dash = new QFrame(fraRange);
            dash->setObjectName(QString("Line1(%1)").arg(r + 6));
            dash->setFrameShape(QFrame::HLine);
            dash->setFixedWidth(10);
            range->addWidget(dash, r + 1, 2);
        }
        // Every one of the six rows has a decimals box of at most two characters.
        txtPoint[i] = MakeBox(fraRange, QString("txtPoint(%1)").arg(r), QString(kRowNames[r]) + " decimals", 2,
                              Qt::AlignCenter, 36);
        txtPoint[i]->setText("0");
        range->addWidget(txtPoint[i], r + 1, 5, Qt::AlignHCenter);
    }
    // Each unit list by its row's caption.
    cboLoadUnit = MakeList(fraRange, "cboLoadUnit", lblGrTitle[0]);
    cboDispUnit = MakeList(fraRange, "cboDispUnit", lblGrTitle[1]);
    cboStreUnit = MakeList(fraRange, "cboStreUnit", lblGrTitle[2]);
    cboTimeUnit = MakeList(fraRange, "cboTimeUnit", lblGrTitle[4]);
    cboAreaUnit = MakeList(fraRange, "cboAreaUnit", lblGrTitle[5]);
    cboTimeUnit->addItem("sec", 0);
    lblElonUnit = new QLabel("%", fraRange);
    lblElonUnit->setObjectName("lblElonUnit");
    MarkValueLabel(lblElonUnit, "Elongation unit");
    cboStreUnit->setMinimumWidth(170);
    // The unit column is 4, and rows 1 to 6 match the caption rows: load, displacement, strength,
    // elongation, time, area.
    range->addWidget(cboLoadUnit, 1, 4);
    range->addWidget(cboDispUnit, 2, 4);
    range->addWidget(cboStreUnit, 3, 4);
    range->addWidget(lblElonUnit, 4, 4);
    range->addWidget(cboTimeUnit, 5, 4);
    range->addWidget(cboAreaUnit, 6, 4);

    // The switches.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    auto* switches = new QVBoxLayout(Frame1);
    // Index 0 and index 1 map to autoScale[0] and autoScale[1] in the form.
    chkGAutoSize[0] = new QCheckBox(QString::fromUtf8("그래프크기 자동조절(시험중)"), Frame1);
    chkGAutoSize[1] = new QCheckBox(QString::fromUtf8("그래프크기 자동조절(불러오기)"), Frame1);
    chkBrkView = new QCheckBox(QString::fromUtf8("파단점 이후 보기"), Frame1);
    chkGAutoSize[0]->setObjectName("chkGAutoSize(0)");
    chkGAutoSize[1]->setObjectName("chkGAutoSize(1)");
    chkBrkView->setObjectName("chkBrkView");
    for (QWidget* w : {static_cast<QWidget*>(chkGAutoSize[0]), static_cast<QWidget*>(chkGAutoSize[1]),
                       static_cast<QWidget*>(chkBrkView)})
        switches->addWidget(w);
    switches->addStretch(1);

    // The grid divisions.
    fraLine = new QGroupBox(QString::fromUtf8("X/Y축 라인갯수"), this);
    fraLine->setObjectName("fraLine");
    BlueTitle(fraLine);
    auto* lines = new QGridLayout(fraLine);
    chkXLineHold = new QCheckBox(QString::fromUtf8("X축 고정"), fraLine);
    chkYLineHold = new QCheckBox(QString::fromUtf8("Y축 고정"), fraLine);
    chkXLineHold->setObjectName("chkXLineHold");
    chkYLineHold->setObjectName("chkYLineHold");
    // The order X then Y matches the txtLine and lblUnit indices that LineHoldClicked uses for an
    // axis.
    QCheckBox* holds[2] = {chkXLineHold, chkYLineHold};
    for (int a = 0; a < 2; ++a) {
        const auto i = static_cast<std::size_t>(a);
        txtLine[i] = MakeBox(fraLine, QString("txtLine(%1)").arg(a), a == 0 ? "X grid lines" : "Y grid lines", 2,
                             Qt::AlignCenter, 36);
        txtLine[i]->setText("10");
        lblUnit[i] = new QLabel(QString::fromUtf8("라인"), fraLine);
        lblUnit[i]->setObjectName(QString("lblUnit(%1)").arg(a));
        lines->addWidget(holds[a], a, 0);
        lines->addWidget(txtLine[i], a, 1);
        lines->addWidget(lblUnit[i], a, 2);
    }
    // The stretch below the two rows keeps them at the top when the frame is taller than they are.
    lines->setRowStretch(2, 1);

    // The inserted lines and their style.
    fraLineInsert = new QGroupBox(QString::fromUtf8("Line삽입"), this);
    fraLineInsert->setObjectName("fraLineInsert");
    BlueTitle(fraLineInsert);
    auto* insert = new QGridLayout(fraLineInsert);
    static const char* const kLiTitles[2] = {"X 축:", "Y 축:"};
    for (int a = 0; a < 2; ++a) {
        lblLiTitle[static_cast<std::size_t>(a)] = new QLabel(QString::fromUtf8(kLiTitles[a]), fraLineInsert);
        lblLiTitle[static_cast<std::size_t>(a)]->setObjectName(QString("lblLiTitle(%1)").arg(a));
    }
    cboLineX = MakeList(fraLineInsert, "cboLineX", lblLiTitle[0]);
    cboLineY = MakeList(fraLineInsert, "cboLineY", lblLiTitle[1]);
    QComboBox* counts[2] = {cboLineX, cboLineY};
    for (int a = 0; a < 2; ++a) {
        // Item n holds the count n, so the list's current index equals the count. Select() and
        // currentIndex() then carry the stored count both ways unchanged.
        for (int n = 0; n < kInsertLineChoices; ++n) counts[a]->addItem(QString::number(n), n);
        insert->addWidget(lblLiTitle[static_cast<std::size_t>(a)], a, 0);
        insert->addWidget(counts[a], a, 1);
    }
    // A white boxed area that holds each style option beside its sample line.
    Picture1 = new QFrame(fraLineInsert);
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    auto* styles = new QGridLayout(Picture1);
    styles->setContentsMargins(6, 3, 6, 3);
    styles->setVerticalSpacing(1);
    lineGroup_ = new QButtonGroup(this);
    static const char* const kStyleNames[kInsertLineStyles] = {"solid", "dash", "dot", "dash-dot", "dash-dot-dot"};
    for (int k = 0; k < kInsertLineStyles; ++k) {
        const auto i = static_cast<std::size_t>(k);
        optLine[i] = new QRadioButton(Picture1);
        optLine[i]->setObjectName(QString("optLine(%1)").arg(k));
        optLine[i]->setAccessibleName(QString("Inserted line ") + kStyleNames[k]);
        // The ids are the style indices, so checkedId() in Form() returns the chosen style, or -1
        // when none is checked.
        lineGroup_->addButton(optLine[i], k);
        linInSert[i] = new LineSample(k, Picture1);
        linInSert[i]->setObjectName(QString("linInSert(%1)").arg(k));
        styles->addWidget(optLine[i], k, 0);
        styles->addWidget(linInSert[i], k, 1);
    }
    // The style box spans three rows of column 2, beside the two count lists.
    insert->addWidget(Picture1, 0, 2, 3, 1);
    insert->setRowStretch(2, 1);

    // The buttons: Enter in a box commits the box and presses none of them.
    cmdOk = new QPushButton(QString::fromUtf8("확인"), this);
    cmdCancel = new QPushButton(QString::fromUtf8("취소"), this);
    cmdAdapt = new QPushButton(QString::fromUtf8("적용"), this);
    cmdOk->setObjectName("cmdOk");
    cmdCancel->setObjectName("cmdCancel");
    cmdAdapt->setObjectName("cmdAdapt");
    for (QPushButton* b : {cmdOk, cmdCancel, cmdAdapt}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(fraAxle);
    top->addWidget(fraRange, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame1);
    bottom->addWidget(fraLine);
    bottom->addWidget(fraLineInsert);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdAdapt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized, which matches the fixed-size
    // window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The order line counts, ranges, decimals is what kLineBox, kRangeBox and kPointBox index.
    // Reordering these inserts would send every box index to the wrong box.
    std::vector<QLineEdit*> boxes(txtLine.begin(), txtLine.end());
    boxes.insert(boxes.end(), txtBuff.begin(), txtBuff.end());
    boxes.insert(boxes.end(), txtPoint.begin(), txtPoint.end());
    InputBoxes::Rules rules;
    // A box's commit runs BoxLeft with its set index, and arrow keys ask MoveFocus for the next
    // box.
    rules.commit = [this](int box) { BoxLeft(box); };
    rules.move = [this](int box, int key) { return MoveFocus(box, key); };
    rules.enterKeepsText = true;
    rules.numbers = true;
    boxes_ = new InputBoxes(boxes, std::move(rules), this);
}

void FrmSetGraph::Connect() {
    for (int i = 0; i < 5; ++i) {
        // toggled fires for the option turned off as well as the one turned on, so only the "on"
        // call acts. For example, with stored X quantity 1, picking optX[3] sets nXChoice to 3 and
        // enables Apply. Picking optX[1] again does not disable Apply.
        connect(optX[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            nXChoice = i;
            EnableApplyWhen(i != Stored().XQuantity);
        });
        connect(optY[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            aYChoice[0] = i;
            EnableApplyWhen(i != Stored().YQuantity[0]);
        });
        connect(optY1[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            aYChoice[1] = i;
            EnableApplyWhen(i != Stored().YQuantity[1]);
        });
    }
    // Switching the second Y axis always counts as a change.
    connect(chkY1, &QCheckBox::toggled, this, [this] { chkY1_Click(); });
    connect(chkXLineHold, &QCheckBox::toggled, this, [this] { LineHoldClicked(0); });
    connect(chkYLineHold, &QCheckBox::toggled, this, [this] { LineHoldClicked(1); });
    for (QCheckBox* c : {chkGAutoSize[0], chkGAutoSize[1], chkBrkView})
        connect(c, &QCheckBox::toggled, this, [this] { EnableApplyWhen(true); });

    // Compares a new list index with one field of the settings' shared unit group, which the
    // caller's getter selects. It does not compare with the per-kind graph setup.
    const auto unitList = [this](QComboBox* c, auto stored) {
        connect(c, &QComboBox::currentIndexChanged, this,
                [this, stored](int index) { EnableApplyWhen(index != stored(tSettings().Units)); });
    };
    unitList(cboLoadUnit, [](const SettingsRecord::UnitsGroup& u) { return int{u.Load}; });
    unitList(cboDispUnit, [](const SettingsRecord::UnitsGroup& u) { return int{u.Length}; });
    unitList(cboStreUnit, [](const SettingsRecord::UnitsGroup& u) { return int{u.Stress}; });
    unitList(cboAreaUnit, [](const SettingsRecord::UnitsGroup& u) { return int{u.Area}; });
    unitList(cboTimeUnit, [](const SettingsRecord::UnitsGroup& u) { return int{u.Time}; });
    // Inserted-line counts and style are compared with the current test kind's stored setup.
    connect(cboLineX, &QComboBox::currentIndexChanged, this,
            [this](int index) { EnableApplyWhen(index != Stored().InsertLinesX); });
    connect(cboLineY, &QComboBox::currentIndexChanged, this,
            [this](int index) { EnableApplyWhen(index != Stored().InsertLinesY); });
    for (int k = 0; k < kInsertLineStyles; ++k)
        connect(optLine[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) EnableApplyWhen(k != Stored().InsertLineStyle);
        });

    connect(cmdAdapt, &QPushButton::clicked, this, [this] { cmdAdapt_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // Cancel only closes. Anything applied earlier with Apply stays in effect.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------------------
// Loading

const GraphSetup& FrmSetGraph::Stored() const { return tSettings().Graph[static_cast<std::size_t>(nGraphKind)]; }

void FrmSetGraph::Form_Load() {
    // The position is given in twips and converted to pixels.
    move(static_cast<int>(8100 / kTwipsPerPixel), static_cast<int>(1500 / kTwipsPerPixel));
    // Must come first, because the handlers fired by the setters below compare against Stored(),
    // which is indexed by nGraphKind.
    nGraphKind = CurrentTestKind();
    // The lists are filled before Select runs. Select on an empty list would find no such index
    // and leave nothing selected.
    FillUnitLists();
    FillStrengthUnits();

    const GraphSetupForm f = LoadGraphSetupForm(tSettings(), nGraphKind);
    // An out-of-range stored index checks no option and fires no handler. The direct assignments
    // below keep the tracked choices equal to the loaded values either way.
    SetOption(xGroup_, optX, f.xQuantity);
    SetOption(yGroup_, optY, f.yQuantity[0]);
    SetOption(y1Group_, optY1, f.yQuantity[1]);
    nXChoice = f.xQuantity;
    aYChoice = f.yQuantity;

    // setChecked emits toggled only when the state actually changes, so the enabling step is run
    // directly to match the loaded state.
    chkY1->setChecked(f.secondYAxis);
    chkY1_Click();

    chkXLineHold->setChecked(f.xLinesFixed);
    chkYLineHold->setChecked(f.yLinesFixed);
    // Called directly for the same reason: an unchanged check state emits nothing, yet the count
    // box's enabled state must follow it.
    LineHoldClicked(0);
    LineHoldClicked(1);
    for (std::size_t a = 0; a < 2; ++a) boxes_->Set(kLineBox + static_cast<int>(a), f.lines[a]);

    Select(cboLineX, f.insertLinesX);
    Select(cboLineY, f.insertLinesY);
    SetOption(lineGroup_, optLine, f.insertLineStyle);

    // Range box b is set box kRangeBox + b, and decimals box d is set box kPointBox + d.
    for (std::size_t b = 0; b < txtBuff.size(); ++b) boxes_->Set(kRangeBox + static_cast<int>(b), f.range[b]);
    for (std::size_t d = 0; d < txtPoint.size(); ++d) boxes_->Set(kPointBox + static_cast<int>(d), f.decimals[d]);

    Select(cboLoadUnit, f.loadUnit);
    Select(cboDispUnit, f.lengthUnit);
    Select(cboStreUnit, f.stressUnit);
    Select(cboAreaUnit, f.areaUnit);
    Select(cboTimeUnit, f.timeUnit);

    chkGAutoSize[0]->setChecked(f.autoScale[0]);
    chkGAutoSize[1]->setChecked(f.autoScale[1]);
    chkBrkView->setChecked(f.breakPointView);

    // Runs after the loading, so the title can carry the kind's name.
    FormLanguage();
    // Setting the controls above ran their handlers; the dialog as loaded
    // counts as unchanged.
    cmdAdapt->setEnabled(false);
}

void FrmSetGraph::FillUnitLists() {
    // The area entries depend on the language. The other lists here do not take it.
    const int language = tSettings().Language;
    Fill(cboLoadUnit, LoadUnitEntries());
    Fill(cboDispUnit, LengthUnitEntries());
    Fill(cboAreaUnit, AreaUnitEntries(language));
    Fill(cboTimeUnit, TimeUnitEntries());
}

// The strength list's entries come from StrengthPerLength() and the language, and it is filled
// separately from the other unit lists.
void FrmSetGraph::FillStrengthUnits() { Fill(cboStreUnit, StrengthUnitEntries(StrengthPerLength(), tSettings().Language)); }

void FrmSetGraph::FormLanguage() {
    // The test kind's name goes between the title's parentheses.
    static constexpr LanguageText kTitle{"화면범위설정 (", "Set Graph Range ("};
    static constexpr LanguageText kVcTitles[5] = {
        {"하중:", "Load:"}, {"변위:", "Displacement:"}, {"강도:", "Strength:"}, {"신율:", "Elong:"}, {"시간:", "Time:"}};
    static constexpr LanguageText kLine{"라인", "Line"};
    static constexpr LanguageText kTitles[4] = {{"최소", "Min."}, {"최대", "Max."}, {"단위", "Unit"}, {"소수점", "Decimal"}};
    static constexpr LanguageText kGrTitles[6] = {{"하중:", "Load:"}, {"변위:", "Displacement:"}, {"강도:", "Strength:"},
                                                  {"신율:", "Elong:"}, {"시간:", "Time:"},          {"면적:", "Area:"}};
    // Other language codes leave the captions as they are.
    const int language = tSettings().Language;
    // The title and every caption below keep their current text for any other code.
    if (language != kLanguageKorean && language != kLanguageEnglish) return;
    // For example, in English the title becomes "Set Graph Range (" followed by the kind's name
    // and ")".
    setWindowTitle(CaptionIn(kTitle, language) + Q(GetTestKindName(nGraphKind, language)) + ")");
    for (std::size_t r = 0; r < 5; ++r) lblVcTitle[r]->setText(CaptionIn(kVcTitles[r], language));
    for (QLabel* l : lblUnit) l->setText(CaptionIn(kLine, language));
    for (std::size_t t = 0; t < 4; ++t) lblTitle[t]->setText(CaptionIn(kTitles[t], language));
    for (std::size_t r = 0; r < 6; ++r) lblGrTitle[r]->setText(CaptionIn(kGrTitles[r], language));
    // Each control gets the Korean or English caption of its pair according to the language.
    SetCaptions({{lblAxisX, {"X축", "X-Axis"}},
                 {lblAxisY, {"Y축", "Y-Axis"}},
                 {fraLineInsert, {"Line삽입", "Insert Line"}},
                 {lblLiTitle[0], {"X 축:", "X Axis:"}},
                 {lblLiTitle[1], {"Y 축:", "Y Axis:"}},
                 {fraLine, {"X/Y축 라인갯수", "X/Y Axis Fix"}},
                 {chkXLineHold, {"X축 고정", "X-Axis Fix"}},
                 {chkYLineHold, {"Y축 고정", "Y-Axis Fix"}},
                 {chkGAutoSize[0], {"그래프크기 자동조절(시험중)", "Auto Rescale (Real time Curve)"}},
                 {chkGAutoSize[1], {"그래프크기 자동조절(불러오기)", "Auto Rescale (at File Open)"}},
                 {chkBrkView, {"파단점 이후 보기", "Break Point View"}},
                 {cmdOk, {"확인", "Ok"}},
                 {cmdCancel, {"취소", "Cancel"}},
                 {cmdAdapt, {"적용", "Adapt"}}},
                language);
}

// ---------------------------------------------------------------------------
// Changes

void FrmSetGraph::EnableApplyWhen(bool changed) {
    // Only ever enables Apply. Form_Load and cmdAdapt_Click are the only places that disable it,
    // so undoing a change by hand leaves Apply enabled.
    if (changed) cmdAdapt->setEnabled(true);
}

void FrmSetGraph::chkY1_Click() {
    // The second-Y options are enabled only while Y1 is checked. Their checked option, and with it
    // aYChoice[1], stays as it was.
    for (QRadioButton* o : optY1) o->setEnabled(chkY1->isChecked());
    EnableApplyWhen(true);
}

void FrmSetGraph::LineHoldClicked(int axis) {
    const bool on = (axis == 0 ? chkXLineHold : chkYLineHold)->isChecked();
    // The count box and its unit label are usable only while the axis's fix box is checked.
    // MoveFocus skips the disabled box.
    txtLine[static_cast<std::size_t>(axis)]->setEnabled(on);
    lblUnit[static_cast<std::size_t>(axis)]->setEnabled(on);
    EnableApplyWhen(true);
}

// Builds the form from the dialog's controls for ApplyGraphSetupToProgram.
GraphSetupForm FrmSetGraph::Form() const {
    GraphSetupForm f;
    f.kind = nGraphKind;
    // The axis quantities come from the choices the handlers tracked, not from reading the button
    // groups.
    f.xQuantity = nXChoice;
    f.yQuantity = aYChoice;
    f.secondYAxis = chkY1->isChecked();
    f.xLinesFixed = chkXLineHold->isChecked();
    f.yLinesFixed = chkYLineHold->isChecked();
    // What the operator typed into a box he edited, not its display.
    const auto typed = [this](int box, std::string& text, bool& edited) {
        // Each box's text comes with a flag telling whether the operator edited it.
        const BoxEntry e = boxes_->Entry(box);
        text = e.text;
        edited = e.edited;
    };
    for (std::size_t a = 0; a < 2; ++a) typed(kLineBox + static_cast<int>(a), f.lines[a], f.linesEdited[a]);
    f.insertLinesX = cboLineX->currentIndex();
    f.insertLinesY = cboLineY->currentIndex();
    // The value is -1 when no style option is checked.
    f.insertLineStyle = lineGroup_->checkedId();
    for (std::size_t d = 0; d < txtPoint.size(); ++d)
        typed(kPointBox + static_cast<int>(d), f.decimals[d], f.decimalsEdited[d]);
    for (std::size_t b = 0; b < txtBuff.size(); ++b) typed(kRangeBox + static_cast<int>(b), f.range[b], f.rangeEdited[b]);
    f.autoScale = {chkGAutoSize[0]->isChecked(), chkGAutoSize[1]->isChecked()};
    f.breakPointView = chkBrkView->isChecked();
    // An unselected list gives -1 here.
    f.loadUnit = static_cast<std::int16_t>(cboLoadUnit->currentIndex());
    f.lengthUnit = static_cast<std::int16_t>(cboDispUnit->currentIndex());
    f.stressUnit = static_cast<std::int16_t>(cboStreUnit->currentIndex());
    f.areaUnit = static_cast<std::int16_t>(cboAreaUnit->currentIndex());
    f.timeUnit = static_cast<std::int16_t>(cboTimeUnit->currentIndex());
    return f;
}

// ---------------------------------------------------------------------------
// Apply, Ok

bool FrmSetGraph::cmdAdapt_Click() {
    // Commits a box that is still being edited first. Its BoxLeft can then enable Apply before the
    // check below.
    boxes_->CommitEdits();
    // A disabled Apply means nothing changed. Returning true still lets Ok close the dialog.
    if (!cmdAdapt->isEnabled()) return true;
    // Apply is disabled before applying. It stays disabled after a successful apply.
    cmdAdapt->setEnabled(false);
    const GraphApplyResult r = ApplyGraphSetupToProgram(Form(), folder_, host_, keptRanges_);
    if (!r.refused.empty()) {
        // Nothing changed: the dialog stays as the operator left it.
        cmdAdapt->setEnabled(true);
        // Without a prompts object no message is shown, but the refusal is still reported by
        // returning false.
        if (Prompts* prompts = WriteFailurePrompts()) {
            const int language = tSettings().Language;
            prompts->Show(UnitChangeRefusedText(r.refused, language), NumberTooLargeTitle(language), PromptIcon::Warning);
        }
        return false;
    }
    // When nothing was applied, true is returned and Apply stays disabled.
    if (!r.applied) return true;
    // The range boxes show the ranges the apply returned, which can differ from the typed text,
    // for example after a unit conversion.
    for (std::size_t b = 0; b < txtBuff.size(); ++b) boxes_->Set(kRangeBox + static_cast<int>(b), r.range[b]);
    // The counts and decimals as typed are the stored ones now.
    for (int b = 0; b < kRangeBox; ++b) boxes_->Set(b, boxes_->Text(b));
    // The decimals run from kPointBox to the end of the set.
    for (int b = kPointBox; b < boxes_->Count(); ++b) boxes_->Set(b, boxes_->Text(b));
    return true;
}

void FrmSetGraph::cmdOk_Click() {
    // The dialog closes only when Apply did not refuse, so a refused unit change keeps it open.
    if (cmdAdapt_Click()) accept();
}

// ---------------------------------------------------------------------------
// The boxes

void FrmSetGraph::BoxLeft(int box) {
    // Only a new edit is re-formatted: a box the operator did not edit keeps
    // the stored value's text.
    if (!boxes_->NewEdit()) return;
    // The set box index decides which formatter applies: line count, range, or decimals.
    const std::string text = boxes_->Text(box);
    std::string shown;
    // A range box passes the stored setup and its index among the range boxes. For example, set
    // box 7 is range 5, the Strength maximum.
    if (box < kRangeBox) shown = LineCountText(text);
    else if (box < kPointBox) shown = RangeBoxText(text, Stored(), box - kRangeBox);
    else shown = DecimalsCountText(text);
    boxes_->Reformat(box, shown);
    // A re-formatted new edit counts as a change, even when its value equals the stored one.
    EnableApplyWhen(true);
}

int FrmSetGraph::MoveFocus(int box, int key) const {
    // Only Up and Down move focus. Any other key gets -1.
    if (key != Qt::Key_Up && key != Qt::Key_Down) return -1;
    const bool up = key == Qt::Key_Up;
    // Boxes move only within their own array: the line counts, the ranges, or the decimals.
    const int first = box < kRangeBox ? kLineBox : box < kPointBox ? kRangeBox : kPointBox;
    const int n = box < kRangeBox ? 2 : box < kPointBox ? kSetGraphRangeBoxes : kSetGraphDecimalBoxes;
    // Tries each other box of the group once, going further from the current box in the key's
    // direction.
    for (int step = 1; step < n; ++step) {
        // The double modulo wraps around, because C++ % keeps a negative sign. For example, Up
        // from box 2 with n = 10 gives (0 - 1) % 10 = -1, then (-1 + 10) % 10 = 9, so the focus
        // goes to box 11.
        const int i = first + ((box - first + (up ? -step : step)) % n + n) % n;
        const QWidget* next = boxes_->Widget(i);
        // Disabled or hidden boxes are skipped, such as a line count whose fix box is off.
        if (next->isEnabled() && !next->isHidden()) return i;
    }
    // Returns -1 when no other box of the group can take focus, for example when the other
    // line-count box is disabled.
    return -1;
}

}  // namespace qirel
