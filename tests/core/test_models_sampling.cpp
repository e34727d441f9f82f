// The three sampling modes: their counts, points on the edges or the surface
// spread evenly, thinning, fallbacks and determinism.

#include "models/ModelFile.h"
#include "models/ModelImport.h"
#include "models/ModelSampling.h"
#include "tests/core/models_test_support.h"

#include <cmath>
#include <map>

using namespace frangeur;
using namespace frangeur::test;

namespace {

Model objModel(const std::string& text) {
    return readModelBytes(ModelFormat::Obj, text, "essai.obj");
}

// A tetrahedron with no face or edge along an axis.
const char* const kTetrahedron = "v 0.3 -0.2 0.1\nv 2.1 0.4 -0.5\nv 0.7 1.9 0.2\nv 0.5 0.6 1.7\n"
                                 "f 1 2 3\nf 1 4 2\nf 2 4 3\nf 3 4 1\n";

struct Vec {
    double x, y, z;
};
Vec operator-(const ModelPoint& a, const ModelPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double distanceToSegment(const ModelPoint& p, const ModelPoint& a, const ModelPoint& b) {
    const Vec ab = b - a, ap = p - a;
    const double t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0, 1.0);
    const ModelPoint q{a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z};
    const Vec d = p - q;
    return std::sqrt(dot(d, d));
}

// Whether p lies in triangle abc: in its plane and inside its three sides.
bool inTriangle(const ModelPoint& p, const ModelPoint& a, const ModelPoint& b,
                const ModelPoint& c) {
    const Vec n = cross(b - a, c - a);
    const double area2 = std::sqrt(dot(n, n));
    const double eps = 1e-12;
    if (std::abs(dot(p - a, n)) / area2 > eps) return false;
    return dot(cross(b - a, p - a), n) >= -eps * area2 &&
           dot(cross(c - b, p - b), n) >= -eps * area2 &&
           dot(cross(a - c, p - c), n) >= -eps * area2;
}

TEST(ModelSampling, EachModeGivesItsCount) {
    const Model cube = readModelFile(fixture("cube.obj"));
    const Model line = readModelFile(fixture("line.obj"));
    struct {
        const Model& model;
        SamplingMode mode;
        uint32_t maxPoints;
        size_t count;
    } cases[] = {
        {cube, SamplingMode::Vertices, 500, 8}, {cube, SamplingMode::Vertices, 8, 8},
        {cube, SamplingMode::Vertices, 5, 5},   {cube, SamplingMode::Edges, 24, 24},
        {cube, SamplingMode::Edges, 1, 1},      {cube, SamplingMode::Surface, 60, 60},
        {cube, SamplingMode::Surface, 7, 7},    {cube, SamplingMode::Surface, 500, 500},
        {line, SamplingMode::Surface, 500, 3},  {line, SamplingMode::Edges, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << c.maxPoints);
        const SamplingSettings settings{c.mode, c.maxPoints};
        EXPECT_EQ(sampleCount(c.model, settings), c.count);
        EXPECT_EQ(samplePoints(c.model, settings).size(), c.count);
    }
}

TEST(ModelSampling, EdgePointsLieEvenlyOnTheEdges) {
    // On the cube, 120 points: 10 an edge, 0.2 apart, the first 0.1 from a
    // corner; a point is on an edge when two of its coordinates are ±1.
    const Model cube = readModelFile(fixture("cube.obj"));
    std::map<std::array<double, 3>, std::vector<double>> byEdge;
    for (const ModelPoint& p : samplePoints(cube, {SamplingMode::Edges, 120})) {
        const double c[3] = {p.x, p.y, p.z};
        int free = -1;
        for (int i = 0; i < 3; ++i)
            if (std::abs(c[i]) != 1) {
                ASSERT_EQ(free, -1) << p.x << " " << p.y << " " << p.z;
                free = i;
            }
        ASSERT_NE(free, -1);
        std::array<double, 3> key{c[0], c[1], c[2]};
        key[size_t(free)] = 0;
        byEdge[key].push_back(c[free]);
    }
    ASSERT_EQ(byEdge.size(), 12u);
    for (auto& [edge, along] : byEdge) {
        std::sort(along.begin(), along.end());
        ASSERT_EQ(along.size(), 10u);
        for (size_t i = 0; i < along.size(); ++i)
            EXPECT_NEAR(along[i], -0.9 + 0.2 * double(i), 1e-12);
    }

    // On the tetrahedron, every point lies on one of its six edges.
    const Model tetra = objModel(kTetrahedron);
    ASSERT_EQ(tetra.edges.size(), 6u);
    for (const ModelPoint& p : samplePoints(tetra, {SamplingMode::Edges, 97})) {
        double nearest = INFINITY;
        for (const auto& [a, b] : tetra.edges)
            nearest = std::min(nearest, distanceToSegment(p, tetra.points[a], tetra.points[b]));
        EXPECT_LT(nearest, 1e-12);
    }
}

TEST(ModelSampling, SurfacePointsLieEvenlyOnTheSurface) {
    // On the cube, 600 points: 100 a face, and 4 ± 2 in each of the 25
    // squares of a 5 × 5 division of a face.
    const Model cube = readModelFile(fixture("cube.obj"));
    std::map<std::pair<int, int>, std::map<std::pair<int, int>, int>> byFace;
    for (const ModelPoint& p : samplePoints(cube, {SamplingMode::Surface, 600})) {
        const double c[3] = {p.x, p.y, p.z};
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            ASSERT_LE(std::abs(c[i]), 1.0);
            if (std::abs(std::abs(c[i]) - 1) < 1e-12) axis = i;
        }
        ASSERT_NE(axis, -1) << p.x << " " << p.y << " " << p.z;
        const double u = c[(axis + 1) % 3], v = c[(axis + 2) % 3];
        auto square = [](double t) { return std::min(4, int((t + 1) / 2 * 5)); };
        ++byFace[{axis, c[axis] > 0}][{square(u), square(v)}];
    }
    ASSERT_EQ(byFace.size(), 6u);
    for (const auto& [face, squares] : byFace) {
        int total = 0;
        EXPECT_EQ(squares.size(), 25u);
        for (const auto& [square, n] : squares) {
            total += n;
            EXPECT_GE(n, 2);
            EXPECT_LE(n, 6);
        }
        EXPECT_EQ(total, 100);
    }

    // On the tetrahedron, every point lies in one of its triangles.
    const Model tetra = objModel(kTetrahedron);
    for (const ModelPoint& p : samplePoints(tetra, {SamplingMode::Surface, 211})) {
        bool inside = false;
        for (const auto& [a, b, c] : tetra.triangles)
            inside = inside || inTriangle(p, tetra.points[a], tetra.points[b], tetra.points[c]);
        EXPECT_TRUE(inside) << p.x << " " << p.y << " " << p.z;
    }
}

// An L-shaped hexagon whose first corner cannot see the others: cut along
// its shape, whichever way it turns, its surface points stay out of its notch
// and fill its three unit squares alike.
TEST(ModelSampling, AConcavePolygonIsCutAlongItsShape) {
    const std::string corners = "v 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nv 0 0 0\nv 2 0 0\n";
    for (const char* face : {"f 1 2 3 4 5 6\n", "f 6 5 4 3 2 1\n"}) {
        SCOPED_TRACE(face);
        const Model ell = objModel(corners + face);
        EXPECT_EQ(ell.triangles.size(), 4u);
        EXPECT_EQ(ell.totalArea(), 3);
        std::map<std::pair<int, int>, int> squares;
        for (const ModelPoint& p : samplePoints(ell, {SamplingMode::Surface, 300})) {
            ASSERT_TRUE(p.x >= 0 && p.x <= 2 && p.y >= 0 && p.y <= 2 && p.z == 0);
            ASSERT_FALSE(p.x > 1 && p.y > 1) << p.x << " " << p.y;
            ++squares[{int(std::min(p.x, 1.999)), int(std::min(p.y, 1.999))}];
        }
        ASSERT_EQ(squares.size(), 3u);
        for (const auto& [square, n] : squares) {
            EXPECT_GE(n, 95);
            EXPECT_LE(n, 105);
        }
    }
}

TEST(ModelSampling, VerticesAreThinnedEvenlyInTheirOrder) {
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += std::to_string(i) + " 0 0\n";
    const Model cloud = readModelBytes(ModelFormat::PointText, text, "dix.xyz");
    struct {
        uint32_t maxPoints;
        std::vector<double> xs;
    } cases[] = {
        {4, {1, 3, 6, 8}},
        {1, {5}},
        {5, {1, 3, 5, 7, 9}},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {500, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        std::vector<double> xs;
        for (const ModelPoint& p : samplePoints(cloud, {SamplingMode::Surface, c.maxPoints}))
            xs.push_back(p.x);
        EXPECT_EQ(xs, c.xs) << c.maxPoints;
    }
}

TEST(ModelSampling, AModelWithoutAreaOrEdgesFallsBack) {
    // A polyline has edges and no area; three vertices on a line as a face
    // have edges and an area of zero; a cloud has neither.
    const Model polyline = objModel("v 0 0 0\nv 1 0 0\nv 1 1 0\nl 1 2 3\n");
    const Model flat = objModel("v 0 0 0\nv 1 0 0\nv 3 0 0\nf 1 2 3\n");
    const Model cloud = readModelFile(fixture("line.obj"));
    EXPECT_EQ(effectiveMode(polyline, SamplingMode::Surface), SamplingMode::Edges);
    EXPECT_EQ(effectiveMode(flat, SamplingMode::Surface), SamplingMode::Edges);
    EXPECT_EQ(effectiveMode(cloud, SamplingMode::Surface), SamplingMode::Vertices);
    EXPECT_EQ(effectiveMode(cloud, SamplingMode::Edges), SamplingMode::Vertices);
    const std::vector<ModelPoint> expected = {
        {0.25, 0, 0}, {0.75, 0, 0}, {1, 0.25, 0}, {1, 0.75, 0}};
    EXPECT_EQ(samplePoints(polyline, {SamplingMode::Surface, 4}), expected);
}

TEST(ModelSampling, SameFileAndSettingsGiveTheSamePoints) {
    for (SamplingMode mode : {SamplingMode::Vertices, SamplingMode::Edges, SamplingMode::Surface}) {
        ImportSettings settings;
        settings.sampling = mode;
        settings.maxPoints = 300;
        settings.merge = false;
        const auto first = importModelFile(fixture("cube.ply"), settings);
        EXPECT_EQ(importModelFile(fixture("cube.ply"), settings), first);
        // The same cube from another format gives the same points.
        EXPECT_EQ(importModelFile(fixture("cube.off"), settings), first);
    }
}

TEST(ModelSampling, AMaximumOutOfRangeIsRefused) {
    const Model cube = readModelFile(fixture("cube.obj"));
    for (uint32_t n : {0u, kMaxSamplePoints + 1})
        EXPECT_THROW(samplePoints(cube, {SamplingMode::Surface, n}), Error) << n;
    EXPECT_EQ(samplePoints(cube, {SamplingMode::Edges, kMaxSamplePoints}).size(),
              size_t(kMaxSamplePoints));
}

} // namespace
