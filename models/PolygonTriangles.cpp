#include "models/PolygonTriangles.h"

#include <cmath>

namespace frangeur {

namespace {

struct Flat {
    long double u, v;
};

// Twice the signed area of abc: positive when it turns counter-clockwise.
long double turn(const Flat& a, const Flat& b, const Flat& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

bool inside(const Flat& p, const Flat& a, const Flat& b, const Flat& c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

void fan(std::span<const uint32_t> polygon, std::vector<std::array<uint32_t, 3>>& triangles) {
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        triangles.push_back({polygon[0], polygon[i], polygon[i + 1]});
}

// The polygon in the plane across the largest component of its Newell
// normal, turning counter-clockwise; false when it has no area.
bool flatten(const std::vector<ModelPoint>& points, std::span<const uint32_t> polygon,
             std::vector<Flat>& flat) {
    long double n[3] = {0, 0, 0};
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ModelPoint& a = points[polygon[i]];
        const ModelPoint& b = points[polygon[(i + 1) % polygon.size()]];
        n[0] += (static_cast<long double>(a.y) - b.y) * (static_cast<long double>(a.z) + b.z);
        n[1] += (static_cast<long double>(a.z) - b.z) * (static_cast<long double>(a.x) + b.x);
        n[2] += (static_cast<long double>(a.x) - b.x) * (static_cast<long double>(a.y) + b.y);
    }
    int drop = 2;
    if (std::abs(n[0]) > std::abs(n[1]) && std::abs(n[0]) > std::abs(n[2])) drop = 0;
    if (std::abs(n[1]) >= std::abs(n[0]) && std::abs(n[1]) > std::abs(n[2])) drop = 1;
    if (!(n[drop] != 0)) return false;
    const bool flip = n[drop] < 0;
    flat.clear();
    for (uint32_t index : polygon) {
        const ModelPoint& p = points[index];
        const long double c[3] = {p.x, p.y, p.z};
        const long double u = c[(drop + 1) % 3], v = c[(drop + 2) % 3];
        flat.push_back(flip ? Flat{v, u} : Flat{u, v});
    }
    return true;
}

bool convex(const std::vector<Flat>& flat) {
    const size_t n = flat.size();
    for (size_t i = 0; i < n; ++i)
        if (turn(flat[i], flat[(i + 1) % n], flat[(i + 2) % n]) < 0) return false;
    return true;
}

// Cuts ears off the polygon one at a time: a corner that turns the right way
// and holds no other corner of what is left. False when a whole round finds
// none, what is left then being fanned.
bool cutEars(std::span<const uint32_t> polygon, const std::vector<Flat>& flat,
             std::vector<std::array<uint32_t, 3>>& triangles) {
    std::vector<size_t> left(polygon.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    size_t i = 0, tried = 0;
    while (left.size() > 3) {
        if (tried == left.size()) {
            std::vector<uint32_t> rest;
            for (size_t k : left)
                rest.push_back(polygon[k]);
            fan(rest, triangles);
            return false;
        }
        const size_t n = left.size();
        const size_t a = left[(i + n - 1) % n], b = left[i % n], c = left[(i + 1) % n];
        bool ear = turn(flat[a], flat[b], flat[c]) > 0;
        for (size_t k = 0; ear && k < n; ++k) {
            const size_t p = left[k];
            if (p == a || p == b || p == c) continue;
            ear = !inside(flat[p], flat[a], flat[b], flat[c]);
        }
        if (ear) {
            triangles.push_back({polygon[a], polygon[b], polygon[c]});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
            tried = 0;
        } else {
            ++i;
            ++tried;
        }
        i %= left.size();
    }
    triangles.push_back({polygon[left[0]], polygon[left[1]], polygon[left[2]]});
    return true;
}

} // namespace

void cutPolygon(const std::vector<ModelPoint>& points, std::span<const uint32_t> polygon,
                std::vector<std::array<uint32_t, 3>>& triangles) {
    if (polygon.size() < 3) return;
    std::vector<Flat> flat;
    if (polygon.size() == 3 || polygon.size() > kMaxEarCut || !flatten(points, polygon, flat) ||
        convex(flat)) {
        fan(polygon, triangles);
        return;
    }
    cutEars(polygon, flat, triangles);
}

} // namespace frangeur
