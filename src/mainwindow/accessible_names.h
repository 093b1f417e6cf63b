// Short names of the main window's controls for screen readers and UI
// automation, where the control's own caption does not name it: icon-only
// and symbol buttons, boxes without a caption of their own or with only
// captions they share with others (their frame's, their row's and column's),
// so that no two controls that do different things share a name. (A combo
// box keeps its chosen item as its name; its caption is its buddy label.) A
// label that shows a value (a live reading, a counter, the file name, a tick
// of the graph, a panel of the status bar) is named by the value it shows and
// described by what it is. Set where a control is built; they do not change
// with the language.
#pragma once

#include <string>
#include <string_view>

namespace qirel {

// The name of a control by its name and index (-1 for a single control), e.g.
// "Jog up fast" for "cmdUpFast"; "" when its caption names it or it shows a
// value.
std::string AccessibleName(std::string_view control, int index = -1);

// What the value a label shows is, e.g. "Passes done" for "lblBCurCounter",
// "X tick 3" for "lblX"(2); "" when the control is no value label.
std::string ValueDescription(std::string_view control, int index = -1);

// What a live value is, with its unit: "Live load in kgf" for channel 0.
std::string LiveValueDescription(int channel, std::string_view unit);

}  // namespace qirel
