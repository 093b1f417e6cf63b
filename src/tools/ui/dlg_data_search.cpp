/*
 * Implements the curve tracer dialog in Qt. It builds the controls in code, fills the sample list
 * and hands each user action (sample choice, scroll position, check points, cut
 * begin/end/accept/cancel, edits to the read-outs) to tracer_. tracer_ is built with the dialog
 * itself as its window, and calls back through the TracerWindow methods to show the read-outs, the
 * counters, the scroll bar, the cross lines on graMain_ and the mark colours. Edit mode unlocks
 * only the load and displacement boxes. Closing the dialog, or destroying it, removes the
 * cross-line overlay.
 */
#include "tools/ui/dlg_data_search.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "analysis/result_grid.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/ui/captions_qt.h"
#include "core/ui/input_boxes.h"
#include "core/ui/qt_text.h"
#include "core/ui/value_label.h"

namespace qirel {

namespace {

// Reads the colour as 0x00BBGGRR with red in the low byte: 0x00FF8040 gives red 0x40, green 0x80
// and blue 0xFF.
QColor FromBgr(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A button marking a state: light green while the state is set, the button
// face otherwise.
void ColourMark(QPushButton* b, bool set) {
    QPalette p = b->palette();
    // When the mark is unset, the button goes back to the application palette's face colour rather
    // than to the button's own earlier palette.
    p.setColor(QPalette::Button, set ? FromBgr(kMarkSetColor) : QApplication::palette().color(QPalette::Button));
    b->setPalette(p);
    b->setAutoFillBackground(set);
}

// Locked boxes get kLockedBoxColor as their base and editable ones the application's base, so the
// colour shows whether a read-out takes input.
void ColourBox(QLineEdit* box, bool locked) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, locked ? FromBgr(kLockedBoxColor) : QApplication::palette().color(QPalette::Base));
    box->setPalette(p);
}

// The captions of the dialog.
constexpr LanguageText kTitles[8] = {{"데이터파일 선택:", "Data File:"}, {"총데이터 개수:", "Total Record:"},
                                {"위치선택:", "Record:"},           {"하중:", "Load:"},
                                {"변위:", "Displacement:"},         {"강도:", "Strength:"},
                                {"신율:", "Elong:"},                {"시간:", "Time:"}};
constexpr LanguageText kEditButtons[4] = {{"시작", "Begin"}, {"종료", "End"}, {"적용", "Accept"}, {"취소", "Cancel"}};
constexpr LanguageText kChannels[3] = {{"하중", "Load"}, {"변위", "Displacement"}, {"시간", "Time"}};
constexpr LanguageText kDummies[2] = {{"강도", "Strength"}, {"신율", "Elong"}};
constexpr const char* kValueNames[5] = {"Load value", "Displacement value", "Strength value", "Elongation value",
                                        "Time value"};
constexpr const char* kUnitNames[5] = {"Load unit", "Displacement unit", "Strength unit", "Elongation unit",
                                       "Time unit"};

// Reads the language each time it is called, so FormLanguage follows the current setting.
QString Text(const LanguageText& c) { return CaptionIn(c, tSettings().Language); }

}  // namespace

dlgDataSearch::dlgDataSearch(Prompts& prompts, std::filesystem::path folder, GraphScreen& screen, LotResults& lot,
                             GraphCanvas* graMain, std::function<void()> sampleInfoView, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      tracer_(*this, prompts, screen, lot, std::move(folder)),
      graMain_(graMain),
      sampleInfoView_(std::move(sampleInfoView)) {
    setObjectName(QStringLiteral("dlgDataSearch"));
    Build(prompts);

    // The opening: the sample list, the first sample at its first point, the
    // fixed unit labels and the channel ticks (time always ticked).
    for (int slot = 0; slot < nSampleCount(); ++slot) cboFilename->addItem(Q(GetSampleLabel(slot)), slot);
    // Index -1 leaves the combo with no current item when no sample is loaded.
    cboFilename->setCurrentIndex(nSampleCount() > 0 ? 0 : -1);
    tracer_.Open();
    const auto units = tracer_.UnitLabels();
    // The labels follow kUnitNames' order (load, displacement, strength, elongation, time), so
    // units.size() must not exceed the number of labels.
    for (std::size_t q = 0; q < units.size(); ++q) lblUnit[q]->setText(Q(units[q]));
    chkEditCh[0]->setChecked(tSettings().EditChannel[0] != 0);
    chkEditCh[1]->setChecked(tSettings().EditChannel[1] != 0);
    chkEditCh[2]->setChecked(true);
    FormLanguage();
    // Activating the layout after FormLanguage makes sizeHint reflect the captions just set. The
    // size is fixed before PlaceBesideGraph because placement clamps using width() and height().
    layout()->activate();
    setFixedSize(sizeHint());
    PlaceBesideGraph();

    // activated fires only on the user's picks, so the programmatic setCurrentIndex above does not
    // reach the tracer.
    connect(cboFilename, &QComboBox::activated, this, [this](int index) {
        tracer_.ChooseSample(cboFilename->itemData(index).toInt());
    });
    // SetScrollBar blocks this signal, so only the user's moves arrive here.
    connect(hsbCnt, &QScrollBar::valueChanged, this, [this](int v) { tracer_.ScrollChanged(v); });
    // Indices 0 to 4 are P1 to P5 and index 5 is Clear, and all six reach ToggleCheckPoint with
    // their index.
    for (int k = 0; k < 6; ++k)
        connect(cmdUserPoint[static_cast<std::size_t>(k)], &QPushButton::clicked, this,
                [this, k] { tracer_.ToggleCheckPoint(k); });
    connect(chkUpdate, &QCheckBox::toggled, this, [this] { EditModeClicked(); });
    connect(cmdEdit[0], &QPushButton::clicked, this, [this] { tracer_.SetCutBegin(); });
    connect(cmdEdit[1], &QPushButton::clicked, this, [this] { tracer_.SetCutEnd(); });
    connect(cmdEdit[2], &QPushButton::clicked, this, [this] {
        // Passes the ticks in load, displacement, time order. The strength and elongation ticks
        // are disabled and never read.
        tracer_.AcceptCut({chkEditCh[0]->isChecked(), chkEditCh[1]->isChecked(), chkEditCh[2]->isChecked()});
    });
    connect(cmdEdit[3], &QPushButton::clicked, this, [this] { tracer_.CancelCut(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // The ticks stay in memory; they reach the settings file with its
        // next write.
        for (std::size_t i = 0; i < chkEditCh.size(); ++i) tSettings().EditChannel[i] = chkEditCh[i]->isChecked() ? 1 : 0;
        accept();
    });
    // Gives the scroll bar focus so the arrow, page, Home and End keys go to its event filter
    // straight away.
    hsbCnt->setFocus(Qt::OtherFocusReason);
}

dlgDataSearch::~dlgDataSearch() {
    // The boxes lose their focus as they go: no commit from them then.
    for (QLineEdit* box : txtMonit) box->removeEventFilter(this);
    // The scroll bar's filter is removed as well, so eventFilter never runs while the dialog is
    // being destroyed.
    hsbCnt->removeEventFilter(this);
    // Removes the overlay registered under this dialog, so the graph no longer paints the cross.
    HideCrossLines();
}

void dlgDataSearch::Build(Prompts& prompts) {
    // Column 0 holds the titles, column 1 the values and column 2 the units. The combo, counter
    // and scroll bar span columns 1 and 2.
    auto* grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        lblTitle[static_cast<std::size_t>(i)] = new QLabel(this);
        lblTitle[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lblTitle(%1)").arg(i));
    }
    cboFilename = new QComboBox(this);
    cboFilename->setObjectName(QStringLiteral("cboFilename"));
    lblTitle[0]->setBuddy(cboFilename);
    grid->addWidget(lblTitle[0], 0, 0);
    grid->addWidget(cboFilename, 0, 1, 1, 2);

    auto* counter = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto*& l = lblCounter[static_cast<std::size_t>(i)];
        l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblCounter(%1)").arg(i));
        l->setAlignment(i == 1 ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
        l->setMinimumWidth(60);
    }
    // Read as "current / total": the current record (index 1) comes first and the total (index 0)
    // after the slash, which is the order ShowCounters fills.
    MarkValueLabel(lblCounter[1], QStringLiteral("Current record"));
    MarkValueLabel(lblCounter[0], QStringLiteral("Total records"));
    Line1 = new QLabel(QStringLiteral("/"), this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setAccessibleName(QStringLiteral("of"));
    counter->addWidget(lblCounter[1]);
    counter->addWidget(Line1);
    counter->addWidget(lblCounter[0]);
    counter->addStretch();
    grid->addWidget(lblTitle[1], 1, 0);
    grid->addLayout(counter, 1, 1, 1, 2);

    hsbCnt = new QScrollBar(Qt::Horizontal, this);
    hsbCnt->setObjectName(QStringLiteral("hsbCnt"));
    hsbCnt->setAccessibleName(QStringLiteral("Record position"));
    // Only the minimum is fixed here. The maximum arrives later through SetScrollBar.
    hsbCnt->setMinimum(0);
    hsbCnt->setSingleStep(TraceScroll::kSmallChange);
    hsbCnt->setPageStep(TraceScroll::kLargeChange);
    hsbCnt->setFocusPolicy(Qt::StrongFocus);
    hsbCnt->installEventFilter(this);
    hsbCnt->setMinimumWidth(260);
    grid->addWidget(lblTitle[2], 2, 0);
    grid->addWidget(hsbCnt, 2, 1, 1, 2);

    QFont bold = font();
    bold.setBold(true);
    // Five value rows at grid rows 3 to 7, titled by lblTitle[3..7]. These follow kTitles' load,
    // displacement, strength, elongation, time order, as do kValueNames and kUnitNames.
    for (int q = 0; q < 5; ++q) {
        const auto i = static_cast<std::size_t>(q);
        txtMonit[i] = new QLineEdit(this);
        txtMonit[i]->setObjectName(QStringLiteral("txtMonit(%1)").arg(q));
        txtMonit[i]->setAccessibleName(QString::fromLatin1(kValueNames[q]));
        txtMonit[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtMonit[i]->setFont(bold);
        // Every read-out starts read-only and locked in colour. Edit mode later unlocks only boxes
        // 0 and 1.
        txtMonit[i]->setReadOnly(true);
        ColourBox(txtMonit[i], true);
        lblUnit[i] = new QLabel(this);
        lblUnit[i]->setObjectName(QStringLiteral("lblUnit(%1)").arg(q));
        MarkValueLabel(lblUnit[i], QString::fromLatin1(kUnitNames[q]));
        lblUnit[i]->setMinimumWidth(70);
        grid->addWidget(lblTitle[i + 3], 3 + q, 0);
        grid->addWidget(txtMonit[i], 3 + q, 1);
        grid->addWidget(lblUnit[i], 3 + q, 2);
    }
    // The read-outs commit on Enter only; Up and Down go between the load
    // and the displacement.
    InputBoxes::Rules rules;
    rules.commit = [this](int k) {
        // A locked box leaves no request behind.
        if (!txtMonit[static_cast<std::size_t>(k)]->isReadOnly()) tracer_.RequestCommit();
        Commit(k);
    };
    rules.move = [](int k, int key) {
        // Up and Down both alternate between box 0 and box 1: Up from 0 gives 1 and from 1 gives
        // 0, and Down gives (k + 1) % 2. Every other key returns -1.
        if (key == Qt::Key_Up) return k == 0 ? 1 : k - 1;
        if (key == Qt::Key_Down) return (k + 1) % 2;
        return -1;
    };
    rules.enterKeepsText = true;
    rules.leaveCommits = false;
    rules.numbers = true;
    // A number refused is told over the tracer, as text that is no number is.
    rules.prompts = &prompts;
    boxes_ = new InputBoxes({txtMonit.begin(), txtMonit.end()}, std::move(rules), this);
    chkUpdate = new QCheckBox(this);
    chkUpdate->setObjectName(QStringLiteral("chkUpdate"));
    grid->addWidget(chkUpdate, 8, 1);
    // The empty row 9 takes any extra height, so the rows above keep their size.
    grid->setRowStretch(9, 1);

    // The data cutting.
    fraEdit = new QGroupBox(this);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    auto* cut = new QGridLayout(fraEdit);
    for (int k = 0; k < 4; ++k) {
        auto*& b = cmdEdit[static_cast<std::size_t>(k)];
        b = new QPushButton(fraEdit);
        b->setObjectName(QStringLiteral("cmdEdit(%1)").arg(k));
        b->setAutoDefault(false);
        // A 2×2 grid, placed by k / 2 and k % 2: Begin and End on the first row, Accept and Cancel
        // on the second.
        cut->addWidget(b, k / 2, k % 2);
    }
    Label2 = new QLabel(QStringLiteral("Zero:"), fraEdit);
    Label2->setObjectName(QStringLiteral("Label2"));
    cut->addWidget(Label2, 2, 0, 1, 2);
    for (int c = 0; c < 3; ++c) {
        chkEditCh[static_cast<std::size_t>(c)] = new QCheckBox(fraEdit);
        chkEditCh[static_cast<std::size_t>(c)]->setObjectName(QStringLiteral("chkEditCh(%1)").arg(c));
    }
    for (int c = 0; c < 2; ++c) {
        chkDummCh[static_cast<std::size_t>(c)] = new QCheckBox(fraEdit);
        chkDummCh[static_cast<std::size_t>(c)]->setObjectName(QStringLiteral("chkDummCh(%1)").arg(c));
        // The strength and elongation ticks are shown disabled and are never read.
        chkDummCh[static_cast<std::size_t>(c)]->setEnabled(false);
    }
    // Row 3 holds load and displacement, row 4 the disabled strength and elongation, and row 5
    // time.
    cut->addWidget(chkEditCh[0], 3, 0);
    cut->addWidget(chkEditCh[1], 3, 1);
    cut->addWidget(chkDummCh[0], 4, 0);
    cut->addWidget(chkDummCh[1], 4, 1);
    cut->addWidget(chkEditCh[2], 5, 0);

    // The check points.
    fraMset = new QGroupBox(this);
    fraMset->setObjectName(QStringLiteral("fraMset"));
    auto* marks = new QGridLayout(fraMset);
    for (int k = 0; k < 6; ++k) {
        auto*& b = cmdUserPoint[static_cast<std::size_t>(k)];
        // P1 to P5 and Clear, three to a row, placed by k / 3 and k % 3.
        b = new QPushButton(k < 5 ? QStringLiteral("P%1").arg(k + 1) : QStringLiteral("Clear"), fraMset);
        b->setObjectName(QStringLiteral("cmdUserPoint(%1)").arg(k));
        // The last clears the check points, not the window's curves.
        if (k == 5) b->setAccessibleName(QStringLiteral("Clear check points"));
        b->setAutoDefault(false);
        marks->addWidget(b, k / 3, k % 3);
    }

    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Since no button is auto-default, none becomes the dialog's default for Enter. Enter in a
    // read-out box is left to the commit rule.
    cmdOk->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(fraEdit);
    right->addWidget(fraMset);
    right->addStretch();
    right->addWidget(cmdOk, 0, Qt::AlignRight);

    auto* top = new QHBoxLayout(this);
    // The stretch factors 3 and 2 share any extra width between the value grid and the cutting and
    // check-point column.
    top->addLayout(grid, 3);
    top->addLayout(right, 2);
}

void dlgDataSearch::FormLanguage() {
    static constexpr LanguageText kClearPointsTip{"지정위치 모두 지움", "Check Point Clear"};
    // Each loop relies on its control array being as long as its caption table: 8 titles, 4 edit
    // buttons, 3 channels and 2 dummies.
    for (std::size_t i = 0; i < lblTitle.size(); ++i) lblTitle[i]->setText(Text(kTitles[i]));
    for (std::size_t k = 0; k < cmdEdit.size(); ++k) cmdEdit[k]->setText(Text(kEditButtons[k]));
    for (std::size_t c = 0; c < chkEditCh.size(); ++c) chkEditCh[c]->setText(Text(kChannels[c]));
    for (std::size_t c = 0; c < chkDummCh.size(); ++c) chkDummCh[c]->setText(Text(kDummies[c]));
    SetCaptions({{this, {"그래프 분석", "CURVE TRACER"}},
                 {fraEdit, {"데이터 편집", "Data Cutting"}},
                 {chkUpdate, {"편집모드", "Edit"}},
                 {fraMset, {"위치지정", "Check Point"}},
                 {cmdOk, {"확인", "Ok"}}},
                tSettings().Language);
    // The Clear button keeps its fixed text, and only its tooltip follows the language.
    cmdUserPoint[5]->setToolTip(Text(kClearPointsTip));
}

void dlgDataSearch::PlaceBesideGraph() {
    QWidget* main = parentWidget();
    // Without a parent or a graph, the dialog keeps the position Qt gives it.
    if (!main || !graMain_) return;
    // Right of the graph and a little below its top edge, kept on the screen.
    const QPoint graphTopRight = graMain_->mapToGlobal(QPoint(graMain_->width(), 0));
    // If the graph's top-right corner is at (800, 50) on screen, the dialog aims for (867, 150).
    // That point is then clamped so the whole dialog stays inside the screen's available area.
    QPoint at(graphTopRight.x() + 67, graphTopRight.y() + 100);
    if (const QScreen* screen = main->screen()) {
        const QRect area = screen->availableGeometry();
        // std::max keeps the upper bound at or above the lower one when the dialog is wider or
        // taller than the area; it is then pinned to the left or top edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
}

// ---- TracerWindow ----

void dlgDataSearch::ShowReadout(const std::array<std::string, 5>& texts) {
    for (std::size_t q = 0; q < texts.size(); ++q) txtMonit[q]->setText(Q(texts[q]));
}

void dlgDataSearch::ShowCounters(const std::string& current, const std::string& total) {
    lblCounter[1]->setText(Q(current));
    lblCounter[0]->setText(Q(total));
}

void dlgDataSearch::SetScrollBar(std::int32_t max, std::int32_t value) {
    // Blocking signals keeps the tracer's own updates from coming back as ScrollChanged. The
    // maximum is set first so the new value is not clamped to the old range.
    const QSignalBlocker quiet(hsbCnt);
    hsbCnt->setMaximum(max);
    hsbCnt->setValue(value);
}

void dlgDataSearch::ShowCrossLines(double x, double y) {
    if (!graMain_) return;
    cross_ = QPointF(x, y);
    GraphCanvas* graph = graMain_;
    // The painter captures the graph and the point by value, so each call replaces the overlay
    // with one for the new position.
    graMain_->SetOwnedOverlay(this, [graph, at = *cross_](QPainter& p) {
        const OutputSurface& s = graph->Surface();
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(at.x(), s.ScaleTop()), QPointF(at.x(), s.ScaleHeight()));
        p.drawLine(QPointF(s.ScaleLeft(), at.y()), QPointF(s.ScaleWidth(), at.y()));
    });
}

void dlgDataSearch::HideCrossLines() {
    cross_.reset();
    // An empty function clears the overlay this dialog owns.
    if (graMain_) graMain_->SetOwnedOverlay(this, {});
}

void dlgDataSearch::ShowMarks(const std::array<bool, 5>& checkPoints, bool cutBegin, bool cutEnd) {
    // Colours only P1 to P5; the Clear button's colour is never changed.
    for (std::size_t k = 0; k < checkPoints.size(); ++k) ColourMark(cmdUserPoint[k], checkPoints[k]);
    ColourMark(cmdEdit[0], cutBegin);
    ColourMark(cmdEdit[1], cutEnd);
}

void dlgDataSearch::SampleInfoView() {
    if (sampleInfoView_) sampleInfoView_();
}

// done runs for accept, reject and close alike, so the cross lines go when the dialog closes, not
// only when it is destroyed.
void dlgDataSearch::done(int result) {
    HideCrossLines();
    QDialog::done(result);
}

// ---- Edit mode and the read-out boxes ----

void dlgDataSearch::EditModeClicked() {
    const bool on = chkUpdate->isChecked();
    // Only the load and displacement boxes follow edit mode; the other three stay locked.
    for (int k = 0; k < 2; ++k) {
        txtMonit[static_cast<std::size_t>(k)]->setReadOnly(!on);
        ColourBox(txtMonit[static_cast<std::size_t>(k)], !on);
    }
    // Dropping the pending request on each toggle means a request made under the old mode is not
    // carried into the new one.
    tracer_.DropCommit();
}

void dlgDataSearch::Commit(int k) {
    QLineEdit* box = txtMonit[static_cast<std::size_t>(k)];
    // The box's read-only state goes to the tracer with the entry. When the tracer returns a text,
    // it replaces the box's contents.
    const auto shown = tracer_.CommitPointEdit(k, box->isReadOnly(), boxes_->Entry(k));
    if (shown) boxes_->Set(k, *shown);
}

bool dlgDataSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hsbCnt && event->type() == QEvent::KeyPress) {
        // The arrows step one point to the left or right, Page Up and Page
        // Down twenty, Home and End go to the first and the last position.
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left: action = QAbstractSlider::SliderSingleStepSub; break;
            case Qt::Key_Right: action = QAbstractSlider::SliderSingleStepAdd; break;
            case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
            case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
            case Qt::Key_Home: action = QAbstractSlider::SliderToMinimum; break;
            case Qt::Key_End: action = QAbstractSlider::SliderToMaximum; break;
            default: break;
        }
        if (action != QAbstractSlider::SliderNoAction) {
            hsbCnt->triggerAction(action);
            // Consuming the key stops the scroll bar's own key handling from acting on it as well.
            // The step made here still emits valueChanged, and so reaches ScrollChanged.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qirel
