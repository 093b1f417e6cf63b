// One rule for the whole program: while a modal dialog, question box or file
// dialog shows, nothing behind it runs. The window system already keeps the
// mouse and the keys (shortcuts included) from the windows a modal window
// blocks; this keeps the presses of assistive tools from them too. A screen
// reader or a switch device presses a control through its accessibility
// action, which Qt carries out whatever window stands in front: a button's
// press, toggle or menu, and every other action of its interface, do nothing
// while its window is behind the modal one, as a click on it would. The one
// route of the main window's menu items and toolbar keys asks BehindOpenDialog
// too (a menu item's accessibility action triggers its action directly).
//
// A control marked by ActBehindDialogs keeps acting: the Stop button, which
// is enabled only while a test runs and then always stops it.
#pragma once

class QObject;
class QWidget;

namespace qirel {

// Makes the rule hold for every button made from now on (the program's
// window calls it before it builds its controls; later calls do nothing).
void KeepPressesFromBehindDialogs();

// Whether `object` (a control, or any object of a window) stands behind a
// modal window that shows now: a modal window shows and the object's window
// is neither that one nor a window opened over it (its menus and lists).
bool BehindOpenDialog(const QObject* object);

// `control` acts behind an open dialog all the same.
void ActBehindDialogs(QWidget* control);

}  // namespace qirel
