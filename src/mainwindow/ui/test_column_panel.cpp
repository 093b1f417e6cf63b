/*
 * Builds the right-hand column of the main window as children of `parent`, registering each
 * control by name (and index) with the ControlRegistry and keeping the pointers in `w_`. The
 * constructor builds the file name, test, test-kind and jog groups in that order. BuildLiveValues
 * must be called separately afterwards, because it creates the live-value widgets and
 * `liveLabels_`. Presses and list choices reach the program as signals, with Start gated by
 * MayActNow. The Show, Enable and Select methods write the program's state back into the widgets,
 * and an event filter keeps the file name's tooltip current.
 */
#include "mainwindow/ui/test_column_panel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "core/ui/behind_dialogs.h"
#include "core/ui/qt_text.h"
#include "core/ui/value_label.h"
#include "machine/ui/live_labels_qt.h"
#include "machine/ui/machine_controls_qt.h"
#include "mainwindow/accessible_names.h"
#include "mainwindow/auto_names.h"
#include "mainwindow/layout.h"
#include "mainwindow/ui/control_registry.h"
#include "mainwindow/ui/panel_parts.h"

namespace qirel {

namespace {

// Start and Stop show whether they can be pressed by their colour: light
// yellow (palette colour 14) or the given face.
void SetButtonFace(QPushButton* b, const QColor& color) {
    // Works on a copy of the button's palette and only replaces its Button role, so the other
    // roles keep their current colours.
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, color);
    b->setPalette(pal);
}

}  // namespace

// The QObject parent ties the panel's lifetime to `parent`, and every widget built here is
// parented under it as well.
TestColumnPanel::TestColumnPanel(QWidget* parent, ControlRegistry& registry) : QObject(parent) {
    BuildFileName(parent, registry);
    BuildTest(parent, registry);
    BuildTestKind(parent, registry);
    BuildJog(parent, registry);
    // Shown only by the first activation.
    w_.fraManual[0]->hide();

    // Start emits only when MayActNow allows the Start act for this button; Stop below emits on
    // every click.
    connect(w_.cmdTestStart, &QPushButton::clicked, this, [this] {
        if (MayActNow(OperatorAct::Start, w_.cmdTestStart)) emit StartPressed();
    });
    connect(w_.cmdTestStop, &QPushButton::clicked, this, [this] { emit StopPressed(); });
    connect(w_.chkAutoFilename, &QCheckBox::toggled, this, [this](bool on) { emit AutoNameToggled(on); });
    // These lambdas also fire for programmatic index changes such as ShowLotFiles, and not only
    // for the operator's. They are connected after the build methods, so the `-1` indexes set
    // while building emit nothing.
    connect(w_.cboLotFile, &QComboBox::currentIndexChanged, this, [this](int index) { emit LotFilesChosen(index); });
    connect(w_.cboSameFile, &QComboBox::currentIndexChanged, this,
            [this](int index) { emit CurvesPerGraphChosen(index); });
    connect(w_.cboSetKind, &QComboBox::currentIndexChanged, this, [this](int index) { emit TestKindChosen(index); });

    // The file name tells its whole text when it does not fit.
    w_.lblFileName->setMouseTracking(true);
    // Mouse tracking is needed so that MouseMove reaches eventFilter without a button held down.
    w_.lblFileName->installEventFilter(this);
}

// Defaulted here rather than in the header, because the `unique_ptr<QtLiveLabels>` member needs
// the complete type for its deleter.
TestColumnPanel::~TestColumnPanel() = default;

void TestColumnPanel::BuildFileName(QWidget* parent, ControlRegistry& registry) {
    w_.fraAutoSave = new QGroupBox(parent);
    registry.Register(w_.fraAutoSave, "fraAutoSave");
    QGroupBox* f = w_.fraAutoSave;
    auto* h = new QHBoxLayout(f);
    h->setContentsMargins(6, 4, 6, 4);
    w_.chkAutoFilename = new QCheckBox(f);
    registry.Register(w_.chkAutoFilename, "chkAutoFilename");
    w_.cmdSaveFile = new QPushButton("...", f);
    registry.Register(w_.cmdSaveFile, "cmdSaveFile");
    // The "..." button keeps a fixed 28-pixel width, so the row's spare width goes to the file
    // name label (stretch 1 below).
    w_.cmdSaveFile->setFixedWidth(28);
    w_.lblFileTitle = new QLabel(f);
    registry.Register(w_.lblFileTitle, "lblFileTitle");
    w_.lblFileName = new QLabel(f);
    registry.Register(w_.lblFileName, "lblFileName");
    w_.lblFileName->setFrameShape(QFrame::Panel);
    w_.lblFileName->setFrameShadow(QFrame::Sunken);
    w_.lblFileName->setAutoFillBackground(true);
    QPalette pal = w_.lblFileName->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w_.lblFileName->setPalette(pal);
    w_.lblFileName->setMinimumWidth(60);
    h->addWidget(w_.chkAutoFilename);
    h->addWidget(w_.cmdSaveFile);
    h->addWidget(w_.lblFileTitle);
    h->addWidget(w_.lblFileName, 1);
}

void TestColumnPanel::BuildTest(QWidget* parent, ControlRegistry& registry) {
    w_.fraTest = new QGroupBox(parent);
    registry.Register(w_.fraTest, "fraTest");
    QGroupBox* f = w_.fraTest;
    auto* g = TightGrid(f, 6, 4);
    w_.cmdTestStart = new QPushButton("Start", f);
    registry.Register(w_.cmdTestStart, "cmdTestStart");
    w_.cmdTestStop = new QPushButton("Stop", f);
    registry.Register(w_.cmdTestStop, "cmdTestStop");
    // Enabled only while a test runs, and then it always stops the test,
    // whatever box or dialog shows.
    ActBehindDialogs(w_.cmdTestStop);
    SetActOf(w_.cmdTestStop, OperatorAct::Stop);
    SetActOf(w_.cmdTestStart, OperatorAct::Start);
    // Start and Stop share one style: at least 44 by 56 pixels, in a bold 11-point font.
    for (auto* b : {w_.cmdTestStart, w_.cmdTestStop}) {
        b->setMinimumHeight(44);
        b->setMinimumWidth(56);
        QFont font = b->font();
        font.setBold(true);
        font.setPointSize(11);
        b->setFont(font);
    }
    // The "Break" button is registered but stays hidden, and it is never placed in the grid.
    w_.cmdDemoBrake = new QPushButton("Break", f);
    registry.Register(w_.cmdDemoBrake, "cmdDemoBrake");
    w_.cmdDemoBrake->hide();
    w_.chkReturn = new QCheckBox(f);
    registry.Register(w_.chkReturn, "chkReturn");
    // Only captions 0 and 1 are built here; BuildTestKind fills indexes 2 and 3 of the same
    // `lblTitle` array.
    for (int i = 0; i < 2; ++i) {
        w_.lblTitle[i] = new QLabel(f);
        registry.Register(w_.lblTitle[i], "lblTitle", i);
        w_.lblTitle[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    w_.cboLotFile = new QComboBox(f);
    registry.Register(w_.cboLotFile, "cboLotFile");
    // This gives 21 items: indexes 0 to 19 read "1" to "20", and index 20 reads "999".
    // ShowLotFiles takes the list index, so index 4 shows "5".
    for (int i = 1; i <= 20; ++i) w_.cboLotFile->addItem(QString::number(i));
    w_.cboLotFile->addItem("999");
    w_.cboSameFile = new QComboBox(f);
    registry.Register(w_.cboSameFile, "cboSameFile");
    // Ten items, where index k reads k+1: ShowCurvesPerGraph(2) shows "3".
    for (int i = 1; i <= 10; ++i) w_.cboSameFile->addItem(QString::number(i));
    // No item is chosen until the stored choices are shown.
    w_.cboLotFile->setCurrentIndex(-1);
    w_.cboSameFile->setCurrentIndex(-1);
    // A list reads as its chosen item; its caption says what it is for.
    w_.lblTitle[0]->setBuddy(w_.cboLotFile);
    w_.lblTitle[1]->setBuddy(w_.cboSameFile);
    // Start and Stop each span rows 0 and 1 in columns 0 and 1. The two captioned lists sit in
    // columns 2 and 3, and the automatic-return box spans all four columns of row 2.
    g->addWidget(w_.cmdTestStart, 0, 0, 2, 1);
    g->addWidget(w_.cmdTestStop, 0, 1, 2, 1);
    g->addWidget(w_.lblTitle[0], 0, 2);
    g->addWidget(w_.cboLotFile, 0, 3);
    g->addWidget(w_.lblTitle[1], 1, 2);
    g->addWidget(w_.cboSameFile, 1, 3);
    g->addWidget(w_.chkReturn, 2, 0, 1, 4);
    // Shown only by the first activation.
    w_.chkReturn->hide();
}

void TestColumnPanel::BuildTestKind(QWidget* parent, ControlRegistry& registry) {
    w_.fraStartLoad = new QGroupBox(parent);
    registry.Register(w_.fraStartLoad, "fraStartLoad");
    QGroupBox* f = w_.fraStartLoad;
    auto* g = TightGrid(f, 6, 6);
    // Caption 3 gets no buddy; it is the caption of the sunken `lblCross` panel, which is not an
    // input.
    for (int i = 2; i < 4; ++i) {
        w_.lblTitle[i] = new QLabel(f);
        registry.Register(w_.lblTitle[i], "lblTitle", i);
    }
    w_.cboSetKind = new QComboBox(f);
    registry.Register(w_.cboSetKind, "cboSetKind");
    w_.lblTitle[2]->setBuddy(w_.cboSetKind);
    w_.lblCross = new QLabel(f);
    registry.Register(w_.lblCross, "lblCross");
    w_.lblCross->setFrameShape(QFrame::Panel);
    w_.lblCross->setFrameShadow(QFrame::Sunken);
    g->addWidget(w_.lblTitle[2], 0, 0);
    g->addWidget(w_.cboSetKind, 0, 1);
    g->addWidget(w_.lblTitle[3], 1, 0);
    g->addWidget(w_.lblCross, 1, 1);
    // Column 1 takes the spare width, so the list and the crosshead panel widen with the group
    // box.
    g->setColumnStretch(1, 1);
}

void TestColumnPanel::BuildJog(QWidget* parent, ControlRegistry& registry) {
    // The crosshead jog, and the cylinder frame of another configuration.
    for (int i = 0; i < 2; ++i) {
        w_.fraManual[i] = new QGroupBox(parent);
        registry.Register(w_.fraManual[i], "fraManual", i);
    }
    // Only `fraManual[0]` receives content. The second frame stays hidden, and ShowThisMachine
    // hides it again.
    w_.fraManual[1]->hide();
    QGroupBox* f = w_.fraManual[0];
    auto* g = TightGrid(f, 6, 3);
    // The lambda takes the pointer by reference, so it fills the field in `w_` directly. With
    // auto-repeat off, a held jog button produces no stream of clicks.
    auto jog = [&](QPushButton*& b, std::string_view name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), f);
        registry.Register(b, name);
        b->setMinimumHeight(30);
        b->setAutoRepeat(false);
    };
    jog(w_.cmdUpFast, "cmdUpFast", "▲▲");
    jog(w_.cmdDownFast, "cmdDownFast", "▼▼");
    // The fields are `cmdUp0`/`cmdDown0`, but they are registered under the plain names "cmdUp"
    // and "cmdDown".
    jog(w_.cmdUp0, "cmdUp", "▲");
    jog(w_.cmdDown0, "cmdDown", "▼");
    registry.KnowAsFirst("cmdUp");
    registry.KnowAsFirst("cmdDown");
    // There are two speed frames, each with its own QButtonGroup, so each frame keeps one of its
    // three options checked. Options are numbered across both frames as `grp * 3 + k`: grp 1, k 2
    // gives index 5, the option paired with `txtMotor[1]`.
    for (int grp = 0; grp < 2; ++grp) {
        w_.fraMspeed[grp] = new QFrame(f);
        registry.Register(w_.fraMspeed[grp], "fraMspeed", grp);
        auto* v = new QVBoxLayout(w_.fraMspeed[grp]);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(1);
        auto* bg = new QButtonGroup(w_.fraMspeed[grp]);
        for (int k = 0; k < 3; ++k) {
            const int idx = grp * 3 + k;
            w_.optSpeedUnit[idx] = new QRadioButton(w_.fraMspeed[grp]);
            registry.Register(w_.optSpeedUnit[idx], "optSpeedUnit", idx);
            bg->addButton(w_.optSpeedUnit[idx], idx);
            // The first two options stack alone. The third shares a row with the frame's speed
            // box, which is right-aligned and at most 48 pixels wide.
            if (k < 2) {
                v->addWidget(w_.optSpeedUnit[idx]);
            } else {
                // The row layout has no parent until `v->addLayout` at the end of this branch
                // adopts it.
                auto* h = new QHBoxLayout;
                h->setSpacing(2);
                QLineEdit*& motor = w_.txtMotor[grp];
                motor = new QLineEdit(w_.fraMspeed[grp]);
                registry.Register(motor, "txtMotor", grp);
                motor->setFixedHeight(kBoxHeight);
                motor->setMaximumWidth(48);
                motor->setAlignment(Qt::AlignRight);
                h->addWidget(w_.optSpeedUnit[idx]);
                h->addWidget(motor);
                h->addStretch(1);
                v->addLayout(h);
            }
        }
    }
    // The slider runs from -30 to 30, starts at 0 and is disabled. It only displays a value, set
    // through ShowMotionSlider.
    w_.sliMControl = new QSlider(Qt::Vertical, f);
    registry.Register(w_.sliMControl, "sliMControl", 0);
    w_.sliMControl->setRange(-30, 30);
    w_.sliMControl->setValue(0);
    w_.sliMControl->setEnabled(false);
    w_.cmdCtrlReturn = new QPushButton("Ind. Return", f);
    registry.Register(w_.cmdCtrlReturn, "cmdCtrlReturn");
    w_.cmdCtrlReturn->hide();
    g->addWidget(w_.cmdUpFast, 0, 0);
    g->addWidget(w_.fraMspeed[0], 1, 0);
    g->addWidget(w_.cmdDownFast, 2, 0);
    // The slider spans all three rows between the two jog columns. Column 0 holds the fast buttons
    // around `fraMspeed[0]`, and column 2 holds the single-arrow buttons around `fraMspeed[1]`.
    g->addWidget(w_.sliMControl, 0, 1, 3, 1);
    g->addWidget(w_.cmdUp0, 0, 2);
    g->addWidget(w_.fraMspeed[1], 1, 2);
    g->addWidget(w_.cmdDown0, 2, 2);
}

// Must run once after the constructor. Until it does, the live-value and tare fields stay null,
// and LiveValues, EnableTares, ShowLiveUnits and the other live-value methods would dereference
// them.
void TestColumnPanel::BuildLiveValues(QWidget* parent, ControlRegistry& registry) {
    w_.fraMonit = new QGroupBox(parent);
    registry.Register(w_.fraMonit, "fraMonit");
    QGroupBox* f = w_.fraMonit;
    auto* g = TightGrid(f, 8, 4);
    // These are only the initial unit captions; ShowLiveUnits replaces them.
    const char* units[] = {"kgf", "mm", "mm"};
    // Each row c holds the caption, value and unit for one live value in columns 0 to 2. The
    // values are white, sunken, 14-point bold and at least 150 pixels wide.
    for (int c = 0; c < 3; ++c) {
        w_.lblMonitTitle[c] = new QLabel(f);
        registry.Register(w_.lblMonitTitle[c], "lblMonitTitle", c);
        QLabel*& value = w_.lblMonit[c];
        value = new QLabel("0.0", f);
        registry.Register(value, "lblMonit", c);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setAutoFillBackground(true);
        QPalette pal = value->palette();
        pal.setColor(QPalette::Window, Qt::white);
        value->setPalette(pal);
        QFont font = value->font();
        font.setPointSize(14);
        font.setBold(true);
        value->setFont(font);
        value->setMinimumWidth(150);
        w_.lblMonitUnit[c] = new QLabel(units[c], f);
        registry.Register(w_.lblMonitUnit[c], "lblMonitUnit", c);
        g->addWidget(w_.lblMonitTitle[c], c, 0);
        g->addWidget(value, c, 1);
        g->addWidget(w_.lblMonitUnit[c], c, 2);
    }
    // The three tare buttons sit in column 3, one beside each live-value row.
    w_.cmdLoadTare = new QPushButton(f);
    registry.Register(w_.cmdLoadTare, "cmdLoadTare");
    w_.cmdDispTare = new QPushButton(f);
    registry.Register(w_.cmdDispTare, "cmdDispTare");
    w_.cmdExtTare = new QPushButton("Ext\nTare", f);
    registry.Register(w_.cmdExtTare, "cmdExtTare");
    g->addWidget(w_.cmdLoadTare, 0, 3);
    g->addWidget(w_.cmdDispTare, 1, 3);
    g->addWidget(w_.cmdExtTare, 2, 3);
    for (int i = 0; i < 2; ++i) {
        w_.optCurDisp[i] = new QRadioButton(f);
        registry.Register(w_.optCurDisp[i], "optCurDisp", i);
    }
    // The two displacement-source options share one group with ids 0 and 1, so exactly one of them
    // can be checked.
    auto* curGroup = new QButtonGroup(f);
    curGroup->addButton(w_.optCurDisp[0], 0);
    curGroup->addButton(w_.optCurDisp[1], 1);
    // The source options take row 4, below the slope row that fills row 3.
    g->addWidget(w_.optCurDisp[0], 4, 0);
    g->addWidget(w_.optCurDisp[1], 4, 1);
    w_.lblElasticTitle = new QLabel(f);
    registry.Register(w_.lblElasticTitle, "lblElasticTitle");
    w_.lblElastic = new QLabel("0.00", f);
    registry.Register(w_.lblElastic, "lblElastic");
    w_.lblElastic->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w_.lblElasticUnit = new QLabel("kgf/mm²", f);
    registry.Register(w_.lblElasticUnit, "lblElasticUnit");
    // The slope's row has its own caption, value and unit, so that its
    // caption does not narrow the live values above it.
    auto* elastic = new QHBoxLayout;
    elastic->setSpacing(6);
    elastic->addWidget(w_.lblElasticTitle);
    elastic->addStretch(1);
    elastic->addWidget(w_.lblElastic);
    elastic->addWidget(w_.lblElasticUnit);
    g->addLayout(elastic, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    // The live-value writer receives the three value labels; LiveValues returns it.
    liveLabels_ = std::make_unique<QtLiveLabels>(w_.lblMonit);
}

// ---------------------------------------------------------------------------

void TestColumnPanel::ShowAutoName(bool on) { w_.chkAutoFilename->setChecked(on); }

// This emits LotFilesChosen whenever the index actually changes, just as an operator's choice
// would.
void TestColumnPanel::ShowLotFiles(int index) { w_.cboLotFile->setCurrentIndex(index); }

void TestColumnPanel::ShowCurvesPerGraph(int index) { w_.cboSameFile->setCurrentIndex(index); }

void TestColumnPanel::ShowAutoReturn(bool on) { w_.chkReturn->setChecked(on); }

bool TestColumnPanel::AutoReturnTicked() const { return w_.chkReturn->isChecked(); }

void TestColumnPanel::ListTestKinds(const std::vector<std::string>& names) {
    // The blocker keeps `clear`, the additions and the final `-1` from emitting TestKindChosen.
    // Each item's data is its own index.
    QSignalBlocker block(w_.cboSetKind);
    w_.cboSetKind->clear();
    for (int k = 0; k < static_cast<int>(names.size()); ++k) w_.cboSetKind->addItem(Q(names[static_cast<std::size_t>(k)]), k);
    w_.cboSetKind->setCurrentIndex(-1);
}

// Renames only as many items as both the list and `names` have. With 5 items and 3 names, only the
// first three change. Nothing is added, removed or emitted.
void TestColumnPanel::RenameTestKinds(const std::vector<std::string>& names) {
    for (int k = 0; k < w_.cboSetKind->count() && k < static_cast<int>(names.size()); ++k)
        w_.cboSetKind->setItemText(k, Q(names[static_cast<std::size_t>(k)]));
}

// Unlike ListTestKinds, this emits TestKindChosen when the index changes.
void TestColumnPanel::SelectTestKind(int kind) { w_.cboSetKind->setCurrentIndex(kind); }

int TestColumnPanel::ChosenTestKind() const { return w_.cboSetKind->currentIndex(); }

void TestColumnPanel::EnableTestKindChoice(bool enabled) { w_.cboSetKind->setEnabled(enabled); }

void TestColumnPanel::ShowCrossheadRange(const QString& text) { w_.lblCross->setText(text); }

void TestColumnPanel::ShowTestButtons(bool startEnabled, bool stopEnabled) {
    // The unlit face is read from the application palette on each call, and enabled buttons get
    // the 255,255,0 face.
    const QColor face = QApplication::palette().color(QPalette::Button);
    w_.cmdTestStart->setEnabled(startEnabled);
    SetButtonFace(w_.cmdTestStart, startEnabled ? QColor(255, 255, 0) : face);
    w_.cmdTestStop->setEnabled(stopEnabled);
    SetButtonFace(w_.cmdTestStop, stopEnabled ? QColor(255, 255, 0) : face);
}

// Unlike ShowTestButtons, this uses the caller's face for the unlit colour, and it always disables
// and unlights Stop.
void TestColumnPanel::ShowTestButtonsAtStart(bool canStart, const QColor& face) {
    w_.cmdTestStart->setEnabled(canStart);
    SetButtonFace(w_.cmdTestStart, canStart ? QColor(255, 255, 0) : face);
    w_.cmdTestStop->setEnabled(false);
    SetButtonFace(w_.cmdTestStop, face);
}

void TestColumnPanel::FocusStop() { w_.cmdTestStop->setFocus(Qt::OtherFocusReason); }

// The presets index all six options across both frames, not an option within one frame: 1 and 4
// check the second option of each frame. Each preset must lie between 0 and 5.
void TestColumnPanel::ShowJogSpeeds(int preset0, int preset1, const QString& speed0, const QString& speed1) {
    w_.optSpeedUnit[static_cast<std::size_t>(preset0)]->setChecked(true);
    w_.optSpeedUnit[static_cast<std::size_t>(preset1)]->setChecked(true);
    w_.txtMotor[0]->setText(speed0);
    w_.txtMotor[1]->setText(speed1);
}

// Only the four jog buttons and the two speed boxes change here; the speed options and the slider
// keep their state.
void TestColumnPanel::EnableJog(bool enabled) {
    for (QPushButton* b : {w_.cmdUpFast, w_.cmdDownFast, w_.cmdUp0, w_.cmdDown0}) b->setEnabled(enabled);
    for (auto* t : w_.txtMotor) t->setEnabled(enabled);
}

// The extension tare button is not affected.
void TestColumnPanel::EnableTares(bool enabled) {
    for (QPushButton* b : {w_.cmdLoadTare, w_.cmdDispTare}) b->setEnabled(enabled);
}

void TestColumnPanel::ShowMotionSlider(int value) { w_.sliMControl->setValue(value); }

// The length unit captions both row 1 and row 2. Each value label is then marked with a
// description that carries its row's unit.
void TestColumnPanel::ShowLiveUnits(const std::string& load, const std::string& length, const std::string& strength) {
    w_.lblMonitUnit[0]->setText(Q(load));
    w_.lblMonitUnit[1]->setText(Q(length));
    w_.lblMonitUnit[2]->setText(Q(length));
    w_.lblElasticUnit->setText(Q(strength));
    // What the live values are, with their units.
    const std::string units[] = {load, length, length};
    for (int c = 0; c < 3; ++c)
        MarkValueLabel(w_.lblMonit[static_cast<std::size_t>(c)], Q(LiveValueDescription(c, units[c])));
    MarkValueLabel(w_.lblElastic, Q(ValueDescription("lblElastic") + " in " + strength));
}

// Rows 1 and 2 both take the displacement colour.
void TestColumnPanel::ColorLiveValues(const QColor& load, const QColor& displacement) {
    SetTextColor(w_.lblMonit[0], load);
    SetTextColor(w_.lblMonit[1], displacement);
    SetTextColor(w_.lblMonit[2], displacement);
}

// Only channels 0 (the load row) and 1 (the first displacement row) are handled; any other channel
// is ignored.
void TestColumnPanel::ShowLimitTripped(int channel, bool tripped, const QColor& text) {
    if (channel < 0 || channel > 1) return;
    QLabel* label = w_.lblMonit[static_cast<std::size_t>(channel)];
    // When tripped, the label gets a red background with white text. Otherwise it gets the
    // application button face and the caller's text colour.
    const QColor back = tripped ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Button);
    const QColor fore = tripped ? QColor(255, 255, 255) : text;
    QPalette pal = label->palette();
    // If the label already shows these colours, the method returns without calling setPalette, so
    // repeated calls with the same state change nothing.
    if (pal.color(QPalette::Window) == back && pal.color(QPalette::WindowText) == fore) return;
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    label->setPalette(pal);
}

// `source` must be 0 or 1, the two ids in the source group.
void TestColumnPanel::ShowDisplacementSource(int source) {
    w_.optCurDisp[static_cast<std::size_t>(source)]->setChecked(true);
}

void TestColumnPanel::ShowElasticSlope(const QString& text) { w_.lblElastic->setText(text); }

// An empty title leaves the previous title in place; the stem is always replaced.
void TestColumnPanel::ShowFileName(const QString& title, const QString& stem) {
    if (!title.isEmpty()) w_.lblFileTitle->setText(title);
    w_.lblFileName->setText(stem);
}

LiveLabels& TestColumnPanel::LiveValues() { return *liveLabels_; }

// Hides the third live row, the extension tare and the source options, and shows the
// automatic-return box and the jog frame that the build steps left hidden.
void TestColumnPanel::ShowThisMachine() {
    w_.cmdExtTare->hide();
    w_.optCurDisp[0]->hide();
    w_.optCurDisp[1]->hide();
    w_.lblMonitTitle[2]->hide();
    w_.lblMonit[2]->hide();
    w_.lblMonitUnit[2]->hide();
    w_.fraManual[1]->hide();
    w_.chkReturn->show();
    w_.fraManual[0]->show();
}

// Copies widget pointers only. The tare fields are still null if BuildLiveValues has not run yet.
void TestColumnPanel::HandMachineControls(MachineControlWidgets& into) const {
    into.jog = {w_.cmdUpFast, w_.cmdDownFast, w_.cmdUp0, w_.cmdDown0};
    into.optSpeedUnit = w_.optSpeedUnit;
    into.txtMotor = w_.txtMotor;
    into.sliMControl = w_.sliMControl;
    into.cmdLoadTare = w_.cmdLoadTare;
    into.cmdDispTare = w_.cmdDispTare;
    into.cmdExtTare = w_.cmdExtTare;
    into.chkReturn = w_.chkReturn;
    into.optCurDisp = w_.optCurDisp;
}

void TestColumnPanel::Place(const MainLayout& l) {
    SetTwips(w_.fraAutoSave, l.fraAutoSave);
    SetTwips(w_.fraTest, l.fraTest);
    SetTwips(w_.fraStartLoad, l.fraStartLoad);
    SetTwips(w_.fraManual[0], l.fraManual0);
    SetTwips(w_.fraManual[1], l.fraManual1);
    SetTwips(w_.fraMonit, l.fraMonit);
}

bool TestColumnPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == w_.lblFileName && event->type() == QEvent::MouseMove) {
        QLabel* label = w_.lblFileName;
        const QString caption = label->text();
        // The width is measured with the window's font, while FileNameToolTip receives the label's
        // own width and point size to decide the tooltip text.
        const double textWidth = QFontMetrics(label->window()->font()).horizontalAdvance(caption);
        const std::string tip =
            FileNameToolTip(caption.toStdString(), textWidth, label->width(), label->font().pointSizeF());
        label->setToolTip(Q(tip));
    }
    // Always returns false, so the label still handles every event itself.
    return false;
}

}  // namespace qirel
