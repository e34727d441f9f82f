#include "models/PolygonTriangles.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

namespace {

struct Flat {
    long double u, v;
};

// A corner of a loop: the model's vertex and where it lies in the plane.
struct Node {
    uint32_t vertex;
    Flat at;
};

using Loop = std::vector<Node>;

// Twice the signed area of abc: positive when it turns counter-clockwise.
long double turn(const Flat& a, const Flat& b, const Flat& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// p in the closed triangle abc, which turns counter-clockwise.
bool inside(const Flat& p, const Flat& a, const Flat& b, const Flat& c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

long double area(const Loop& loop) {
    long double sum = 0;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        const Flat& a = loop[i].at;
        const Flat& b = loop[(i + 1) % n].at;
        sum += a.u * b.v - b.u * a.v;
    }
    return sum / 2;
}

// p inside the loop by the even-odd rule (a ray towards +u).
bool enclosed(const Flat& p, const Loop& loop) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Flat& a = loop[i].at;
        const Flat& b = loop[j].at;
        if ((a.v > p.v) != (b.v > p.v) && p.u < (b.u - a.u) * (p.v - a.v) / (b.v - a.v) + a.u)
            in = !in;
    }
    return in;
}

// The Newell normal of corners given as model indices.
std::array<long double, 3> newell(const std::vector<ModelPoint>& points,
                                  std::span<const uint32_t> corners) {
    std::array<long double, 3> n = {0, 0, 0};
    for (size_t i = 0; i < corners.size(); ++i) {
        const ModelPoint& a = points[corners[i]];
        const ModelPoint& b = points[corners[(i + 1) % corners.size()]];
        n[0] += (static_cast<long double>(a.y) - b.y) * (static_cast<long double>(a.z) + b.z);
        n[1] += (static_cast<long double>(a.z) - b.z) * (static_cast<long double>(a.x) + b.x);
        n[2] += (static_cast<long double>(a.x) - b.x) * (static_cast<long double>(a.y) + b.y);
    }
    return n;
}

// The plane across the largest component of a normal, turning
// counter-clockwise seen from the normal's side; false when it is zero.
struct Plane {
    int drop = 2;
    bool flip = false;

    bool choose(const std::array<long double, 3>& n) {
        drop = 2;
        if (std::abs(n[0]) > std::abs(n[1]) && std::abs(n[0]) > std::abs(n[2])) drop = 0;
        if (std::abs(n[1]) >= std::abs(n[0]) && std::abs(n[1]) > std::abs(n[2])) drop = 1;
        flip = n[size_t(drop)] < 0;
        return n[size_t(drop)] != 0;
    }
    Flat at(const ModelPoint& p) const {
        const long double c[3] = {p.x, p.y, p.z};
        const long double u = c[(drop + 1) % 3], v = c[(drop + 2) % 3];
        return flip ? Flat{v, u} : Flat{u, v};
    }
};

void fan(std::span<const uint32_t> corners, std::vector<std::array<uint32_t, 3>>& triangles) {
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        triangles.push_back({corners[0], corners[i], corners[i + 1]});
}

// Turning left at every corner, and once round only: the edges' directions
// change the sign of their v twice (a star turns round twice).
bool convex(const Loop& loop) {
    const size_t n = loop.size();
    int changes = 0, last = 0;
    for (size_t i = 0; i <= n; ++i) {
        const Flat& a = loop[i % n].at;
        const Flat& b = loop[(i + 1) % n].at;
        if (i < n && turn(a, b, loop[(i + 2) % n].at) < 0) return false;
        const long double dv = b.v - a.v;
        const int sign = dv > 0 ? 1 : dv < 0 ? -1 : 0;
        if (sign == 0) continue;
        if (last != 0 && sign != last) ++changes;
        last = sign;
    }
    return changes <= 2;
}

// Cuts ears off a loop turning counter-clockwise, which may go through one
// vertex more than once (the bridges): a corner that turns left and holds no
// other vertex of what is left. A corner on a straight line or a spike holds
// no area and is dropped. When a whole round finds no ear (the sides cross),
// what is left is fanned.
void cutEars(const Loop& loop, std::vector<std::array<uint32_t, 3>>& triangles,
             const CutPace& pace) {
    const size_t n = loop.size();
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    size_t left = n, at = 0, tried = 0;
    auto remove = [&](size_t i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        --left;
        tried = 0;
    };
    while (left >= 3) {
        const size_t a = prev[at], c = next[at];
        const Node &na = loop[a], &nb = loop[at], &nc = loop[c];
        const long double t = turn(na.at, nb.at, nc.at);
        if (t == 0) {
            remove(at);
            at = a;
            continue;
        }
        bool ear = t > 0;
        if (ear) {
            if (pace) pace(left);
            for (size_t p = next[c]; p != a; p = next[p]) {
                const Node& np = loop[p];
                if (np.vertex == na.vertex || np.vertex == nb.vertex || np.vertex == nc.vertex)
                    continue;
                if (inside(np.at, na.at, nb.at, nc.at)) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear) {
            triangles.push_back({na.vertex, nb.vertex, nc.vertex});
            remove(at);
            at = c;
            continue;
        }
        at = c;
        if (++tried < left) continue;
        std::vector<uint32_t> rest;
        for (size_t i = 0, p = at; i < left; ++i, p = next[p])
            rest.push_back(loop[p].vertex);
        fan(rest, triangles);
        return;
    }
}

// The sides that remain once those gone along an even number of times are
// dropped, each once, in the polygon's order.
void boundarySides(std::span<const uint32_t> polygon, std::vector<std::array<uint32_t, 2>>& sides,
                   bool repeats) {
    sides.clear();
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = polygon[i], b = polygon[(i + 1) % n];
        if (a != b) sides.push_back({a, b});
    }
    if (!repeats) return;
    struct Key {
        uint64_t side;
        size_t order;
    };
    std::vector<Key> keys;
    keys.reserve(sides.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        const auto [a, b] = sides[i];
        keys.push_back({uint64_t(std::min(a, b)) << 32 | std::max(a, b), i});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        return x.side != y.side ? x.side < y.side : x.order < y.order;
    });
    std::vector<size_t> kept;
    for (size_t i = 0; i < keys.size();) {
        size_t j = i;
        while (j < keys.size() && keys[j].side == keys[i].side)
            ++j;
        if ((j - i) % 2 == 1) kept.push_back(keys[i].order);
        i = j;
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::array<uint32_t, 2>> odd;
    for (size_t i : kept)
        odd.push_back(sides[i]);
    sides.swap(odd);
}

// The sides (every vertex of which has an even number of them) split into
// loops that go through no vertex twice.
std::vector<std::vector<uint32_t>> loopsOf(const std::vector<std::array<uint32_t, 2>>& sides) {
    std::vector<uint32_t> vertices;
    for (const auto& [a, b] : sides) {
        vertices.push_back(a);
        vertices.push_back(b);
    }
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    auto local = [&](uint32_t v) {
        return size_t(std::lower_bound(vertices.begin(), vertices.end(), v) - vertices.begin());
    };
    // Each vertex's sides, in the polygon's order.
    std::vector<std::vector<size_t>> around(vertices.size());
    for (size_t s = 0; s < sides.size(); ++s) {
        around[local(sides[s][0])].push_back(s);
        around[local(sides[s][1])].push_back(s);
    }
    std::vector<bool> used(sides.size(), false);
    std::vector<size_t> cursor(vertices.size(), 0);
    std::vector<ptrdiff_t> onPath(vertices.size(), -1);
    std::vector<std::vector<uint32_t>> loops;
    for (size_t first = 0; first < sides.size(); ++first) {
        if (used[first]) continue;
        std::vector<size_t> path = {local(sides[first][0])};
        onPath[path[0]] = 0;
        for (;;) {
            const size_t at = path.back();
            size_t& k = cursor[at];
            while (k < around[at].size() && used[around[at][k]])
                ++k;
            if (k == around[at].size()) break; // back where the walk began
            const size_t s = around[at][k];
            used[s] = true;
            const size_t to = local(sides[s][0]) == at ? local(sides[s][1]) : local(sides[s][0]);
            if (onPath[to] < 0) {
                onPath[to] = ptrdiff_t(path.size());
                path.push_back(to);
                continue;
            }
            // A loop closes: it leaves the path, which goes on from `to`.
            const size_t from = size_t(onPath[to]);
            std::vector<uint32_t> loop;
            for (size_t i = from; i < path.size(); ++i) {
                loop.push_back(vertices[path[i]]);
                if (i > from) onPath[path[i]] = -1;
            }
            path.resize(from + 1);
            if (loop.size() >= 3) loops.push_back(std::move(loop));
        }
        for (size_t v : path)
            onPath[v] = -1;
    }
    return loops;
}

// Segment pq meets segment ab other than at an end they share.
bool blocks(const Node& p, const Node& q, const Node& a, const Node& b) {
    if (a.vertex == p.vertex || a.vertex == q.vertex || b.vertex == p.vertex ||
        b.vertex == q.vertex)
        return false;
    const long double d1 = turn(p.at, q.at, a.at), d2 = turn(p.at, q.at, b.at);
    const long double d3 = turn(a.at, b.at, p.at), d4 = turn(a.at, b.at, q.at);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto within = [](const Flat& x, const Flat& y, const Flat& z) { // z on segment xy
        return std::min(x.u, y.u) <= z.u && z.u <= std::max(x.u, y.u) &&
               std::min(x.v, y.v) <= z.v && z.v <= std::max(x.v, y.v);
    };
    return (d1 == 0 && within(p.at, q.at, a.at)) || (d2 == 0 && within(p.at, q.at, b.at)) ||
           (d3 == 0 && within(a.at, b.at, p.at)) || (d4 == 0 && within(a.at, b.at, q.at));
}

bool crossesAny(const Node& p, const Node& q, const Loop& loop) {
    for (size_t i = 0, n = loop.size(); i < n; ++i)
        if (blocks(p, q, loop[i], loop[(i + 1) % n])) return true;
    return false;
}

// Joins the hole to the ring by a bridge from the hole's rightmost corner to
// the nearest corner of the ring it can see, through the ring's inside: the
// ring goes over the bridge, round the hole and back. False when no corner
// can be seen (the loops cross).
bool bridge(Loop& ring, const Loop& hole, const std::vector<const Loop*>& others,
            const CutPace& pace) {
    size_t h = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (hole[i].at.u > hole[h].at.u ||
            (hole[i].at.u == hole[h].at.u && hole[i].at.v < hole[h].at.v))
            h = i;
    const Node& from = hole[h];
    std::vector<std::pair<long double, size_t>> byDistance;
    for (size_t i = 0; i < ring.size(); ++i) {
        const long double du = ring[i].at.u - from.at.u, dv = ring[i].at.v - from.at.v;
        byDistance.push_back({du * du + dv * dv, i});
    }
    std::sort(byDistance.begin(), byDistance.end());
    for (const auto& [distance, o] : byDistance) {
        if (pace) pace(ring.size() + hole.size());
        const Node& to = ring[o];
        if (crossesAny(from, to, ring) || crossesAny(from, to, hole)) continue;
        bool clear = true;
        for (const Loop* other : others)
            clear = clear && !crossesAny(from, to, *other);
        if (!clear) continue;
        const Flat middle{(from.at.u + to.at.u) / 2, (from.at.v + to.at.v) / 2};
        if (!enclosed(middle, ring) || enclosed(middle, hole)) continue;
        Loop joined(ring.begin(), ring.begin() + ptrdiff_t(o) + 1);
        for (size_t i = 0; i <= hole.size(); ++i)
            joined.push_back(hole[(h + i) % hole.size()]);
        joined.insert(joined.end(), ring.begin() + ptrdiff_t(o), ring.end());
        ring.swap(joined);
        return true;
    }
    return false;
}

// The loops nested by the even-odd rule: each loop inside an even number of
// others bounds a region, with the loops just inside it as its holes.
void cutLoops(std::vector<Loop>& loops, std::vector<std::array<uint32_t, 3>>& triangles,
              const CutPace& pace) {
    const size_t count = loops.size();
    // A point of each loop that lies on no other: one of its corners that
    // the other has not, or the middle of its first side.
    auto probe = [&](size_t i, size_t j) {
        for (const Node& node : loops[i]) {
            bool shared = false;
            for (const Node& other : loops[j])
                shared = shared || other.vertex == node.vertex;
            if (!shared) return node.at;
        }
        const Flat &a = loops[i][0].at, &b = loops[i][1].at;
        return Flat{(a.u + b.u) / 2, (a.v + b.v) / 2};
    };
    std::vector<std::vector<bool>> within(count, std::vector<bool>(count, false));
    std::vector<size_t> depth(count, 0);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j) {
            if (i == j) continue;
            if (pace) pace(loops[i].size() + loops[j].size());
            within[i][j] = enclosed(probe(i, j), loops[j]);
            depth[i] += within[i][j];
        }
    for (size_t outer = 0; outer < count; ++outer) {
        if (depth[outer] % 2 != 0) continue;
        Loop ring = loops[outer];
        if (area(ring) < 0) std::reverse(ring.begin(), ring.end());
        std::vector<Loop> holes;
        for (size_t i = 0; i < count; ++i)
            if (depth[i] == depth[outer] + 1 && within[i][outer]) {
                holes.push_back(loops[i]);
                if (area(holes.back()) > 0) std::reverse(holes.back().begin(), holes.back().end());
            }
        // From the rightmost hole leftwards, so that a bridge never has to
        // pass a hole not yet joined on its right.
        auto right = [](const Loop& loop) {
            long double u = loop[0].at.u;
            for (const Node& node : loop)
                u = std::max(u, node.at.u);
            return u;
        };
        std::sort(holes.begin(), holes.end(),
                  [&](const Loop& x, const Loop& y) { return right(x) > right(y); });
        for (size_t k = 0; k < holes.size(); ++k) {
            std::vector<const Loop*> others;
            for (size_t m = k + 1; m < holes.size(); ++m)
                others.push_back(&holes[m]);
            bridge(ring, holes[k], others, pace);
        }
        cutEars(ring, triangles, pace);
    }
}

} // namespace

void cutPolygon(const std::vector<ModelPoint>& points, std::span<const uint32_t> polygon,
                PolygonCut& cut, const CutPace& pace) {
    cut.sides.clear();
    cut.triangles.clear();
    const size_t n = polygon.size();
    if (n == 2) {
        if (polygon[0] != polygon[1]) cut.sides.push_back({polygon[0], polygon[1]});
        return;
    }
    if (n < 3) return;
    if (pace) pace(n);
    bool repeats = false;
    if (n <= 16) {
        for (size_t i = 0; i < n && !repeats; ++i)
            for (size_t j = i + 1; j < n && !repeats; ++j)
                repeats = polygon[i] == polygon[j];
    } else {
        std::vector<uint32_t> sorted(polygon.begin(), polygon.end());
        std::sort(sorted.begin(), sorted.end());
        repeats = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    }
    boundarySides(polygon, cut.sides, repeats);
    if (!repeats && n == 3) {
        cut.triangles.push_back({polygon[0], polygon[1], polygon[2]});
        return;
    }
    if (n > kMaxEarCut) {
        fan(polygon, cut.triangles);
        return;
    }

    std::vector<std::vector<uint32_t>> corners;
    if (repeats)
        corners = loopsOf(cut.sides);
    else
        corners.emplace_back(polygon.begin(), polygon.end());
    // The plane of the loop with the largest area: the loops of a polygon
    // written with a bridge may cancel out in the polygon's own normal.
    Plane plane;
    long double largest = 0;
    for (const auto& loop : corners) {
        const auto normal = newell(points, loop);
        const long double size = std::abs(normal[0]) + std::abs(normal[1]) + std::abs(normal[2]);
        if (size > largest) {
            largest = size;
            plane.choose(normal);
        }
    }
    if (!(largest > 0)) return; // no area
    std::vector<Loop> loops;
    for (const auto& loop : corners) {
        Loop& flat = loops.emplace_back();
        for (uint32_t v : loop)
            flat.push_back({v, plane.at(points[v])});
        if (area(flat) == 0) loops.pop_back();
    }
    if (loops.size() == 1) {
        Loop& loop = loops.front();
        if (area(loop) < 0) std::reverse(loop.begin(), loop.end());
        if (!repeats && convex(loop)) {
            fan(polygon, cut.triangles);
            return;
        }
        cutEars(loop, cut.triangles, pace);
        return;
    }
    cutLoops(loops, cut.triangles, pace);
}

} // namespace frangeur
