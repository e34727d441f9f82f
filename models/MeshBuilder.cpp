/*
 * Builds a Model from what a ModelSource reports. Each point is merged by exact position through
 * PositionTable, so that repeated positions share one index. Polygons are cut into triangles and
 * sides, and each side goes through edge, which keeps one copy of each undirected edge in a second
 * hash table. finish drops the tables, then either rebuilds a point cloud in the given order or,
 * when usedOnly, keeps only the points in use. finishModel then fills the bounds and the running
 * sums. Every buffer grows through the MemoryBudget, and long passes call source.pace.
 */
#include "models/MeshBuilder.h"

#include <cmath>
#include <cstring>

namespace frangeur {

namespace {

// The step between two paces of the last passes, in elements.
constexpr size_t kPaceEvery = 1 << 14;

// Spreads the input's bits over the whole word: the low bits then pick the slot and the high bits
// make the tag.
uint64_t mix(uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

uint64_t hashOf(const ModelPoint& p) {
    auto bits = [](double d) {
        // -0 and +0 get the same bits, so they land in the same slot.
        if (d == 0) d = 0; // -0 as +0
        uint64_t b = 0;
        std::memcpy(&b, &d, sizeof b);
        return b;
    };
    // Nested, so swapping coordinates changes the hash: (1,2,3) and (3,2,1) mix differently.
    return mix(bits(p.x) ^ mix(bits(p.y) ^ mix(bits(p.z))));
}

std::string count(size_t n) {
    return std::to_string(n);
}

// Open addressing with linear probing in a table of a power of two slots,
// at most half full.
size_t slotOf(uint64_t hash, size_t slots) {
    // slots is a power of two, so the mask keeps the low bits: hash 0x1234 in 64 slots gives slot
    // 52.
    return static_cast<size_t>(hash) & (slots - 1);
}

// The high half of a position table's slot: the high bits of the hash.
constexpr uint64_t kTagMask = ~uint64_t(0) << 32;

} // namespace

// Returns the index of the first point stored at the position of points[index], inserting index
// when the position is new. A slot holds the hash's high 32 bits above index + 1, so 0 means empty
// and index 0 is stored as 1.
uint32_t PositionTable::first(const std::vector<ModelPoint>& points, uint32_t index) {
    // Growing before the insertion keeps the table at most half full, so the probe loop always
    // meets an empty slot.
    if ((count_ + 1) * 2 > slots_.size()) grow(points);
    const ModelPoint& p = points[index];
    const uint64_t hash = hashOf(p);
    const uint64_t tag = hash & kTagMask;
    for (size_t i = slotOf(hash, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
        const uint64_t held = slots_[i];
        if (held == 0) {
            slots_[i] = tag | (uint64_t(index) + 1);
            ++count_;
            return index;
        }
        // The hash's high bits, kept in the slot, spare most visits to the
        // points themselves.
        if ((held & kTagMask) == tag) {
            // Subtracting 1 leaves the tag in the high bits, but the cast to 32 bits drops it,
            // leaving only the index.
            const auto other = static_cast<uint32_t>(held - 1);
            if (points[other] == p) return other;
        }
    }
}

uint32_t PositionTable::merge(std::vector<ModelPoint>& points, const ModelPoint& p) {
    // The point is pushed first so that first can look at it by index; a duplicate is popped
    // again, leaving points as before.
    budget_.reserveMore(points);
    points.push_back(p);
    const auto last = static_cast<uint32_t>(points.size() - 1);
    const uint32_t found = first(points, last);
    if (found != last) points.pop_back();
    return found;
}

void PositionTable::grow(const std::vector<ModelPoint>& points) {
    // Doubles from at least 64 slots; each held slot is placed again by its point's hash, since a
    // slot's position depends on the table size.
    const size_t size = std::max<size_t>(64, 2 * slots_.size());
    budget_.grow(slots_.size() * sizeof(uint64_t), size * sizeof(uint64_t));
    std::vector<uint64_t> slots(size, 0);
    for (uint64_t held : slots_) {
        if (held == 0) continue;
        size_t i = slotOf(hashOf(points[static_cast<uint32_t>(held - 1)]), size);
        while (slots[i] != 0)
            i = (i + 1) & (size - 1);
        slots[i] = held;
    }
    slots_.swap(slots);
    // After the swap, slots holds the old table, whose memory goes back to the budget.
    budget_.release(slots.capacity() * sizeof(uint64_t));
}

void PositionTable::clear() {
    budget_.release(slots_);
    count_ = 0;
}

MeshBuilder::MeshBuilder(ModelSource& source, MemoryBudget& budget)
    : source_(source), budget_(budget), positions_(budget) {
    model_.name = source.name();
}

uint32_t MeshBuilder::merged(const ModelPoint& p) {
    // Non-finite coordinates are refused before they reach the position table.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        throw source_.error("contient des coordonnées qui ne sont pas des nombres");
    return positions_.merge(model_.points, p);
}

void MeshBuilder::expectVertices(uint64_t n) {
    // expectVertices only reserves; vertex still checks the limit as each vertex comes.
    if (n > kMaxModelPoints)
        throw source_.error("contient plus de " + count(kMaxModelPoints) + " sommets");
    budget_.reserveMore(fileVertices_, static_cast<size_t>(n));
    budget_.reserveMore(model_.points, static_cast<size_t>(n));
}

void MeshBuilder::vertex(const ModelPoint& p) {
    // File vertices are counted, not merged points, so repeated positions still count toward the
    // limit.
    if (fileVertices_.size() == kMaxModelPoints)
        throw source_.error("contient plus de " + count(kMaxModelPoints) + " sommets");
    budget_.reserveMore(fileVertices_);
    fileVertices_.push_back(merged(p));
}

void MeshBuilder::polygon(std::span<const uint32_t> corners) {
    corners_.clear();
    budget_.reserveMore(corners_, corners.size());
    for (uint32_t c : corners)
        corners_.push_back(fileVertices_[c]);
    addPolygon(corners_);
}

void MeshBuilder::line(std::span<const uint32_t> corners) {
    // Zero or one corner goes through polygon, which keeps a single corner as a lone point and
    // ignores none.
    if (corners.size() < 2) {
        polygon(corners);
        return;
    }
    source_.pace(corners.size());
    lines_ = true;
    // A line of n corners gives n - 1 edges between neighbours; it is not closed.
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        edge(fileVertices_[corners[i]], fileVertices_[corners[i + 1]]);
}

void MeshBuilder::face(std::span<const ModelPoint> corners) {
    // Checked before merging, so corners that would merge still count toward the limit.
    if (model_.points.size() + corners.size() > kMaxModelPoints)
        throw source_.error("contient plus de " + count(kMaxModelPoints) + " sommets");
    corners_.clear();
    budget_.reserveMore(corners_, corners.size());
    for (const ModelPoint& p : corners)
        corners_.push_back(merged(p));
    addPolygon(corners_);
}

void MeshBuilder::expectTriangles(uint64_t n) {
    budget_.reserveMore(model_.triangles, static_cast<size_t>(n));
}

void MeshBuilder::addPolygon(std::span<const uint32_t> corners) {
    // Pace comes before the empty test, so every call reports its work.
    source_.pace(corners.size());
    if (corners.empty()) return;
    // A single corner makes no edge or triangle; elementPoints_ keeps it so that finish and
    // keepOnlyUsed treat it as used.
    if (corners.size() == 1) {
        budget_.reserveMore(elementPoints_);
        elementPoints_.push_back(corners[0]);
        return;
    }
    lines_ = true;
    // cut_ is reused from call to call; its sides become edges and its triangles are appended to
    // the model.
    cutPolygon(model_.points, corners, cut_, [this](uint64_t work) { source_.pace(work); });
    for (const auto& [a, b] : cut_.sides)
        edge(a, b);
    if (cut_.triangles.empty()) return;
    budget_.reserveMore(model_.triangles, cut_.triangles.size());
    model_.triangles.insert(model_.triangles.end(), cut_.triangles.begin(), cut_.triangles.end());
}

void MeshBuilder::edge(uint32_t a, uint32_t b) {
    // An edge between a point and itself is dropped.
    if (a == b) return;
    // Lookup uses the sorted ends, so a-b and b-a are one edge, but the edge is stored in the
    // order first met.
    const uint32_t lo = std::min(a, b), hi = std::max(a, b);
    auto& edges = model_.edges;
    // A slot holds an edge's index + 1 under the high bits of its hash, so
    // that most probes need not look at the edge itself: the budget keeps
    // the edges far fewer than the index's bits allow.
    constexpr uint32_t kIndexBits = 27, kIndexMask = (uint32_t(1) << kIndexBits) - 1;
    auto hashOfEdge = [](uint32_t x, uint32_t y) { return mix(uint64_t(x) << 32 | y); };
    auto tagOf = [](uint64_t hash) { return static_cast<uint32_t>(hash >> 32) & ~kIndexMask; };
    // With kIndexMask = 134217727, the edge count stays at most kIndexMask - 1, so index + 1
    // always fits in 27 bits.
    if (edges.size() + 1 >= kIndexMask)
        throw source_.error("est trop grand : son modèle a plus de " + count(kIndexMask - 1) +
                            " arêtes");
    // Same growth as PositionTable::grow: at most half full, doubling from 64, each slot placed
    // again by its edge's sorted hash.
    if ((edges.size() + 1) * 2 > edgeSlots_.size()) {
        const size_t size = std::max<size_t>(64, 2 * edgeSlots_.size());
        budget_.grow(edgeSlots_.size() * sizeof(uint32_t), size * sizeof(uint32_t));
        std::vector<uint32_t> slots(size, 0);
        for (uint32_t held : edgeSlots_) {
            if (held == 0) continue;
            const auto& e = edges[(held & kIndexMask) - 1];
            size_t i = slotOf(hashOfEdge(std::min(e[0], e[1]), std::max(e[0], e[1])), size);
            while (slots[i] != 0)
                i = (i + 1) & (size - 1);
            slots[i] = held;
        }
        budget_.release(edgeSlots_);
        edgeSlots_.swap(slots);
    }
    const uint64_t hash = hashOfEdge(lo, hi);
    const uint32_t tag = tagOf(hash);
    for (size_t i = slotOf(hash, edgeSlots_.size());; i = (i + 1) & (edgeSlots_.size() - 1)) {
        const uint32_t held = edgeSlots_[i];
        if (held == 0) {
            budget_.reserveMore(edges);
            edges.push_back({a, b});
            edgeSlots_[i] = tag | static_cast<uint32_t>(edges.size());
            return;
        }
        // A different tag means a different edge, so probing goes on.
        if ((held & ~kIndexMask) != tag) continue;
        const auto& e = edges[(held & kIndexMask) - 1];
        if (std::min(e[0], e[1]) == lo && std::max(e[0], e[1]) == hi) return;
    }
}

// Marks each point used by an edge, a triangle or a lone corner with 0, then numbers the marked
// ones in their old order. The points are compacted in place: kept never passes i, so no point is
// overwritten before it is read.
void MeshBuilder::keepOnlyUsed() {
    const size_t n = model_.points.size();
    constexpr uint32_t kUnused = UINT32_MAX;
    std::vector<uint32_t> renumbered;
    budget_.reserveExactly(renumbered, n);
    renumbered.assign(n, kUnused);
    for (const auto& [a, b] : model_.edges)
        renumbered[a] = renumbered[b] = 0;
    for (const auto& t : model_.triangles)
        for (uint32_t v : t)
            renumbered[v] = 0;
    for (uint32_t v : elementPoints_)
        renumbered[v] = 0;
    uint32_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i % kPaceEvery == 0) source_.pace(kPaceEvery);
        if (renumbered[i] == kUnused) continue;
        renumbered[i] = kept;
        model_.points[kept++] = model_.points[i];
    }
    model_.points.resize(kept);
    for (auto& [a, b] : model_.edges) {
        a = renumbered[a];
        b = renumbered[b];
    }
    for (auto& t : model_.triangles)
        for (uint32_t& v : t)
            v = renumbered[v];
    source_.pace(model_.edges.size() + model_.triangles.size());
    budget_.release(renumbered);
}

Model MeshBuilder::finish(Cloud cloud, bool usedOnly) {
    positions_.clear();
    budget_.release(edgeSlots_);
    budget_.release(corners_);
    // Without any edge or triangle the model is a cloud: its points are rebuilt in the order
    // given, one per entry, repeats included.
    if (!lines_) {
        // ElementPoints falls back to the file vertices when no lone corner came.
        const bool fromElements = cloud == Cloud::ElementPoints && !elementPoints_.empty();
        const std::vector<uint32_t>& order = fromElements ? elementPoints_ : fileVertices_;
        std::vector<ModelPoint> points;
        budget_.reserveExactly(points, order.size());
        // The points merged already tell which come first at their position.
        std::vector<uint32_t> distinct;
        budget_.reserveExactly(distinct, order.size());
        std::vector<bool> seen(model_.points.size(), false);
        // seen is a bit vector, so its cost is its capacity in bits divided by 8.
        budget_.grow(0, seen.capacity() / 8);
        for (size_t i = 0; i < order.size(); ++i) {
            if (i % kPaceEvery == 0) source_.pace(kPaceEvery);
            points.push_back(model_.points[order[i]]);
            // distinct holds positions in the new list, one per merged point, at its first use:
            // order 5, 3, 5 gives 0, 1.
            if (!seen[order[i]]) distinct.push_back(static_cast<uint32_t>(i));
            seen[order[i]] = true;
        }
        budget_.release(seen.capacity() / 8);
        budget_.release(model_.points);
        model_.points = std::move(points);
        // Kept only when some position repeats; otherwise every point is distinct and the list is
        // dropped.
        if (distinct.size() < model_.points.size())
            model_.distinctPoints = std::move(distinct);
        else
            budget_.release(distinct);
    } else if (usedOnly) {
        keepOnlyUsed();
    }
    budget_.release(fileVertices_);
    budget_.release(elementPoints_);
    // false because finish has already built distinctPoints for a cloud.
    finishModel(model_, source_, budget_, false);
    return std::move(model_);
}

namespace {

struct Vec {
    // Differences are taken in long double, so close coordinates lose less precision.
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

void finishModel(Model& model, ModelSource& source, MemoryBudget& budget, bool findDistinct) {
    // An empty model is refused before front() is read.
    if (model.points.empty()) throw source.error("ne contient aucun point");
    const auto& pts = model.points;
    ModelBounds& b = model.bounds;
    b.min = b.max = pts.front();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i % kPaceEvery == 0) source.pace(kPaceEvery);
        const ModelPoint& p = pts[i];
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }

    // Prefix sums with a leading 0: edges of length 3 and 4 give 0, 3, 7, so edge i's length is
    // sum[i + 1] - sum[i].
    budget.reserveExactly(model.edgeLengthSums, model.edges.size() + 1);
    model.edgeLengthSums.push_back(0);
    for (size_t i = 0; i < model.edges.size(); ++i) {
        if (i % kPaceEvery == 0) source.pace(kPaceEvery);
        const auto& [a, c] = model.edges[i];
        model.edgeLengthSums.push_back(model.edgeLengthSums.back() + length(pts[c] - pts[a]));
    }

    budget.reserveExactly(model.triangleAreaSums, model.triangles.size() + 1);
    model.triangleAreaSums.push_back(0);
    for (size_t i = 0; i < model.triangles.size(); ++i) {
        if (i % kPaceEvery == 0) source.pace(kPaceEvery);
        const auto& [a, c, d] = model.triangles[i];
        // Half the cross product's length is the area: corners (0,0,0), (2,0,0) and (0,2,0) give 4
        // / 2 = 2.
        model.triangleAreaSums.push_back(model.triangleAreaSums.back() +
                                         length(cross(pts[c] - pts[a], pts[d] - pts[a])) / 2);
    }

    // Distinct points are looked for only in clouds, and only when asked.
    if (!findDistinct || !model.isCloud()) return;
    // The first point of each position; kept only when some position repeats.
    std::vector<uint32_t> distinct;
    budget.reserveExactly(distinct, pts.size());
    {
        PositionTable table(budget);
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i % kPaceEvery == 0) source.pace(kPaceEvery);
            const auto index = static_cast<uint32_t>(i);
            // first returns index only for the first point at its position.
            if (table.first(pts, index) == index) distinct.push_back(index);
        }
    }
    if (distinct.size() < pts.size())
        model.distinctPoints = std::move(distinct);
    else
        budget.release(distinct);
}

} // namespace frangeur
