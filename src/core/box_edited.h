// Whether the operator changed a box: the dialogs keep the text they last put
// in a box for a stored value, and a box still showing it stands for that
// value, unrounded (a box the operator leaves unchanged stores nothing).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qirel {

// True when `text` is not the text the dialog last put in the box (`shown`);
// a box without such a text counts as typed.
inline bool BoxEdited(std::string_view text, const std::optional<std::string>& shown) {
    return !shown || text != *shown;
}

}  // namespace qirel
