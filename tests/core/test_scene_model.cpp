/*
 * Checks the scene's starting state, with no objects, no selection and cursor and reference at
 * grid (100, 0, 100), and the texts shown for grid values.
 */
#include "scene/Scene.h"

#include <gtest/gtest.h>

using namespace frangeur;

TEST(SceneModel, StartsEmptyWithReferenceAtTheCentre) {
    Scene s;
    EXPECT_EQ(s.NbObjets(), 0);
    EXPECT_EQ(s.Selection, -1);
    EXPECT_EQ(s.Curseur, (TPoint3D{100, 0, 100}));
    EXPECT_EQ(s.PointRef, (TPoint3D{100, 0, 100}));
    EXPECT_EQ(s.Decalage, (TPoint3D{0, 0, 0}));
    EXPECT_FALSE(s.Glisser);
    EXPECT_EQ(s.Tolerance, 3);
}

TEST(SceneModel, CentredValues) {
    // centredText moves the origin to grid 100, so 0 to 200 reads -100 to 100.
    EXPECT_EQ(centredText(0), "-100");
    EXPECT_EQ(centredText(100), "0");
    EXPECT_EQ(centredText(200), "100");
}

TEST(SceneModel, DepthTexts) {
    struct {
        int z;
        const char* tz;
        const char* pz;
        char sep;
        const char* text;
    } cases[] = {
        {0, "0.5", "1", '.', "1"},      {20, "0.5", "1", '.', "1.05"}, {40, "0.5", "1", '.', "1.1"},
        {100, "0.5", "1", '.', "1.25"}, {200, "0.5", "1", '.', "1.5"}, {3, "2", "0", '.', "0.03"},
        {100, "0,5", "1", ',', "1,25"}, {1, "0.1", "1", '.', "1.001"},
    };
    // The cases fit pz plus z × tz / 200 written with sep: 20 × 0.5 / 200 gives 1.05; the last,
    // 1.0005 by that sum, is written 1.001.
    for (const auto& c : cases)
        EXPECT_EQ(depthText(c.z, c.tz, c.pz, c.sep), c.text) << c.z << " " << c.tz;
}
