// The frames of the graph's setup dialogs show their titles in blue.
#pragma once

#include <QGroupBox>

namespace qirel {

inline void BlueTitle(QGroupBox* g) { g->setStyleSheet("QGroupBox::title { color: rgb(0, 0, 255); }"); }

}  // namespace qirel
