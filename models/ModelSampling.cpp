#include "models/ModelSampling.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

namespace {

// The golden ratio's fractional part: consecutive multiples of it, modulo 1,
// fill the unit interval evenly.
constexpr long double kGolden = 0.6180339887498948482045868343656381L;

struct Vec {
    long double x, y, z;
};

Vec vec(const ModelPoint& p) {
    return {p.x, p.y, p.z};
}

ModelPoint point(const Vec& v) {
    return {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
}

// a + t (b - a)
Vec along(const Vec& a, const Vec& b, long double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The element whose share of the running sums holds position t, searched
// from `from` on (the positions only grow), and where t falls in that share.
// Elements of size zero hold no position.
size_t shareOf(const std::vector<long double>& sums, long double t, size_t from,
               long double& within) {
    const auto last = sums.end() - 1; // the sum of all, where no element starts
    size_t i = static_cast<size_t>(std::upper_bound(sums.begin() + from, last, t) - sums.begin());
    i = i > 0 ? i - 1 : 0;
    const long double size = sums[i + 1] - sums[i];
    within = size > 0 ? std::clamp((t - sums[i]) / size, 0.0L, 1.0L) : 0;
    return i;
}

// The points the vertices mode takes from: a cloud's distinct positions
// when merging, else every point.
bool distinctOnly(const Model& model, bool merge) {
    return merge && !model.distinctPoints.empty();
}

size_t vertexCount(const Model& model, bool merge) {
    return distinctOnly(model, merge) ? model.distinctPoints.size() : model.points.size();
}

std::vector<ModelPoint> vertices(const Model& model, uint32_t n, bool merge) {
    const bool distinct = distinctOnly(model, merge);
    const size_t count = vertexCount(model, merge);
    auto at = [&](uint64_t i) { return model.points[distinct ? model.distinctPoints[i] : i]; };
    std::vector<ModelPoint> result;
    result.reserve(std::min<size_t>(count, n));
    if (count <= n) {
        for (size_t i = 0; i < count; ++i)
            result.push_back(at(i));
        return result;
    }
    for (uint64_t k = 0; k < n; ++k)
        result.push_back(at((2 * k + 1) * count / (2 * uint64_t(n))));
    return result;
}

// n points at the middles of n equal steps along the running sums: `at`
// gives the point of step k, which falls in element i at fraction t of it.
template <typename At>
std::vector<ModelPoint> spread(const std::vector<long double>& sums, uint32_t n, At at) {
    std::vector<ModelPoint> result;
    result.reserve(n);
    const long double step = sums.back() / n;
    size_t i = 0;
    for (uint32_t k = 0; k < n; ++k) {
        long double t = 0;
        i = shareOf(sums, (k + 0.5L) * step, i, t);
        result.push_back(at(k, i, t));
    }
    return result;
}

std::vector<ModelPoint> edges(const Model& model, uint32_t n) {
    return spread(model.edgeLengthSums, n, [&](uint32_t, size_t edge, long double t) {
        const auto& [a, b] = model.edges[edge];
        return point(along(vec(model.points[a]), vec(model.points[b]), t));
    });
}

std::vector<ModelPoint> surface(const Model& model, uint32_t n) {
    return spread(model.triangleAreaSums, n, [&](uint32_t k, size_t triangle, long double u) {
        long double v = 0.5L + k * kGolden;
        v -= std::floor(v);
        // (u, v) in the unit square to the triangle, area for area: sqrt(u)
        // goes from the first corner to the opposite side, v along that side.
        const auto& [a, b, c] = model.triangles[triangle];
        const Vec side = along(vec(model.points[b]), vec(model.points[c]), v);
        return point(along(vec(model.points[a]), side, std::sqrt(u)));
    });
}

} // namespace

SamplingMode effectiveMode(const Model& model, SamplingMode asked) {
    if (asked == SamplingMode::Surface && !(model.totalArea() > 0)) asked = SamplingMode::Edges;
    if (asked == SamplingMode::Edges && !(model.totalLength() > 0)) asked = SamplingMode::Vertices;
    return asked;
}

size_t sampleCount(const Model& model, const SamplingSettings& settings) {
    if (effectiveMode(model, settings.mode) == SamplingMode::Vertices)
        return std::min<size_t>(vertexCount(model, settings.merge), settings.maxPoints);
    return settings.maxPoints;
}

std::vector<ModelPoint> samplePoints(const Model& model, const SamplingSettings& settings) {
    const uint32_t n = settings.maxPoints;
    if (n < 1 || n > kMaxSamplePoints)
        throw Error("Le nombre de points doit être compris entre 1 et " +
                    std::to_string(kMaxSamplePoints));
    switch (effectiveMode(model, settings.mode)) {
    case SamplingMode::Edges:
        return edges(model, n);
    case SamplingMode::Surface:
        return surface(model, n);
    case SamplingMode::Vertices:
        break;
    }
    return vertices(model, n, settings.merge);
}

} // namespace frangeur
