// Placing points in the grid: the cube's corners, order along X, quarter
// turns and size, merging, and the limit of what a project holds.

#include "models/ModelFile.h"
#include "models/ModelImport.h"
#include "models/ModelPlacement.h"
#include "tests/core/models_test_support.h"

using namespace frangeur;
using namespace frangeur::test;

namespace {

class ModelImportTest : public ModelFilesTest {};

TEST(ModelPlacement, TheCubesVerticesLandOnTheGridsCorners) {
    // Model X to the right, Y up and Z towards the viewer: grid Y and Z flip.
    for (const char* file : {"cube.obj", "cube.off", "cube.ply"}) {
        SCOPED_TRACE(file);
        const Model cube = readModelFile(fixture(file));
        std::vector<THoloObj> expected;
        for (const ModelPoint& p : cube.points)
            expected.push_back({uint8_t(p.x > 0 ? 200 : 0), uint8_t(p.y > 0 ? 0 : 200),
                                uint8_t(p.z > 0 ? 0 : 200)});
        EXPECT_EQ(importPoints(cube, {}), expected);
        const Placement placement(cube.bounds, {}, 100);
        EXPECT_EQ(placement.gridPosition({1, 1, 1}), (ModelPoint{200, 0, 0}));
        EXPECT_EQ(placement.gridPosition({-1, -1, -1}), (ModelPoint{0, 200, 200}));
        EXPECT_EQ(placement.gridPosition({0, 0, 0}), (ModelPoint{100, 100, 100}));
    }
}

TEST(ModelPlacement, ThreeVerticesOnALineComeInOrderAlongX) {
    const std::vector<THoloObj> expected = {{0, 100, 100}, {67, 100, 100}, {200, 100, 100}};
    EXPECT_EQ(importModelFile(fixture("line.obj"), {}), expected);
}

TEST(ModelPlacement, QuarterTurnsAndSize) {
    // An L of three arms of lengths 4 (X), 2 (Y) and 1 (Z) from the origin.
    const Model ell =
        readModelBytes(ModelFormat::PointText, "0 0 0\n4 0 0\n0 2 0\n0 0 1\n", "l.xyz");
    struct {
        QuarterTurns turns;
        int32_t size;
        std::vector<THoloObj> points;
    } cases[] = {
        {{}, 100, {{0, 150, 125}, {200, 150, 125}, {0, 50, 125}, {0, 150, 75}}},
        // Half size: 112.5 rounds away from zero.
        {{}, 50, {{50, 125, 113}, {150, 125, 113}, {50, 75, 113}, {50, 125, 88}}},
        // About Z: X goes to Y, Y to -X.
        {{0, 0, 1}, 100, {{150, 200, 125}, {150, 0, 125}, {50, 200, 125}, {150, 200, 75}}},
        {{0, 0, 5}, 100, {{150, 200, 125}, {150, 0, 125}, {50, 200, 125}, {150, 200, 75}}},
        {{0, 0, -3}, 100, {{150, 200, 125}, {150, 0, 125}, {50, 200, 125}, {150, 200, 75}}},
        // About X: Y goes to Z (towards the viewer), Z to -Y.
        {{1, 0, 0}, 100, {{0, 75, 150}, {200, 75, 150}, {0, 75, 50}, {0, 125, 150}}},
        // About Y: Z goes to X, X to -Z (away from the viewer).
        {{0, 1, 0}, 100, {{75, 150, 0}, {75, 150, 200}, {75, 50, 0}, {125, 150, 0}}},
        {{4, 4, 4}, 100, {{0, 150, 125}, {200, 150, 125}, {0, 50, 125}, {0, 150, 75}}},
        // Two half turns about X and Y are one about Z.
        {{2, 2, 0}, 100, {{200, 50, 125}, {0, 50, 125}, {200, 150, 125}, {200, 50, 75}}},
        {{0, 0, 2}, 100, {{200, 50, 125}, {0, 50, 125}, {200, 150, 125}, {200, 50, 75}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.turns.x << c.turns.y << c.turns.z << " " << c.size);
        ImportSettings settings;
        settings.turns = c.turns;
        settings.sizePercent = c.size;
        EXPECT_EQ(importPoints(ell, settings), c.points);
    }
    for (int32_t size : {0, kMaxSizePercent + 1}) {
        ImportSettings settings;
        settings.sizePercent = size;
        EXPECT_THROW(importPoints(ell, settings), Error) << size;
    }
}

TEST(ModelPlacement, PointsInOneCellMergeIntoTheFirst) {
    const Model cloud =
        readModelBytes(ModelFormat::PointText, "0 0 0\n10 0 0\n0.02 0 0\n10 0 0\n5 0 0\n", "c.xyz");
    ImportSettings settings;
    EXPECT_EQ(importPoints(cloud, settings),
              (std::vector<THoloObj>{{0, 100, 100}, {200, 100, 100}, {100, 100, 100}}));
    settings.merge = false;
    EXPECT_EQ(
        importPoints(cloud, settings),
        (std::vector<THoloObj>{
            {0, 100, 100}, {200, 100, 100}, {0, 100, 100}, {200, 100, 100}, {100, 100, 100}}));
}

TEST(ModelPlacement, APointAloneSitsAtTheCentre) {
    const Model one = readModelBytes(ModelFormat::PointText, "7 -3 2\n7 -3 2\n", "un.xyz");
    EXPECT_EQ(importPoints(one, {}), (std::vector<THoloObj>{{100, 100, 100}}));
}

TEST_F(ModelImportTest, MoreThanAProjectHoldsIsRefused) {
    // 42 × 42 × 42 = 74088 points, each in a cell of its own.
    const fs::path file = write("grille.xyz", gridCloud(42));
    ImportSettings settings;
    settings.maxPoints = 100000;
    try {
        importModelFile(file, settings);
        ADD_FAILURE() << "74088 points imported";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "L'import de « grille.xyz » donnerait 74088 points, plus que les "
                               "65535 qu'un projet peut contenir : réduisez le nombre de points");
    }
    const Model model = readModelFile(file);
    EXPECT_EQ(modelPoints(model, settings).size(), 74088u); // what a preview shows
    settings.maxPoints = 65535;
    EXPECT_EQ(importPoints(model, settings).size(), 65535u);
}

} // namespace
