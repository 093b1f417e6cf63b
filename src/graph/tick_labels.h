// How many tick labels stand around the screen graph, and what they show
// after the last layout (the report and the graph picture copy it).
#pragma once

#include <array>
#include <string>

namespace qirel {

inline constexpr int kXTickLabels = 20;   // lblX(0..19)
inline constexpr int kYTickLabels = 40;   // lblY(0..19) axis 0, lblY(20..39) axis 1

struct TickLabelState {
    std::array<std::string, kXTickLabels> x;
    std::array<bool, kXTickLabels> xVisible{};
    std::array<std::string, kYTickLabels> y;
    std::array<bool, kYTickLabels> yVisible{};
    std::string xUnit;
    std::array<std::string, 2> yUnit;
};

}  // namespace qirel
