// The indicator's control characters as strings, for building replies and
// commands in the tests.
#pragma once

#include <string>

namespace qirel::framing {

inline const std::string STX = "\x02";
inline const std::string ETX = "\x03";
inline const std::string EOT = "\x04";
inline const std::string ACK = "\x06";

}  // namespace qirel::framing
