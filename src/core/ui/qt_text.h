// The program's texts are UTF-8 in std::string; Qt's are QString.
#pragma once

#include <string_view>

#include <QString>

namespace qirel {

// A UTF-8 text as a QString.
inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace qirel
