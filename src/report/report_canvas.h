// What every part of a report page is drawn with: the page in page units,
// the surface it goes to and the parts of the program the report takes.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "graph/output_surface.h"

namespace qirel {

// A rectangle in page units.
struct PageBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PageBox&, const PageBox&) = default;
};

inline constexpr std::int32_t kReportPageWidth = 2400;
inline constexpr std::int32_t kReportPageHeight = 3300;
inline constexpr std::int32_t kReportPageMargin = 150;

struct GraphScreen;
class LogoPainter;
class LotResults;

// The header's logo: the painter that reads and paints it (nullptr: no
// logo), and the messages already told about files that could not be used
// (each once).
struct ReportLogo {
    LogoPainter* painter = nullptr;
    std::set<std::string> reported;
};

// What the report takes of the rest of the program: the screen graph (the
// labels its graphs copy, the overlay drawn with the curves, the printer the
// page pictures match their fonts to; nullptr: none of them), the logo
// (nullptr: none) and the lot results whose grid the result table copies
// (nullptr: a table without rows).
struct ReportParts {
    const GraphScreen* screen = nullptr;
    ReportLogo* logo = nullptr;
    const LotResults* results = nullptr;
};

// The page as SetupPage read it from the page surface's scale.
struct PageFrame {
    std::int32_t left = 0, top = 0, width = kReportPageWidth, height = kReportPageHeight;
};

// A report page being drawn: the target (the page surface; each graph box
// draws with its own plot area), the page read back from it, and the parts.
struct ReportCanvas {
    DrawTarget target;
    PageFrame page;
    ReportParts parts;
};

}  // namespace qirel
