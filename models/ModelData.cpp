#include "models/ModelData.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

namespace {

struct Vec {
    long double x, y, z;
};

Vec operator-(const ModelPoint& a, const ModelPoint& b) {
    return {static_cast<long double>(a.x) - b.x, static_cast<long double>(a.y) - b.y,
            static_cast<long double>(a.z) - b.z};
}

long double length(const Vec& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

Error fileError(const std::string& name, const std::string& what) {
    return Error("Le fichier « " + name + " » " + what);
}

Error lineError(const std::string& name, uint64_t line, const std::string& what) {
    return Error("Le fichier « " + name + " », ligne " + std::to_string(line) + " : " + what);
}

void finishModel(Model& model) {
    if (model.points.empty()) throw fileError(model.name, "ne contient aucun point");
    ModelBounds& b = model.bounds;
    b.min = b.max = model.points.front();
    for (const ModelPoint& p : model.points) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }

    const auto& pts = model.points;
    model.edgeLengthSums.assign(1, 0);
    model.edgeLengthSums.reserve(model.edges.size() + 1);
    for (const auto& [a, c] : model.edges)
        model.edgeLengthSums.push_back(model.edgeLengthSums.back() + length(pts[c] - pts[a]));

    model.triangleAreaSums.assign(1, 0);
    model.triangleAreaSums.reserve(model.triangles.size() + 1);
    for (const auto& [a, c, d] : model.triangles)
        model.triangleAreaSums.push_back(model.triangleAreaSums.back() +
                                         length(cross(pts[c] - pts[a], pts[d] - pts[a])) / 2);
}

} // namespace frangeur
