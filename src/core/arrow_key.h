// The four arrow keys, as the boxes of the windows move the focus with them.
#pragma once

namespace qirel {

enum class ArrowKey { Left, Up, Right, Down };

}  // namespace qirel
