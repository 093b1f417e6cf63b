// Small pictures of the toolbar buttons and of the button row beside the
// graph, drawn at run time.
#pragma once

#include <QIcon>
#include <string_view>

namespace qirel {

// The picture of a toolbar key ("btnFileOpen" ...) or a button of the row
// ("cmdClear", "cmdAutoSize", "chkCross", "chkWidth", "chkReYield",
// "cmdSavePicture", "chkGraphTry"); an empty icon for any other name.
QIcon MainIcon(std::string_view name);

}  // namespace qirel
