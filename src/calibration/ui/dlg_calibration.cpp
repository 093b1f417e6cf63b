/*
 * Builds and runs the machine settings dialog. Build makes every control and joins txtDA and then
 * txtBuff into one numbered list of input boxes with shared rules, and it sets up the password
 * box. The constructor then shows the lock state, hides the delay, sets the captions and fills the
 * controls from records_. Typed box text passes through CommitBox; options, combos and unit lists
 * enable Adapt on their own. Adapt gathers every control through FormFromControls, hands the form
 * and bLoadRangeChanged to AdaptMachineSettings, and reports refused speed points or files it
 * could not write. When the password box opens the dialog, it calls ShowLockState(true), and for
 * the service password it also shows the delay box.
 */
#include "calibration/ui/dlg_calibration.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "calibration/ui/dialog_parts.h"
#include "core/ui/captions_qt.h"
#include "core/ui/input_boxes.h"
#include "core/ui/value_label.h"
#include "calibration/ui/password_box.h"
#include "core/calibration_records.h"
#include "core/settings.h"
#include "core/test_kinds.h"

namespace qirel {

namespace {

// Used for the displacement delay box and its two captions only.
constexpr unsigned kRed = 0xFF0000;
// The width of each speed box; the load boxes are 12 wider.
constexpr int kBoxWidth = 72;

// The boxes of the input-box rules: txtDA(0..7) are boxes 0..7, txtBuff(0..3) boxes 8..11.
constexpr int kFirstLoadBox = kSpeedBoxes;

// The directions of the crosshead in a test.
constexpr LanguageText kUp{"상승", "Up"};
constexpr LanguageText kDown{"하강", "Down"};

}  // namespace

DlgCalibration::DlgCalibration(const std::filesystem::path& folder, Prompts& prompts, CalibrationLockState& lock,
                               MachineSettingsHost& host, QWidget* parent, PasswordChecks checks)
    : QDialog(parent),
      folder_(folder),
      prompts_(prompts),
      lock_(lock),
      host_(host),
      records_(ProgramCalibrationRecords()),
      checks_(std::move(checks)) {
    setObjectName("dlgCalibration");
    // Build must run before every call below, since they all use the controls and boxes_ that
    // Build makes.
    MakeFixedDialog(this);
    Build();

    // Opening: lock state, captions, the records, Adapt disabled.
    ShowLockState(lock_.unlocked);
    ShowDelay(false);
    FormLanguage();
    ShowRecords();
    // Adapt is disabled and the range flag cleared after ShowRecords, so filling the controls from
    // the records counts as no change.
    cmdAdapt->setEnabled(false);
    bLoadRangeChanged = false;
    FixAndCentre(this);
}

DlgCalibration::~DlgCalibration() {
    // The box rules go first: no box left while the controls are taken down
    // may call back into the dialog.
    delete boxes_;
    delete password_;
}

void DlgCalibration::Build() {
    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);

    // The speed output, the return speeds and the displacement delay.
    fraSpeed = BlueFrame("fraSpeed", this);
    auto* speed = new QGridLayout(fraSpeed);
    // lblTitle 0..4 head the speed columns, 5 and 6 name the return speeds, 8..11 head the
    // direction table, and 12 and 13 name the units; slot 7 stays null.
    for (int i = 0; i < 14; ++i) {
        if (i == 7) continue;  // the caption of the interval, which is never shown
        lblTitle[U(i)] = new QLabel(this);
        lblTitle[U(i)]->setObjectName(Indexed("lblTitle", i));
    }
    for (int i = 0; i < kSpeedBoxes; ++i) {
        txtDA[U(i)] = new QLineEdit(this);
        txtDA[U(i)]->setObjectName(Indexed("txtDA", i));
        txtDA[U(i)]->setAlignment(Qt::AlignRight);
        txtDA[U(i)]->setFixedWidth(kBoxWidth);
        txtDA[U(i)]->setMaxLength(9);
    }
    // Only the delay box is freed from the 9-character limit; 32767 is the QLineEdit default.
    txtDA[kDispDelayBox]->setMaxLength(32767);
    for (int i = 0; i < 3; ++i) {
        lblUnit[U(i)] = new QLabel(this);
        lblUnit[U(i)]->setObjectName(Indexed("lblUnit", i));
    }
    // Row 0 holds the column captions, row 1 the zero/span outputs and values with their unit, and
    // rows 2 and 3 the return max and min speeds.
    for (int c = 0; c < 5; ++c) {
        lblTitle[U(c)]->setAlignment(Qt::AlignCenter);
        speed->addWidget(lblTitle[U(c)], 0, c);
    }
    for (int c = 0; c < 4; ++c) speed->addWidget(txtDA[U(c)], 1, c);
    speed->addWidget(lblUnit[0], 1, 4, Qt::AlignCenter);
    speed->addWidget(lblTitle[5], 2, 0, 1, 2, Qt::AlignRight);
    speed->addWidget(txtDA[4], 2, 2);
    speed->addWidget(lblUnit[1], 2, 3);
    speed->addWidget(lblTitle[6], 3, 0, 1, 2, Qt::AlignRight);
    speed->addWidget(txtDA[5], 3, 2);
    speed->addWidget(lblUnit[2], 3, 3);
    auto* delay = new QVBoxLayout;
    delay->setSpacing(1);
    for (int i = 0; i < 2; ++i) {
        lblDummy[U(i)] = new QLabel(this);
        lblDummy[U(i)]->setObjectName(Indexed("lblDummy", i));
        lblDummy[U(i)]->setAlignment(Qt::AlignCenter);
        SetTextColour(lblDummy[U(i)], kRed);
    }
    SetTextColour(txtDA[kDispDelayBox], kRed);
    lblDummy[0]->setText("Disp Delay");
    lblDummy[1]->setText("Samples");
    delay->addWidget(lblDummy[0]);
    delay->addWidget(txtDA[kDispDelayBox], 0, Qt::AlignHCenter);
    delay->addWidget(lblDummy[1]);
    // The delay box and its two captions fill column 4 of rows 2 and 3, beside the return speeds.
    speed->addLayout(delay, 2, 4, 2, 1);
    txtDA[kDispDelayBox]->setAccessibleName("Displacement delay");
    const char* speedNames[] = {"Zero output", "Zero value", "Span output", "Span value", "Return max speed",
                                "Return min speed"};
    for (int i = 0; i < 6; ++i) txtDA[U(i)]->setAccessibleName(speedNames[i]);
    for (int i = 0; i < 3; ++i) MarkValueLabel(lblUnit[U(i)], "Speed unit");
    root->addWidget(fraSpeed);

    // The control interval of a cylinder machine: never shown, kept as read.
    fraInterval = new QGroupBox(this);
    fraInterval->setObjectName("fraInterval");
    auto* interval = new QHBoxLayout(fraInterval);
    interval->addWidget(txtDA[kIntervalBox]);
    // Disabled and inside a hidden frame, the box is skipped by the move rule below, yet it stays
    // in txtDA, so its value still passes through FormFromControls.
    txtDA[kIntervalBox]->setEnabled(false);
    txtDA[kIntervalBox]->setAccessibleName("Control interval");
    fraInterval->hide();

    // The load ranges and their maximum loads.
    fraLoad = BlueFrame("fraLoad", this);
    auto* load = new QGridLayout(fraLoad);
    for (int i = 0; i < 4; ++i) {
        optLoad[U(i)] = new QRadioButton(this);
        optLoad[U(i)]->setObjectName(Indexed("optLoad", i));
        txtBuff[U(i)] = new QLineEdit(this);
        txtBuff[U(i)]->setObjectName(Indexed("txtBuff", i));
        txtBuff[U(i)]->setAlignment(Qt::AlignRight);
        txtBuff[U(i)]->setFixedWidth(kBoxWidth + 12);
        txtBuff[U(i)]->setMaxLength(9);
        txtBuff[U(i)]->setAccessibleName(QStringLiteral("Max load of range %1").arg(i + 1));
        load->addWidget(optLoad[U(i)], 0, i, Qt::AlignCenter);
        load->addWidget(txtBuff[U(i)], 1, i, Qt::AlignCenter);
        // Switching ranges toggles two options, the old one off and the new one on; only the one
        // turned on acts, so the flag is set once per switch.
        connect(optLoad[U(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (!on) return;
            bLoadRangeChanged = true;
            cmdAdapt->setEnabled(true);
        });
    }
    root->addWidget(fraLoad);

    // Direction and signs by test kind.
    fraDirection = BlueFrame("fraDirection", this);
    auto* dir = new QGridLayout(fraDirection);
    for (int c = 0; c < 4; ++c) {
        lblTitle[U(8 + c)]->setAlignment(Qt::AlignCenter);
        dir->addWidget(lblTitle[U(8 + c)], 0, c + 1);
    }
    // The extension column keeps a caption but is hidden with cboExtBuho; its signs are still
    // shown from and gathered into the form.
    lblTitle[11]->setText("Ext.");
    lblTitle[11]->hide();
    const char* kindNames[] = {"Tension", "Compression", "Bending 4-point", "Bending 3-point", "Tear", "Peel", "Step"};
    for (int k = 0; k < kDirectionRows; ++k) {
        lblTest[U(k)] = new QLabel(this);
        lblTest[U(k)]->setObjectName(Indexed("lblTest", k));
        dir->addWidget(lblTest[U(k)], k + 1, 0);
        // The lambda takes k by reference and runs inside the loop body, so each combo gets the
        // row it is made for.
        auto make = [&](std::array<QComboBox*, kDirectionRows>& combos, const char* name, const char* tip,
                        const QString& accessible, int column) {
            auto* c = new QComboBox(this);
            c->setObjectName(Indexed(name, k));
            if (tip) c->setToolTip(Q(tip));
            // A cell of the table has no caption of its own: read as its
            // chosen item, it tells its column and row by its description.
            c->setAccessibleDescription(accessible);
            combos[U(k)] = c;
            dir->addWidget(c, k + 1, column);
            // activated fires only on the operator's choice, so the setCurrentIndex calls in
            // ShowRecords leave Adapt as it is.
            connect(c, &QComboBox::activated, this, [this] { cmdAdapt->setEnabled(true); });
        };
        make(cboCrossHead, "cboCrossHead", "크로스헤드 시험 방향", QStringLiteral("Crosshead direction, %1").arg(kindNames[k]), 1);
        make(cboLoadBuho, "cboLoadBuho", "하중 부호", QStringLiteral("Load sign, %1").arg(kindNames[k]), 2);
        make(cboDispBuho, "cboDispBuho", "변위 부호", QStringLiteral("Displacement sign, %1").arg(kindNames[k]), 3);
        make(cboExtBuho, "cboExtBuho", nullptr, QStringLiteral("Extension sign, %1").arg(kindNames[k]), 4);
        cboExtBuho[U(k)]->hide();
    }
    root->addWidget(fraDirection);

    // The indicator's units.
    fraUnit = BlueFrame("fraUnit", this);
    auto* units = new QHBoxLayout(fraUnit);
    cboLoadUnit = new QComboBox(this);
    cboLoadUnit->setObjectName("cboLoadUnit");
    lblTitle[12]->setBuddy(cboLoadUnit);
    cboDispUnit = new QComboBox(this);
    cboDispUnit->setObjectName("cboDispUnit");
    lblTitle[13]->setBuddy(cboDispUnit);
    // A unit's position in these lists is the number ShowRecords selects, the activated handlers
    // compare with IndUnits, and FormFromControls stores; reordering the lists changes the stored
    // units.
    for (const char* u : {"gf", "kgf", "tf", "N", "kN", "lbf", "klbf"}) cboLoadUnit->addItem(u);
    for (const char* u : {"mm", "cm", "m", "ft", "in"}) cboDispUnit->addItem(u);
    units->addWidget(lblTitle[12]);
    units->addWidget(cboLoadUnit);
    units->addSpacing(24);
    units->addWidget(lblTitle[13]);
    units->addWidget(cboDispUnit);
    units->addStretch(1);
    // Choosing the unit already stored enables nothing; only a different index counts as a change.
    connect(cboLoadUnit, &QComboBox::activated, this, [this](int index) {
        if (index != records_.settings->IndUnits.Load) cmdAdapt->setEnabled(true);
    });
    connect(cboDispUnit, &QComboBox::activated, this, [this](int index) {
        if (index != records_.settings->IndUnits.Length) cmdAdapt->setEnabled(true);
    });
    root->addWidget(fraUnit);

    // The communication type.
    fraComType = BlueFrame("fraComType", this);
    auto* com = new QHBoxLayout(fraComType);
    for (int i = 0; i < 2; ++i) {
        // Option 0 is Slave and option 1 is Master; FormFromControls stores commType 0 only while
        // Slave is checked.
        optComType[U(i)] = new QRadioButton(i == 0 ? "Slave" : "Master", this);
        optComType[U(i)]->setObjectName(Indexed("optComType", i));
        com->addWidget(optComType[U(i)]);
        connect(optComType[U(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) cmdAdapt->setEnabled(true);
        });
    }
    com->addStretch(1);
    root->addWidget(fraComType);

    // The password box and the buttons, below the note that tells why no
    // password may open the dialog.
    lblInstallation = MakeInstallationNote(this);
    root->addWidget(lblInstallation);
    MakeCalibrationButtons(this, cmdPassword, lblPassword, txtPassword, cmdOk, cmdCancel);
    cmdAdapt = new QPushButton(this);
    cmdAdapt->setObjectName("cmdAdapt");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblPassword);
    buttons->addWidget(txtPassword);
    buttons->addStretch(1);
    for (QPushButton* button : {cmdPassword, cmdOk, cmdCancel, cmdAdapt}) {
        PlainButton(button, 80);
        buttons->addWidget(button);
    }
    root->addLayout(buttons);
    // Adapt's answer is false only when the operator cancels at refused speed points, and then
    // ConnectAdaptButtons closes the dialog.
    ConnectAdaptButtons(this, cmdOk, cmdCancel, cmdAdapt, [this] { return Adapt(); });

    // The shared numbering is txtDA at 0..kSpeedBoxes-1, followed by txtBuff from kFirstLoadBox;
    // CommitBox and the move rule rely on this order.
    std::vector<QLineEdit*> boxes(txtDA.begin(), txtDA.end());
    boxes.insert(boxes.end(), txtBuff.begin(), txtBuff.end());
    InputBoxes::Rules rules;
    rules.commit = [this](int box) { CommitBox(box); };
    // Speed boxes move only among enabled, visible speed boxes, which skips the interval box and,
    // before the service password, the delay box. Load boxes move among the four load boxes, with
    // the index shifted into and out of 0..3. When NextBox answers 2 for a load box, the rule
    // answers kFirstLoadBox + 2; -1 passes through unchanged.
    rules.move = [this](int box, int key) {
        if (box < kFirstLoadBox)
            return NextBox(box, key, kSpeedBoxes,
                           [this](int b) { return txtDA[U(b)]->isEnabled() && txtDA[U(b)]->isVisibleTo(this); });
        const int next = NextBox(box - kFirstLoadBox, key, 4, {});
        return next < 0 ? -1 : next + kFirstLoadBox;
    };
    rules.numbers = true;
    rules.prompts = &prompts_;
    boxes_ = new InputBoxes(boxes, std::move(rules), this);

    // Its save step writes the settings file into folder_; its entry callback unlocks the frames
    // and shows the delay only for a service entry.
    password_ = new PasswordBox(
        {cmdPassword, lblPassword, txtPassword, cmdCancel}, CalibrationDialog::MachineSettings, prompts_, lock_, checks_,
        [this] { return SaveSettings(folder_); },
        [this](const PasswordEntryOutcome& o) {
            ShowLockState(true);
            if (o.service) ShowDelay(true);
        },
        this);
}

void DlgCalibration::FormLanguage() {
    // The title is the same in both languages; the captions below follow tSettings().Language.
    setWindowTitle("CALIBRATION");
    SetCaptions({{fraSpeed, {"최대속도 설정", "Max Speed Setting"}},
                 {fraLoad, {"최대하중 설정", "Max Load Setting"}},
                 {fraDirection, {"시험방향 설정", "Test Arrow Setting"}},
                 {fraUnit, {"인디게이터 기본단위 설정", "Initial Unit (Indicator)"}},
                 {fraComType, {"인디게이터 통신방식 설정", "Indicator Com. Type"}},
                 {lblTitle[0], {"초기출력", "Zero Output"}},
                 {lblTitle[1], {"초기값", "Zero Value"}},
                 {lblTitle[2], {"스판출력", "Span Output"}},
                 {lblTitle[3], {"스판값", "Span Value"}},
                 {lblTitle[4], {"단위", "Unit"}},
                 {lblTitle[5], {"복귀 최대속도:", "Return Max Speed:"}},
                 {lblTitle[6], {"복귀 최소속도:", "Return Min Speed:"}},
                 {lblTitle[8], {"크로스헤드", "Crosshead"}},
                 {lblTitle[9], {"하중", "Load"}},
                 {lblTitle[10], {"변위", "Disp"}},
                 {lblTitle[12], {"하중", "Load:"}},
                 {lblTitle[13], {"변위", "Disp:"}},
                 {cmdOk, {"확인", "Ok"}},
                 {cmdCancel, {"취소", "Cancel"}},
                 {cmdAdapt, {"적용", "Adapt"}},
                 {cmdPassword, {"Password", "Change"}},
                 {lblPassword, {"암호:", "Password:"}}},
                tSettings().Language);
    // Range captions are the same in both languages.
    for (int i = 0; i < 4; ++i) optLoad[U(i)]->setText(QStringLiteral("Range%1").arg(i + 1));
}

void DlgCalibration::ShowRecords() {
    const MachineSettingsForm f = ReadMachineSettingsForm(records_);
    // The speed boxes take indices 0..kSpeedBoxes-1 in the shared numbering, and the load boxes
    // are offset by kFirstLoadBox below.
    for (int i = 0; i < kSpeedBoxes; ++i) boxes_->Set(i, f.txtDA[U(i)]);
    for (int i = 0; i < 3; ++i) lblUnit[U(i)]->setText(Q(f.unit));
    for (int i = 0; i < 4; ++i) boxes_->Set(kFirstLoadBox + i, f.txtBuff[U(i)]);
    // The records shown are no change of the operator's (the option turned
    // off on the way acts on nothing).
    {
        const QSignalBlocker quiet(optLoad[U(f.loadRange)]);
        optLoad[U(f.loadRange)]->setChecked(true);
    }
    for (int k = 0; k < kDirectionRows; ++k) {
        lblTest[U(k)]->setText(Q(GetTestKindName(k, tSettings().Language) + ":"));
        // Each list is cleared before it is filled, so a second call neither doubles the items nor
        // keeps the old language's captions.
        cboCrossHead[U(k)]->clear();
        cboCrossHead[U(k)]->addItem(CaptionIn(kUp, tSettings().Language));
        cboCrossHead[U(k)]->addItem(CaptionIn(kDown, tSettings().Language));
        // Item 0 is Up and item 1 is Down; the stored crosshead value is the item index.
        cboCrossHead[U(k)]->setCurrentIndex(f.crosshead[U(k)]);
        const std::array<std::pair<QComboBox*, int>, 3> signs{
            {{cboLoadBuho[U(k)], f.loadSign[U(k)]}, {cboDispBuho[U(k)], f.dispSign[U(k)]}, {cboExtBuho[U(k)], f.extSign[U(k)]}}};
        for (const auto& [combo, item] : signs) {
            combo->clear();
            combo->addItem("+", 0);
            combo->addItem("-", 1);
            // Item 0 is "+" and item 1 is "-", so the stored sign is the item index.
            combo->setCurrentIndex(item);
        }
    }
    cboLoadUnit->setCurrentIndex(f.loadUnit);
    cboDispUnit->setCurrentIndex(f.dispUnit);
    {
        // Blocked for the same reason as the load range: the toggled handler would otherwise
        // enable Adapt.
        const QSignalBlocker quiet(optComType[U(f.commType)]);
        optComType[U(f.commType)]->setChecked(true);
    }
}

void DlgCalibration::ShowLockState(bool unlocked) {
    // While locked, the frames are disabled, so nothing in them can be changed. Cancel stays
    // visible in both states, and the Change button shows only while locked.
    for (QGroupBox* f : {fraSpeed, fraLoad, fraDirection, fraUnit, fraComType}) f->setEnabled(unlocked);
    cmdOk->setVisible(unlocked);
    cmdAdapt->setVisible(unlocked);
    cmdPassword->setVisible(!unlocked);
    ShowInstallationNote(lblInstallation, checks_, unlocked);
}

void DlgCalibration::ShowDelay(bool shown) {
    // The delay box and both of its red captions are always shown or hidden together.
    txtDA[kDispDelayBox]->setVisible(shown);
    lblDummy[0]->setVisible(shown);
    lblDummy[1]->setVisible(shown);
}

void DlgCalibration::CommitBox(int box) {
    // A box the operator did not edit keeps the text of its stored value:
    // the value may lie outside what the box's rule gives (an output below 0
    // in the file), and only a typed text is re-formatted.
    if (!boxes_->NewEdit()) return;
    const std::string typed = boxes_->Text(box);
    // A speed box is checked by CommitSpeedBox with its own index; a load box by CommitMaxLoadBox.
    // The text either returns replaces what the operator typed.
    boxes_->Reformat(box, box < kFirstLoadBox ? CommitSpeedBox(box, typed) : CommitMaxLoadBox(typed));
    cmdAdapt->setEnabled(true);
}

void DlgCalibration::KeepShownTexts() {
    // The loop runs over the whole shared numbering, txtDA and txtBuff alike, and writes each
    // box's current text back through Set.
    for (int b = 0; b < boxes_->Count(); ++b) boxes_->Set(b, boxes_->Text(b));
}

MachineSettingsForm DlgCalibration::FormFromControls() const {
    MachineSettingsForm f;
    // What the operator typed, not the boxes' rounded display.
    for (int i = 0; i < kSpeedBoxes; ++i) {
        const BoxEntry e = boxes_->Entry(i);
        f.txtDA[U(i)] = e.text;
        // The edited flags go with the texts, so the form can tell a typed value from one only
        // shown.
        f.txtDAEdited[U(i)] = e.edited;
    }
    for (int i = 0; i < 4; ++i) {
        const BoxEntry e = boxes_->Entry(kFirstLoadBox + i);
        f.txtBuff[U(i)] = e.text;
        f.txtBuffEdited[U(i)] = e.edited;
        // If no option is checked, loadRange keeps the form's default.
        if (optLoad[U(i)]->isChecked()) f.loadRange = i;
    }
    for (int k = 0; k < kDirectionRows; ++k) {
        f.crosshead[U(k)] = cboCrossHead[U(k)]->currentIndex();
        f.loadSign[U(k)] = cboLoadBuho[U(k)]->currentIndex();
        f.dispSign[U(k)] = cboDispBuho[U(k)]->currentIndex();
        f.extSign[U(k)] = cboExtBuho[U(k)]->currentIndex();
    }
    f.loadUnit = cboLoadUnit->currentIndex();
    f.dispUnit = cboDispUnit->currentIndex();
    // Only option 0 is tested: Slave gives 0, and anything else gives 1.
    f.commType = optComType[0]->isChecked() ? 0 : 1;
    return f;
}

bool DlgCalibration::Adapt() {
    // A box still being typed into is committed first, so its text reaches the form and can enable
    // Adapt before the check below.
    boxes_->CommitEdits();
    // With nothing changed or the dialog locked, nothing is written, and the answer true lets OK
    // close as usual.
    if (!cmdAdapt->isEnabled() || !lock_.unlocked) return true;
    const MachineAdaptOutcome o = AdaptMachineSettings(FormFromControls(), bLoadRangeChanged, records_, host_);
    if (o.points != SpeedPoints::Valid) {
        const CalibrationMessage m = EqualSpeedPointsMessage(tSettings().Language, o.points);
        // Refused points leave Adapt enabled and the flag set. The operator's answer is returned,
        // so Cancel closes the dialog and Retry keeps it open.
        return prompts_.AskRetry(m.text, m.title, PromptIcon::Question);
    }
    // Each file that could not be written gets its own message. The dialog still treats the values
    // as adapted below.
    if (!o.calibrationWritten) ShowNotSaved(prompts_, folder_ / kCalibrationFileName);
    if (!o.settingsWritten) ShowNotSaved(prompts_, folder_ / kSettingsFileName);
    cmdAdapt->setEnabled(false);
    bLoadRangeChanged = false;
    KeepShownTexts();
    return true;
}

}  // namespace qirel
