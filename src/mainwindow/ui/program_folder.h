// The program folder: where settings, data, history and the other files that
// belong beside the program live. It is the application data location, so
// XDG_DATA_HOME moves it.
#pragma once

#include <filesystem>

namespace qirel {

// Creates the folder when missing and returns it.
std::filesystem::path ProgramFolder();

}  // namespace qirel
