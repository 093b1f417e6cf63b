#include "graph/sample_texts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/support_func.h"

namespace qirel {

TextBox PlotTextArea(const PlotArea& plot) {
    const double left = std::min(plot.left, plot.right), right = std::max(plot.left, plot.right);
    const double top = std::min(plot.top, plot.bottom), bottom = std::max(plot.top, plot.bottom);
    return {left + kLineClear, top + kLineClear, right - kLineClear, bottom - kLineClear};
}

double DistanceToBox(double x, double y, const TextBox& box, double* nearestX, double* nearestY) {
    const double nx = std::clamp(x, box.left, box.right), ny = std::clamp(y, box.top, box.bottom);
    if (nearestX) *nearestX = nx;
    if (nearestY) *nearestY = ny;
    return std::hypot(x - nx, y - ny);
}

void SampleTexts::Add(const DrawTarget& target, std::string text, double anchorX, double anchorY, double x, double y,
                      std::uint32_t color, double mark) {
    OutputSurface* s = target.Surface();
    if (!s || text.empty()) return;
    Item item{std::move(text), anchorX, anchorY, x, y, color, mark, s->FontSize(), 0, 0};
    item.width = s->TextWidth(item.text);
    item.height = s->TextHeight(item.text);
    items_.push_back(std::move(item));
}

std::vector<SampleTexts::Placed> SampleTexts::Place(const TextBox& area) const {
    std::vector<Placed> placed;
    std::vector<TextBox> taken = clear_;
    for (const Item& item : items_)
        if (item.mark > 0)
            taken.push_back({item.anchorX - item.mark, item.anchorY - item.mark, item.anchorX + item.mark,
                             item.anchorY + item.mark});
    for (const Item& item : items_) {
        const double w = item.width, h = item.height;
        if (!(w > 0) || !(h > 0) || w > area.Width() || h > area.Height()) continue;
        auto at = [&](double x, double y) {
            x = std::clamp(x, area.left, area.right - w);
            y = std::clamp(y, area.top, area.bottom - h);
            return TextBox{x, y, x + w, y + h};
        };
        auto free = [&](const TextBox& b) { return ClearOf(b, taken); };
        const TextBox best = at(item.x, item.y);
        TextBox chosen = best;
        if (!free(best)) {
            // Every place on a grid through the best one (half a line down,
            // a line's height across), nearest to the point first; of
            // places as near, the one fewer lines from the best.
            const double stepY = h / 2, stepX = h;
            std::vector<std::tuple<double, double, TextBox>> places;
            const auto fromY = static_cast<long>(std::floor((area.top - best.top) / stepY));
            const auto toY = static_cast<long>(std::ceil((area.bottom - h - best.top) / stepY));
            const auto fromX = static_cast<long>(std::floor((area.left - best.left) / stepX));
            const auto toX = static_cast<long>(std::ceil((area.right - w - best.left) / stepX));
            for (long j = fromY; j <= toY; ++j) {
                for (long i = fromX; i <= toX; ++i) {
                    const double x = best.left + static_cast<double>(i) * stepX;
                    const double y = best.top + static_cast<double>(j) * stepY;
                    if (x < area.left || x + w > area.right || y < area.top || y + h > area.bottom) continue;
                    const TextBox b{x, y, x + w, y + h};
                    places.emplace_back(DistanceToBox(item.anchorX, item.anchorY, b),
                                        std::abs(static_cast<double>(j)) + std::abs(static_cast<double>(i)), b);
                }
            }
            std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
                return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
            });
            for (const auto& [distance, steps, b] : places) {
                if (free(b)) {
                    chosen = b;
                    break;
                }
            }
        }
        const double bestDistance = DistanceToBox(item.anchorX, item.anchorY, best);
        const double distance = DistanceToBox(item.anchorX, item.anchorY, chosen);
        Placed p{item.text, chosen, item.fontSize, item.color, distance > bestDistance + h / 2, item.anchorX,
                 item.anchorY};
        taken.push_back(chosen);
        placed.push_back(std::move(p));
    }
    return placed;
}

void SampleTexts::Print(const DrawTarget& target, const TextBox& area) {
    OutputSurface* s = target.Surface();
    if (!s) return;
    const std::vector<Placed> placed = Place(area);
    items_.clear();
    clear_.clear();
    if (placed.empty()) return;
    const double size = s->FontSize();
    const std::uint32_t color = s->ForeColor();
    for (const Placed& p : placed) {
        SkipFailure([&] {
            if (p.leader) {
                double x = 0, y = 0;
                DistanceToBox(p.anchorX, p.anchorY, p.box, &x, &y);
                s->Line(static_cast<float>(p.anchorX), static_cast<float>(p.anchorY), static_cast<float>(x),
                        static_cast<float>(y), p.color);
            }
            if (s->FontSize() != p.fontSize) s->SetFontSize(p.fontSize);
            s->SetForeColor(p.color);
            s->Text(static_cast<float>(p.box.left), static_cast<float>(p.box.top), p.text);
        });
    }
    SkipFailure([&] {
        s->SetFontSize(size);
        s->SetForeColor(color);
    });
}

}  // namespace qirel
