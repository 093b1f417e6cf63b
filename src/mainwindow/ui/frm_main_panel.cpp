/*
 * Builds the condition panel and runs it: tab pages for test speed, the step programme, sample
 * information, the remark, single and lot geometry and the channels, plus an analysis page placed
 * in the result panel. Every control goes into the ControlRegistry under its program name and
 * index. Wire must follow BuildPages and BuildAnalysisPage: it gathers the line edits of each
 * BoxGroup into one InputBoxes set, whose commits come back through Commit to the commit functions
 * that store a value and return the text to show. Connect ties switches and options to their
 * setters and repaints. SampleInfoView refreshes everything from the settings records without
 * firing those handlers, then saves the settings and calibration files.
 */
#include "mainwindow/ui/frm_main_panel.h"

#include "mainwindow/auto_names.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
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
#include "core/box_entry.h"
#include "core/prompts.h"
#include "core/ui/input_boxes.h"
#include "core/ui/keyboard_reach.h"
#include "core/ui/qt_text.h"
#include "core/write_failure.h"
#include "machine/indicator_commands.h"
#include "mainwindow/panel_conditions.h"
#include "mainwindow/panel_info.h"
#include "mainwindow/panel_steps.h"
#include "graph/ui/screen_graph.h"
#include "machine/ui/machine_controls_qt.h"
#include "mainwindow/layout.h"
#include "mainwindow/ui/control_registry.h"
#include "mainwindow/ui/panel_parts.h"

namespace qirel {

namespace {

// Converts a Qt string to std::string for the commit and text functions, which work in
// std::string.
std::string S(const QString& s) { return s.toStdString(); }

// Turns a stored Rgb triple into a QColor, component for component.
QColor ToColor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// The system's own colours.
QColor WindowColor() { return QApplication::palette("QLineEdit").color(QPalette::Base); }
QColor ButtonFace() { return QApplication::palette("QRadioButton").color(QPalette::Button); }
QColor ButtonText() { return QApplication::palette("QRadioButton").color(QPalette::ButtonText); }

// Sets only the Base role, the background behind an edit's text; Paint uses it to colour a box.
void SetBase(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
}

// The background of an option button.
void SetOptionBack(QWidget* w, const QColor& c) {
    // Both Window and Button roles take the colour, since a styled option button may paint its
    // face from either.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    // Without auto-fill, the Window colour is never painted behind the button.
    w->setAutoFillBackground(true);
}

// Sets the state with signals blocked, so the toggled handlers from Connect, which write settings,
// do not run during a refresh.
void Check(QAbstractButton* b, bool on) {
    const QSignalBlocker block(b);
    b->setChecked(on);
}

// Gives the button at i, or null when i lies outside 0..N-1. For example, with N = 2 an index of 2
// or -1 gives null, and the caller leaves the options as they are.
template <std::size_t N>
QAbstractButton* At(const std::array<QRadioButton*, N>& a, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < N ? a[static_cast<std::size_t>(i)] : nullptr;
}

// Tabs with a narrower margin around their titles.
class CompactTabStyle : public QProxyStyle {
public:
    // Only the horizontal space around a tab title changes, to 10 pixels; every other metric comes
    // from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

// Parented to the window, so Qt destroys the panel with it; the window and command link are kept
// by reference and must outlive the panel.
ConditionPanel::ConditionPanel(QWidget& window, CommLink& commands, PanelServices services)
    : QObject(&window), window_(window), commands_(commands), s_(std::move(services)) {}

// The second page of the result panel: the analysis conditions.
void ConditionPanel::BuildAnalysisPage(QWidget* page, ControlRegistry& registry) {
    // Seven analysis boxes are spread over three groups: txtAnaBuff 0 to 2 on the elongation-point
    // rows, 3 and 4 as the average range, and 5 and 6 on the two rows with buttons.
    c_.fraElonPoint = new QGroupBox(page);
    registry.Register(c_.fraElonPoint, "fraElonPoint");
    {
        auto* g = TightGrid(c_.fraElonPoint, 6, 6);
        for (int i = 0; i < 3; ++i) {
            c_.lblEpTitle[i] = new QLabel(c_.fraElonPoint);
            registry.Register(c_.lblEpTitle[i], "lblEpTitle", i);
            c_.txtAnaBuff[i] = new QLineEdit(c_.fraElonPoint);
            registry.Register(c_.txtAnaBuff[i], "txtAnaBuff", i);
            auto* pct = new QLabel("%", c_.fraElonPoint);
            g->addWidget(c_.lblEpTitle[i], i, 0);
            g->addWidget(c_.txtAnaBuff[i], i, 1);
            g->addWidget(pct, i, 2);
        }
        // The empty stretching row 3 keeps the three rows at the top of the group.
        g->setRowStretch(3, 1);
    }
    c_.fraAverage = new QGroupBox(page);
    registry.Register(c_.fraAverage, "fraAverage");
    {
        auto* h = new QHBoxLayout(c_.fraAverage);
        h->setContentsMargins(6, 4, 6, 4);
        c_.txtAnaBuff[3] = new QLineEdit(c_.fraAverage);
        registry.Register(c_.txtAnaBuff[3], "txtAnaBuff", 3);
        c_.txtAnaBuff[4] = new QLineEdit(c_.fraAverage);
        registry.Register(c_.txtAnaBuff[4], "txtAnaBuff", 4);
        c_.lblWidthUnit = new QLabel("mm", c_.fraAverage);
        registry.Register(c_.lblWidthUnit, "lblWidthUnit");
        h->addWidget(c_.txtAnaBuff[3]);
        h->addWidget(new QLabel("~", c_.fraAverage));
        h->addWidget(c_.txtAnaBuff[4]);
        h->addWidget(c_.lblWidthUnit);
        h->addStretch(1);
    }
    c_.fraReMath = new QGroupBox(page);
    registry.Register(c_.fraReMath, "fraReMath");
    {
        auto* g = TightGrid(c_.fraReMath, 6, 4);
        for (int i = 0; i < 2; ++i) {
            c_.lblRmTitle[i] = new QLabel(c_.fraReMath);
            registry.Register(c_.lblRmTitle[i], "lblRmTitle", i);
            c_.txtAnaBuff[5 + i] = new QLineEdit(c_.fraReMath);
            registry.Register(c_.txtAnaBuff[5 + i], "txtAnaBuff", 5 + i);
            // Display-unit labels 1 and 2 sit here; label 0 is on the test-speed page, and
            // ShowUnitCaptions sets all of them together.
            c_.lblDispUnit[1 + i] = new QLabel("mm", c_.fraReMath);
            registry.Register(c_.lblDispUnit[1 + i], "lblDispUnit", 1 + i);
            c_.cmdElon[i] = new QPushButton(c_.fraReMath);
            registry.Register(c_.cmdElon[i], "cmdElon", i);
            g->addWidget(c_.lblRmTitle[i], i, 0);
            g->addWidget(c_.txtAnaBuff[5 + i], i, 1);
            g->addWidget(c_.lblDispUnit[1 + i], i, 2);
            g->addWidget(c_.cmdElon[i], i, 3);
        }
        g->setColumnStretch(4, 1);
    }
    // The loop reaches every element of txtAnaBuff, so each must have been created above.
    for (auto* t : c_.txtAnaBuff) {
        t->setFixedHeight(kBoxHeight);
        t->setMaximumWidth(90);
        t->setAlignment(Qt::AlignRight);
    }
}

// Adds seven tabs in a fixed order, 0 to 6, with empty titles. ShowPageForKind and AllowStepPage
// address tabs 0 and 1 by these positions, so the order must stay.
void ConditionPanel::BuildPages(QWidget* parent, ControlRegistry& registry) {
    c_.sstInfo = new QTabWidget(parent);
    registry.Register(c_.sstInfo, "sstInfo");
    c_.sstInfo->setUsesScrollButtons(false);
    // Six titles share the panel's fixed width in either language.
    auto* compact = new CompactTabStyle;
    // QWidget::setStyle does not take ownership, so the style is parented to the tab widget to be
    // deleted with it.
    compact->setParent(c_.sstInfo);
    c_.sstInfo->tabBar()->setStyle(compact);
    // The page of the other kinds of test (the step programme, or the test
    // speed) is never chosen while hidden.
    ShownPagesOnly(c_.sstInfo);

    // Both helpers create the control, store it through the member reference and register it; a
    // box is also right-aligned and given the common height, which some callers override
    // afterwards.
    auto box = [&](QLineEdit*& e, QWidget* p, std::string_view name, int index) {
        e = new QLineEdit(p);
        registry.Register(e, name, index);
        e->setFixedHeight(kBoxHeight);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    auto label = [&](QLabel*& l, QWidget* p, std::string_view name, int index, const char* text = "") {
        l = new QLabel(QString::fromUtf8(text), p);
        registry.Register(l, name, index);
        return l;
    };

    // Page 0: test speed and stop targets.
    {
        // The page starts without a parent; addTab gives it the tab widget as its parent.
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        c_.fraTestSpeed = new QGroupBox(page);
        registry.Register(c_.fraTestSpeed, "fraTestSpeed");
        auto* g = TightGrid(c_.fraTestSpeed, 8, 8);
        c_.chkStartLoad = new QCheckBox(c_.fraTestSpeed);
        registry.Register(c_.chkStartLoad, "chkStartLoad");
        c_.chkBoundDisp = new QCheckBox(c_.fraTestSpeed);
        registry.Register(c_.chkBoundDisp, "chkBoundDisp");
        c_.chkBoundLoad = new QCheckBox(c_.fraTestSpeed);
        registry.Register(c_.chkBoundLoad, "chkBoundLoad");
        for (int i = 0; i < 5; ++i) label(c_.lblTsTitle[i], c_.fraTestSpeed, "lblTsTitle", i);
        for (int i = 0; i < 6; ++i) box(c_.txtBuff[i], c_.fraTestSpeed, "txtBuff", i);
        label(c_.lblLoadUnit[0], c_.fraTestSpeed, "lblLoadUnit", 0, "kgf");
        label(c_.lblLoadUnit[1], c_.fraTestSpeed, "lblLoadUnit", 1, "kgf");
        label(c_.lblSpeedUnit0, c_.fraTestSpeed, "lblSpeedUnit", 0, "mm/min");
        label(c_.lblDispUnit[0], c_.fraTestSpeed, "lblDispUnit", 0, "mm");
        // Grid of page 0: row 0 holds the time heading over columns 4 and 5. Rows 1 to 4 give a
        // switch in column 0, a title, a box, a unit and, for rows 3 and 4, a time box with "sec".
        // The boxes are txtBuff 0 start load, 1 speed, 2 displacement target, 3 its time, 4 load
        // target and 5 its time.
        g->addWidget(c_.lblTsTitle[4], 0, 4, 1, 2);
        g->addWidget(c_.chkStartLoad, 1, 0);
        g->addWidget(c_.lblTsTitle[0], 1, 1);
        g->addWidget(c_.txtBuff[0], 1, 2);
        g->addWidget(c_.lblLoadUnit[0], 1, 3);
        g->addWidget(c_.lblTsTitle[1], 2, 1);
        g->addWidget(c_.txtBuff[1], 2, 2);
        g->addWidget(c_.lblSpeedUnit0, 2, 3);
        g->addWidget(c_.chkBoundDisp, 3, 0);
        g->addWidget(c_.lblTsTitle[2], 3, 1);
        g->addWidget(c_.txtBuff[2], 3, 2);
        g->addWidget(c_.lblDispUnit[0], 3, 3);
        g->addWidget(c_.txtBuff[3], 3, 4);
        g->addWidget(new QLabel("sec", c_.fraTestSpeed), 3, 5);
        g->addWidget(c_.chkBoundLoad, 4, 0);
        g->addWidget(c_.lblTsTitle[3], 4, 1);
        g->addWidget(c_.txtBuff[4], 4, 2);
        g->addWidget(c_.lblLoadUnit[1], 4, 3);
        g->addWidget(c_.txtBuff[5], 4, 4);
        g->addWidget(new QLabel("sec", c_.fraTestSpeed), 4, 5);
        c_.chkMaintainLd = new QCheckBox(c_.fraTestSpeed);
        registry.Register(c_.chkMaintainLd, "chkMaintainLd");
        g->addWidget(c_.chkMaintainLd, 5, 1, 1, 3);
        for (int i : {0, 1, 2, 4}) c_.txtBuff[i]->setMaximumWidth(80);
        // Tab goes along the rows: each switch, then the boxes of its row.
        QWidget* row[] = {c_.chkStartLoad, c_.txtBuff[0], c_.txtBuff[1], c_.chkBoundDisp, c_.txtBuff[2],
                          c_.txtBuff[3],   c_.chkBoundLoad, c_.txtBuff[4], c_.txtBuff[5]};
        // Chains each neighbouring pair, giving chkStartLoad, txtBuff 0, txtBuff 1, chkBoundDisp
        // and so on, up to txtBuff 5.
        for (std::size_t i = 1; i < std::size(row); ++i) QWidget::setTabOrder(row[i - 1], row[i]);
        // A switch's caption is its row's title.
        CaptionClicks(c_.lblTsTitle[0], c_.chkStartLoad);
        CaptionClicks(c_.lblTsTitle[2], c_.chkBoundDisp);
        CaptionClicks(c_.lblTsTitle[3], c_.chkBoundLoad);
        // The two time boxes are narrower than the value boxes.
        for (int i : {3, 5}) c_.txtBuff[i]->setMaximumWidth(56);
        g->setRowStretch(6, 1);
        v->addWidget(c_.fraTestSpeed);
        c_.sstInfo->addTab(page, QString());
    }

    // Page 1: the step programme.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(2);
        c_.Frame1 = new QGroupBox(page);
        registry.Register(c_.Frame1, "Frame1");
        auto* h = new QHBoxLayout(c_.Frame1);
        h->setContentsMargins(6, 2, 6, 2);
        // All fourteen step titles start on the page and are moved to their group. Titles 0 and 1
        // go to the counter row, 2 heads the first columns, 3 heads the repeat column, and 4 to 13
        // are the ten step rows.
        for (int i = 0; i < 14; ++i) label(c_.lblStepTitle[i], page, "lblStepTitle", i);
        c_.lblStepTitle[0]->setParent(c_.Frame1);
        c_.lblStepTitle[1]->setParent(c_.Frame1);
        // The counters start at 0, 1 and 0; the refresh replaces them.
        label(c_.lblBCurCounter, c_.Frame1, "lblBCurCounter", -1, "0");
        label(c_.lblStepCounter, c_.Frame1, "lblStepCounter", -1, "1");
        label(c_.lblStepSetCounter, c_.Frame1, "lblStepSetCounter", -1, "0");
        box(c_.txtCntBuff0, c_.Frame1, "txtCntBuff", 0);
        c_.txtCntBuff0->setMaximumWidth(40);
        h->addWidget(c_.lblStepTitle[0]);
        h->addWidget(c_.lblBCurCounter);
        h->addWidget(new QLabel("/", c_.Frame1));
        h->addWidget(c_.txtCntBuff0);
        h->addSpacing(16);
        h->addWidget(c_.lblStepTitle[1]);
        h->addWidget(c_.lblStepCounter);
        h->addWidget(new QLabel("/", c_.Frame1));
        h->addWidget(c_.lblStepSetCounter);
        h->addStretch(1);
        v->addWidget(c_.Frame1);

        c_.fraStep0 = new QGroupBox(page);
        registry.Register(c_.fraStep0, "fraStep", 0);
        // Step grid: row 0 holds the headings and rows 1 to 10 the steps. Columns are title, hold
        // switch, method pair, four value boxes (3 to 6) and the repeat switch (7).
        auto* g = TightGrid(c_.fraStep0, 4, 1);
        for (int i = 2; i < 14; ++i) c_.lblStepTitle[i]->setParent(c_.fraStep0);
        g->addWidget(c_.lblStepTitle[2], 0, 0, 1, 3);
        for (int c = 0; c < 4; ++c) {
            label(c_.lblStepUnit[c], c_.fraStep0, "lblStepUnit", c);
            c_.lblStepUnit[c]->setAlignment(Qt::AlignCenter);
            g->addWidget(c_.lblStepUnit[c], 0, 3 + c);
        }
        g->addWidget(c_.lblStepTitle[3], 0, 7);
        for (int s = 0; s < 10; ++s) {
            g->addWidget(c_.lblStepTitle[4 + s], 1 + s, 0);
            c_.chkHold0[s] = new QCheckBox(c_.fraStep0);
            registry.Register(c_.chkHold0[s], "chkHold0", s);
            g->addWidget(c_.chkHold0[s], 1 + s, 1);
            CaptionClicks(c_.lblStepTitle[4 + s], c_.chkHold0[s]);
            c_.fraMtdCtrl[s] = new QFrame(c_.fraStep0);
            registry.Register(c_.fraMtdCtrl[s], "fraMtdCtrl", s);
            c_.fraMtdCtrl[s]->setFrameShape(QFrame::Box);
            auto* mh = new QHBoxLayout(c_.fraMtdCtrl[s]);
            mh->setContentsMargins(1, 0, 1, 0);
            mh->setSpacing(0);
            for (int k = 0; k < 2; ++k) {
                // Both buttons of a step share its own frame as parent, so Qt's auto-exclusion
                // works within each pair only. The index is 2 * s + k; for example, step 3 has
                // buttons 6 and 7.
                c_.optMtd0Ctrl[2 * s + k] = new QRadioButton(c_.fraMtdCtrl[s]);
                registry.Register(c_.optMtd0Ctrl[2 * s + k], "optMtd0Ctrl", 2 * s + k);
                mh->addWidget(c_.optMtd0Ctrl[2 * s + k]);
            }
            g->addWidget(c_.fraMtdCtrl[s], 1 + s, 2);
            for (int c = 0; c < 4; ++c) {
                // Index 4 * s + c; for example, step 2, column 1 is txtHold0 9.
                box(c_.txtHold0[4 * s + c], c_.fraStep0, "txtHold0", 4 * s + c);
                // Overrides the common height set by box, so that ten rows fit on the page.
                c_.txtHold0[4 * s + c]->setFixedHeight(19);
                g->addWidget(c_.txtHold0[4 * s + c], 1 + s, 3 + c);
            }
            c_.chkRepeat[s] = new QCheckBox(c_.fraStep0);
            registry.Register(c_.chkRepeat[s], "chkRepeat", s);
            g->addWidget(c_.chkRepeat[s], 1 + s, 7, Qt::AlignHCenter);
        }
        v->addWidget(c_.fraStep0, 1);
        c_.sstInfo->addTab(page, QString());
    }

    // Page 2: sample information.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        c_.fraDatainfo = new QGroupBox(page);
        registry.Register(c_.fraDatainfo, "fraDatainfo");
        auto* g = TightGrid(c_.fraDatainfo, 8, 3);
        for (int i = 0; i < 10; ++i) {
            label(c_.lblDataTitle[i], c_.fraDatainfo, "lblDataTitle", i);
            box(c_.txtDataBuff[i], c_.fraDatainfo, "txtDataBuff", i);
            // Information fields read as text, so they override the right alignment that box
            // gives.
            c_.txtDataBuff[i]->setAlignment(Qt::AlignLeft);
            g->addWidget(c_.lblDataTitle[i], i, 0);
            g->addWidget(new QLabel(":", c_.fraDatainfo), i, 1);
            g->addWidget(c_.txtDataBuff[i], i, 2);
        }
        g->setColumnStretch(2, 1);
        v->addWidget(c_.fraDatainfo);
        c_.sstInfo->addTab(page, QString());
    }

    // Page 3: the remark.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        c_.Frame3 = new QGroupBox(page);
        registry.Register(c_.Frame3, "Frame3");
        auto* fv = new QVBoxLayout(c_.Frame3);
        label(c_.lblDataTitle[10], c_.Frame3, "lblDataTitle", 10);
        c_.txtRemark = new QPlainTextEdit(c_.Frame3);
        // The remark is registered as the eleventh txtDataBuff, after the ten one-line boxes,
        // though it is a separate multi-line widget.
        registry.Register(c_.txtRemark, "txtDataBuff", 10);
        fv->addWidget(c_.lblDataTitle[10]);
        fv->addWidget(c_.txtRemark, 1);
        v->addWidget(c_.Frame3);
        c_.sstInfo->addTab(page, QString());
    }

    // Pages 4 and 5: specimen geometry, single and per lot row.
    auto* geometryGroup = new QButtonGroup(c_.sstInfo);
    {
        // The two geometry options sit on different pages and so have different parents; only
        // geometryGroup makes them exclusive.
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        c_.optGeometry[0] = new QRadioButton(page);
        registry.Register(c_.optGeometry[0], "optGeometry", 0);
        geometryGroup->addButton(c_.optGeometry[0], 0);
        v->addWidget(c_.optGeometry[0]);
        auto* h = new QHBoxLayout;
        c_.fraSampleInfo[0] = new QGroupBox(page);
        registry.Register(c_.fraSampleInfo[0], "fraSampleInfo", 0);
        auto* sv = new QVBoxLayout(c_.fraSampleInfo[0]);
        for (int i = 0; i < 4; ++i) {
            // The four shapes share one parent, so Qt makes them exclusive without a group.
            c_.optSample[i] = new QRadioButton(c_.fraSampleInfo[0]);
            registry.Register(c_.optSample[i], "optSample", i);
            sv->addWidget(c_.optSample[i]);
        }
        sv->addStretch(1);
        c_.fraSampleSize[0] = new QGroupBox(page);
        registry.Register(c_.fraSampleSize[0], "fraSampleSize", 0);
        auto* g = TightGrid(c_.fraSampleSize[0], 8, 6);
        for (int i = 0; i < 6; ++i) {
            label(c_.lblTemp[i], c_.fraSampleSize[0], "lblTemp", i);
            box(c_.txtValue[i], c_.fraSampleSize[0], "txtValue", i);
            // Column 4 starts with an area unit and the others with a length unit;
            // ShowUnitCaptions later puts in the configured names.
            label(c_.lblTempUnit[i], c_.fraSampleSize[0], "lblTempUnit", i, i == 4 ? "mm²" : "mm");
            g->addWidget(c_.lblTemp[i], i, 0);
            g->addWidget(c_.txtValue[i], i, 1);
            g->addWidget(c_.lblTempUnit[i], i, 2);
        }
        g->setRowStretch(6, 1);
        h->addWidget(c_.fraSampleInfo[0], 2);
        h->addWidget(c_.fraSampleSize[0], 3);
        v->addLayout(h, 1);
        c_.sstInfo->addTab(page, QString());
    }
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(2);
        auto* top = new QHBoxLayout;
        c_.optGeometry[1] = new QRadioButton(page);
        registry.Register(c_.optGeometry[1], "optGeometry", 1);
        geometryGroup->addButton(c_.optGeometry[1], 1);
        c_.fraSampleInfo[1] = new QGroupBox(page);
        registry.Register(c_.fraSampleInfo[1], "fraSampleInfo", 1);
        auto* sh = new QHBoxLayout(c_.fraSampleInfo[1]);
        sh->setContentsMargins(6, 2, 6, 2);
        for (int i = 0; i < 4; ++i) {
            c_.optSampleLot[i] = new QRadioButton(c_.fraSampleInfo[1]);
            registry.Register(c_.optSampleLot[i], "optSampleLot", i);
            sh->addWidget(c_.optSampleLot[i]);
        }
        top->addWidget(c_.optGeometry[1]);
        top->addWidget(c_.fraSampleInfo[1], 1);
        v->addLayout(top);
        c_.fraSampleSize[1] = new QGroupBox(page);
        registry.Register(c_.fraSampleSize[1], "fraSampleSize", 1);
        auto* g = TightGrid(c_.fraSampleSize[1], 4, 1);
        for (int c = 0; c < 6; ++c) {
            label(c_.lblTempLot[c], c_.fraSampleSize[1], "lblTempLot", c);
            label(c_.lblTempLotUnit[c], c_.fraSampleSize[1], "lblTempLotUnit", c, c == 4 ? "mm²" : "mm");
            c_.lblTempLot[c]->setAlignment(Qt::AlignCenter);
            c_.lblTempLotUnit[c]->setAlignment(Qt::AlignCenter);
            g->addWidget(c_.lblTempLot[c], 0, 1 + c);
            g->addWidget(c_.lblTempLotUnit[c], 1, 1 + c);
        }
        // The group's ids are the row numbers 0 to 9.
        auto* rowGroup = new QButtonGroup(c_.fraSampleSize[1]);
        for (int r = 0; r < 10; ++r) {
            c_.optDataCur[r] = new QRadioButton(c_.fraSampleSize[1]);
            registry.Register(c_.optDataCur[r], "optDataCur", r);
            rowGroup->addButton(c_.optDataCur[r], r);
            g->addWidget(c_.optDataCur[r], 2 + r, 0);
            for (int c = 0; c < 6; ++c) {
                // Lot grid: row 0 holds the titles, row 1 the units, and rows 2 to 11 the ten lot
                // rows. Box index 6 * r + c; for example, row 2, column 3 is txtValLot 15.
                box(c_.txtValLot[6 * r + c], c_.fraSampleSize[1], "txtValLot", 6 * r + c);
                // Forced to 18 pixels so twelve grid rows fit on the page.
                c_.txtValLot[6 * r + c]->setFixedHeight(18);
                g->addWidget(c_.txtValLot[6 * r + c], 2 + r, 1 + c);
            }
        }
        v->addWidget(c_.fraSampleSize[1], 1);
        c_.sstInfo->addTab(page, QString());
    }

    // Page 6: channels and filters.
    {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        h->setContentsMargins(4, 4, 4, 4);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        for (int f = 0; f < 2; ++f) {
            c_.fraFilter[f] = new QGroupBox(page);
            registry.Register(c_.fraFilter[f], "fraFilter", f);
        }
        {
            auto* g = TightGrid(c_.fraFilter[0], 8, 4);
            // Filters 0 to 2 each have a switch whose caption also toggles it; filters 3 and 4 in
            // the second group have boxes only, placed in grid rows 0 and 1.
            for (int i = 0; i < 3; ++i) {
                c_.chkFilter[i] = new QCheckBox(c_.fraFilter[0]);
                registry.Register(c_.chkFilter[i], "chkFilter", i);
                label(c_.lblFlter[i], c_.fraFilter[0], "lblFlter", i);
                box(c_.txtFilter[i], c_.fraFilter[0], "txtFilter", i);
                c_.txtFilter[i]->setMaximumWidth(56);
                g->addWidget(c_.chkFilter[i], i, 0);
                CaptionClicks(c_.lblFlter[i], c_.chkFilter[i]);
                g->addWidget(c_.lblFlter[i], i, 1);
                g->addWidget(c_.txtFilter[i], i, 2);
            }
        }
        {
            auto* g = TightGrid(c_.fraFilter[1], 8, 4);
            for (int i = 3; i < 5; ++i) {
                label(c_.lblFlter[i], c_.fraFilter[1], "lblFlter", i);
                box(c_.txtFilter[i], c_.fraFilter[1], "txtFilter", i);
                c_.txtFilter[i]->setMaximumWidth(56);
                g->addWidget(c_.lblFlter[i], i - 3, 0);
                g->addWidget(c_.txtFilter[i], i - 3, 1);
            }
        }
        left->addWidget(c_.fraFilter[0]);
        left->addWidget(c_.fraFilter[1]);
        left->addStretch(1);
        c_.fraLoadCh = new QGroupBox(page);
        registry.Register(c_.fraLoadCh, "fraLoadCh");
        {
            auto* lv = new QVBoxLayout(c_.fraLoadCh);
            // Both channel groups number their options from 0, the indices ShowRanges and
            // SelectLoadRange use.
            auto* bg = new QButtonGroup(c_.fraLoadCh);
            for (int i = 0; i < 4; ++i) {
                c_.optLoad[i] = new QRadioButton(c_.fraLoadCh);
                registry.Register(c_.optLoad[i], "optLoad", i);
                bg->addButton(c_.optLoad[i], i);
                lv->addWidget(c_.optLoad[i]);
            }
        }
        c_.fraDispCh = new QGroupBox(page);
        registry.Register(c_.fraDispCh, "fraDispCh");
        {
            auto* dv = new QVBoxLayout(c_.fraDispCh);
            auto* bg = new QButtonGroup(c_.fraDispCh);
            for (int i = 0; i < 2; ++i) {
                c_.optDisp[i] = new QRadioButton(c_.fraDispCh);
                registry.Register(c_.optDisp[i], "optDisp", i);
                bg->addButton(c_.optDisp[i], i);
                dv->addWidget(c_.optDisp[i]);
            }
        }
        right->addWidget(c_.fraLoadCh);
        right->addWidget(c_.fraDispCh);
        right->addStretch(1);
        // One displacement channel in this configuration: its choice of
        // stroke or extension is never shown.
        c_.fraDispCh->hide();
        h->addLayout(left, 1);
        h->addLayout(right, 1);
        c_.sstInfo->addTab(page, QString());
    }
}

void ConditionPanel::Wire() {
    // For the ten information boxes, mouse tracking lets eventFilter receive moves without a
    // button held. infoBoxes_ records which widgets are these boxes, for the filter's check.
    for (int i = 0; i < kInfoValueBoxes; ++i) {
        QLineEdit* e = c_.txtDataBuff[static_cast<std::size_t>(i)];
        e->setMaxLength(kValueInputLimit);
        e->setMouseTracking(true);
        e->installEventFilter(this);
        infoBoxes_[e] = i;
    }
    // With no wrapping, each remark line stays one line, which is what ShowWideTextTip measures
    // against the viewport width.
    c_.txtRemark->setLineWrapMode(QPlainTextEdit::NoWrap);
    c_.txtRemark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Kept only for comparison in eventFilter, where the watched object is the viewport, not the
    // edit.
    remarkViewport_ = c_.txtRemark->viewport();
    c_.txtRemark->viewport()->installEventFilter(this);
    c_.txtRemark->viewport()->setMouseTracking(true);
    // Builds one set per group by casting 0 to kBoxGroups - 1, so BoxGroup's values must run
    // contiguously from 0. Connect comes after, once all boxes exist.
    for (int g = 0; g < kBoxGroups; ++g) MakeBoxes(static_cast<BoxGroup>(g));
    Connect();
}

void ConditionPanel::MakeBoxes(BoxGroup group) {
    // DataBuff counts the information boxes plus the remark (kRemarkBox + 1), CntBuff has the
    // single pass-count box, and every other group takes its count from its grid.
    const int count = group == BoxGroup::DataBuff ? kRemarkBox + 1 : group == BoxGroup::CntBuff ? 1 : GridOf(group).count;
    std::vector<QWidget*> boxes;
    for (int i = 0; i < count; ++i) boxes.push_back(Box(group, i));
    InputBoxes::Rules rules;
    // A commit comes back as Commit with the group added. A move asks ArrowMove for the target
    // index, where -1 means stay.
    rules.commit = [this, group](int i) { Commit({group, i}); };
    rules.move = [this, group](int i, int key) { return ArrowMove({group, i}, key); };
    // A one-line box ignores Enter; the remark takes it as a line break.
    rules.enterReachesBox = true;
    rules.enterKeepsText = true;
    // Every group but the information text is numeric.
    rules.numbers = group != BoxGroup::DataBuff;
    auto* set = new InputBoxes(std::move(boxes), std::move(rules), this);
    if (group == BoxGroup::DataBuff) {
        // Each box takes what its field keeps in the file's code page.
        for (int i = 0; i < kInfoValueBoxes; ++i) set->LimitBytes(i, kValueStoredBytes);
        // The remark is limited to its stored byte count after RemarkToRecord converts it to its
        // record form.
        set->LimitBytes(kRemarkBox, kRemarkStoredBytes, [](std::string_view t) { return RemarkToRecord(t); });
        set->KeepsArrows(kRemarkBox);
    }
    // The section of a rectangle, a rod or a tube is the program's (its box
    // is read only then).
    if (group == BoxGroup::Value) set->Derived(kSizeArea);
    // Each lot row's area box, r * kSizeColumns + kSizeArea, is derived, just as the single
    // specimen's area box is.
    if (group == BoxGroup::ValLot)
        for (int r = 0; r < kLotRows; ++r) set->Derived(r * kSizeColumns + kSizeArea);
    // Stored at the enum value, the slot Boxes reads; Boxes needs MakeBoxes to have run for that
    // group.
    groups_[static_cast<std::size_t>(group)] = set;
}

// Maps a group and index to its widget, or null when out of range. DataBuff returns the remark for
// kRemarkBox before the array check, and CntBuff has only index 0.
QWidget* ConditionPanel::Box(BoxGroup group, int index) const {
    auto pick = [index](const auto& a) -> QWidget* {
        return index >= 0 && static_cast<std::size_t>(index) < a.size() ? a[static_cast<std::size_t>(index)] : nullptr;
    };
    switch (group) {
        case BoxGroup::DataBuff:
            if (index == kRemarkBox) return c_.txtRemark;
            return pick(c_.txtDataBuff);
        case BoxGroup::Value: return pick(c_.txtValue);
        case BoxGroup::ValLot: return pick(c_.txtValLot);
        case BoxGroup::Filter: return pick(c_.txtFilter);
        case BoxGroup::Buff: return pick(c_.txtBuff);
        case BoxGroup::CntBuff: return index == 0 ? c_.txtCntBuff0 : nullptr;
        case BoxGroup::Hold0: return pick(c_.txtHold0);
        case BoxGroup::AnaBuff: return pick(c_.txtAnaBuff);
    }
    return nullptr;
}

InputBoxes& ConditionPanel::Boxes(BoxGroup group) const { return *groups_[static_cast<std::size_t>(group)]; }

std::string ConditionPanel::Text(BoxGroup group, int index) const { return Boxes(group).Text(index); }

void ConditionPanel::SetText(BoxGroup group, int index, const std::string& text) { Boxes(group).Set(index, text); }

// Collects kSizeColumns texts and edited flags from index first onward; for lot row r, first is r
// * kSizeColumns.
SizeBoxes ConditionPanel::SizeRow(BoxGroup group, int first) const {
    SizeBoxes row;
    for (int c = 0; c < kSizeColumns; ++c) {
        row.text[static_cast<std::size_t>(c)] = Text(group, first + c);
        row.edited[static_cast<std::size_t>(c)] = Boxes(group).Edited(first + c);
    }
    return row;
}

// Gives the saved text of the box that really holds focus. FocusBox alone may name a box that has
// since lost it, so hasFocus is checked; with no focused box the result is empty.
std::string ConditionPanel::OldText() const {
    for (InputBoxes* g : groups_) {
        const int b = g ? g->FocusBox() : -1;
        if (b >= 0 && g->Widget(b)->hasFocus()) return g->OldText();
    }
    return {};
}

void ConditionPanel::CommitEdits() {
    // Every group with a set flushes its pending edit, which runs Commit for it.
    for (InputBoxes* g : groups_)
        if (g) g->CommitEdits();
}

// A null or disabled box is never a target for an arrow move. A hidden box is passed over only in
// grids marked passHidden.
bool ConditionPanel::Usable(BoxGroup group, int index) const {
    QWidget* b = Box(group, index);
    if (!b || !b->isEnabled()) return false;
    return !GridOf(group).passHidden || !b->isHidden();
}

// ---------------------------------------------------------------------------
// The input boxes

bool ConditionPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse moves matter here; the filter always returns false, so every event still reaches
    // its target.
    if (event->type() != QEvent::MouseMove) return false;
    // The remark's mouse moves arrive at its viewport, which a mouse move
    // reaches only while the remark box lives.
    if (watched == remarkViewport_) {
        ShowWideTextTip(c_.txtRemark);
        return false;
    }
    // A box being destroyed is no longer a line edit.
    if (auto* e = qobject_cast<QLineEdit*>(watched); e && infoBoxes_.count(watched)) ShowWideTextTip(e);
    // Returning false leaves the box's own handling of the move untouched.
    return false;
}

// Sends the box's entry to its group's commit function, which stores it under the folder and
// returns the text to show; that text replaces the box's content.
void ConditionPanel::Commit(BoxRef ref) {
    const std::filesystem::path& folder = s_.folder;
    const int i = ref.index;
    // A box the operator did not edit since the program set it stores
    // nothing; one he edited stores what he typed, whatever the text.
    const BoxEntry box = Boxes(ref.group).Entry(i);
    // The warning is shown only when WriteFailurePrompts yields a prompt set; with none, the
    // refusal goes unreported.
    const auto tellText = [](const std::string& text) {
        Prompts* prompts = WriteFailurePrompts();
        if (prompts) prompts->Show(text, NumberTooLargeTitle(tSettings().Language), PromptIcon::Warning);
    };
    const auto tell = [&](const std::string& typed) { tellText(NumberTooLargeText(typed, tSettings().Language)); };
    // A size refused for the area it would give is told so.
    const auto tellSize = [&](const SizeCommit& r) {
        // A size refusal is reported as the area being too large when the area was the cause;
        // otherwise the typed text is reported as a number too large.
        if (!r.refused) return;
        if (r.areaRefused) tellText(AreaTooLargeText(tSettings().Language));
        else tell(box.text);
    };
    switch (ref.group) {
        case BoxGroup::DataBuff:
            SetText(ref.group, i, CommitInfoBox(i, box, folder));
            return;
        case BoxGroup::Value: {
            // The whole row goes to the commit, because a size change can give a new area, which
            // then fills the area box.
            const SizeCommit r = CommitSizeBox(i, SizeRow(BoxGroup::Value, 0), folder);
            SetText(ref.group, i, r.shown);
            if (r.areaShown) SetText(ref.group, kSizeArea, *r.areaShown);
            tellSize(r);
            return;
        }
        case BoxGroup::ValLot: {
            // Rounds down to the row's first box; for example, with six columns i = 15 gives first
            // = 12.
            const int first = i / kSizeColumns * kSizeColumns;
            const SizeCommit r = CommitLotBox(i, SizeRow(BoxGroup::ValLot, first), folder);
            SetText(ref.group, i, r.shown);
            if (r.areaShown) SetText(ref.group, first + kSizeArea, *r.areaShown);
            tellSize(r);
            return;
        }
        case BoxGroup::Filter:
            SetText(ref.group, i, CommitFilterBox(i, box, folder));
            return;
        case BoxGroup::Buff: {
            // With no machine link, the machine counts as not moving; commands the commit raises
            // are queued through commands_.
            const bool moving = s_.link && s_.link->MovingAtTestSpeed();
            QueueCommandSink queue(commands_);
            SetText(ref.group, i, CommitTestCondBox(i, box, moving, queue, folder).shown);
            return;
        }
        case BoxGroup::CntBuff:
            SetText(ref.group, i, CommitPassCount(box, folder));
            return;
        case BoxGroup::Hold0:
            SetText(ref.group, i, CommitStepBox(i, box, folder));
            return;
        case BoxGroup::AnaBuff: {
            // When s_.results or s_.curves is null, the local Null objects receive the calls for
            // this commit instead.
            NullResultAnalysis noResults;
            NullCurveDisplay noCurves;
            SetText(ref.group, i,
                    CommitAnalysisBox(i, box, folder, s_.results ? *s_.results : noResults,
                                      s_.curves ? *s_.curves : noCurves));
            return;
        }
    }
}

// Up and Down always map to arrows; Left and Right map only in grids with leftRight. The result is
// -1 when the key is no arrow, when the grid has no arrows, or when ArrowTarget finds no usable
// box.
int ConditionPanel::ArrowMove(BoxRef ref, int key) const {
    const BoxGrid grid = GridOf(ref.group);
    std::optional<ArrowKey> arrow;
    if (key == Qt::Key_Up) arrow = ArrowKey::Up;
    if (key == Qt::Key_Down) arrow = ArrowKey::Down;
    if (grid.leftRight && key == Qt::Key_Left) arrow = ArrowKey::Left;
    if (grid.leftRight && key == Qt::Key_Right) arrow = ArrowKey::Right;
    if (!arrow || !grid.arrows) return -1;
    const auto target = ArrowTarget(grid, ref.index, *arrow, [&](int k) { return Usable(ref.group, k); });
    return target ? *target : -1;
}

// Sets the full text as a tool tip only when it is wider than the room, and clears it otherwise. A
// plain edit is measured by its widest line against its viewport, a line edit by its whole text
// against its width. For example, 300 pixels of text in a 250-pixel box gives a tip. The window's
// font is the one measured.
void ConditionPanel::ShowWideTextTip(QWidget* box) {
    const QFontMetrics metrics(window_.font());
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
    // A null box is ignored. Read-only applies to line edits only, and a state whose colour has no
    // RGB value gets the system's edit background.
    if (!box) return;
    box->setEnabled(state.enabled);
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->setReadOnly(state.readOnly);
    const auto rgb = BoxColorRgb(state.color);
    SetBase(box, rgb ? ToColor(*rgb) : WindowColor());
}

void ConditionPanel::PaintTargetBoxes() {
    // Only boxes tied to a target switch are painted: window colour when the switch is on, grey
    // when it is off.
    for (int i = 0; i < kTestCondBoxes; ++i) {
        const auto sw = SwitchOfTestCondBox(i);
        if (!sw) continue;
        Paint(c_.txtBuff[static_cast<std::size_t>(i)],
              BoxState{true, false, TargetSwitchOn(*sw) ? BoxColor::Window : BoxColor::Grey});
    }
}

void ConditionPanel::PaintGeometryMode(int mode) {
    for (int i = 0; i < 2; ++i) {
        QWidget* o = c_.optGeometry[static_cast<std::size_t>(i)];
        // The chosen geometry option is yellow and the other has the system's button face; a mode
        // other than 0 or 1 leaves both plain.
        SetOptionBack(o, i == mode ? ToColor(*BoxColorRgb(BoxColor::Yellow)) : ButtonFace());
    }
}

void ConditionPanel::PaintSizeBoxes(int shape) {
    // Paints the size columns 0 to kSizeArea inclusive, the area box included, by the shape's
    // state.
    for (int c = 0; c <= kSizeArea; ++c) Paint(c_.txtValue[static_cast<std::size_t>(c)], SizeBoxState(shape, c));
}

void ConditionPanel::PaintLotBoxes() {
    const auto& lot = tSettings().LotGeometry;
    for (int r = 0; r < kLotRows; ++r)
        for (int c = 0; c < kSizeColumns; ++c)
            Paint(c_.txtValLot[static_cast<std::size_t>(r * kSizeColumns + c)], LotBoxState(lot.Shape, lot.Current, r, c));
}

// The current row's option is bold at 10 points in kCurrentRowText, and the others are 9 points in
// system text. PaintLotBoxes reads the current row from the settings, not from row, so the
// settings must already hold it.
void ConditionPanel::PaintCurrentLotRow(int row) {
    for (int r = 0; r < kLotRows; ++r) {
        QRadioButton* o = c_.optDataCur[static_cast<std::size_t>(r)];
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
        // Box index step * kStepColumns + c; indices outside the table are skipped, so a step out
        // of range paints nothing.
        const int k = step * kStepColumns + c;
        if (k < 0 || k >= kStepBoxes) continue;
        Paint(c_.txtHold0[static_cast<std::size_t>(k)], BoxState{true, false, StepBoxColor(k)});
    }
}

void ConditionPanel::ShowStepCounter() {
    // Shows how many steps are switched on.
    c_.lblStepSetCounter->setText(Q(FormatNumber(StepsSwitchedOn(), "#0")));
}

// ---------------------------------------------------------------------------
// Switches and options

void ConditionPanel::SampleShapeClick(int shape) {
    // SelectSampleShape returns an area only when it computes one; the boxes are painted for the
    // new shape before that area is written.
    const auto area = SelectSampleShape(shape, SizeRow(BoxGroup::Value, 0));
    PaintSizeBoxes(shape);
    if (area) SetText(BoxGroup::Value, kSizeArea, *area);
}

void ConditionPanel::LotShapeClick(int shape) {
    // Each row's area is written only when the selection gave one; then all lot boxes are
    // repainted for the new shape.
    const auto areas = SelectLotShape(shape, LotBoxes());
    for (int r = 0; r < kLotRows; ++r) {
        const auto& a = areas[static_cast<std::size_t>(r)];
        if (a) SetText(BoxGroup::ValLot, r * kSizeColumns + kSizeArea, *a);
    }
    PaintLotBoxes();
}

std::array<SizeBoxes, kLotRows> ConditionPanel::LotBoxes() const {
    std::array<SizeBoxes, kLotRows> rows;
    for (int r = 0; r < kLotRows; ++r) rows[static_cast<std::size_t>(r)] = SizeRow(BoxGroup::ValLot, r * kSizeColumns);
    return rows;
}

void ConditionPanel::Connect() {
    const std::filesystem::path& folder = s_.folder;
    // Assigning a value from code runs the same handler as a click, whenever
    // the value changes: hence toggled, acting on the option that turns on.
    for (int i = 0; i < kFilterSwitches; ++i)
        connect(c_.chkFilter[static_cast<std::size_t>(i)], &QCheckBox::toggled, this,
                [folder, i](bool on) { SetFilterSwitch(i, on, folder); });
    // Each switch stores its own target flag, then repaints the test-condition boxes, whose
    // colours follow the switches.
    const std::pair<QCheckBox*, TargetSwitch> switches[] = {{c_.chkStartLoad, TargetSwitch::StartLoad},
                                                            {c_.chkBoundDisp, TargetSwitch::DispTarget},
                                                            {c_.chkBoundLoad, TargetSwitch::LoadTarget}};
    for (const auto& [box, which] : switches) {
        const TargetSwitch sw = which;
        connect(box, &QCheckBox::toggled, this, [this, folder, sw](bool on) {
            SetTargetSwitch(sw, on, folder);
            PaintTargetBoxes();
        });
    }
    connect(c_.chkMaintainLd, &QCheckBox::toggled, this, [folder](bool on) { SetKeepLoad(on, folder); });
    // toggled fires for the option going off as well as the one coming on; only the one coming on
    // acts, so each change is handled once.
    for (int i = 0; i < 2; ++i)
        connect(c_.optGeometry[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, folder, i](bool on) {
            if (!on) return;
            SelectGeometryMode(i, folder);
            PaintGeometryMode(i);
        });
    for (int i = 0; i < 4; ++i) {
        connect(c_.optSample[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) SampleShapeClick(i);
        });
        connect(c_.optSampleLot[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) LotShapeClick(i);
        });
    }
    for (int r = 0; r < kLotRows; ++r)
        connect(c_.optDataCur[static_cast<std::size_t>(r)], &QRadioButton::toggled, this, [this, folder, r](bool on) {
            if (!on) return;
            SelectLotRow(r, folder);
            PaintCurrentLotRow(r);
        });
    for (int s = 0; s < kSteps; ++s) {
        // Turning a step on or off stores it, recolours its boxes and updates the count of steps
        // switched on.
        connect(c_.chkHold0[static_cast<std::size_t>(s)], &QCheckBox::toggled, this, [this, folder, s](bool on) {
            SetStepOn(s, on, folder);
            PaintStep(s);
            ShowStepCounter();
        });
        connect(c_.chkRepeat[static_cast<std::size_t>(s)], &QCheckBox::toggled, this,
                [folder, s](bool on) { SetStepRepeat(s, on, folder); });
    }
    // Two buttons per step: k / 2 is the step; for example, k = 7 paints step 3.
    for (int k = 0; k < 2 * kSteps; ++k)
        connect(c_.optMtd0Ctrl[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, folder, k](bool on) {
            if (!on) return;
            SetStepEndMethod(k, folder);
            PaintStep(k / 2);
        });
}

// ---------------------------------------------------------------------------
// The refresh

void ConditionPanel::ShowFileLabel() {
    // With samples loaded, the label takes mode 1 and the first sample's file name; otherwise it
    // takes the automatic base name, with NULs turned to spaces and trimmed. Only the stem is
    // sent.
    std::string name;
    int mode = 0;
    if (nSampleCount() != 0) {
        mode = 1;
        name = aSampleFile(0);
    } else {
        name = TrimBlanks(ReplaceNulWithSpace(tSettings().AutoName.Base.text()));
    }
    const std::string title = FileNameTitle(mode);
    emit FileLabelChanged(Q(title), Q(GetFileStem(name)));
}

void ConditionPanel::ShowUnitCaptions() {
    // Each unit index is checked against its name list; an index outside it leaves those captions
    // as they were.
    const auto& u = tSettings().Units;
    if (u.Length >= 0 && u.Length < static_cast<int>(aLengthUnitName().size())) {
        const QString length = Q(UnitNameAt(aLengthUnitName(), u.Length));
        // Columns 0 to 3 and 5 are lengths, and the area column gets the area unit below.
        for (int c : {0, 1, 2, 3, 5}) {
            c_.lblTempUnit[static_cast<std::size_t>(c)]->setText(length);
            c_.lblTempLotUnit[static_cast<std::size_t>(c)]->setText(length);
        }
        for (QLabel* l : c_.lblDispUnit) l->setText(length);
        // The test speed is held in the display length unit per minute.
        c_.lblSpeedUnit0->setText(length + "/min");
    }
    if (u.Area >= 0 && u.Area < static_cast<int>(aAreaUnitName().size())) {
        const QString area = Q(UnitNameAt(aAreaUnitName(), u.Area));
        c_.lblTempUnit[kSizeArea]->setText(area);
        c_.lblTempLotUnit[kSizeArea]->setText(area);
    }
    if (u.Load >= 0 && u.Load < static_cast<int>(aLoadUnitName().size())) {
        const QString load = Q(UnitNameAt(aLoadUnitName(), u.Load));
        for (QLabel* l : c_.lblLoadUnit) l->setText(load);
    }
}

void ConditionPanel::SampleInfoView() {
    // An edit the operator has not committed is taken first, so that what
    // the refresh shows includes it.
    CommitEdits();
    // The file-name label.
    ShowFileLabel();

    // The analysis conditions beside the result grid.
    for (int i = 0; i < kAnalysisBoxes; ++i) SetText(BoxGroup::AnaBuff, i, AnalysisBoxText(i));

    // The sample information and its titles.
    for (int i = 0; i < kInfoTitles; ++i)
        c_.lblDataTitle[static_cast<std::size_t>(i)]->setText(Q(tDataInfo().Title[static_cast<std::size_t>(i)].clean()));
    for (int i = 0; i <= kRemarkBox; ++i) SetText(BoxGroup::DataBuff, i, InfoBoxText(i));

    // The test conditions: the switches and the colours they give.
    const auto& cond = tSettings().TestCond;
    // A switch counts as on only when its stored value is -1; any other value leaves it off.
    Check(c_.chkStartLoad, cond.StartLoadOn == -1);
    Check(c_.chkBoundLoad, cond.LoadTargetOn == -1);
    Check(c_.chkBoundDisp, cond.DispTargetOn == -1);
    PaintTargetBoxes();
    for (int i = 0; i < kTestCondBoxes; ++i) SetText(BoxGroup::Buff, i, TestCondBoxText(i));
    Check(c_.chkMaintainLd, cond.KeepLoad != 0);

    // Single specimen or lot table (an index outside the options leaves them).
    const int mode = tSettings().LotGeometry.Mode;
    if (QAbstractButton* o = At(c_.optGeometry, mode)) {
        Check(o, true);
        PaintGeometryMode(mode);
    }

    // The single specimen: its shape, then the stored sizes and area.
    const int shape = tDataInfo().Shape;
    if (QAbstractButton* o = At(c_.optSample, shape)) Check(o, true);
    // The boxes are painted for the stored shape even when no option matches it.
    PaintSizeBoxes(shape);
    const SizeTexts sizes = SizeBoxTexts();
    for (int c = 0; c < kSizeColumns; ++c) SetText(BoxGroup::Value, c, sizes[static_cast<std::size_t>(c)]);

    // The lot table: the rows of the lot size, their sizes, the lot shape (with
    // the areas computed again) and the current row.
    for (int r = 0; r < kLotRows; ++r) {
        // Rows beyond those shown are hidden, but their texts are still set.
        const bool shown = LotRowShown(r);
        c_.optDataCur[static_cast<std::size_t>(r)]->setVisible(shown);
        const SizeTexts t = LotRowTexts(r);
        for (int c = 0; c < kSizeColumns; ++c) {
            const int k = r * kSizeColumns + c;
            c_.txtValLot[static_cast<std::size_t>(k)]->setVisible(shown);
            SetText(BoxGroup::ValLot, k, t[static_cast<std::size_t>(c)]);
        }
    }
    const int lotShape = tSettings().LotGeometry.Shape;
    if (QAbstractButton* o = At(c_.optSampleLot, lotShape)) Check(o, true);
    // Check blocked the toggle, so the shape's work (areas computed again and boxes repainted)
    // runs here directly.
    LotShapeClick(lotShape);
    const int current = tSettings().LotGeometry.Current;
    if (QAbstractButton* o = At(c_.optDataCur, current)) Check(o, true);
    // Runs even when current matches no row; then no row is highlighted.
    PaintCurrentLotRow(current);

    // The unit captions.
    ShowUnitCaptions();

    // The live filters and smoothing windows.
    for (int i = 0; i < kFilterSwitches; ++i)
        Check(c_.chkFilter[static_cast<std::size_t>(i)], tMachineSetup().FilterOn[static_cast<std::size_t>(i)] == -1);
    for (int i = 0; i < kFilterBoxes; ++i) SetText(BoxGroup::Filter, i, FilterBoxText(i));

    // The step-test counters.
    SetText(BoxGroup::CntBuff, 0, FormatNumber(tTestControl().Passes, "#0"));
    c_.lblBCurCounter->setText(Q(FormatNumber(tTestControl().PassesDone, "#0")));
    // The stored step counts from 0 and is shown from 1; step 0 shows "1".
    c_.lblStepCounter->setText(Q(FormatNumber(tTestControl().CurrentStep + 1, "#0")));
    ShowStepCounter();

    // The step table.
    for (int s = 0; s < kSteps; ++s) {
        const int method = tTestControl().StepEndMethod[static_cast<std::size_t>(s)];
        // Only methods 0 and 1 select a button, 2 * s + method; any other value leaves the pair as
        // it was.
        if (method == 0 || method == 1) Check(c_.optMtd0Ctrl[static_cast<std::size_t>(2 * s + method)], true);
        Check(c_.chkHold0[static_cast<std::size_t>(s)], tTestControl().StepOn[static_cast<std::size_t>(s)] == -1);
        Check(c_.chkRepeat[static_cast<std::size_t>(s)], tTestControl().StepRepeat[static_cast<std::size_t>(s)] == -1);
        PaintStep(s);
        for (int c = 0; c < kStepColumns; ++c) SetText(BoxGroup::Hold0, s * kStepColumns + c, StepBoxText(s * kStepColumns + c));
    }

    // The step headings in the language.
    if (const auto headings = StepHeadings(tSettings().Language))
        for (int c = 0; c < kStepColumns; ++c)
            c_.lblStepUnit[static_cast<std::size_t>(c)]->setText(Q((*headings)[static_cast<std::size_t>(c)]));

    // The switch and step handlers the refresh stands for write their files:
    // the settings (now with the lot areas) and the calibration.
    SaveSettingsReported(s_.folder);
    // Both files are written on every refresh, with failures reported inside these calls.
    SaveCalibrationReported(s_.folder);
}

}  // namespace qirel

namespace qirel {

// ---------------------------------------------------------------------------
// Operations

void ConditionPanel::ShowPageForKind(bool step) {
    // Shows page 1 and makes it current for a step test, otherwise page 0, hiding the other.
    c_.sstInfo->hide();
    c_.sstInfo->setTabVisible(1, step);
    c_.sstInfo->setTabVisible(0, !step);
    c_.sstInfo->setCurrentIndex(step ? 1 : 0);
    c_.sstInfo->show();
}

// Makes the step page visible without hiding page 0 or changing the current page.
void ConditionPanel::AllowStepPage() { c_.sstInfo->setTabVisible(1, true); }

void ConditionPanel::DropStepRowBorders() {
    for (auto* f : c_.fraMtdCtrl) f->setFrameShape(QFrame::NoFrame);
}

// loadRange must index one of the four load options; a negative dispRange leaves the displacement
// choice. Unlike Check, these calls emit toggled.
void ConditionPanel::ShowRanges(int loadRange, int dispRange) {
    c_.optLoad[static_cast<std::size_t>(loadRange)]->setChecked(true);
    if (dispRange >= 0) c_.optDisp[static_cast<std::size_t>(dispRange)]->setChecked(true);
}

void ConditionPanel::SelectLoadRange(int index) { c_.optLoad[static_cast<std::size_t>(index)]->setChecked(true); }

void ConditionPanel::ShowLoadRangeCaption(int index, const QString& text) {
    c_.optLoad[static_cast<std::size_t>(index)]->setText(text);
}

void ConditionPanel::ShowNoExtensionChannel() {
    // With no extension channel, the second displacement option and filter row 2 are disabled.
    c_.optDisp[1]->setEnabled(false);
    c_.lblFlter[2]->setEnabled(false);
    c_.chkFilter[2]->setEnabled(false);
    c_.txtFilter[2]->setEnabled(false);
}

void ConditionPanel::ShowStepCounters(const QString& passesDone, const QString& step) {
    c_.lblBCurCounter->setText(passesDone);
    c_.lblStepCounter->setText(step);
}

// Written through the box sets: DataBuff 0 takes the test date, and AnaBuff 5 and 6 (the two boxes
// with buttons) take the sizes after the test.
void ConditionPanel::ShowStartFields(const QString& testDate, const QString& diameterAfter, const QString& gaugeAfter) {
    SetText(BoxGroup::DataBuff, 0, S(testDate));
    SetText(BoxGroup::AnaBuff, 5, S(diameterAfter));
    SetText(BoxGroup::AnaBuff, 6, S(gaugeAfter));
}

void ConditionPanel::ShowCurrentLotRow(int row) { c_.optDataCur[static_cast<std::size_t>(row)]->setChecked(true); }

void ConditionPanel::ShowDataTitle(int index, const QString& text) {
    c_.lblDataTitle[static_cast<std::size_t>(index)]->setText(text);
}

void ConditionPanel::Place(const MainLayout& l) {
    // The tab widget is placed by its layout rectangle, and the three analysis groups by theirs
    // converted with InResultPage.
    SetTwips(c_.sstInfo, l.sstInfo);
    SetTwips(c_.fraElonPoint, InResultPage(l.fraElonPoint));
    SetTwips(c_.fraAverage, InResultPage(l.fraAverage));
    SetTwips(c_.fraReMath, InResultPage(l.fraReMath));
}

void ConditionPanel::HandMachineControls(MachineControlWidgets& into) const {
    // The option buttons are passed on; the widgets themselves stay owned by their Qt parents.
    into.optLoad = c_.optLoad;
    into.optDisp = c_.optDisp;
}

void ConditionPanel::HandGraphLabels(TickLabelControls& into) const { into.lblWidthUnit = c_.lblWidthUnit; }

}  // namespace qirel
