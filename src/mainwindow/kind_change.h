// A change of test kind with samples loaded. Every loaded sample is analysed
// as the current test kind, so samples of another kind than the one chosen
// would be analysed, averaged and printed as that kind. Before such a
// change the operator is asked: Yes clears the samples (as Clear does, with
// its question about edited test information) and changes the kind; No
// keeps the kind and the samples as they are.
#pragma once

#include <string>
#include <vector>

namespace qirel {

// The test kinds of the loaded samples other than `kind`, each once, in the
// order of their first slot. A sample whose header names no test kind has
// none of its own and is not counted.
std::vector<int> LoadedKindsOtherThan(int kind);

// The question asked before the samples of the kinds `others` are cleared
// for a change to `kind`, and its title, in `language`.
struct KindChangeQuestion {
    std::string text;
    std::string title;
};
KindChangeQuestion AskClearForKind(const std::vector<int>& others, int kind, int language);

}  // namespace qirel
