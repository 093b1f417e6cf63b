/*
 * Builds the item names dialog: one radio button per test kind beside a grid of labelled text
 * boxes, one per result item, over the OK, Cancel and Adapt row from SetupDialog. Picking a kind
 * runs ShowKind, which refills every box from the working copy aEditNames_ for that kind and
 * language_. Leaving an edited box reaches CommitBox through SetupDialog, which writes into the
 * same copy under nEditKind_, so nEditKind_ must name the shown kind whenever a box commits. Store
 * hands the whole copy, every kind's edits, to AdaptItemNames together with the lot.
 */
#include "analysis/ui/frm_spec_name.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/ui/setup_dialogs.h"
#include "core/language.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"

namespace qirel {

// language_ takes Korean only when the setting is Korean and English for any other value, so the
// working copy is read and written in one of those two languages.
FrmSpecName::FrmSpecName(const std::filesystem::path& folder, Prompts& prompts, LotResults& lot, QWidget* parent)
    : SetupDialog(folder, prompts, parent),
      lot_(lot),
      language_(tSettings().Language == kLanguageKorean ? kLanguageKorean : kLanguageEnglish) {
    setObjectName("frmSpecName");

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(6);
    auto* frames = new QHBoxLayout;
    frames->setSpacing(8);
    v->addLayout(frames);

    // The test kinds, 360 twips apart.
    auto* kinds = new QGroupBox(this);
    kinds->setObjectName("fraKind");
    auto* kv = new QVBoxLayout(kinds);
    kv->setContentsMargins(8, 8, 8, 8);
    kv->setSpacing(4);
    auto* group = new QButtonGroup(this);
    for (int k = 0; k < kSetupKinds; ++k) {
        optKind[k] = new QRadioButton(kinds);
        optKind[k]->setObjectName(QString("optKind(%1)").arg(k));
        group->addButton(optKind[k], k);
        kv->addWidget(optKind[k]);
    }
    kv->addStretch(1);
    frames->addWidget(kinds, 0, Qt::AlignTop);

    // The item rows.
    auto* items = new QGroupBox(this);
    items->setObjectName("fraItem");
    auto* g = new QGridLayout(items);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    int row = 0;
    for (int i = 0; i < kSetupItems; ++i) {
        // A spacer takes a grid row of its own before each group's first item, so row runs ahead
        // of i, and the label and box go on row, not on i.
        if (StartsItemGroup(i)) g->addItem(GroupGap(), row++, 0);
        lblItem[i] = new QLabel(items);
        lblItem[i]->setObjectName(QString("lblItem(%1)").arg(i));
        lblItem[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtBuff[i] = new QLineEdit(items);
        txtBuff[i]->setObjectName(QString("txtBuff(%1)").arg(i));
        txtBuff[i]->setMaxLength(kSetupBoxChars);
        txtBuff[i]->setAlignment(Qt::AlignCenter);
        txtBuff[i]->setFixedWidth(170);
        txtBuff[i]->setAccessibleName(QString("Name of item %1").arg(i + 1));
        lblItem[i]->setFixedHeight(kSetupRowHeight);
        txtBuff[i]->setFixedHeight(kSetupRowHeight);
        lblItem[i]->setBuddy(txtBuff[i]);
        g->addWidget(lblItem[i], row, 0);
        g->addWidget(txtBuff[i], row, 1);
        ++row;
    }
    frames->addWidget(items);

    AddButtons(v);
    // Box i is txtBuff[i], so the box numbers that reach CommitBox and BoxForKey are item numbers;
    // false makes the boxes take free text rather than numbers.
    WatchBoxes({txtBuff.begin(), txtBuff.end()}, false);
    // The dialog takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Opening: the working copy (made by aEditNames_), the kind in use, the
    // captions; Adapt waits for a change.
    nEditKind_ = IsValidTestKind(tSettings().TestKind) ? tSettings().TestKind : 0;
    // A stored kind that is not valid falls back to kind 0, which keeps the optKind index in
    // range.
    optKind[nEditKind_]->setChecked(true);
    ShowKind(nEditKind_);
    FormLanguage();
    // Filling the boxes is no edit to store, so Adapt opens disabled until LeaveBox enables it.
    cmdAdapt->setEnabled(false);

    // This is connected after the opening kind was checked, so that check does not run ShowKind
    // again. A switch raises idToggled for the old button going off and for the new one going on,
    // and only the second reloads the boxes.
    connect(group, &QButtonGroup::idToggled, this, [this](int k, bool on) {
        if (on) ShowKind(k);
    });
}

void FrmSpecName::ShowKind(int kind) {
    nEditKind_ = kind;
    // Switching kinds loses nothing: committed edits already sit in aEditNames_ under their own
    // kind, and the boxes always show that copy.
    for (int i = 0; i < kSetupItems; ++i) txtBuff[i]->setText(Q(aEditNames_.Name(i, kind, language_)));
}

void FrmSpecName::FormLanguage() {
    const ItemNameCaptions c = ItemNameDialogCaptions(tSettings().Language);
    setWindowTitle(Q(c.title));
    for (int k = 0; k < kSetupKinds; ++k) optKind[k]->setText(Q(GetTestKindName(k)));
    // Captions follow the raw language setting, while the names use language_, which is only
    // Korean or English.
    for (int i = 0; i < kSetupItems; ++i) lblItem[i]->setText(Q(ItemDescription(i, tSettings().Language)));
    cmdOk->setText(Q(c.ok));
    cmdCancel->setText(Q(c.cancel));
    cmdAdapt->setText(Q(c.adapt));
}

std::string FrmSpecName::CommitBox(int box, const std::string& text) {
    aEditNames_.SetName(box, nEditKind_, language_, text);
    // This returns what the copy holds after SetName rather than the typed text, so the box shows
    // the name as it was stored.
    return aEditNames_.Name(box, nEditKind_, language_);
}

// Only Up and Down move, stepping through NextNameBox in either direction; any other key gives -1
// and the focus stays in the box.
int FrmSpecName::BoxForKey(int box, int key) const {
    if (key == Qt::Key_Up) return NextNameBox(box, -1);
    if (key == Qt::Key_Down) return NextNameBox(box, 1);
    return -1;
}

// Returns false when AdaptItemNames fails, which makes SetupDialog report the settings file as
// unwritten.
bool FrmSpecName::Store(const std::filesystem::path& folder) { return AdaptItemNames(folder, aEditNames_, lot_); }

}  // namespace qirel
