// The kind an opening chooses, counted over its samples rather than over the
// names that give them: a file that several names or lot lines give counts
// once, and a lot line found only in a data folder counts for the kind whose
// data folder holds it.
#pragma once

#include <span>
#include <string>

namespace qirel {

// The test kind of an opening (KindOfOpening with the loaded set and the
// current kind) over: `files`, the files found for its names and lot lines,
// with `named`, the kind each names (-1 none), each file once however often
// it is given; and `dataFolderLines`, the lot lines found neither where they
// say nor beside their lot, each of which counts for a kind k other than the
// current one when the data folder of k holds a file of its name that names
// k (the opening switches to k, and the line is then found there).
int KindOfOpeningOnce(std::span<const std::string> files, std::span<const int> named,
                      std::span<const std::string> dataFolderLines);

// The data folder a lot line not found beside its lot is looked up in: that
// of the opening's kind `kind` (the current data folder once the opening's
// first sample has switched to it, and before).
std::string DataFolderOfOpening(int kind);

}  // namespace qirel
