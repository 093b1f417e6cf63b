/*
 * Builds the pieces that the machine's dialogs share: their font, an OK and Cancel pair, and a
 * layout that puts the dialog's own controls above a row of buttons. Column makes that row and
 * installs the vertical layout on the dialog. The two LayOutWithButtons overloads then insert a
 * widget or a layout at index 0, which places it above the row.
 */
#include "machine/ui/dialog_layout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qirel {

namespace {

// A leading stretch of factor 1 takes all spare width, which pushes the buttons to the right.
// Constructing the QVBoxLayout with the dialog as its parent makes it the dialog's own layout.
QVBoxLayout* Column(QDialog* dialog, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    auto* column = new QVBoxLayout(dialog);
    column->addLayout(row);
    // SetFixedSize fixes the dialog at its layout's size hint, so the operator cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    return column;
}

}  // namespace

QFont DialogFont() {
    QFont f(QStringLiteral("굴림"));
    f.setPointSizeF(9.75);
    return f;
}

void MakeOkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(QStringLiteral("확인"), dialog);
    cancel = new QPushButton(QStringLiteral("취소"), dialog);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Only Cancel gets a connection here; the caller connects OK.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void LayOutWithButtons(QDialog* dialog, QWidget* top, std::initializer_list<QPushButton*> buttons) {
    Column(dialog, buttons)->insertWidget(0, top);
}

void LayOutWithButtons(QDialog* dialog, QLayout* top, std::initializer_list<QPushButton*> buttons) {
    Column(dialog, buttons)->insertLayout(0, top);
}

}  // namespace qirel
