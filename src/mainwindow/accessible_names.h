// Short names of the main window's controls for screen readers and UI
// automation, where the control's caption does not name it: icon-only and
// symbol buttons, value labels, boxes and lists without a caption of their
// own, the tick labels of the graph. Set once where a control is built; they
// do not change with the language.
#pragma once

#include <string>
#include <string_view>

namespace qirel {

// The name of a control by its name and index (-1 for a single control), e.g.
// "Jog up fast" for "cmdUpFast", "Live load" for "lblMonit"(0); "" when its
// caption names it.
std::string AccessibleName(std::string_view control, int index = -1);

}  // namespace qirel
