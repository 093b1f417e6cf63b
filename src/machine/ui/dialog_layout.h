// What the machine's dialogs share: the font of their frames and boxes, and
// their layout (the controls on top, the buttons in a row at the right below
// them, the dialog as large as that needs and no larger).
#pragma once

#include <QFont>

#include <initializer_list>

class QDialog;
class QLayout;
class QPushButton;
class QWidget;

namespace qirel {

// The font of the dialogs' frames and boxes: "굴림" at 9.75 points.
QFont DialogFont();

// The buttons "확인" and "취소" of a dialog, neither pressed by Enter in a box;
// "취소" rejects the dialog, what "확인" does is the caller's.
void MakeOkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

void LayOutWithButtons(QDialog* dialog, QWidget* top, std::initializer_list<QPushButton*> buttons);
void LayOutWithButtons(QDialog* dialog, QLayout* top, std::initializer_list<QPushButton*> buttons);

}  // namespace qirel
