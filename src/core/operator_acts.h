// What may act, in one place. Every way the operator (or an assistive tool
// acting for him) reaches the program asks here before anything runs: a
// click, a key, a shortcut or access key, an accessibility action, a hidden
// control pressed through its interface. The answer depends only on what is
// asked and on the program's state, so that no route in can do what another
// is refused.
//
// - Behind an open modal dialog (a box, a question, a file dialog) nothing
//   acts but the Stop button's stop.
// - While a test runs (from Start until the end of the test is over, its save
//   included): the Stop button, the jog keys, the choices and boxes that stay
//   enabled during a test and moves that change nothing stored (a page, a
//   selection, the focus) act; Start, the return (Re), the commands of the
//   menus, the toolbar and the window's command buttons (the file commands
//   among them) and the graph picture are refused.
// - Otherwise everything acts.
//
// A control that shows nothing of a refused act (a disabled item or key)
// says the same; the rule holds even where a control is pressed while it
// shows otherwise.
#pragma once

#include <cstdint>
#include <string_view>

namespace qirel {

enum class OperatorAct : std::uint8_t {
    Stop,          // the Stop button
    Jog,           // a jog key's press (a release always stops)
    Start,         // the Start button
    Return,        // the return button Re
    Command,       // a menu item, toolbar key or command button of the window
    GraphPicture,  // the graph picture's key
    Setting,       // a box, option, check box, slider or list that feeds a setting
    View,          // a page, a selection or the focus: nothing stored changes
};

// The state the rule looks at.
struct ActState {
    bool testRuns = false;      // a test runs or its end is under way
    bool behindDialog = false;  // the control stands behind an open modal dialog
};

// Whether `act` may act now.
bool MayAct(OperatorAct act, ActState state);

// The act's name in the code ("Return"), for messages.
std::string_view OperatorActName(OperatorAct act);

}  // namespace qirel
