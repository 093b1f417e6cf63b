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
#include "mainwindow/ui/graph_panel.h"
#include "mainwindow/ui/result_panel.h"
#include "mainwindow/ui/main_icons.h"
#include "mainwindow/ui/panel_parts.h"
#include "mainwindow/ui/status_bar_panel.h"
#include "mainwindow/ui/test_column_panel.h"
#include "graph/ui/graph_canvas.h"

namespace qirel {

namespace {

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
    controls_.Register(object, name, index);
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

    graph_ = new GraphPanel(fraMain, controls_);
    resultPanel_ = new ResultPanel(fraMain, controls_, [this](QWidget* page) { BuildAnalysisPage(page); });
    graph_->BuildButtonRow(fraMain, controls_);
    testColumn_ = new TestColumnPanel(fraMain, controls_);
    BuildConditionPanel(fraMain);
    testColumn_->BuildLiveValues(fraMain, controls_);

    status_ = new StatusBarPanel(client_, controls_);

    tmrAnyWork_ = new QTimer(this);
    Register(tmrAnyWork_, "tmrAnyWork");
    tmrAnyWork_->setTimerType(Qt::PreciseTimer);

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

// The second page of the result panel: the analysis conditions.
void FrmMain::BuildAnalysisPage(QWidget* page) {
    fraElonPoint = new QGroupBox(page);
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
    fraAverage = new QGroupBox(page);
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
        h->addWidget(txtAnaBuff[3]);
        h->addWidget(new QLabel("~", fraAverage));
        h->addWidget(txtAnaBuff[4]);
        h->addWidget(lblWidthUnit);
        h->addStretch(1);
    }
    fraReMath = new QGroupBox(page);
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

}  // namespace qirel
