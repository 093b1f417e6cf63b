// The controls of the main window: created once, named as the program
// knows them, placed in their frames.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTabBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "analysis/ui/result_grid_view.h"
#include "core/ui/value_label.h"
#include "mainwindow/accessible_names.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/main_icons.h"
#include "graph/ui/graph_canvas.h"

namespace qirel {

namespace {

constexpr int kBoxHeight = 20;

QGridLayout* TightGrid(QWidget* parent, int margin = 4, int spacing = 2) {
    auto* g = new QGridLayout(parent);
    g->setContentsMargins(margin, margin, margin, margin);
    g->setHorizontalSpacing(spacing + 2);
    g->setVerticalSpacing(spacing);
    return g;
}

// Tabs with a narrower margin around their titles.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void FrmMain::Register(QObject* object, std::string_view name, int index) {
    std::string key(name);
    if (index >= 0) key += "(" + std::to_string(index) + ")";
    object->setObjectName(QString::fromStdString(key));
    controls_[key] = object;
    if (auto* w = qobject_cast<QWidget*>(object)) {
        const std::string accessible = AccessibleName(name, index);
        if (!accessible.empty()) w->setAccessibleName(QString::fromStdString(accessible));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const std::string value = ValueDescription(name, index);
            if (!value.empty()) MarkValueLabel(label, QString::fromStdString(value));
        }
    }
}

void FrmMain::BuildControls() {
    client_ = new QWidget(this);
    client_->setObjectName("frmMainClient");
    setCentralWidget(client_);

    BuildMenus();
    BuildToolbar();

    fraMain = new QFrame(client_);
    Register(fraMain, "fraMain");
    fraMain->setFrameShape(QFrame::Box);
    fraMain->setFrameShadow(QFrame::Sunken);

    BuildGraphPanel(fraMain);
    BuildResultPanel(fraMain);
    BuildRightColumn(fraMain);
    BuildConditionPanel(fraMain);
    BuildMonitor(fraMain);

    stbInfo = new QStatusBar(client_);
    Register(stbInfo, "stbInfo");
    stbInfo->setSizeGripEnabled(false);
    for (int i = 1; i <= 3; ++i) {
        stbPanel_[i] = new QLabel(stbInfo);
        stbPanel_[i]->setObjectName(QString("stbInfoPanel(%1)").arg(i));
        MarkValueLabel(stbPanel_[i], QString::fromStdString(ValueDescription("stbInfoPanel", i)));
        stbPanel_[i]->setFrameShape(QFrame::Panel);
        stbPanel_[i]->setFrameShadow(QFrame::Sunken);
        stbPanel_[i]->setContentsMargins(4, 0, 4, 0);
    }
    stbPanel_[1]->setMinimumWidth(TwipsToPixels(twips::kStatusPanelMinWidth));
    stbPanel_[3]->setMinimumWidth(TwipsToPixels(twips::kStatusPanelMinWidth));
    stbInfo->addWidget(stbPanel_[1], 0);
    stbInfo->addWidget(stbPanel_[2], 1);
    stbInfo->addPermanentWidget(stbPanel_[3], 0);

    tmrAnyWork = new QTimer(this);
    Register(tmrAnyWork, "tmrAnyWork");
    tmrAnyWork->setTimerType(Qt::PreciseTimer);

    panel_ = new ConditionPanel(*this, PanelServices{folder_, link_, curves_, results_});
}

void FrmMain::BuildMenus() {
    std::map<std::string_view, QMenu*> menus;
    for (const MenuEntry& e : MainMenuTree()) {
        if (e.parent.empty()) {
            QMenu* m = menuBar()->addMenu(QString());
            Register(m, e.name);
            Register(m->menuAction(), std::string(e.name) + "Action");
            menus[e.name] = m;
            if (e.name == "mnuFile") mnuFile = m;
            if (e.name == "mnuSetup") mnuSetup = m;
            if (e.name == "mnuAnalysis") mnuAnalysis = m;
            continue;
        }
        QMenu* parent = menus[e.parent];
        if (e.name.empty()) {
            parent->addSeparator();
        } else if (e.submenu) {
            QMenu* m = parent->addMenu(QString());
            Register(m, e.name);
            menus[e.name] = m;
            if (e.name == "mnuDrag") mnuDrag = m;
        } else {
            QAction* a = parent->addAction(QString());
            Register(a, e.name);
            menuItems[std::string(e.name)] = a;
            const Command c = e.command;
            connect(a, &QAction::triggered, this, [this, c] { RunCommand(c); });
        }
    }
    for (auto* a : {menuItems["mnuDrag_UDLR"], menuItems["mnuDrag_UD"], menuItems["mnuDrag_LR"]})
        a->setCheckable(true);
}

void FrmMain::BuildToolbar() {
    tlb = new QToolBar(client_);
    Register(tlb, "tlb");
    tlb->setMovable(false);
    tlb->setFloatable(false);
    tlb->setIconSize(QSize(24, 24));
    for (const ToolbarButton& b : MainToolbar()) {
        QAction* a = nullptr;
        if (b.key.empty()) {
            a = tlb->addSeparator();
        } else {
            a = tlb->addAction(MainIcon(b.key), QString());
            a->setData(Q(b.key));
            if (QWidget* button = tlb->widgetForAction(a))
                button->setAccessibleName(QString::fromStdString(AccessibleName(b.key)));
            const QString key = Q(b.key);
            // The point-view key keeps its state and acts on each change of
            // it, however made (a click, the keyboard, an accessibility
            // tool's toggle, which does not trigger the action).
            if (b.command == Command::PointView) {
                a->setCheckable(true);
                connect(a, &QAction::toggled, this, [this, key] { ToolbarButtonClick(key); });
            } else {
                connect(a, &QAction::triggered, this, [this, key] { ToolbarButtonClick(key); });
            }
        }
        Register(a, "tlb", b.position);
        tlbButton[static_cast<std::size_t>(b.position)] = a;
    }
}

void FrmMain::BuildGraphPanel(QWidget* parent) {
    graMain = new GraphCanvas(parent);
    Register(graMain, "graMain");
    graMain->setFrameShape(QFrame::Box);

    // Tick labels and axis captions share the graph's container.
    tickLabels_ = CreateTickLabels(parent);
    lblXunit = tickLabels_.lblXunit;
    Register(lblXunit, "lblXunit");
    for (int i = 0; i < 2; ++i) {
        lblYunit[i] = tickLabels_.lblYunit[i];
        Register(lblYunit[i], "lblYunit", i);
    }
    for (int i = 0; i < 20; ++i) {
        lblX[i] = tickLabels_.lblX[i];
        Register(lblX[i], "lblX", i);
    }
    for (int i = 0; i < 40; ++i) {
        lblY[i] = tickLabels_.lblY[i];
        Register(lblY[i], "lblY", i);
    }
    // The labels of the first Y axis end just left of the graph.
    for (int i = 0; i < 20; ++i) lblY[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblPointX = new QLabel("X: 0.00", graMain);
    Register(lblPointX, "lblPointX");
    const char* pointY[] = {"Y: 0.00", "Y': 0.00"};
    for (int i = 0; i < 2; ++i) {
        lblPointY[i] = new QLabel(pointY[i], graMain);
        Register(lblPointY[i], "lblPointY", i);
    }
    lblPointX->move(8, 4);
    lblPointY[0]->move(90, 4);
    lblPointY[1]->move(180, 4);
    lblPointX->hide();
    lblPointY[0]->hide();
    lblPointY[1]->hide();
}

void FrmMain::BuildResultPanel(QWidget* parent) {
    sstResult = new QTabWidget(parent);
    Register(sstResult, "sstResult");
    sstResult->setUsesScrollButtons(false);

    // Page 0: the result grid.
    auto* page0 = new QWidget;
    grdResult = new ResultGridTable(page0);
    Register(grdResult, "grdResult");
    sstResult->addTab(page0, QString());

    // Page 1: the analysis conditions.
    auto* page1 = new QWidget;
    fraElonPoint = new QGroupBox(page1);
    Register(fraElonPoint, "fraElonPoint");
    {
        auto* g = TightGrid(fraElonPoint, 6, 6);
        for (int i = 0; i < 3; ++i) {
            lblEpTitle[i] = new QLabel(fraElonPoint);
            Register(lblEpTitle[i], "lblEpTitle", i);
            txtAnaBuff[i] = new QLineEdit(fraElonPoint);
            Register(txtAnaBuff[i], "txtAnaBuff", i);
            auto* pct = new QLabel("%", fraElonPoint);
            g->addWidget(lblEpTitle[i], i, 0);
            g->addWidget(txtAnaBuff[i], i, 1);
            g->addWidget(pct, i, 2);
        }
        g->setRowStretch(3, 1);
    }
    fraAverage = new QGroupBox(page1);
    Register(fraAverage, "fraAverage");
    {
        auto* h = new QHBoxLayout(fraAverage);
        h->setContentsMargins(6, 4, 6, 4);
        txtAnaBuff[3] = new QLineEdit(fraAverage);
        Register(txtAnaBuff[3], "txtAnaBuff", 3);
        txtAnaBuff[4] = new QLineEdit(fraAverage);
        Register(txtAnaBuff[4], "txtAnaBuff", 4);
        lblWidthUnit = new QLabel("mm", fraAverage);
        Register(lblWidthUnit, "lblWidthUnit");
        tickLabels_.lblWidthUnit = lblWidthUnit;
        h->addWidget(txtAnaBuff[3]);
        h->addWidget(new QLabel("~", fraAverage));
        h->addWidget(txtAnaBuff[4]);
        h->addWidget(lblWidthUnit);
        h->addStretch(1);
    }
    fraReMath = new QGroupBox(page1);
    Register(fraReMath, "fraReMath");
    {
        auto* g = TightGrid(fraReMath, 6, 4);
        for (int i = 0; i < 2; ++i) {
            lblRmTitle[i] = new QLabel(fraReMath);
            Register(lblRmTitle[i], "lblRmTitle", i);
            txtAnaBuff[5 + i] = new QLineEdit(fraReMath);
            Register(txtAnaBuff[5 + i], "txtAnaBuff", 5 + i);
            lblDispUnit[1 + i] = new QLabel("mm", fraReMath);
            Register(lblDispUnit[1 + i], "lblDispUnit", 1 + i);
            cmdElon[i] = new QPushButton(fraReMath);
            Register(cmdElon[i], "cmdElon", i);
            g->addWidget(lblRmTitle[i], i, 0);
            g->addWidget(txtAnaBuff[5 + i], i, 1);
            g->addWidget(lblDispUnit[1 + i], i, 2);
            g->addWidget(cmdElon[i], i, 3);
        }
        g->setColumnStretch(4, 1);
    }
    for (auto* t : txtAnaBuff) {
        t->setFixedHeight(kBoxHeight);
        t->setMaximumWidth(90);
        t->setAlignment(Qt::AlignRight);
    }
    sstResult->addTab(page1, QString());

    // Page 2: the history box (its page stays hidden).
    auto* page2 = new QWidget;
    txtStatusBox = new QPlainTextEdit(page2);
    Register(txtStatusBox, "txtStatusBox");
    txtStatusBox->setReadOnly(true);
    sstResult->addTab(page2, QString());

    cmdQ = new QPushButton(parent);
    Register(cmdQ, "cmdQ");
    cmdSaveResult = new QPushButton(parent);
    Register(cmdSaveResult, "cmdSaveResult");
    cmdSaveResult->setIcon(MainIcon("cmdSavePicture"));

    // The button row above the result panel.
    auto rowButton = [&](QPushButton*& b, std::string_view name, bool checkable) {
        b = new QPushButton(parent);
        Register(b, name);
        b->setCheckable(checkable);
        b->setIcon(MainIcon(name));
        b->setIconSize(QSize(18, 18));
    };
    rowButton(cmdClear, "cmdClear", false);
    rowButton(cmdAutoSize, "cmdAutoSize", false);
    rowButton(chkCross, "chkCross", true);
    rowButton(chkWidth, "chkWidth", true);
    rowButton(chkReYield, "chkReYield", true);
    rowButton(cmdReturn, "cmdReturn", false);
    rowButton(cmdSavePicture, "cmdSavePicture", false);
    rowButton(chkGraphTry, "chkGraphTry", true);
    cmdReturn->setIcon(QIcon());
    QFont small = cmdReturn->font();
    small.setPointSizeF(7.5);
    cmdReturn->setFont(small);
    cmdSavePicture->hide();
    chkGraphTry->hide();
}

void FrmMain::BuildRightColumn(QWidget* parent) {
    // Automatic naming.
    fraAutoSave = new QGroupBox(parent);
    Register(fraAutoSave, "fraAutoSave");
    {
        auto* h = new QHBoxLayout(fraAutoSave);
        h->setContentsMargins(6, 4, 6, 4);
        chkAutoFilename = new QCheckBox(fraAutoSave);
        Register(chkAutoFilename, "chkAutoFilename");
        cmdSaveFile = new QPushButton("...", fraAutoSave);
        Register(cmdSaveFile, "cmdSaveFile");
        cmdSaveFile->setFixedWidth(28);
        lblFileTitle = new QLabel(fraAutoSave);
        Register(lblFileTitle, "lblFileTitle");
        lblFileName = new QLabel(fraAutoSave);
        Register(lblFileName, "lblFileName");
        lblFileName->setFrameShape(QFrame::Panel);
        lblFileName->setFrameShadow(QFrame::Sunken);
        lblFileName->setAutoFillBackground(true);
        QPalette pal = lblFileName->palette();
        pal.setColor(QPalette::Window, Qt::white);
        lblFileName->setPalette(pal);
        lblFileName->setMinimumWidth(60);
        h->addWidget(chkAutoFilename);
        h->addWidget(cmdSaveFile);
        h->addWidget(lblFileTitle);
        h->addWidget(lblFileName, 1);
    }

    // Start, stop and the series.
    fraTest = new QGroupBox(parent);
    Register(fraTest, "fraTest");
    {
        auto* g = TightGrid(fraTest, 6, 4);
        cmdTestStart = new QPushButton("Start", fraTest);
        Register(cmdTestStart, "cmdTestStart");
        cmdTestStop = new QPushButton("Stop", fraTest);
        Register(cmdTestStop, "cmdTestStop");
        for (auto* b : {cmdTestStart, cmdTestStop}) {
            b->setMinimumHeight(44);
            b->setMinimumWidth(56);
            QFont f = b->font();
            f.setBold(true);
            f.setPointSize(11);
            b->setFont(f);
        }
        cmdDemoBrake = new QPushButton("Break", fraTest);
        Register(cmdDemoBrake, "cmdDemoBrake");
        cmdDemoBrake->hide();
        chkReturn = new QCheckBox(fraTest);
        Register(chkReturn, "chkReturn");
        for (int i = 0; i < 2; ++i) {
            lblTitle[i] = new QLabel(fraTest);
            Register(lblTitle[i], "lblTitle", i);
            lblTitle[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        cboLotFile = new QComboBox(fraTest);
        Register(cboLotFile, "cboLotFile");
        for (int i = 1; i <= 20; ++i) cboLotFile->addItem(QString::number(i));
        cboLotFile->addItem("999");
        cboSameFile = new QComboBox(fraTest);
        Register(cboSameFile, "cboSameFile");
        for (int i = 1; i <= 10; ++i) cboSameFile->addItem(QString::number(i));
        cboLotFile->setCurrentIndex(-1);
        cboSameFile->setCurrentIndex(-1);
        g->addWidget(cmdTestStart, 0, 0, 2, 1);
        g->addWidget(cmdTestStop, 0, 1, 2, 1);
        g->addWidget(lblTitle[0], 0, 2);
        g->addWidget(cboLotFile, 0, 3);
        g->addWidget(lblTitle[1], 1, 2);
        g->addWidget(cboSameFile, 1, 3);
        g->addWidget(chkReturn, 2, 0, 1, 4);
    }

    // Test kind and crosshead.
    fraStartLoad = new QGroupBox(parent);
    Register(fraStartLoad, "fraStartLoad");
    {
        auto* g = TightGrid(fraStartLoad, 6, 6);
        for (int i = 2; i < 4; ++i) {
            lblTitle[i] = new QLabel(fraStartLoad);
            Register(lblTitle[i], "lblTitle", i);
        }
        cboSetKind = new QComboBox(fraStartLoad);
        Register(cboSetKind, "cboSetKind");
        lblCross = new QLabel(fraStartLoad);
        Register(lblCross, "lblCross");
        lblCross->setFrameShape(QFrame::Panel);
        lblCross->setFrameShadow(QFrame::Sunken);
        g->addWidget(lblTitle[2], 0, 0);
        g->addWidget(cboSetKind, 0, 1);
        g->addWidget(lblTitle[3], 1, 0);
        g->addWidget(lblCross, 1, 1);
        g->setColumnStretch(1, 1);
    }

    // Crosshead jog, and the cylinder frame of another configuration.
    for (int i = 0; i < 2; ++i) {
        fraManual[i] = new QGroupBox(parent);
        Register(fraManual[i], "fraManual", i);
    }
    fraManual[1]->hide();
    {
        QGroupBox* f = fraManual[0];
        auto* g = TightGrid(f, 6, 3);
        auto jog = [&](QPushButton*& b, std::string_view name, const char* text) {
            b = new QPushButton(QString::fromUtf8(text), f);
            Register(b, name);
            b->setMinimumHeight(30);
            b->setAutoRepeat(false);
        };
        jog(cmdUpFast, "cmdUpFast", "▲▲");
        jog(cmdDownFast, "cmdDownFast", "▼▼");
        jog(cmdUp0, "cmdUp", "▲");
        jog(cmdDown0, "cmdDown", "▼");
        cmdUp0->setObjectName("cmdUp(0)");
        cmdDown0->setObjectName("cmdDown(0)");
        controls_.erase("cmdUp");
        controls_.erase("cmdDown");
        controls_["cmdUp(0)"] = cmdUp0;
        controls_["cmdDown(0)"] = cmdDown0;
        for (int grp = 0; grp < 2; ++grp) {
            fraMspeed[grp] = new QFrame(f);
            Register(fraMspeed[grp], "fraMspeed", grp);
            auto* v = new QVBoxLayout(fraMspeed[grp]);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(1);
            auto* bg = new QButtonGroup(fraMspeed[grp]);
            for (int k = 0; k < 3; ++k) {
                const int idx = grp * 3 + k;
                optSpeedUnit[idx] = new QRadioButton(fraMspeed[grp]);
                Register(optSpeedUnit[idx], "optSpeedUnit", idx);
                bg->addButton(optSpeedUnit[idx], idx);
                if (k < 2) {
                    v->addWidget(optSpeedUnit[idx]);
                } else {
                    auto* h = new QHBoxLayout;
                    h->setSpacing(2);
                    txtMotor[grp] = new QLineEdit(fraMspeed[grp]);
                    Register(txtMotor[grp], "txtMotor", grp);
                    txtMotor[grp]->setFixedHeight(kBoxHeight);
                    txtMotor[grp]->setMaximumWidth(48);
                    txtMotor[grp]->setAlignment(Qt::AlignRight);
                    h->addWidget(optSpeedUnit[idx]);
                    h->addWidget(txtMotor[grp]);
                    h->addStretch(1);
                    v->addLayout(h);
                }
            }
        }
        sliMControl = new QSlider(Qt::Vertical, f);
        Register(sliMControl, "sliMControl", 0);
        sliMControl->setRange(-30, 30);
        sliMControl->setValue(0);
        sliMControl->setEnabled(false);
        cmdCtrlReturn = new QPushButton("Ind. Return", f);
        Register(cmdCtrlReturn, "cmdCtrlReturn");
        cmdCtrlReturn->hide();
        g->addWidget(cmdUpFast, 0, 0);
        g->addWidget(fraMspeed[0], 1, 0);
        g->addWidget(cmdDownFast, 2, 0);
        g->addWidget(sliMControl, 0, 1, 3, 1);
        g->addWidget(cmdUp0, 0, 2);
        g->addWidget(fraMspeed[1], 1, 2);
        g->addWidget(cmdDown0, 2, 2);
    }
}

void FrmMain::BuildConditionPanel(QWidget* parent) {
    sstInfo = new QTabWidget(parent);
    Register(sstInfo, "sstInfo");
    sstInfo->setUsesScrollButtons(false);
    // Six titles share the panel's fixed width in either language.
    auto* compact = new CompactTabStyle;
    compact->setParent(sstInfo);
    sstInfo->tabBar()->setStyle(compact);

    auto box = [&](QLineEdit*& e, QWidget* p, std::string_view name, int index) {
        e = new QLineEdit(p);
        Register(e, name, index);
        e->setFixedHeight(kBoxHeight);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    auto label = [&](QLabel*& l, QWidget* p, std::string_view name, int index, const char* text = "") {
        l = new QLabel(QString::fromUtf8(text), p);
        Register(l, name, index);
        return l;
    };

    // Page 0: test speed and stop targets.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        fraTestSpeed = new QGroupBox(page);
        Register(fraTestSpeed, "fraTestSpeed");
        auto* g = TightGrid(fraTestSpeed, 8, 8);
        chkStartLoad = new QCheckBox(fraTestSpeed);
        Register(chkStartLoad, "chkStartLoad");
        chkBoundDisp = new QCheckBox(fraTestSpeed);
        Register(chkBoundDisp, "chkBoundDisp");
        chkBoundLoad = new QCheckBox(fraTestSpeed);
        Register(chkBoundLoad, "chkBoundLoad");
        for (int i = 0; i < 5; ++i) label(lblTsTitle[i], fraTestSpeed, "lblTsTitle", i);
        for (int i = 0; i < 6; ++i) box(txtBuff[i], fraTestSpeed, "txtBuff", i);
        label(lblLoadUnit[0], fraTestSpeed, "lblLoadUnit", 0, "kgf");
        label(lblLoadUnit[1], fraTestSpeed, "lblLoadUnit", 1, "kgf");
        label(lblSpeedUnit0, fraTestSpeed, "lblSpeedUnit", 0, "mm/min");
        label(lblDispUnit[0], fraTestSpeed, "lblDispUnit", 0, "mm");
        g->addWidget(lblTsTitle[4], 0, 4, 1, 2);
        g->addWidget(chkStartLoad, 1, 0);
        g->addWidget(lblTsTitle[0], 1, 1);
        g->addWidget(txtBuff[0], 1, 2);
        g->addWidget(lblLoadUnit[0], 1, 3);
        g->addWidget(lblTsTitle[1], 2, 1);
        g->addWidget(txtBuff[1], 2, 2);
        g->addWidget(lblSpeedUnit0, 2, 3);
        g->addWidget(chkBoundDisp, 3, 0);
        g->addWidget(lblTsTitle[2], 3, 1);
        g->addWidget(txtBuff[2], 3, 2);
        g->addWidget(lblDispUnit[0], 3, 3);
        g->addWidget(txtBuff[3], 3, 4);
        g->addWidget(new QLabel("sec", fraTestSpeed), 3, 5);
        g->addWidget(chkBoundLoad, 4, 0);
        g->addWidget(lblTsTitle[3], 4, 1);
        g->addWidget(txtBuff[4], 4, 2);
        g->addWidget(lblLoadUnit[1], 4, 3);
        g->addWidget(txtBuff[5], 4, 4);
        g->addWidget(new QLabel("sec", fraTestSpeed), 4, 5);
        chkMaintainLd = new QCheckBox(fraTestSpeed);
        Register(chkMaintainLd, "chkMaintainLd");
        g->addWidget(chkMaintainLd, 5, 1, 1, 3);
        chkMaintainLd->hide();
        for (int i : {0, 1, 2, 4}) txtBuff[i]->setMaximumWidth(80);
        for (int i : {3, 5}) txtBuff[i]->setMaximumWidth(56);
        g->setRowStretch(6, 1);
        v->addWidget(fraTestSpeed);
        sstInfo->addTab(page, QString());
    }

    // Page 1: the step programme.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(2);
        Frame1 = new QGroupBox(page);
        Register(Frame1, "Frame1");
        auto* h = new QHBoxLayout(Frame1);
        h->setContentsMargins(6, 2, 6, 2);
        for (int i = 0; i < 14; ++i) label(lblStepTitle[i], page, "lblStepTitle", i);
        lblStepTitle[0]->setParent(Frame1);
        lblStepTitle[1]->setParent(Frame1);
        label(lblBCurCounter, Frame1, "lblBCurCounter", -1, "0");
        label(lblStepCounter, Frame1, "lblStepCounter", -1, "1");
        label(lblStepSetCounter, Frame1, "lblStepSetCounter", -1, "0");
        box(txtCntBuff0, Frame1, "txtCntBuff", 0);
        txtCntBuff0->setMaximumWidth(40);
        h->addWidget(lblStepTitle[0]);
        h->addWidget(lblBCurCounter);
        h->addWidget(new QLabel("/", Frame1));
        h->addWidget(txtCntBuff0);
        h->addSpacing(16);
        h->addWidget(lblStepTitle[1]);
        h->addWidget(lblStepCounter);
        h->addWidget(new QLabel("/", Frame1));
        h->addWidget(lblStepSetCounter);
        h->addStretch(1);
        v->addWidget(Frame1);

        fraStep0 = new QGroupBox(page);
        Register(fraStep0, "fraStep", 0);
        auto* g = TightGrid(fraStep0, 4, 1);
        for (int i = 2; i < 14; ++i) lblStepTitle[i]->setParent(fraStep0);
        g->addWidget(lblStepTitle[2], 0, 0, 1, 3);
        for (int c = 0; c < 4; ++c) {
            label(lblStepUnit[c], fraStep0, "lblStepUnit", c);
            lblStepUnit[c]->setAlignment(Qt::AlignCenter);
            g->addWidget(lblStepUnit[c], 0, 3 + c);
        }
        g->addWidget(lblStepTitle[3], 0, 7);
        for (int s = 0; s < 10; ++s) {
            g->addWidget(lblStepTitle[4 + s], 1 + s, 0);
            chkHold0[s] = new QCheckBox(fraStep0);
            Register(chkHold0[s], "chkHold0", s);
            g->addWidget(chkHold0[s], 1 + s, 1);
            fraMtdCtrl[s] = new QFrame(fraStep0);
            Register(fraMtdCtrl[s], "fraMtdCtrl", s);
            fraMtdCtrl[s]->setFrameShape(QFrame::Box);
            auto* mh = new QHBoxLayout(fraMtdCtrl[s]);
            mh->setContentsMargins(1, 0, 1, 0);
            mh->setSpacing(0);
            for (int k = 0; k < 2; ++k) {
                optMtd0Ctrl[2 * s + k] = new QRadioButton(fraMtdCtrl[s]);
                Register(optMtd0Ctrl[2 * s + k], "optMtd0Ctrl", 2 * s + k);
                mh->addWidget(optMtd0Ctrl[2 * s + k]);
            }
            g->addWidget(fraMtdCtrl[s], 1 + s, 2);
            for (int c = 0; c < 4; ++c) {
                box(txtHold0[4 * s + c], fraStep0, "txtHold0", 4 * s + c);
                txtHold0[4 * s + c]->setFixedHeight(19);
                g->addWidget(txtHold0[4 * s + c], 1 + s, 3 + c);
            }
            chkRepeat[s] = new QCheckBox(fraStep0);
            Register(chkRepeat[s], "chkRepeat", s);
            g->addWidget(chkRepeat[s], 1 + s, 7, Qt::AlignHCenter);
        }
        v->addWidget(fraStep0, 1);
        sstInfo->addTab(page, QString());
    }

    // Page 2: sample information.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        fraDatainfo = new QGroupBox(page);
        Register(fraDatainfo, "fraDatainfo");
        auto* g = TightGrid(fraDatainfo, 8, 3);
        for (int i = 0; i < 10; ++i) {
            label(lblDataTitle[i], fraDatainfo, "lblDataTitle", i);
            box(txtDataBuff[i], fraDatainfo, "txtDataBuff", i);
            txtDataBuff[i]->setAlignment(Qt::AlignLeft);
            g->addWidget(lblDataTitle[i], i, 0);
            g->addWidget(new QLabel(":", fraDatainfo), i, 1);
            g->addWidget(txtDataBuff[i], i, 2);
        }
        g->setColumnStretch(2, 1);
        v->addWidget(fraDatainfo);
        sstInfo->addTab(page, QString());
    }

    // Page 3: the remark.
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        Frame3 = new QGroupBox(page);
        Register(Frame3, "Frame3");
        auto* fv = new QVBoxLayout(Frame3);
        label(lblDataTitle[10], Frame3, "lblDataTitle", 10);
        txtRemark = new QPlainTextEdit(Frame3);
        Register(txtRemark, "txtDataBuff", 10);
        fv->addWidget(lblDataTitle[10]);
        fv->addWidget(txtRemark, 1);
        v->addWidget(Frame3);
        sstInfo->addTab(page, QString());
    }

    // Pages 4 and 5: specimen geometry, single and per lot row.
    auto* geometryGroup = new QButtonGroup(this);
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        optGeometry[0] = new QRadioButton(page);
        Register(optGeometry[0], "optGeometry", 0);
        geometryGroup->addButton(optGeometry[0], 0);
        v->addWidget(optGeometry[0]);
        auto* h = new QHBoxLayout;
        fraSampleInfo[0] = new QGroupBox(page);
        Register(fraSampleInfo[0], "fraSampleInfo", 0);
        auto* sv = new QVBoxLayout(fraSampleInfo[0]);
        for (int i = 0; i < 4; ++i) {
            optSample[i] = new QRadioButton(fraSampleInfo[0]);
            Register(optSample[i], "optSample", i);
            sv->addWidget(optSample[i]);
        }
        sv->addStretch(1);
        fraSampleSize[0] = new QGroupBox(page);
        Register(fraSampleSize[0], "fraSampleSize", 0);
        auto* g = TightGrid(fraSampleSize[0], 8, 6);
        for (int i = 0; i < 6; ++i) {
            label(lblTemp[i], fraSampleSize[0], "lblTemp", i);
            box(txtValue[i], fraSampleSize[0], "txtValue", i);
            label(lblTempUnit[i], fraSampleSize[0], "lblTempUnit", i, i == 4 ? "mm²" : "mm");
            g->addWidget(lblTemp[i], i, 0);
            g->addWidget(txtValue[i], i, 1);
            g->addWidget(lblTempUnit[i], i, 2);
        }
        g->setRowStretch(6, 1);
        h->addWidget(fraSampleInfo[0], 2);
        h->addWidget(fraSampleSize[0], 3);
        v->addLayout(h, 1);
        sstInfo->addTab(page, QString());
    }
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(2);
        auto* top = new QHBoxLayout;
        optGeometry[1] = new QRadioButton(page);
        Register(optGeometry[1], "optGeometry", 1);
        geometryGroup->addButton(optGeometry[1], 1);
        fraSampleInfo[1] = new QGroupBox(page);
        Register(fraSampleInfo[1], "fraSampleInfo", 1);
        auto* sh = new QHBoxLayout(fraSampleInfo[1]);
        sh->setContentsMargins(6, 2, 6, 2);
        for (int i = 0; i < 4; ++i) {
            optSampleLot[i] = new QRadioButton(fraSampleInfo[1]);
            Register(optSampleLot[i], "optSampleLot", i);
            sh->addWidget(optSampleLot[i]);
        }
        top->addWidget(optGeometry[1]);
        top->addWidget(fraSampleInfo[1], 1);
        v->addLayout(top);
        fraSampleSize[1] = new QGroupBox(page);
        Register(fraSampleSize[1], "fraSampleSize", 1);
        auto* g = TightGrid(fraSampleSize[1], 4, 1);
        for (int c = 0; c < 6; ++c) {
            label(lblTempLot[c], fraSampleSize[1], "lblTempLot", c);
            label(lblTempLotUnit[c], fraSampleSize[1], "lblTempLotUnit", c, c == 4 ? "mm²" : "mm");
            lblTempLot[c]->setAlignment(Qt::AlignCenter);
            lblTempLotUnit[c]->setAlignment(Qt::AlignCenter);
            g->addWidget(lblTempLot[c], 0, 1 + c);
            g->addWidget(lblTempLotUnit[c], 1, 1 + c);
        }
        auto* rowGroup = new QButtonGroup(fraSampleSize[1]);
        for (int r = 0; r < 10; ++r) {
            optDataCur[r] = new QRadioButton(fraSampleSize[1]);
            Register(optDataCur[r], "optDataCur", r);
            rowGroup->addButton(optDataCur[r], r);
            g->addWidget(optDataCur[r], 2 + r, 0);
            for (int c = 0; c < 6; ++c) {
                box(txtValLot[6 * r + c], fraSampleSize[1], "txtValLot", 6 * r + c);
                txtValLot[6 * r + c]->setFixedHeight(18);
                g->addWidget(txtValLot[6 * r + c], 2 + r, 1 + c);
            }
        }
        v->addWidget(fraSampleSize[1], 1);
        sstInfo->addTab(page, QString());
    }

    // Page 6: channels and filters.
    {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        h->setContentsMargins(4, 4, 4, 4);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        for (int f = 0; f < 2; ++f) {
            fraFilter[f] = new QGroupBox(page);
            Register(fraFilter[f], "fraFilter", f);
        }
        {
            auto* g = TightGrid(fraFilter[0], 8, 4);
            for (int i = 0; i < 3; ++i) {
                chkFilter[i] = new QCheckBox(fraFilter[0]);
                Register(chkFilter[i], "chkFilter", i);
                label(lblFlter[i], fraFilter[0], "lblFlter", i);
                box(txtFilter[i], fraFilter[0], "txtFilter", i);
                txtFilter[i]->setMaximumWidth(56);
                g->addWidget(chkFilter[i], i, 0);
                g->addWidget(lblFlter[i], i, 1);
                g->addWidget(txtFilter[i], i, 2);
            }
        }
        {
            auto* g = TightGrid(fraFilter[1], 8, 4);
            for (int i = 3; i < 5; ++i) {
                label(lblFlter[i], fraFilter[1], "lblFlter", i);
                box(txtFilter[i], fraFilter[1], "txtFilter", i);
                txtFilter[i]->setMaximumWidth(56);
                g->addWidget(lblFlter[i], i - 3, 0);
                g->addWidget(txtFilter[i], i - 3, 1);
            }
        }
        left->addWidget(fraFilter[0]);
        left->addWidget(fraFilter[1]);
        left->addStretch(1);
        fraLoadCh = new QGroupBox(page);
        Register(fraLoadCh, "fraLoadCh");
        {
            auto* lv = new QVBoxLayout(fraLoadCh);
            auto* bg = new QButtonGroup(fraLoadCh);
            for (int i = 0; i < 4; ++i) {
                optLoad[i] = new QRadioButton(fraLoadCh);
                Register(optLoad[i], "optLoad", i);
                bg->addButton(optLoad[i], i);
                lv->addWidget(optLoad[i]);
            }
        }
        fraDispCh = new QGroupBox(page);
        Register(fraDispCh, "fraDispCh");
        {
            auto* dv = new QVBoxLayout(fraDispCh);
            auto* bg = new QButtonGroup(fraDispCh);
            for (int i = 0; i < 2; ++i) {
                optDisp[i] = new QRadioButton(fraDispCh);
                Register(optDisp[i], "optDisp", i);
                bg->addButton(optDisp[i], i);
                dv->addWidget(optDisp[i]);
            }
        }
        right->addWidget(fraLoadCh);
        right->addWidget(fraDispCh);
        right->addStretch(1);
        // One displacement channel in this configuration: its choice of
        // stroke or extension is never shown.
        fraDispCh->hide();
        h->addLayout(left, 1);
        h->addLayout(right, 1);
        sstInfo->addTab(page, QString());
    }
}

void FrmMain::BuildMonitor(QWidget* parent) {
    fraMonit = new QGroupBox(parent);
    Register(fraMonit, "fraMonit");
    auto* g = TightGrid(fraMonit, 8, 4);
    const char* units[] = {"kgf", "mm", "mm"};
    for (int c = 0; c < 3; ++c) {
        lblMonitTitle[c] = new QLabel(fraMonit);
        Register(lblMonitTitle[c], "lblMonitTitle", c);
        lblMonit[c] = new QLabel("0.0", fraMonit);
        Register(lblMonit[c], "lblMonit", c);
        lblMonit[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblMonit[c]->setFrameShape(QFrame::Panel);
        lblMonit[c]->setFrameShadow(QFrame::Sunken);
        lblMonit[c]->setAutoFillBackground(true);
        QPalette pal = lblMonit[c]->palette();
        pal.setColor(QPalette::Window, Qt::white);
        lblMonit[c]->setPalette(pal);
        QFont f = lblMonit[c]->font();
        f.setPointSize(14);
        f.setBold(true);
        lblMonit[c]->setFont(f);
        lblMonit[c]->setMinimumWidth(150);
        lblMonitUnit[c] = new QLabel(units[c], fraMonit);
        Register(lblMonitUnit[c], "lblMonitUnit", c);
        g->addWidget(lblMonitTitle[c], c, 0);
        g->addWidget(lblMonit[c], c, 1);
        g->addWidget(lblMonitUnit[c], c, 2);
    }
    cmdLoadTare = new QPushButton(fraMonit);
    Register(cmdLoadTare, "cmdLoadTare");
    cmdDispTare = new QPushButton(fraMonit);
    Register(cmdDispTare, "cmdDispTare");
    cmdExtTare = new QPushButton("Ext\nTare", fraMonit);
    Register(cmdExtTare, "cmdExtTare");
    g->addWidget(cmdLoadTare, 0, 3);
    g->addWidget(cmdDispTare, 1, 3);
    g->addWidget(cmdExtTare, 2, 3);
    for (int i = 0; i < 2; ++i) {
        optCurDisp[i] = new QRadioButton(fraMonit);
        Register(optCurDisp[i], "optCurDisp", i);
    }
    auto* curGroup = new QButtonGroup(fraMonit);
    curGroup->addButton(optCurDisp[0], 0);
    curGroup->addButton(optCurDisp[1], 1);
    g->addWidget(optCurDisp[0], 4, 0);
    g->addWidget(optCurDisp[1], 4, 1);
    lblElastic = new QLabel("0.00", fraMonit);
    Register(lblElastic, "lblElastic");
    lblElastic->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblElasticUnit = new QLabel("kgf/mm²", fraMonit);
    Register(lblElasticUnit, "lblElasticUnit");
    g->addWidget(lblElastic, 3, 1);
    g->addWidget(lblElasticUnit, 3, 2);
    g->setColumnStretch(1, 1);
}

}  // namespace qirel
