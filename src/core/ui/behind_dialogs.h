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
//
// What may act while a test runs is the rule of core/operator_acts.h; every
// route in (a click, a key, a shortcut, an accessibility action, a hidden
// control) asks MayActNow, which feeds it the program's state and whether the
// control stands behind an open dialog. A control's accessibility actions ask
// it for the act its control is marked with (SetActOf), and do nothing, as a
// click does nothing, on a control that does not show (a hidden page's, or a
// key kept hidden) or is disabled.
#pragma once

#include "core/operator_acts.h"

class QAbstractItemView;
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

// The selection of `view` (a grid) changes by no route while the view stands
// behind an open dialog (an assistive tool selects cells, rows and columns
// through its table interface); clearing it stays the program's. Call once
// its model is set.
void KeepSelectionFromBehindDialogs(QAbstractItemView* view);

// `control` acts behind an open dialog all the same.
void ActBehindDialogs(QWidget* control);

// The program's state the rule reads: a test runs (the main window says so
// from Start until the end of the test is over).
void SetTestRuns(bool runs);
bool TestRuns();

// Whether `act` may act now, asked for `control` (none: behind no dialog).
bool MayActNow(OperatorAct act, const QObject* control);

// The act `control` stands for; a control never marked stands for a
// setting (OperatorAct::Setting).
void SetActOf(QWidget* control, OperatorAct act);
OperatorAct ActOf(const QWidget* control);

// Whether `control` shows in its window: neither it nor a page it lies on
// is hidden (in a window not shown yet, every control counts as showing).
bool ShowsInItsWindow(const QWidget* control);

// Whether an assistive tool's action on `control` may run now: the control
// is enabled, shows in its window, and the rule lets its act run.
bool AssistiveActionMayRun(const QWidget* control);

}  // namespace qirel
