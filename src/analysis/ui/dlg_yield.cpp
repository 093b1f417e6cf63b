#include "analysis/ui/dlg_yield.h"

#include "core/ui/input_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/re_yield.h"
#include "core/busy_pointer.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings.h"
#include "core/write_failure.h"
#include "core/ui/captions_qt.h"
#include "graph/grid.h"
#include "graph/output_surface.h"
#include "graph/stored_curves.h"

namespace qirel {

namespace {

// Where the dialog stands over the main window: 8100 and 1500 twips.
constexpr int kTwipsPerPixel = 15;
constexpr int kLeftTwips = 8100;
constexpr int kTopTwips = 1500;

constexpr int kOffsetBox = 3;
constexpr int kOffsetBoxChars = 8;
constexpr const char* kPercentFormat = "#0.00";

// A fraction as its box shows it: a percentage with two decimals.
std::string PercentText(double fraction) { return FormatNumber(fraction * 100, kPercentFormat); }

// The fraction of a percentage the operator typed (what the box shows is its
// display, rounded).
double FractionOf(const BoxEntry& typed) { return ParseLeadingNumber(typed.text) / 100; }

QString In(const LanguageText& c) { return CaptionIn(c, tSettings().Language); }

constexpr LanguageText kTitle{"항복점 검출설정", "Yield Point Set"};
constexpr LanguageText kYieldLine{"항복점 기울기 표시", "Yield Point Slope Display"};
constexpr LanguageText kOffsetSet{"Offset기준:", "Offset Set:"};
constexpr LanguageText kBreakPoint{"파단점", "Break Point"};
constexpr LanguageText kWorkLength{"시료길이(표점거리)", "Work Length"};
constexpr LanguageText kBoxTitles[4] = {{"분석 최대위치:", "Analysis Max Point:"},
                                   {"분석 상단위치:", "Yield Upper Analysis Point:"},
                                   {"분석 하단위치:", "Yield Lower Analysis Point:"},
                                   {"Offset:", "Offset:"}};
constexpr LanguageText kReYield{"항복점 재설정", "Re-Yield Point"};
constexpr LanguageText kAdapt{"적용", "Adapt"};
constexpr LanguageText kOk{"확인", "Ok"};
constexpr LanguageText kCancel{"취소", "Cancel"};
constexpr LanguageText kNotUpdated{"다음 파일에 결과를 저장하지 못했습니다:", "The results could not be saved in these files:"};
constexpr LanguageText kFileSave{"파일저장 확인창", "FILE SAVE"};

// Accessible names of the boxes (their labels end in a colon and say
// nothing of the percent).
constexpr const char* kBoxNames[4] = {"Analysis max point (%)", "Upper analysis point (%)",
                                      "Lower analysis point (%)", "Offset (%)"};

// The graph again with the lines and marks the settings now ask for.
void RedrawScreenGraph(GraphScreen& screen) {
    RedrawGrid(screen);
    DrawAllCurves(screen);
}

}  // namespace

DlgYield::DlgYield(const std::filesystem::path& folder, Prompts& prompts, GraphScreen& screen, LotResults& lot,
                   QWidget* parent)
    : SetupDialog(folder, prompts, parent), prompts_(prompts), screen_(screen), lot_(lot) {
    setObjectName("dlgYield");

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(6);

    fraYield = new QGroupBox(this);
    fraYield->setObjectName("fraYield");
    auto* g = new QGridLayout(fraYield);
    g->setContentsMargins(10, 8, 10, 8);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);

    chkYieldLine = new QCheckBox(fraYield);
    chkYieldLine->setObjectName("chkYieldLine");
    g->addWidget(chkYieldLine, 0, 0, 1, 3);

    for (int i = 0; i < 5; ++i) {
        lblYieldTitle[static_cast<std::size_t>(i)] = new QLabel(fraYield);
        lblYieldTitle[static_cast<std::size_t>(i)]->setObjectName(QString("lblYieldTitle(%1)").arg(i));
    }
    lblYieldTitle[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(lblYieldTitle[0], 1, 0, 2, 1);
    auto* basis = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optYield[static_cast<std::size_t>(i)] = new QRadioButton(fraYield);
        optYield[static_cast<std::size_t>(i)]->setObjectName(QString("optYield(%1)").arg(i));
        basis->addButton(optYield[static_cast<std::size_t>(i)], i);
        g->addWidget(optYield[static_cast<std::size_t>(i)], 1 + i, 1, 1, 2);
    }

    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        QLineEdit* box = new QLineEdit(fraYield);
        box->setObjectName(QString("txtBuff(%1)").arg(i));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFixedWidth(80);
        box->setAccessibleName(kBoxNames[k]);
        if (i == kOffsetBox) box->setMaxLength(kOffsetBoxChars);
        txtBuff[k] = box;
        QLabel* title = lblYieldTitle[k + 1];
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        title->setBuddy(box);
        lblPercent[k] = new QLabel("%", fraYield);
        lblPercent[k]->setObjectName(QString("lblPercent(%1)").arg(i));
        lblPercent[k]->setAccessibleName("percent");
        g->addWidget(title, 3 + i, 0);
        g->addWidget(box, 3 + i, 1);
        g->addWidget(lblPercent[k], 3 + i, 2);
    }
    v->addWidget(fraYield);

    MakeButtons();
    cmdReYield = new QPushButton(this);
    cmdReYield->setObjectName("cmdReYield");
    cmdReYield->setAutoDefault(false);
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(6);
    buttons->addWidget(cmdReYield, 0, 0);
    buttons->addWidget(cmdAdapt, 0, 1);
    buttons->addWidget(cmdOk, 1, 0);
    buttons->addWidget(cmdCancel, 1, 1);
    v->addLayout(buttons);
    WatchBoxes({txtBuff.begin(), txtBuff.end()}, true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Opening: the place, the settings in the controls, Re-Yield only with
    // samples loaded, the captions; Adapt waits for a change.
    if (parent) {
        const QPoint origin = parent->window()->frameGeometry().topLeft();
        move(origin + QPoint(kLeftTwips / kTwipsPerPixel, kTopTwips / kTwipsPerPixel));
    }
    const auto& y = tSettings().Yield;
    chkYieldLine->setChecked(y.ShowLines == -1);
    // A basis other than 0 or 1 selects neither option.
    if (y.OffsetBasis == 0 || y.OffsetBasis == 1) optYield[static_cast<std::size_t>(y.OffsetBasis)]->setChecked(true);
    const double fractions[4] = {y.MaxRatio, y.UpperRatio, y.LowerRatio, y.Offset};
    for (int i = 0; i < 4; ++i) Boxes().Set(i, PercentText(fractions[i]));
    cmdReYield->setEnabled(nSampleCount() > 0);
    FormLanguage();
    cmdAdapt->setEnabled(false);

    // Only the operator's changes count (the opening's are made before
    // these connections).
    connect(chkYieldLine, &QCheckBox::toggled, this, [this] { cmdAdapt->setEnabled(true); });
    connect(basis, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) cmdAdapt->setEnabled(true);
    });
    connect(cmdReYield, &QPushButton::clicked, this, [this] { ReYield(); });
}

void DlgYield::FormLanguage() {
    setWindowTitle(In(kTitle));
    chkYieldLine->setText(In(kYieldLine));
    lblYieldTitle[0]->setText(In(kOffsetSet));
    optYield[0]->setText(In(kBreakPoint));
    optYield[1]->setText(In(kWorkLength));
    for (std::size_t i = 0; i < 4; ++i) lblYieldTitle[i + 1]->setText(In(kBoxTitles[i]));
    cmdReYield->setText(In(kReYield));
    cmdAdapt->setText(In(kAdapt));
    cmdOk->setText(In(kOk));
    cmdCancel->setText(In(kCancel));
}

std::string DlgYield::CommitBox(int, const std::string& text) {
    return FormatNumber(ParseLeadingNumber(text), kPercentFormat);
}

int DlgYield::BoxForKey(int box, int key) const {
    const int n = static_cast<int>(txtBuff.size());
    if (key == Qt::Key_Up) return (box + n - 1) % n;
    if (key == Qt::Key_Down) return (box + 1) % n;
    return -1;
}

bool DlgYield::Store(const std::filesystem::path& folder) {
    auto& y = tSettings().Yield;
    y.ShowLines = chkYieldLine->isChecked() ? -1 : 0;
    y.OffsetBasis = optYield[0]->isChecked() ? 0 : 1;
    double* const fractions[4] = {&y.MaxRatio, &y.UpperRatio, &y.LowerRatio, &y.Offset};
    for (std::size_t i = 0; i < 4; ++i) {
        // A box the operator did not edit keeps its value unrounded.
        const int box = static_cast<int>(i);
        if (!Boxes().Edited(box)) continue;
        *fractions[i] = FractionOf(Boxes().Entry(box));
        Boxes().Set(box, Boxes().Text(box));
    }
    const bool saved = SaveSettings(folder);
    // The lines appear or disappear at once; the new band and offset take
    // effect at the next detection.
    if (!reYielding_) RedrawScreenGraph(screen_);
    return saved;
}

void DlgYield::ReYield() {
    reYielding_ = true;
    Adapt();
    reYielding_ = false;

    // Edited test information is offered to the files first (the operator
    // answers with the normal pointer).
    std::vector<FailedWrite> notUpdated;
    if (IsInfoChanged()) notUpdated = DataCompSave(prompts_).notWritten;
    {
        BusyPointer busy;
        for (FailedWrite& failed : ReYieldLoadedSamples(lot_)) {
            const auto same = [&failed](const FailedWrite& f) { return f.file == failed.file; };
            if (std::none_of(notUpdated.begin(), notUpdated.end(), same)) notUpdated.push_back(std::move(failed));
        }
    }
    RedrawScreenGraph(screen_);

    // One box for all of them, each file with its reason; a history line each.
    const int language = tSettings().Language;
    ReportWriteFailures(prompts_, notUpdated, kNotUpdated.In(language), kFileSave.In(language));
}

}  // namespace qirel
