#include "graph/sample_texts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/codepage.h"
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
    surface_ = s;
}

void SampleTexts::AddLabel(const DrawTarget& target, std::string text, int number, double anchorX, double anchorY,
                           double x, double y, std::uint32_t color) {
    const std::size_t before = items_.size();
    Add(target, std::move(text), anchorX, anchorY, x, y, color);
    if (items_.size() > before) items_.back().number = std::max(number, 1);
}

std::vector<std::string> TextCharacters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, Utf8CharLength(text, i));
        out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string JoinedCharacters(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < chars.size(); ++i) out += chars[i];
    return out;
}

SharedEnds SharedLabelEnds(const std::vector<std::vector<std::string>>& labels) {
    SharedEnds shared;
    if (labels.size() < 2) return shared;
    shared.alone = false;
    std::size_t shortest = labels[0].size();
    for (const auto& l : labels) shortest = std::min(shortest, l.size());
    auto sameAt = [&](auto index) {
        for (const auto& l : labels)
            if (l[index(l)] != labels[0][index(labels[0])]) return false;
        return true;
    };
    while (shared.head < shortest && sameAt([&](const auto&) { return shared.head; })) ++shared.head;
    while (shared.head + shared.tail < shortest && sameAt([&](const auto& l) { return l.size() - 1 - shared.tail; }))
        ++shared.tail;
    return shared;
}

namespace {

// The side of the cells the curves are noted in (surface units).
constexpr double kCurveCell = 6;

// The cell of a coordinate; one far off the page (a curve running out of
// its graph towards a value beyond its range) counts as in a far cell.
long CellOf(double v) { return static_cast<long>(std::floor(std::clamp(v, -1e7, 1e7) / kCurveCell)); }

// How many of the cells of an area the curves pass through, for any box:
// a table of sums over the cells.
class CurveCells {
public:
    CurveCells(const TextBox& area, const std::vector<std::pair<long, long>>& cells)
        : x0_(CellOf(area.left)), y0_(CellOf(area.top)), w_(std::max(0L, CellOf(area.right) - x0_ + 1)),
          h_(std::max(0L, CellOf(area.bottom) - y0_ + 1)) {
        if (cells.empty() || w_ == 0 || h_ == 0) return;
        sums_.assign(static_cast<std::size_t>((w_ + 1) * (h_ + 1)), 0);
        for (const auto& [cx, cy] : cells) {
            const long x = cx - x0_, y = cy - y0_;
            if (x >= 0 && x < w_ && y >= 0 && y < h_) At(x + 1, y + 1) = 1;
        }
        for (long y = 1; y <= h_; ++y)
            for (long x = 1; x <= w_; ++x) At(x, y) = std::min(At(x, y), 1) + At(x - 1, y) + At(x, y - 1) - At(x - 1, y - 1);
    }
    // Whether a curve passes through the cells the box lies on.
    bool Covers(const TextBox& box) const {
        if (sums_.empty()) return false;
        const long l = std::clamp(CellOf(box.left) - x0_, 0L, w_), r = std::clamp(CellOf(box.right) - x0_ + 1, 0L, w_);
        const long t = std::clamp(CellOf(box.top) - y0_, 0L, h_), b = std::clamp(CellOf(box.bottom) - y0_ + 1, 0L, h_);
        if (l >= r || t >= b) return false;
        return At(r, b) - At(l, b) - At(r, t) + At(l, t) > 0;
    }

private:
    int& At(long x, long y) { return sums_[static_cast<std::size_t>(y * (w_ + 1) + x)]; }
    int At(long x, long y) const { return sums_[static_cast<std::size_t>(y * (w_ + 1) + x)]; }
    long x0_, y0_, w_, h_;
    std::vector<int> sums_;
};

// Whether the line from (x0, y0) to (x1, y1) passes through the inside of
// `box` (touching its edge does not count).
bool LineMeetsBox(double x0, double y0, double x1, double y1, const TextBox& box) {
    const TextBox inner{box.left + 0.5, box.top + 0.5, box.right - 0.5, box.bottom - 0.5};
    if (inner.left >= inner.right || inner.top >= inner.bottom) return false;
    double from = 0, to = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    // The part of the line on the inner side of each edge in turn.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - inner.left, inner.right - x0, y0 - inner.top, inner.bottom - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0) from = std::max(from, r);
        else to = std::min(to, r);
        if (from > to) return false;
    }
    return true;
}

// Whether a text may stand on a curve.
enum class Curves { OnlyOff, Too };

// A label and its shorter forms, longest first: its start, "…" and its end,
// the end keeping what tells it from the other labels (`shared`), fewer
// characters kept in each.
std::vector<std::string> LabelForms(const std::vector<std::string>& chars, const SharedEnds& shared) {
    const std::size_t n = chars.size();
    std::vector<std::string> forms{JoinedCharacters(chars, 0, n)};
    // The end from the first character that differs between the labels.
    const std::size_t told = shared.alone ? 0 : n - std::min(shared.head, n > 0 ? n - 1 : 0);
    std::vector<std::size_t> kept;
    for (const std::size_t k : {n * 3 / 4, n / 2, n / 3, n / 4, n / 6, told + 2, told + 1, told})
        if (k < n && k >= told && (kept.empty() || k < kept.back())) kept.push_back(k);
    for (const std::size_t k : kept) {
        const std::size_t tail = std::max(told, k / 2), head = k - tail;
        forms.push_back(JoinedCharacters(chars, 0, head) + kEllipsis + JoinedCharacters(chars, n - tail, n));
    }
    return forms;
}
}  // namespace

void SampleTexts::CurveFrom(double x, double y) {
    lastX_ = x;
    lastY_ = y;
    if (std::isfinite(x) && std::isfinite(y)) curveCells_.emplace_back(CellOf(x), CellOf(y));
}

void SampleTexts::CurveTo(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!std::isfinite(lastX_) || !std::isfinite(lastY_)) return CurveFrom(x, y);
    // Every cell along the piece, in steps of half a cell.
    const double dx = std::clamp(x, -1e7, 1e7) - std::clamp(lastX_, -1e7, 1e7);
    const double dy = std::clamp(y, -1e7, 1e7) - std::clamp(lastY_, -1e7, 1e7);
    const double steps = std::min(std::ceil(std::max(std::abs(dx), std::abs(dy)) / (kCurveCell / 2)), 1e5);
    for (double k = 1; k <= steps; ++k) {
        const std::pair<long, long> cell{CellOf(std::clamp(lastX_, -1e7, 1e7) + dx * k / steps),
                                         CellOf(std::clamp(lastY_, -1e7, 1e7) + dy * k / steps)};
        if (curveCells_.empty() || curveCells_.back() != cell) curveCells_.push_back(cell);
    }
    lastX_ = x;
    lastY_ = y;
}

std::vector<SampleTexts::Placed> SampleTexts::LegendLines(const std::vector<const Item*>& numbered,
                                                           const SharedEnds& shared, const TextBox& room,
                                                           const Measure& measure) const {
    std::vector<Placed> lines;
    if (numbered.empty() || !(room.Width() > 0) || !(room.Height() > 0)) return lines;
    // Each line's forms, longest first: "12: " and the label's forms.
    std::vector<std::vector<std::string>> forms;
    std::size_t levels = 0;
    for (const Item* label : numbered) {
        std::vector<std::string> own;
        for (const std::string& form : LabelForms(TextCharacters(label->text), shared))
            own.push_back(std::to_string(label->number) + ": " + form);
        levels = std::max(levels, own.size());
        forms.push_back(std::move(own));
    }
    auto formAt = [&](std::size_t line, std::size_t level) -> const std::string& {
        return forms[line][std::min(level, forms[line].size() - 1)];
    };
    // The sizes tried, from the labels' own down to the least.
    const double size = numbered.front()->fontSize;
    const double least = leastSize_ > 0 ? std::min(leastSize_, size) : size;
    std::vector<double> sizes{size};
    for (double p = size - std::max(size / 16, 0.01); p > least; p -= std::max(size / 16, 0.01)) sizes.push_back(p);
    if (least < size) sizes.push_back(least);
    // The largest size, and in it the longest forms, whose columns fit the
    // room side by side; where none fit, the least size and the shortest
    // forms, in as many columns as the room holds.
    const std::size_t n = numbered.size();
    struct Choice {
        double size = 0, height = 0, width = 0;
        std::size_t level = 0, rows = 0;
    };
    std::optional<Choice> chosen;
    Choice last;
    for (const double p : sizes) {
        const double h = measure(formAt(0, 0), p, true);
        if (!(h > 0)) continue;
        const auto rows = static_cast<std::size_t>(std::floor(room.Height() / h));
        if (rows == 0) continue;
        const std::size_t columns = (n + rows - 1) / rows;
        for (std::size_t level = 0; level < levels && !chosen; ++level) {
            double w = 0;
            for (std::size_t i = 0; i < n; ++i) w = std::max(w, measure(formAt(i, level), p, false));
            last = {p, h, w, level, rows};
            const double gap = h;
            if (static_cast<double>(columns) * w + static_cast<double>(columns - 1) * gap <= room.Width())
                chosen = last;
        }
        if (chosen) break;
    }
    if (!chosen && last.rows == 0) return lines;
    const Choice c = chosen ? *chosen : last;
    if (!(c.width > 0) || c.width > room.Width()) return lines;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t column = i / c.rows, row = i % c.rows;
        const double left = room.left + static_cast<double>(column) * (c.width + c.height);
        if (left + c.width > room.right) break;
        const double top = room.top + static_cast<double>(row) * c.height;
        const std::string& text = formAt(i, c.level);
        const TextBox box{left, top, left + measure(text, c.size, false), top + c.height};
        Placed line{text, box, c.size, numbered[i]->color, false, box.left, box.top};
        line.legend = true;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<SampleTexts::Placed> SampleTexts::Place(const TextBox& area, const TextBox* legendRoom) const {
    std::vector<Placed> placed;
    const CurveCells curves(area, curveCells_);
    // The texts kept clear of, the marks and boxes kept clear of, the marks
    // of the points the texts belong to; the texts placed follow.
    std::vector<TextBox> taken = clearTexts_;
    taken.insert(taken.end(), clear_.begin(), clear_.end());
    for (const Item& item : items_)
        if (item.mark > 0)
            taken.push_back({item.anchorX - item.mark, item.anchorY - item.mark, item.anchorX + item.mark,
                             item.anchorY + item.mark});
    const std::size_t markCount = taken.size();
    // The lines that tie texts to their points, from the point to the box.
    struct Leader {
        double x0, y0, x1, y1;
    };
    std::vector<Leader> leaders;

    // Where a text of `w` × `h` belonging to `item` stands, best with its
    // top-left corner at (bestX, bestY), and whether a line ties it to its
    // point (never where `tie` is false); none where it finds no place
    // clear of the texts, marks, boxes and lines.
    struct Spot {
        TextBox box;
        bool leader = false;
    };
    auto find = [&](const Item& item, double w, double h, double bestX, double bestY, bool tie,
                    Curves curvesToo) -> std::optional<Spot> {
        if (!(w > 0) || !(h > 0) || w > area.Width() || h > area.Height()) return std::nullopt;
        auto at = [&](double x, double y) {
            x = std::clamp(x, area.left, area.right - w);
            y = std::clamp(y, area.top, area.bottom - h);
            return TextBox{x, y, x + w, y + h};
        };
        const TextBox best = at(bestX, bestY);
        const double bestDistance = DistanceToBox(item.anchorX, item.anchorY, best);
        auto tied = [&](const TextBox& b) {
            return tie && DistanceToBox(item.anchorX, item.anchorY, b) > bestDistance + h / 2;
        };
        // Clear of the texts and marks placed, and of the lines tying them;
        // its own line, where it needs one, through no text or mark but its
        // own point's.
        auto free = [&](const TextBox& b) {
            if (!ClearOf(b, taken)) return false;
            for (const Leader& l : leaders)
                if (LineMeetsBox(l.x0, l.y0, l.x1, l.y1, b)) return false;
            if (!tied(b)) return true;
            double x = 0, y = 0;
            DistanceToBox(item.anchorX, item.anchorY, b, &x, &y);
            // (A mark it may pass: in a band of curves the marks of the
            // other samples stand all round a point.)
            for (std::size_t k = 0; k < taken.size(); ++k)
                if ((k < clearTexts_.size() || k >= markCount) && LineMeetsBox(item.anchorX, item.anchorY, x, y, taken[k]))
                    return false;
            return true;
        };
        auto offCurves = [&](const TextBox& b) { return !curves.Covers(b); };
        if (free(best) && offCurves(best)) return Spot{best, tied(best)};
        // Every place on a grid through the best one (half a line down, a
        // line's height across), nearest to the point first; of places as
        // near, the one fewer steps from the best. (At most 400 steps either
        // way.)
        const double stepY = std::max(h / 2, area.Height() / 400), stepX = std::max(h, area.Width() / 400);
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
        // Off the curves where the graph has room for that (a line ties it,
        // however far); otherwise on them, clear of the rest.
        auto first = [&](auto&& good) -> std::optional<Spot> {
            for (const auto& [distance, steps, b] : places)
                if (good(b)) return Spot{b, tied(b)};
            return std::nullopt;
        };
        if (auto spot = first([&](const TextBox& b) { return offCurves(b) && free(b); })) return spot;
        if (curvesToo == Curves::OnlyOff) return std::nullopt;
        if (free(best)) return Spot{best, tied(best)};
        return first(free);
    };
    // Which item each text placed comes from (legend lines after them all),
    // and the coordinates that had to stand on the curves.
    std::vector<std::size_t> placedFrom;
    std::vector<std::size_t> crowded;
    auto keep = [&](const Item& item, std::string text, const Spot& spot, std::size_t from) {
        if (spot.leader) {
            double x = 0, y = 0;
            DistanceToBox(item.anchorX, item.anchorY, spot.box, &x, &y);
            leaders.push_back({item.anchorX, item.anchorY, x, y});
        }
        taken.push_back(spot.box);
        placed.push_back({std::move(text), spot.box, item.fontSize, item.color, spot.leader, item.anchorX, item.anchorY});
        placedFrom.push_back(from);
        if (from < items_.size() && items_[from].number <= 0 && curves.Covers(spot.box)) crowded.push_back(from);
    };
    // The width (or height) of a text in a font size, on the surface the
    // texts came from.
    const Measure measureBoth = [&](const std::string& text, double size, bool height) {
        OutputSurface* s = surface_;
        if (!s) return 0.0;
        try {
            const double before = s->FontSize();
            if (before != size) s->SetFontSize(size);
            const double w = height ? s->TextHeight(text) : s->TextWidth(text);
            if (before != size) s->SetFontSize(before);
            return w;
        } catch (...) {
            return 0.0;
        }
    };
    auto measure = [&](const std::string& text, double size) { return measureBoth(text, size, false); };

    // What the labels share at their start and their end: the part between
    // tells each from the others, and stays in their shorter forms.
    std::vector<std::vector<std::string>> labels;
    for (const Item& item : items_)
        if (item.number > 0) labels.push_back(TextCharacters(item.text));
    const SharedEnds shared = SharedLabelEnds(labels);
    // Each label's forms with their widths, longest first, its number last.
    std::vector<std::vector<std::pair<std::string, double>>> forms(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.number <= 0) continue;
        for (std::string& form : LabelForms(TextCharacters(item.text), shared)) {
            const double w = form == item.text ? item.width : measure(form, item.fontSize);
            forms[i].emplace_back(std::move(form), w);
        }
        const std::string number = std::to_string(item.number);
        forms[i].emplace_back(number, measure(number, item.fontSize));
    }

    // How the labels are placed: all of them by their names (cut short
    // where they must be) off the curves; or, where that fails, all by their
    // numbers, off the curves where each finds room, else on them (a number
    // with no room at all is left out, and its legend line with it).
    enum class Naming { Names, Numbers };
    const std::vector<TextBox> marks = taken;
    auto attempt = [&](Naming naming, const std::vector<std::size_t>& order) {
        placed.clear();
        placedFrom.clear();
        crowded.clear();
        taken = marks;
        leaders.clear();
        std::vector<const Item*> numbered;
        for (const std::size_t i : order) {
            const Item& item = items_[i];
            if (item.number <= 0) {
                // A text that finds no place its line can reach stands
                // without one: a point's coordinates name it.
                std::optional<Spot> spot = find(item, item.width, item.height, item.x, item.y, true, Curves::Too);
                if (!spot) spot = find(item, item.width, item.height, item.x, item.y, false, Curves::Too);
                if (spot) keep(item, item.text, *spot, i);
                continue;
            }
            const std::size_t numberForm = forms[i].size() - 1;
            const std::size_t from = naming == Naming::Numbers ? numberForm : 0;
            const std::size_t to = naming == Naming::Names ? numberForm : numberForm + 1;
            bool done = false;
            for (const Curves mode : {Curves::OnlyOff, Curves::Too}) {
                if (mode == Curves::Too && naming == Naming::Names) break;
                for (std::size_t k = from; k < to && !done; ++k) {
                    if (auto spot = find(item, forms[i][k].second, item.height, item.x, item.y, true, mode)) {
                        keep(item, forms[i][k].first, *spot, i);
                        if (k == numberForm) {
                            numbered.push_back(&item);
                            placed.back().number = item.number;
                        }
                        done = true;
                    }
                }
                if (done) break;
            }
            if (!done && naming == Naming::Names) return false;
        }

        // The legend in the order of the numbers.
        std::sort(numbered.begin(), numbered.end(), [](const Item* a, const Item* b) { return a->number < b->number; });
        if (legendRoom) {
            for (Placed& line : LegendLines(numbered, shared, *legendRoom, measureBoth)) {
                placed.push_back(std::move(line));
                placedFrom.push_back(items_.size() + placedFrom.size());
            }
            return true;
        }
        // The legend: each line as near the area's top right corner as it
        // finds room, below the line before it.
        double legendTop = area.top;
        for (const Item* label : numbered) {
            const std::string head = std::to_string(label->number) + ": ";
            for (const std::string& form : LabelForms(TextCharacters(label->text), shared)) {
                const std::string line = head + form;
                const double w = measure(line, label->fontSize);
                Item at = *label;
                at.anchorX = area.right;
                at.anchorY = legendTop;
                std::optional<Spot> spot =
                    find(at, w, label->height, area.right - w, legendTop, false, Curves::OnlyOff);
                if (!spot) spot = find(at, w, label->height, area.right - w, legendTop, false, Curves::Too);
                if (spot) {
                    keep(at, line, *spot, items_.size() + placedFrom.size());
                    placed.back().legend = true;
                    legendTop = spot->box.bottom;
                    break;
                }
            }
        }
        return true;
    };
    std::vector<std::size_t> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    Naming naming = Naming::Names;
    if (!attempt(naming, order)) attempt(naming = Naming::Numbers, order);
    // Coordinates that had to stand on the curves (the texts placed before
    // them took the places off them their lines could reach) are placed
    // first in a second try, kept where fewer stand on the curves.
    if (!crowded.empty()) {
        std::vector<Placed> before = placed;
        std::vector<std::size_t> beforeFrom = placedFrom;
        const std::size_t onCurves = crowded.size();
        std::vector<std::size_t> again = crowded;
        for (const std::size_t i : order)
            if (std::find(crowded.begin(), crowded.end(), i) == crowded.end()) again.push_back(i);
        if (!attempt(naming, again) || crowded.size() >= onCurves) {
            placed = std::move(before);
            placedFrom = std::move(beforeFrom);
        }
    }
    // In the order they were added.
    std::vector<std::size_t> byItem(placed.size());
    for (std::size_t k = 0; k < byItem.size(); ++k) byItem[k] = k;
    std::stable_sort(byItem.begin(), byItem.end(), [&](std::size_t a, std::size_t b) { return placedFrom[a] < placedFrom[b]; });
    std::vector<Placed> sorted;
    sorted.reserve(placed.size());
    for (const std::size_t k : byItem) sorted.push_back(std::move(placed[k]));
    return sorted;
}

void SampleTexts::Print(const DrawTarget& target, const TextBox& area, const TextBox* legendRoom) {
    OutputSurface* s = target.Surface();
    if (!s) return;
    const std::vector<Placed> placed = Place(area, legendRoom);
    items_.clear();
    clear_.clear();
    clearTexts_.clear();
    curveCells_.clear();
    surface_ = nullptr;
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
