// Real models imported right: polygons written with a bridge to their hole,
// a size that makes the model larger than the cube, points added to the
// scene's with merging, a PLY header with words the format does not know,
// and an OBJ's points that use a vertex again.

#include "models/ModelFile.h"
#include "models/ModelImport.h"
#include "tests/core/models_test_support.h"

#include <cmath>
#include <set>

using namespace frangeur;
using namespace frangeur::test;

namespace {

Model objModel(const std::string& text) {
    return readModelBytes(ModelFormat::Obj, text, "essai.obj");
}

const char* const kSquareCorners = "v -2 -2 0\nv 2 -2 0\nv 2 2 0\nv -2 2 0\n"
                                   "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n";

// A square of side 6 with two holes of 1 × 2, each reached by a bridge from
// the same corner.
const char* const kTwoHoles = "v -3 -3 0\nv 3 -3 0\nv 3 3 0\nv -3 3 0\n"
                              "v -2 -1 0\nv -1 -1 0\nv -1 1 0\nv -2 1 0\n"
                              "v 1 -1 0\nv 2 -1 0\nv 2 1 0\nv 1 1 0\n"
                              "f 1 2 3 4 1 5 8 7 6 5 1 9 12 11 10 9\n";

bool inRect(const ModelPoint& p, double x0, double y0, double x1, double y1) {
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
}

// "Surface" covers what the polygon encloses by the even-odd rule: no point
// in a hole, whichever way the hole turns, its area left out, and the
// bridge no edge (the edges are the loops' sides).
TEST(RealModels, SurfacePointsStayOutOfHolesWrittenWithABridge) {
    const double ring = 16 * std::sin(2 * M_PI / 32) * (4 - 1); // two regular 32-gons
    struct {
        const char* name;
        Model model;
        double area;
        size_t edges;
        std::function<bool(const ModelPoint&)> inHole;
    } cases[] = {
        {"ring-bridge.obj", readModelFile(fixture("ring-bridge.obj")), ring, 64,
         // Inside the inner 32-gon, whose sides are cos(pi/32) from the centre.
         [](const ModelPoint& p) { return std::hypot(p.x, p.y) < std::cos(M_PI / 32) - 1e-9; }},
        {"square-hole.obj", readModelFile(fixture("square-hole.obj")), 12, 8,
         [](const ModelPoint& p) { return inRect(p, -1, -1, 1, 1); }},
        {"hole turning like the outside",
         objModel(std::string(kSquareCorners) + "f 1 2 3 4 1 5 6 7 8 5\n"), 12, 8,
         [](const ModelPoint& p) { return inRect(p, -1, -1, 1, 1); }},
        {"outside turning clockwise",
         objModel(std::string(kSquareCorners) + "f 4 3 2 1 4 8 7 6 5 8\n"), 12, 8,
         [](const ModelPoint& p) { return inRect(p, -1, -1, 1, 1); }},
        {"two holes", objModel(kTwoHoles), 36 - 2 - 2, 12,
         [](const ModelPoint& p) { return inRect(p, -2, -1, -1, 1) || inRect(p, 1, -1, 2, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(static_cast<double>(c.model.totalArea()), c.area, 1e-5); // 6 decimals
        EXPECT_EQ(c.model.edges.size(), c.edges);
        const auto points = samplePoints(c.model, {SamplingMode::Surface, 3000});
        ASSERT_EQ(points.size(), 3000u);
        const auto inside = std::count_if(points.begin(), points.end(), c.inHole);
        EXPECT_EQ(inside, 0);
    }
}

// Larger than the cube, the points that leave it are dropped and counted,
// none pressed onto its faces.
TEST(RealModels, ALargerSizeDropsWhatLeavesTheCube) {
    // 21 points from x = -1 to 1: at s %, grid x = 100 + 100 s/100 x.
    std::string text;
    for (int k = 0; k <= 20; ++k)
        text += std::to_string(-1 + 0.1 * k) + " 0 0\n";
    const Model line = readModelBytes(ModelFormat::PointText, text, "ligne.xyz");
    struct {
        int32_t size;
        size_t kept;
        uint8_t first, last; // grid x of the first and last points kept
    } cases[] = {
        {100, 21, 0, 200},
        {150, 13, 10, 190}, // -50 + 15 k for k = 4 to 16
        {300, 7, 10, 190},  // -200 + 30 k for k = 7 to 13
        {400, 5, 20, 180},  // -300 + 40 k for k = 8 to 12
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ImportSettings settings;
        settings.sizePercent = c.size;
        const PlacedPoints placed = placedModelPoints(line, settings);
        ASSERT_EQ(placed.points.size(), c.kept);
        EXPECT_EQ(placed.outside, 21 - c.kept);
        EXPECT_EQ(placed.points.front().X, c.first);
        EXPECT_EQ(placed.points.back().X, c.last);
        EXPECT_EQ(importPoints(line, settings), placed.points);
    }
}

// Added with merging, the imported points whose cell the scene holds
// already are left out; without merging, or in place of the scene's, all
// of them come.
TEST(RealModels, PointsAddedWithMergingSkipTheScenesCells) {
    const std::vector<THoloObj> scene = {{0, 0, 0}, {200, 200, 200}, {5, 6, 7}};
    const std::vector<THoloObj> imported = {{0, 0, 0}, {1, 2, 3}, {5, 6, 7}, {200, 200, 199}};
    EXPECT_EQ(pointsToAdd(scene, imported, true),
              (std::vector<THoloObj>{{1, 2, 3}, {200, 200, 199}}));
    EXPECT_EQ(pointsToAdd(scene, imported, false), imported);
    EXPECT_EQ(pointsToAdd({}, imported, true), imported);

    // Importing the cube twice onto the same scene adds nothing the second time.
    const Model cube = readModelFile(fixture("cube.obj"));
    std::vector<THoloObj> points = importPoints(cube, {});
    ASSERT_EQ(points.size(), 8u);
    EXPECT_TRUE(pointsToAdd(points, importPoints(cube, {}), true).empty());
}

// A header line that the format does not know (an exporter's signature
// without "comment") is a comment, while the elements read are still
// checked.
TEST(RealModels, PlyHeaderLinesWithoutKeywordAreComments) {
    const Model blender = readModelFile(fixture("blender.ply"));
    EXPECT_EQ(blender.points.size(), 8u);
    EXPECT_EQ(blender.edges.size(), 12u);
    EXPECT_EQ(blender.triangles.size(), 12u);
    EXPECT_EQ(blender.bounds.min, (ModelPoint{-1, -1, -1}));
    EXPECT_EQ(blender.bounds.max, (ModelPoint{1, 1, 1}));

    const std::string noZ = "ply\nformat ascii 1.0\nCreated by an exporter\nelement vertex 1\n"
                            "property float x\nproperty float y\nend_header\n0 0\n";
    try {
        readModelBytes(ModelFormat::Ply, noZ, "sans-z.ply");
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Le fichier « sans-z.ply » a un en-tête PLY incorrect : les "
                               "coordonnées x, y, z des sommets ne sont pas déclarées");
    }
}

// Points of an OBJ that use one vertex again are one point when merging:
// the 24 points on the cube's 8 corners, 17 of them on the first, give the
// 8 corners whatever the maximum; without merging they are all taken.
TEST(RealModels, RepeatedPointsMergeUnlessAskedNotTo) {
    const Model corners = readModelFile(fixture("corner-points.obj"));
    ASSERT_TRUE(corners.isCloud());
    EXPECT_EQ(corners.points.size(), 24u);
    EXPECT_EQ(corners.distinctPoints.size(), 8u);
    struct {
        bool merge;
        uint32_t maxPoints;
        size_t count, cells;
    } cases[] = {
        {true, 500, 8, 8},   {true, 8, 8, 8},  {true, 4, 4, 4},
        {false, 500, 24, 8}, {false, 8, 8, 3}, // thinned evenly among the 24: mostly the first
                                               // corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.merge << " " << c.maxPoints);
        ImportSettings settings;
        settings.merge = c.merge;
        settings.maxPoints = c.maxPoints;
        EXPECT_EQ(sampleCount(corners, settings.samplingSettings()), c.count);
        const std::vector<THoloObj> points = importPoints(corners, settings);
        EXPECT_EQ(points.size(), c.merge ? c.cells : c.count);
        std::set<std::tuple<int, int, int>> cells;
        for (const THoloObj& p : points)
            cells.insert({p.X, p.Y, p.Z});
        EXPECT_EQ(cells.size(), c.cells);
    }
    // A text cloud that holds a point twice is merged alike.
    const Model twice = readModelBytes(ModelFormat::PointText, "0 0 0\n1 1 1\n0 0 0\n", "d.xyz");
    EXPECT_EQ(twice.distinctPoints, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(sampleCount(twice, {SamplingMode::Vertices, 500, true}), 2u);
    EXPECT_EQ(sampleCount(twice, {SamplingMode::Vertices, 500, false}), 3u);
}

} // namespace
