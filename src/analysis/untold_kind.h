// Text samples whose test kind cannot be told: a comma-separated export whose
// first line names no test kind in either language. Such a sample is never
// given the kind of the set it would join: the window asks the operator,
// qirel-inspect leaves it out and names it.
#pragma once

#include <cstdint>
#include <string>

namespace qirel {

// Whether the file at `path`, of SampleFormat `format`, is a text sample that
// can be read and whose first line names no test kind. False for a data
// file, for another format and for a file that cannot be read (its opening
// reports that).
bool TextKindUntold(const std::string& path, std::int16_t format);

// The question of the window for such a sample, in `language`: whether to
// open it as a sample of `kind`.
std::string UntoldKindQuestion(const std::string& path, int kind, int language);
// Its title.
std::string UntoldKindTitle(int language);
// Why such a sample was not loaded, in `language`.
std::string UntoldKindReason(int language);

}  // namespace qirel
