// What a test reads back from a folder: the names in it, a file's text, and
// a small file made to take a name.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fileio.h"

namespace qirel {

// The names of everything in `dir`, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The bytes of a file as text; "<unreadable>" when it cannot be read.
inline std::string FileText(const std::filesystem::path& p) {
    auto got = ReadWholeFile(p);
    return got ? std::string(got->begin(), got->end()) : std::string("<unreadable>");
}

// Makes a file of one byte at `p`.
inline void Touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

}  // namespace qirel
