/*
 * Trims leading and trailing spaces only, as a view into the input or as a copy.
 */
#include "core/fixed_text.h"

namespace qirel {

std::string_view TrimBlanksView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    // All blanks meet at b == e: an empty view.
    return s.substr(b, e - b);
}

std::string TrimBlanks(std::string_view s) { return std::string(TrimBlanksView(s)); }

}  // namespace qirel
