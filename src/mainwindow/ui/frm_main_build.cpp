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

#include "analysis/lot_results.h"
#include "analysis/ui/result_grid_view.h"
#include "core/ui/qt_text.h"
#include "core/ui/value_label.h"
#include "machine/live_readings.h"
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

// Every control is entered in controls_ by its program name; the index separates members that
// share a name, as the toolbar does with each button's position under "tlb".
void FrmMain::Register(QObject* object, std::string_view name, int index) {
    controls_.Register(object, name, index);
}

// The order matters: menus come before the toolbar, whose point-view key looks up its menu item in
// menuItems. panel_ exists before the result panel, whose page callback builds through it, and
// Wire runs last, once the pages have made the boxes it groups.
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

    panel_ = new ConditionPanel(*this, live_->link, PanelServices{folder_, link_, curves_, results_});
    graph_ = new GraphPanel(fraMain, controls_);
    resultPanel_ = new ResultPanel(fraMain, controls_, lot_->grid,
                                   [this](QWidget* page) { panel_->BuildAnalysisPage(page, controls_); });
    graph_->BuildButtonRow(fraMain, controls_);
    testColumn_ = new TestColumnPanel(fraMain, controls_);
    // The panel's file-name text is shown by the test column, which must exist before this
    // connection is made.
    connect(panel_, &ConditionPanel::FileLabelChanged, testColumn_, &TestColumnPanel::ShowFileName);
    panel_->BuildPages(fraMain, controls_);
    testColumn_->BuildLiveValues(fraMain, controls_);

    status_ = new StatusBarPanel(client_, controls_);

    tmrAnyWork_ = new QTimer(this);
    Register(tmrAnyWork_, "tmrAnyWork");
    tmrAnyWork_->setTimerType(Qt::PreciseTimer);

    panel_->Wire();
}

// MainMenuTree is a flat list read in order: an entry with no parent is a top menu, one with no
// name a separator, one marked submenu a nested menu, and any other an action. A parent is found
// by name in menus, so it must come before its children.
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
            // Actions are kept by name for BuildToolbar's point-view pairing and for the drag
            // choices below.
            menuItems[std::string(e.name)] = a;
            const Command c = e.command;
            // The result marks' item is ticked with the toolbar's key (see
            // BuildToolbar), which runs the command.
            if (c == Command::PointView) a->setCheckable(true);
            else connect(a, &QAction::triggered, this, [this, c] { OperatorCommand(c); });
        }
    }
    // The three drag choices show a tick; like other items, they run their commands through the
    // triggered connection above.
    for (auto* a : {menuItems["mnuDrag_UDLR"], menuItems["mnuDrag_UD"], menuItems["mnuDrag_LR"]})
        a->setCheckable(true);
}

// An empty key gives a separator, and any other key an action with that key's icon. The key is
// stored as the action's data and captured by its handler, so ToolbarButtonClick learns which key
// acted.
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
            // The accessible name goes on the button widget, which exists only when the toolbar
            // made one for the action.
            if (QWidget* button = tlb->widgetForAction(a))
                button->setAccessibleName(QString::fromStdString(AccessibleName(b.key)));
            const QString key = Q(b.key);
            // The point-view key keeps its state and acts on each change of
            // it, however made (a click, the keyboard, an accessibility
            // tool's toggle, which does not trigger the action).
            if (b.command == Command::PointView) {
                a->setCheckable(true);
                connect(a, &QAction::toggled, this, [this, key] { ToolbarButtonClick(key); });
                // Its menu item (the keyboard's way to it) and the key keep
                // one state: a change of either is a change of the other.
                if (QAction* item = menuItems[std::string(MenuItemOf(Command::PointView))]) {
                    connect(item, &QAction::toggled, a, &QAction::setChecked);
                    connect(a, &QAction::toggled, item, &QAction::setChecked);
                }
            } else {
                // Other keys are plain buttons that act on triggered and keep no state.
                connect(a, &QAction::triggered, this, [this, key] { ToolbarButtonClick(key); });
            }
        }
        // Separators are registered and stored too, each at its own position, so tlbButton indexes
        // line up with the toolbar's positions.
        Register(a, "tlb", b.position);
        tlbButton[static_cast<std::size_t>(b.position)] = a;
    }
}

}  // namespace qirel
