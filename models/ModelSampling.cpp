#include "ModelSampling.h"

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

std::vector<ModelPoint> vertices(const Model& model, uint32_t n) {
    const size_t count = model.points.size();
    if (count <= n) return model.points;
    std::vector<ModelPoint> result;
    result.reserve(n);
    for (uint64_t k = 0; k < n; ++k)
        result.push_back(model.points[(2 * k + 1) * count / (2 * uint64_t(n))]);
    return result;
}

std::vector<ModelPoint> edges(const Model& model, uint32_t n) {
    std::vector<ModelPoint> result;
    result.reserve(n);
    const long double step = model.totalLength() / n;
    size_t edge = 0;
    for (uint32_t k = 0; k < n; ++k) {
        long double t = 0;
        edge = shareOf(model.edgeLengthSums, (k + 0.5L) * step, edge, t);
        const auto& [a, b] = model.edges[edge];
        result.push_back(point(along(vec(model.points[a]), vec(model.points[b]), t)));
    }
    return result;
}

std::vector<ModelPoint> surface(const Model& model, uint32_t n) {
    std::vector<ModelPoint> result;
    result.reserve(n);
    const long double step = model.totalArea() / n;
    size_t triangle = 0;
    for (uint32_t k = 0; k < n; ++k) {
        long double u = 0;
        triangle = shareOf(model.triangleAreaSums, (k + 0.5L) * step, triangle, u);
        long double v = 0.5L + k * kGolden;
        v -= std::floor(v);
        // (u, v) in the unit square to the triangle, area for area: sqrt(u)
        // goes from the first corner to the opposite side, v along that side.
        const auto& [a, b, c] = model.triangles[triangle];
        const Vec side = along(vec(model.points[b]), vec(model.points[c]), v);
        result.push_back(point(along(vec(model.points[a]), side, std::sqrt(u))));
    }
    return result;
}

} // namespace

SamplingMode effectiveMode(const Model& model, SamplingMode asked) {
    if (asked == SamplingMode::Surface && !(model.totalArea() > 0)) asked = SamplingMode::Edges;
    if (asked == SamplingMode::Edges && !(model.totalLength() > 0)) asked = SamplingMode::Vertices;
    return asked;
}

size_t sampleCount(const Model& model, const SamplingSettings& settings) {
    if (effectiveMode(model, settings.mode) == SamplingMode::Vertices)
        return std::min<size_t>(model.points.size(), settings.maxPoints);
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
    return vertices(model, n);
}

} // namespace frangeur
