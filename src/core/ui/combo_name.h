// Combo boxes as screen readers and UI automation see them: named by what
// they are for, never by the item they show. Qt on Linux names a combo box
// by its current item (it leaves the label to a relation, which the
// accessibility interface does not give as a name); here a combo box is
// named by its accessible name, or without one by the caption of the label
// whose buddy it is, and the item shown is its value.
#pragma once

#include <QString>

class QComboBox;

namespace qirel {

// Names `combo` `name` (an empty name: the caption of the label whose buddy
// it is) and has every combo box read that way from then on.
void NameComboBox(QComboBox* combo, const QString& name = {});

}  // namespace qirel
