/*
 * Builds the result view and spec setup dialog as one grid with 35 item rows. Each row has a check
 * box titled with the item, an order list, two spec boxes and a unit label; six heads sit above
 * the rows and a red warning below them. The rows are filled from ReadSpecChoice for the kind
 * taken at opening. Choice reads the controls back into a SpecChoice, and Store, which Adapt
 * reaches, hands that to AdaptSpecChoice. CommitBox and BoxForKey pass box commits and arrow keys
 * to the rules of spec_setup.h.
 */
#include "analysis/ui/frm_spec.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/ui/setup_dialogs.h"
#include "core/result_items.h"
#include "core/settings_record.h"
#include "core/ui/value_label.h"

namespace qirel {

FrmSpec::FrmSpec(const std::filesystem::path& folder, Prompts& prompts, LotResults& lot, QWidget* parent)
    : SetupDialog(folder, prompts, parent), lot_(lot), kind_(std::clamp<int>(tSettings().TestKind, 0, 9)) {
    setObjectName("frmSpec");

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(6);
    auto* frame = new QGroupBox(this);
    frame->setObjectName("fraSpec");
    v->addWidget(frame);
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);

    for (int t = 0; t < 6; ++t) {
        lblTitle[t] = new QLabel(frame);
        lblTitle[t]->setObjectName(QString("lblTitle(%1)").arg(t));
        // Head 1 stands over the item names and is left-aligned; the other heads are centered over
        // their columns.
        lblTitle[t]->setAlignment(t == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    // The head over the check boxes and their names.
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(lblTitle[0]);
    head->addWidget(lblTitle[1], 1);
    // Heads 0 and 1 share grid column 0 because each check box carries its item name as its own
    // text.
    g->addLayout(head, 0, 0);
    for (int t = 2; t < 6; ++t) g->addWidget(lblTitle[t], 0, t - 1);

    // The row counter runs apart from the item index because every group gap takes a row of its
    // own. For example, items 0 to 5 sit on rows 1 to 6, the gap on row 7 and item 6 on row 8.
    int row = 1;
    for (int i = 0; i < kSetupItems; ++i) {
        if (StartsItemGroup(i)) g->addItem(GroupGap(), row++, 0);
        chkSpec[i] = new QCheckBox(frame);
        chkSpec[i]->setObjectName(QString("chkSpec(%1)").arg(i));
        chkSpec[i]->setCursor(Qt::PointingHandCursor);
        chkSpec[i]->setMinimumWidth(190);
        cboSpec[i] = new QComboBox(frame);
        cboSpec[i]->setObjectName(QString("cboSpec(%1)").arg(i));
        for (int k = 0; k < 2; ++k) {
            // Box 2i and box 2i + 1 follow the numbering NextSpecBox uses for its arrow moves.
            QLineEdit*& box = txtBuff[2 * i + k];
            box = new QLineEdit(frame);
            box->setObjectName(QString("txtBuff(%1)").arg(2 * i + k));
            // While typing, a box takes up to 30 characters; CommitSpecText then cuts the text to
            // 29 bytes when the box is left.
            box->setMaxLength(kSetupBoxChars);
            box->setAlignment(Qt::AlignCenter);
            box->setFixedWidth(110);
        }
        lblUnit[i] = new QLabel(frame);
        lblUnit[i]->setObjectName(QString("lblUnit(%1)").arg(i));
        // The boxes are named by their item, the list (read as its chosen
        // place) and the unit described by it.
        cboSpec[i]->setAccessibleDescription(QString("Order of item %1").arg(i + 1));
        txtBuff[2 * i]->setAccessibleName(QString("First spec of item %1").arg(i + 1));
        txtBuff[2 * i + 1]->setAccessibleName(QString("Second spec of item %1").arg(i + 1));
        MarkValueLabel(lblUnit[i], QString("Unit of item %1").arg(i + 1));
        lblUnit[i]->setMinimumWidth(70);
        for (QWidget* w : std::initializer_list<QWidget*>{chkSpec[i], cboSpec[i], txtBuff[2 * i], txtBuff[2 * i + 1], lblUnit[i]})
            w->setFixedHeight(kSetupRowHeight);
        g->addWidget(chkSpec[i], row, 0);
        g->addWidget(cboSpec[i], row, 1);
        g->addWidget(txtBuff[2 * i], row, 2);
        g->addWidget(txtBuff[2 * i + 1], row, 3);
        g->addWidget(lblUnit[i], row, 4);
        ++row;
    }
    lblMsg = new QLabel(frame);
    lblMsg->setObjectName("lblMsg");
    QPalette red = lblMsg->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(red);
    // The warning spans all five columns below the last row.
    g->addWidget(lblMsg, row, 0, 1, 5);

    AddButtons(v);
    WatchBoxes({txtBuff.begin(), txtBuff.end()}, false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Opening: the lists, the rows of the current kind, the captions; what
    // the opening fills in is no change.
    FillOrderCombos();
    const SpecChoice rows = ReadSpecChoice(kind_);
    for (int i = 0; i < kSetupItems; ++i) {
        const SpecRowChoice& r = rows[static_cast<std::size_t>(i)];
        chkSpec[i]->setText(Q(GetItemTitle(i)));
        chkSpec[i]->setChecked(r.shown);
        cboSpec[i]->setCurrentIndex(r.order);
        txtBuff[2 * i]->setText(Q(r.specA));
        txtBuff[2 * i + 1]->setText(Q(r.specB));
        lblUnit[i]->setText(Q(GetItemUnit(i)));
    }
    FormLanguage();
    cmdAdapt->setEnabled(false);

    // Only the check boxes and order lists are connected here; the spec boxes go to WatchBoxes.
    for (int i = 0; i < kSetupItems; ++i) {
        connect(chkSpec[i], &QCheckBox::toggled, this, [this] { cmdAdapt->setEnabled(true); });
        connect(cboSpec[i], &QComboBox::currentIndexChanged, this, [this] { cmdAdapt->setEnabled(true); });
    }
}

void FrmSpec::FillOrderCombos() {
    for (QComboBox* c : cboSpec) {
        // The list is cleared first so that a second fill does not add entries twice. Entry j - 1
        // shows "j", so the list index is the stored order value.
        c->clear();
        for (int j = 1; j <= kSetupItems; ++j) c->addItem(QString::number(j));
    }
}

void FrmSpec::FormLanguage() {
    // The title carries the name of kind_, so the captions depend on the kind as well as the
    // language.
    const SpecCaptions c = SpecSetupCaptions(tSettings().Language, kind_);
    setWindowTitle(Q(c.title));
    for (int t = 0; t < 6; ++t) lblTitle[t]->setText(Q(c.heads[static_cast<std::size_t>(t)]));
    lblMsg->setText(Q(c.warning));
    cmdOk->setText(Q(c.ok));
    cmdCancel->setText(Q(c.cancel));
    cmdAdapt->setText(Q(c.adapt));
}

// The box texts are taken as they stand; StoreSpecChoice trims and pads them.
SpecChoice FrmSpec::Choice() const {
    SpecChoice rows;
    for (int i = 0; i < kSetupItems; ++i) {
        SpecRowChoice& r = rows[static_cast<std::size_t>(i)];
        r.shown = chkSpec[i]->isChecked();
        r.order = cboSpec[i]->currentIndex();
        r.specA = txtBuff[2 * i]->text().toStdString();
        r.specB = txtBuff[2 * i + 1]->text().toStdString();
    }
    return rows;
}

std::string FrmSpec::CommitBox(int, const std::string& text) { return CommitSpecText(text); }

// Any key other than the four arrows gives -1.
int FrmSpec::BoxForKey(int box, int key) const {
    switch (key) {
        case Qt::Key_Up: return NextSpecBox(box, ArrowKey::Up);
        case Qt::Key_Down: return NextSpecBox(box, ArrowKey::Down);
        case Qt::Key_Left: return NextSpecBox(box, ArrowKey::Left);
        case Qt::Key_Right: return NextSpecBox(box, ArrowKey::Right);
        default: return -1;
    }
}

// This returns false only when the settings file could not be written; the rows are stored in
// memory all the same.
bool FrmSpec::Store(const std::filesystem::path& folder) { return AdaptSpecChoice(folder, kind_, Choice(), lot_); }

}  // namespace qirel
