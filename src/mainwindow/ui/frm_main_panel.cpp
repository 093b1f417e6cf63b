#include "mainwindow/ui/frm_main_panel.h"

#include "mainwindow/auto_names.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "core/write_failure.h"
#include "mainwindow/panel_conditions.h"
#include "mainwindow/panel_info.h"
#include "mainwindow/panel_steps.h"
#include "mainwindow/ui/frm_main.h"

namespace qirel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QColor ToColor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// The system's own colours.
QColor WindowColor() { return QApplication::palette("QLineEdit").color(QPalette::Base); }
QColor ButtonFace() { return QApplication::palette("QRadioButton").color(QPalette::Button); }
QColor ButtonText() { return QApplication::palette("QRadioButton").color(QPalette::ButtonText); }

void SetBase(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
}

// The background of an option button.
void SetOptionBack(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void Check(QAbstractButton* b, bool on) {
    const QSignalBlocker block(b);
    b->setChecked(on);
}

template <std::size_t N>
QAbstractButton* At(const std::array<QRadioButton*, N>& a, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < N ? a[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

ConditionPanel::ConditionPanel(FrmMain& window, PanelServices services)
    : QObject(&window), w_(window), s_(std::move(services)) {
    for (int i = 0; i < kInfoValueBoxes; ++i) {
        Register(w_.txtDataBuff[static_cast<std::size_t>(i)], BoxGroup::DataBuff, i);
        w_.txtDataBuff[static_cast<std::size_t>(i)]->setMaxLength(kValueInputLimit);
        w_.txtDataBuff[static_cast<std::size_t>(i)]->setMouseTracking(true);
    }
    Register(w_.txtRemark, BoxGroup::DataBuff, kRemarkBox);
    w_.txtRemark->setLineWrapMode(QPlainTextEdit::NoWrap);
    w_.txtRemark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarkViewport_ = w_.txtRemark->viewport();
    w_.txtRemark->viewport()->installEventFilter(this);
    w_.txtRemark->viewport()->setMouseTracking(true);
    for (int i = 0; i < kSizeColumns; ++i) Register(w_.txtValue[static_cast<std::size_t>(i)], BoxGroup::Value, i);
    for (int k = 0; k < kLotRows * kSizeColumns; ++k) Register(w_.txtValLot[static_cast<std::size_t>(k)], BoxGroup::ValLot, k);
    for (int i = 0; i < kFilterBoxes; ++i) Register(w_.txtFilter[static_cast<std::size_t>(i)], BoxGroup::Filter, i);
    for (int i = 0; i < kTestCondBoxes; ++i) Register(w_.txtBuff[static_cast<std::size_t>(i)], BoxGroup::Buff, i);
    Register(w_.txtCntBuff0, BoxGroup::CntBuff, 0);
    for (int k = 0; k < kStepBoxes; ++k) Register(w_.txtHold0[static_cast<std::size_t>(k)], BoxGroup::Hold0, k);
    for (int i = 0; i < kAnalysisBoxes; ++i) Register(w_.txtAnaBuff[static_cast<std::size_t>(i)], BoxGroup::AnaBuff, i);
    Connect();
}

void ConditionPanel::Register(QWidget* box, BoxGroup group, int index) {
    if (!box) return;
    boxes_[box] = {group, index};
    box->installEventFilter(this);
}

QWidget* ConditionPanel::Box(BoxGroup group, int index) const {
    auto pick = [index](const auto& a) -> QWidget* {
        return index >= 0 && static_cast<std::size_t>(index) < a.size() ? a[static_cast<std::size_t>(index)] : nullptr;
    };
    switch (group) {
        case BoxGroup::DataBuff:
            if (index == kRemarkBox) return w_.txtRemark;
            return pick(w_.txtDataBuff);
        case BoxGroup::Value: return pick(w_.txtValue);
        case BoxGroup::ValLot: return pick(w_.txtValLot);
        case BoxGroup::Filter: return pick(w_.txtFilter);
        case BoxGroup::Buff: return pick(w_.txtBuff);
        case BoxGroup::CntBuff: return index == 0 ? w_.txtCntBuff0 : nullptr;
        case BoxGroup::Hold0: return pick(w_.txtHold0);
        case BoxGroup::AnaBuff: return pick(w_.txtAnaBuff);
    }
    return nullptr;
}

std::string ConditionPanel::Text(BoxGroup group, int index) const {
    QWidget* b = Box(group, index);
    if (auto* e = qobject_cast<QLineEdit*>(b)) return S(e->text());
    if (auto* p = qobject_cast<QPlainTextEdit*>(b)) return S(p->toPlainText());
    return {};
}

void ConditionPanel::SetText(BoxGroup group, int index, const std::string& text) {
    QWidget* b = Box(group, index);
    if (auto* e = qobject_cast<QLineEdit*>(b)) {
        if (e->text() != Q(text)) e->setText(Q(text));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(b)) {
        if (p->toPlainText() != Q(text)) p->setPlainText(Q(text));
    }
}

bool ConditionPanel::Usable(BoxGroup group, int index) const {
    QWidget* b = Box(group, index);
    if (!b || !b->isEnabled()) return false;
    return !GridOf(group).passHidden || !b->isHidden();
}

// ---------------------------------------------------------------------------
// The input-box convention

bool ConditionPanel::eventFilter(QObject* watched, QEvent* event) {
    // The remark's mouse moves arrive at its viewport.
    if (watched == remarkViewport_) {
        // A mouse move reaches the viewport only while the remark box lives.
        if (event->type() == QEvent::MouseMove) ShowWideTextTip(w_.txtRemark);
        return false;
    }
    // A box being destroyed is no longer a line or text edit.
    auto* box = qobject_cast<QLineEdit*>(watched) ? static_cast<QWidget*>(watched)
                                                   : qobject_cast<QPlainTextEdit*>(watched);
    if (!box) return false;
    const auto it = boxes_.find(watched);
    if (it == boxes_.end()) return false;
    const BoxRef ref = it->second;
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Coming back from another window or a menu to the box that had
            // the focus is not taking the focus: its remembered text returns
            // (another window's box may have used sOldText meanwhile).
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) && box == focusBox_)
                sOldText = focusText_;
            else
                TakeFocus(box, ref, reason == Qt::MouseFocusReason);
            break;
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Commit(ref);
            break;
        }
        case QEvent::KeyPress:
            return KeyPress(box, ref, static_cast<QKeyEvent*>(event)->key());
        case QEvent::MouseMove:
            if (ref.group == BoxGroup::DataBuff) ShowWideTextTip(box);
            break;
        default:
            break;
    }
    return false;
}

void ConditionPanel::TakeFocus(QWidget* box, BoxRef ref, bool fromMouse) {
    focusBox_ = box;
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        p->moveCursor(QTextCursor::End);
        sOldText = focusText_ = S(p->toPlainText());
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(box);
    if (!e) return;
    e->selectAll();
    sOldText = focusText_ = S(e->text());
    // A click places the caret after the focus arrived: select again then.
    if (fromMouse) {
        QPointer<QLineEdit> guard(e);
        QTimer::singleShot(0, e, [guard] {
            if (guard && guard->hasFocus()) guard->selectAll();
        });
    }
}

void ConditionPanel::Commit(BoxRef ref) {
    const std::filesystem::path& folder = s_.folder;
    const int i = ref.index;
    switch (ref.group) {
        case BoxGroup::DataBuff:
            SetText(ref.group, i, CommitInfoBox(i, Text(ref.group, i), folder));
            return;
        case BoxGroup::Value: {
            SizeTexts t;
            for (int c = 0; c < kSizeColumns; ++c) t[static_cast<std::size_t>(c)] = Text(BoxGroup::Value, c);
            const SizeCommit r = CommitSizeBox(i, t, folder);
            SetText(ref.group, i, r.shown);
            if (r.areaShown) SetText(ref.group, kSizeArea, *r.areaShown);
            return;
        }
        case BoxGroup::ValLot: {
            const int row = i / kSizeColumns;
            SizeTexts t;
            for (int c = 0; c < kSizeColumns; ++c)
                t[static_cast<std::size_t>(c)] = Text(BoxGroup::ValLot, row * kSizeColumns + c);
            const SizeCommit r = CommitLotBox(i, t, folder);
            SetText(ref.group, i, r.shown);
            if (r.areaShown) SetText(ref.group, row * kSizeColumns + kSizeArea, *r.areaShown);
            return;
        }
        case BoxGroup::Filter:
            SetText(ref.group, i, CommitFilterBox(i, Text(ref.group, i), folder));
            return;
        case BoxGroup::Buff: {
            const bool moving = s_.link && s_.link->MovingAtTestSpeed();
            SetText(ref.group, i, CommitTestCondBox(i, Text(ref.group, i), moving, folder).shown);
            return;
        }
        case BoxGroup::CntBuff:
            SetText(ref.group, i, CommitPassCount(Text(ref.group, i), folder));
            return;
        case BoxGroup::Hold0:
            SetText(ref.group, i, CommitStepBox(i, Text(ref.group, i), folder));
            return;
        case BoxGroup::AnaBuff: {
            NullResultAnalysis noResults;
            NullCurveDisplay noCurves;
            SetText(ref.group, i,
                    CommitAnalysisBox(i, Text(ref.group, i), folder, s_.results ? *s_.results : noResults,
                                      s_.curves ? *s_.curves : noCurves));
            return;
        }
    }
}

bool ConditionPanel::KeyPress(QWidget* box, BoxRef ref, int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Commit(ref);
            TakeFocus(box, ref, false);
            return false;  // a one-line box ignores it; the remark adds a line break
        case Qt::Key_Escape:
            SetText(ref.group, ref.index, sOldText);
            TakeFocus(box, ref, false);
            return true;
        default:
            break;
    }
    if (ref.group == BoxGroup::DataBuff && ref.index == kRemarkBox) return false;  // arrows move its caret
    const BoxGrid grid = GridOf(ref.group);
    std::optional<ArrowKey> arrow;
    if (key == Qt::Key_Up) arrow = ArrowKey::Up;
    if (key == Qt::Key_Down) arrow = ArrowKey::Down;
    if (grid.leftRight && key == Qt::Key_Left) arrow = ArrowKey::Left;
    if (grid.leftRight && key == Qt::Key_Right) arrow = ArrowKey::Right;
    if (!arrow || !grid.arrows) return false;
    const auto target = ArrowTarget(grid, ref.index, *arrow, [&](int k) { return Usable(ref.group, k); });
    if (target) {
        if (QWidget* next = Box(ref.group, *target)) next->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void ConditionPanel::ShowWideTextTip(QWidget* box) {
    const QFontMetrics metrics(w_.font());
    int wide = 0;
    QString text;
    int room = box->width();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        text = p->toPlainText();
        for (const QString& line : text.split('\n')) wide = std::max(wide, metrics.horizontalAdvance(line));
        room = p->viewport()->width();
    } else if (auto* e = qobject_cast<QLineEdit*>(box)) {
        text = e->text();
        wide = metrics.horizontalAdvance(text);
    }
    box->setToolTip(wide > room ? text : QString());
}

// ---------------------------------------------------------------------------
// Display states

void ConditionPanel::Paint(QWidget* box, const BoxState& state) {
    if (!box) return;
    box->setEnabled(state.enabled);
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->setReadOnly(state.readOnly);
    const auto rgb = BoxColorRgb(state.color);
    SetBase(box, rgb ? ToColor(*rgb) : WindowColor());
}

void ConditionPanel::PaintTargetBoxes() {
    for (int i = 0; i < kTestCondBoxes; ++i) {
        const auto sw = SwitchOfTestCondBox(i);
        if (!sw) continue;
        Paint(w_.txtBuff[static_cast<std::size_t>(i)],
              BoxState{true, false, TargetSwitchOn(*sw) ? BoxColor::Window : BoxColor::Grey});
    }
}

void ConditionPanel::PaintGeometryMode(int mode) {
    for (int i = 0; i < 2; ++i) {
        QWidget* o = w_.optGeometry[static_cast<std::size_t>(i)];
        SetOptionBack(o, i == mode ? ToColor(*BoxColorRgb(BoxColor::Yellow)) : ButtonFace());
    }
}

void ConditionPanel::PaintSizeBoxes(int shape) {
    for (int c = 0; c <= kSizeArea; ++c) Paint(w_.txtValue[static_cast<std::size_t>(c)], SizeBoxState(shape, c));
}

void ConditionPanel::PaintLotBoxes() {
    const auto& lot = tSettings().LotGeometry;
    for (int r = 0; r < kLotRows; ++r)
        for (int c = 0; c < kSizeColumns; ++c)
            Paint(w_.txtValLot[static_cast<std::size_t>(r * kSizeColumns + c)], LotBoxState(lot.Shape, lot.Current, r, c));
}

void ConditionPanel::PaintCurrentLotRow(int row) {
    for (int r = 0; r < kLotRows; ++r) {
        QRadioButton* o = w_.optDataCur[static_cast<std::size_t>(r)];
        QFont f = o->font();
        f.setPointSize(r == row ? 10 : 9);
        f.setBold(r == row);
        o->setFont(f);
        QPalette pal = o->palette();
        const QColor text = r == row ? ToColor(kCurrentRowText) : ButtonText();
        pal.setColor(QPalette::WindowText, text);
        pal.setColor(QPalette::ButtonText, text);
        o->setPalette(pal);
    }
    PaintLotBoxes();
}

void ConditionPanel::PaintStep(int step) {
    for (int c = 0; c < kStepColumns; ++c) {
        const int k = step * kStepColumns + c;
        if (k < 0 || k >= kStepBoxes) continue;
        Paint(w_.txtHold0[static_cast<std::size_t>(k)], BoxState{true, false, StepBoxColor(k)});
    }
}

void ConditionPanel::ShowStepCounter() {
    w_.lblStepSetCounter->setText(Q(FormatNumber(StepsSwitchedOn(), "#0")));
}

// ---------------------------------------------------------------------------
// Switches and options

void ConditionPanel::SampleShapeClick(int shape) {
    SizeTexts t;
    for (int c = 0; c < kSizeColumns; ++c) t[static_cast<std::size_t>(c)] = Text(BoxGroup::Value, c);
    const auto area = SelectSampleShape(shape, t);
    PaintSizeBoxes(shape);
    if (area) SetText(BoxGroup::Value, kSizeArea, *area);
}

void ConditionPanel::LotShapeClick(int shape) {
    const auto areas = SelectLotShape(shape, LotTexts());
    for (int r = 0; r < kLotRows; ++r) {
        const auto& a = areas[static_cast<std::size_t>(r)];
        if (a) SetText(BoxGroup::ValLot, r * kSizeColumns + kSizeArea, *a);
    }
    PaintLotBoxes();
}

std::array<SizeTexts, kLotRows> ConditionPanel::LotTexts() const {
    std::array<SizeTexts, kLotRows> rows;
    for (int r = 0; r < kLotRows; ++r)
        for (int c = 0; c < kSizeColumns; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = Text(BoxGroup::ValLot, r * kSizeColumns + c);
    return rows;
}

void ConditionPanel::Connect() {
    const std::filesystem::path& folder = s_.folder;
    // Assigning a value from code runs the same handler as a click, whenever
    // the value changes: hence toggled, acting on the option that turns on.
    for (int i = 0; i < kFilterSwitches; ++i)
        connect(w_.chkFilter[static_cast<std::size_t>(i)], &QCheckBox::toggled, this,
                [folder, i](bool on) { SetFilterSwitch(i, on, folder); });
    const std::pair<QCheckBox*, TargetSwitch> switches[] = {{w_.chkStartLoad, TargetSwitch::StartLoad},
                                                            {w_.chkBoundDisp, TargetSwitch::DispTarget},
                                                            {w_.chkBoundLoad, TargetSwitch::LoadTarget}};
    for (const auto& [box, which] : switches) {
        const TargetSwitch sw = which;
        connect(box, &QCheckBox::toggled, this, [this, folder, sw](bool on) {
            SetTargetSwitch(sw, on, folder);
            PaintTargetBoxes();
        });
    }
    connect(w_.chkMaintainLd, &QCheckBox::toggled, this, [folder](bool on) { SetKeepLoad(on, folder); });
    for (int i = 0; i < 2; ++i)
        connect(w_.optGeometry[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, folder, i](bool on) {
            if (!on) return;
            SelectGeometryMode(i, folder);
            PaintGeometryMode(i);
        });
    for (int i = 0; i < 4; ++i) {
        connect(w_.optSample[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) SampleShapeClick(i);
        });
        connect(w_.optSampleLot[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) LotShapeClick(i);
        });
    }
    for (int r = 0; r < kLotRows; ++r)
        connect(w_.optDataCur[static_cast<std::size_t>(r)], &QRadioButton::toggled, this, [this, folder, r](bool on) {
            if (!on) return;
            SelectLotRow(r, folder);
            PaintCurrentLotRow(r);
        });
    for (int s = 0; s < kSteps; ++s) {
        connect(w_.chkHold0[static_cast<std::size_t>(s)], &QCheckBox::toggled, this, [this, folder, s](bool on) {
            SetStepOn(s, on, folder);
            PaintStep(s);
            ShowStepCounter();
        });
        connect(w_.chkRepeat[static_cast<std::size_t>(s)], &QCheckBox::toggled, this,
                [folder, s](bool on) { SetStepRepeat(s, on, folder); });
    }
    for (int k = 0; k < 2 * kSteps; ++k)
        connect(w_.optMtd0Ctrl[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, folder, k](bool on) {
            if (!on) return;
            SetStepEndMethod(k, folder);
            PaintStep(k / 2);
        });
    // The remark box takes at most 500 characters (a line break counting
    // two): what goes beyond is what was just typed or pasted before the caret.
    connect(w_.txtRemark, &QPlainTextEdit::textChanged, this, [this] {
        QPlainTextEdit* p = w_.txtRemark;
        if (RemarkInputLength(S(p->toPlainText())) <= kRemarkInputLimit) return;
        const QSignalBlocker block(p);
        QTextCursor c = p->textCursor();
        while (RemarkInputLength(S(p->toPlainText())) > kRemarkInputLimit && c.position() > 0) c.deletePreviousChar();
        while (RemarkInputLength(S(p->toPlainText())) > kRemarkInputLimit) {
            c.movePosition(QTextCursor::End);
            c.deletePreviousChar();
        }
        p->setTextCursor(c);
    });
}

// ---------------------------------------------------------------------------
// The refresh

void ConditionPanel::ShowFileLabel() {
    std::string name;
    int mode = 0;
    if (nSampleCount() != 0) {
        mode = 1;
        name = aSampleFile(0);
    } else {
        name = TrimBlanks(ReplaceNulWithSpace(tSettings().AutoName.Base.text()));
    }
    const std::string title = FileNameTitle(mode);
    if (!title.empty()) w_.lblFileTitle->setText(Q(title));
    w_.lblFileName->setText(Q(GetFileStem(name)));
}

void ConditionPanel::ShowUnitCaptions() {
    const auto& u = tSettings().Units;
    if (u.Length >= 0 && u.Length < static_cast<int>(aLengthUnitName().size())) {
        const QString length = Q(UnitNameAt(aLengthUnitName(), u.Length));
        for (int c : {0, 1, 2, 3, 5}) {
            w_.lblTempUnit[static_cast<std::size_t>(c)]->setText(length);
            w_.lblTempLotUnit[static_cast<std::size_t>(c)]->setText(length);
        }
        for (QLabel* l : w_.lblDispUnit) l->setText(length);
        // The test speed is held in the display length unit per minute.
        w_.lblSpeedUnit0->setText(length + "/min");
    }
    if (u.Area >= 0 && u.Area < static_cast<int>(aAreaUnitName().size())) {
        const QString area = Q(UnitNameAt(aAreaUnitName(), u.Area));
        w_.lblTempUnit[kSizeArea]->setText(area);
        w_.lblTempLotUnit[kSizeArea]->setText(area);
    }
    if (u.Load >= 0 && u.Load < static_cast<int>(aLoadUnitName().size())) {
        const QString load = Q(UnitNameAt(aLoadUnitName(), u.Load));
        for (QLabel* l : w_.lblLoadUnit) l->setText(load);
    }
}

void ConditionPanel::SampleInfoView() {
    // The file-name label.
    ShowFileLabel();

    // The analysis conditions beside the result grid.
    for (int i = 0; i < kAnalysisBoxes; ++i) SetText(BoxGroup::AnaBuff, i, AnalysisBoxText(i));

    // The sample information and its titles.
    for (int i = 0; i < kInfoTitles; ++i)
        w_.lblDataTitle[static_cast<std::size_t>(i)]->setText(Q(tDataInfo().Title[static_cast<std::size_t>(i)].clean()));
    for (int i = 0; i <= kRemarkBox; ++i) SetText(BoxGroup::DataBuff, i, InfoBoxText(i));

    // The test conditions: the switches and the colours they give.
    const auto& cond = tSettings().TestCond;
    Check(w_.chkStartLoad, cond.StartLoadOn == -1);
    Check(w_.chkBoundLoad, cond.LoadTargetOn == -1);
    Check(w_.chkBoundDisp, cond.DispTargetOn == -1);
    PaintTargetBoxes();
    for (int i = 0; i < kTestCondBoxes; ++i) SetText(BoxGroup::Buff, i, TestCondBoxText(i));
    Check(w_.chkMaintainLd, cond.KeepLoad != 0);

    // Single specimen or lot table (an index outside the options leaves them).
    const int mode = tSettings().LotGeometry.Mode;
    if (QAbstractButton* o = At(w_.optGeometry, mode)) {
        Check(o, true);
        PaintGeometryMode(mode);
    }

    // The single specimen: its shape, then the stored sizes and area.
    const int shape = tDataInfo().Shape;
    if (QAbstractButton* o = At(w_.optSample, shape)) Check(o, true);
    PaintSizeBoxes(shape);
    const SizeTexts sizes = SizeBoxTexts();
    for (int c = 0; c < kSizeColumns; ++c) SetText(BoxGroup::Value, c, sizes[static_cast<std::size_t>(c)]);

    // The lot table: the rows of the lot size, their sizes, the lot shape (with
    // the areas computed again) and the current row.
    for (int r = 0; r < kLotRows; ++r) {
        const bool shown = LotRowShown(r);
        w_.optDataCur[static_cast<std::size_t>(r)]->setVisible(shown);
        const SizeTexts t = LotRowTexts(r);
        for (int c = 0; c < kSizeColumns; ++c) {
            const int k = r * kSizeColumns + c;
            w_.txtValLot[static_cast<std::size_t>(k)]->setVisible(shown);
            SetText(BoxGroup::ValLot, k, t[static_cast<std::size_t>(c)]);
        }
    }
    const int lotShape = tSettings().LotGeometry.Shape;
    if (QAbstractButton* o = At(w_.optSampleLot, lotShape)) Check(o, true);
    LotShapeClick(lotShape);
    const int current = tSettings().LotGeometry.Current;
    if (QAbstractButton* o = At(w_.optDataCur, current)) Check(o, true);
    PaintCurrentLotRow(current);

    // The unit captions.
    ShowUnitCaptions();

    // The live filters and smoothing windows.
    for (int i = 0; i < kFilterSwitches; ++i)
        Check(w_.chkFilter[static_cast<std::size_t>(i)], tMachineSetup().FilterOn[static_cast<std::size_t>(i)] == -1);
    for (int i = 0; i < kFilterBoxes; ++i) SetText(BoxGroup::Filter, i, FilterBoxText(i));

    // The step-test counters.
    SetText(BoxGroup::CntBuff, 0, FormatNumber(tTestControl.Passes, "#0"));
    w_.lblBCurCounter->setText(Q(FormatNumber(tTestControl.PassesDone, "#0")));
    w_.lblStepCounter->setText(Q(FormatNumber(tTestControl.CurrentStep + 1, "#0")));
    ShowStepCounter();

    // The step table.
    for (int s = 0; s < kSteps; ++s) {
        const int method = tTestControl.StepEndMethod[static_cast<std::size_t>(s)];
        if (method == 0 || method == 1) Check(w_.optMtd0Ctrl[static_cast<std::size_t>(2 * s + method)], true);
        Check(w_.chkHold0[static_cast<std::size_t>(s)], tTestControl.StepOn[static_cast<std::size_t>(s)] == -1);
        Check(w_.chkRepeat[static_cast<std::size_t>(s)], tTestControl.StepRepeat[static_cast<std::size_t>(s)] == -1);
        PaintStep(s);
        for (int c = 0; c < kStepColumns; ++c) SetText(BoxGroup::Hold0, s * kStepColumns + c, StepBoxText(s * kStepColumns + c));
    }

    // The step headings in the language.
    if (const auto headings = StepHeadings(tSettings().Language))
        for (int c = 0; c < kStepColumns; ++c)
            w_.lblStepUnit[static_cast<std::size_t>(c)]->setText(Q((*headings)[static_cast<std::size_t>(c)]));

    // The switch and step handlers the refresh stands for write their files:
    // the settings (now with the lot areas) and the calibration.
    SaveSettingsReported(s_.folder);
    SaveCalibrationReported(s_.folder);
}

}  // namespace qirel

namespace qirel {

void FrmMain::SampleInfoView() {
    if (panel_) panel_->SampleInfoView();
}

}  // namespace qirel
