// What lets the keyboard and the mouse reach a window's controls the way an
// operator expects, where Qt's own widgets fall short:
// - a check box whose caption is a label of its own (a row's caption beside
//   it) is ticked by a click on that caption, as by a click on its own text;
// - the pages of a tab panel that are hidden (a page of another test kind)
//   are never chosen, neither by the arrow keys or the wheel on the tab strip
//   nor by Ctrl+Tab and Ctrl+PgUp/PgDn inside the panel;
// - in a dialog, Enter and Return press the button that has the focus;
// - the arrow keys on an option or button of a group go only to the group's
//   buttons that show and are enabled (never to one on a hidden page).
#pragma once

class QAbstractButton;
class QLabel;
class QTabWidget;

namespace qirel {

// `caption` captions `box`: a click on it (the left button released over it)
// clicks the box when the box is enabled and gives it the focus, and the
// caption's access key goes to the box.
void CaptionClicks(QLabel* caption, QAbstractButton* box);

// The arrows and the wheel on the tab strip of `tabs`, and Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp within the panel, go to the next
// page that shows and is enabled: the arrows and the wheel stop at the ends,
// the Ctrl keys go round.
void ShownPagesOnly(QTabWidget* tabs);

// In every dialog of the program, Enter and Return (with neither Ctrl, Alt
// nor Meta held) press the push or tool button that has the focus, as
// Space does: its Ok, its Cancel, any other. Qt presses only a default
// button so, and the dialogs keep Enter in their boxes from pressing one.
// A held key presses once. Made to hold once for the whole program; later
// calls do nothing.
void EnterPressesTheFocusedButton();

// In every window of the program, an arrow key on a button of a group (the
// options of a button group, or auto-exclusive options of one parent) moves
// the focus, and with it the choice, as Qt moves it, but only among the
// group's buttons that show in the window and are enabled: a button on a
// page that does not show (another tab's) is never ticked and never takes
// the focus. With none that way the key does nothing. Made to hold once for
// the whole program; later calls do nothing.
void ArrowsAmongShownButtons();

}  // namespace qirel
