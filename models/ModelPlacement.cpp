/*
 * Maps model points to cells of the 0..200 grid. The Placement constructor turns the model's
 * bounding box by the quarter turns, takes one scale from the box's largest extent and the size
 * percentage, and keeps the turned box's centre. Each point then goes through grid, which turns,
 * centres, scales and flips it, and through cell, which rounds it and rejects it outside the grid.
 * placePoints runs cell over every point in order, counting the rejected ones and, when merging,
 * keeping only the first point of each cell.
 */
#include "models/ModelPlacement.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

namespace {

// The largest cell index on each axis, so the grid has 201 cells a side and its middle is 100.
constexpr int kGridMax = 200;

// The % of a negative number keeps its sign, so 4 is added and % taken again to get 0..3: -1 gives
// ((-1 % 4) + 4) % 4 = 3, and one clockwise turn is done as three counter-clockwise ones.
int quarters(int n) {
    return ((n % 4) + 4) % 4;
}

} // namespace

ModelPoint turned(const ModelPoint& p, const QuarterTurns& turns) {
    ModelPoint q = p;
    // One quarter turn about X takes (x, y, z) to (x, -z, y): (0, 1, 0) becomes (0, 0, 1).
    for (int i = quarters(turns.x); i > 0; --i)
        q = {q.x, -q.z, q.y};
    for (int i = quarters(turns.y); i > 0; --i)
        q = {q.z, q.y, -q.x};
    // One quarter turn about Z: (1, 0, 0) becomes (0, 1, 0).
    for (int i = quarters(turns.z); i > 0; --i)
        q = {-q.y, q.x, q.z};
    return q;
}

Placement::Placement(const ModelBounds& bounds, const QuarterTurns& turns, int32_t sizePercent)
    : turns_(turns) {
    if (sizePercent < kMinSizePercent || sizePercent > kMaxSizePercent)
        throw Error("La taille doit être comprise entre " + std::to_string(kMinSizePercent) +
                    " et " + std::to_string(kMaxSizePercent) + " %");
    // Quarter turns only swap and negate the axes: the turned box is the box
    // of the turned corners.
    ModelPoint lo = turned(bounds.min, turns), hi = lo;
    // Bit 0 of corner picks the maximum x, bit 1 the maximum y, bit 2 the maximum z; corner 0, all
    // minima, is the start value, so 1 to 7 cover the other corners.
    for (int corner = 1; corner < 8; ++corner) {
        const ModelPoint c = turned({corner & 1 ? bounds.max.x : bounds.min.x,
                                     corner & 2 ? bounds.max.y : bounds.min.y,
                                     corner & 4 ? bounds.max.z : bounds.min.z},
                                    turns);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    // Extended precision, so that no difference of finite doubles overflows.
    const long double extent =
        std::max({static_cast<long double>(hi.x) - lo.x, static_cast<long double>(hi.y) - lo.y,
                  static_cast<long double>(hi.z) - lo.z});
    // Example: an extent of 10 at 150 % gives 200 × 1.5 / 10 = 30 cells a unit. A model with no
    // extent (a single position) gets scale 0, and all its points land on cell 100.
    scale_ = extent > 0 ? kGridMax * (sizePercent / 100.0L) / extent : 0;
    centre_[0] = (static_cast<long double>(lo.x) + hi.x) / 2;
    centre_[1] = (static_cast<long double>(lo.y) + hi.y) / 2;
    centre_[2] = (static_cast<long double>(lo.z) + hi.z) / 2;
}

void Placement::grid(const ModelPoint& p, long double g[3]) const {
    const ModelPoint q = turned(p, turns_);
    constexpr long double mid = kGridMax / 2;
    // A point at the box's centre lands on (100, 100, 100); with scale 20, a point one unit above
    // the centre gets grid y 80.
    g[0] = mid + (q.x - centre_[0]) * scale_;
    g[1] = mid - (q.y - centre_[1]) * scale_;
    g[2] = mid - (q.z - centre_[2]) * scale_;
}

ModelPoint Placement::gridPosition(const ModelPoint& p) const {
    long double g[3];
    grid(p, g);
    return {static_cast<double>(g[0]), static_cast<double>(g[1]), static_cast<double>(g[2])};
}

std::optional<THoloObj> Placement::cell(const ModelPoint& p) const {
    long double g[3];
    grid(p, g);
    uint8_t c[3];
    for (int i = 0; i < 3; ++i) {
        // std::round takes halves away from zero, so 200.5 becomes 201 and is dropped. A NaN fails
        // both comparisons, so it is dropped as well.
        const long double v = std::round(g[i]);
        if (!(v >= 0 && v <= kGridMax)) return std::nullopt;
        c[i] = static_cast<uint8_t>(v);
    }
    return THoloObj{c[0], c[1], c[2]};
}

PlacedPoints placePoints(const std::vector<ModelPoint>& points, const Placement& placement,
                         bool merge) {
    constexpr size_t side = kGridMax + 1;
    // One flag per cell, 201³ of them, allocated only when merging.
    std::vector<bool> taken(merge ? side * side * side : 0);
    PlacedPoints result;
    result.points.reserve(points.size());
    for (const ModelPoint& p : points) {
        const std::optional<THoloObj> c = placement.cell(p);
        if (!c) {
            ++result.outside;
            continue;
        }
        if (merge) {
            // Cells are numbered X first: (1, 2, 3) gives (1 × 201 + 2) × 201 + 3 = 40806.
            const size_t at = (size_t(c->X) * side + c->Y) * side + c->Z;
            if (taken[at]) continue;
            taken[at] = true;
        }
        result.points.push_back(*c);
    }
    return result;
}

} // namespace frangeur
