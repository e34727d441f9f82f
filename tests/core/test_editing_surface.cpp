// The view surfaces, the selection ring and the alone tests.

#include "tests/core/test_editing_support.h"

#include <stdexcept>

using namespace frangeur;
using namespace frangeur::testing;

// A fresh surface is 201 by 201 white pixels, and setPixel keeps any 32-bit value as given, such
// as 0x123456.
TEST(ViewSurface, StartsWhiteAndKeepsColoursExactly) {
    ViewSurface s;
    EXPECT_EQ(countColour(s, ColourWhite), 201 * 201);
    s.setPixel(0, 0, ColourBlack);
    s.setPixel(200, 200, ColourYellow);
    s.setPixel(7, 3, 0x123456);
    EXPECT_EQ(s.pixel(0, 0), ColourBlack);
    EXPECT_EQ(s.pixel(200, 200), ColourYellow);
    EXPECT_EQ(s.pixel(7, 3), 0x123456u);
    // Reading (3, 7) after writing (7, 3) shows the horizontal and vertical positions are not
    // swapped.
    EXPECT_EQ(s.pixel(3, 7), ColourWhite);
    s.fillWhite();
    EXPECT_EQ(countColour(s, ColourWhite), 201 * 201);
}

// Positions run from 0 to 200 on each axis; one step past either end throws, both when reading and
// when writing.
TEST(ViewSurface, RefusesPositionsOffTheSurface) {
    ViewSurface s;
    for (auto [h, v] : {std::pair{-1, 0}, {0, -1}, {201, 0}, {0, 201}}) {
        EXPECT_THROW(s.pixel(h, v), std::out_of_range) << h << "," << v;
        EXPECT_THROW(s.setPixel(h, v, ColourBlack), std::out_of_range) << h << "," << v;
    }
}

// revision counts only writes that change a pixel, and takeChangedRect returns the box around
// those changes, then empties it.
TEST(ViewSurface, ReportsWhatChangedForRepainting) {
    ViewSurface s;
    EXPECT_TRUE(s.takeChangedRect().empty());
    s.setPixel(10, 20, ColourWhite); // already white: nothing to repaint
    EXPECT_EQ(s.revision(), 0u);
    EXPECT_TRUE(s.takeChangedRect().empty());

    s.setPixel(10, 20, ColourBlack);
    s.setPixel(30, 5, ColourYellow);
    EXPECT_EQ(s.revision(), 2u);
    // The changes at (10, 20) and (30, 5) give the box from h 10 to 30 and v 5 to 20.
    EXPECT_EQ(s.takeChangedRect(), (PixelRect{10, 5, 30, 20}));
    EXPECT_TRUE(s.takeChangedRect().empty());

    s.fillWhite();
    // Revision goes from 2 to 4 because fillWhite changes only the two non-white pixels, and the
    // box returned is the one around them.
    EXPECT_EQ(s.revision(), 4u);
    EXPECT_EQ(s.takeChangedRect(), (PixelRect{10, 5, 30, 20}));
}

// The ring lists offsets with i outer and j inner, keeping those where i*i + j*j <= 24: 9 for each
// i from -2 to 2, 7 for |i| = 3 and 5 for |i| = 4, which makes 69.
TEST(SelectionRing, HasTheSixtyNineOffsetsOfTheDiscInOrder) {
    const auto& ring = ringOffsets();
    size_t n = 0;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            bool inside = i * i + j * j <= 24;
            if (!inside) continue;
            ASSERT_LT(n, ring.size());
            EXPECT_EQ(ring[n].i, i);
            EXPECT_EQ(ring[n].j, j);
            ++n;
        }
    EXPECT_EQ(n, 69u);
}

// The ring is 69 pixels minus the black centre, which makes 68 yellow. For example (4, 2) gives 20
// and is inside, while (4, 3) gives 25 and (-4, -4) gives 32, and both stay white.
TEST(SelectionRing, AtTheCentreTurnsSixtyEightPixelsYellowInEachView) {
    Scene scene;
    scene.Objets = {{100, 100, 100}};
    scene.Selection = 0;
    SceneViews views;
    views.paintPoint(scene.Objets[0]);
    MarquerSelection(views, scene.Objets[0]);
    for (View view : {View::XY, View::ZY}) {
        const ViewSurface& s = views.surface(view);
        EXPECT_EQ(countColour(s, ColourYellow), 68);
        EXPECT_EQ(countColour(s, ColourBlack), 1);
        EXPECT_EQ(s.pixel(100, 100), ColourBlack);
        EXPECT_EQ(s.pixel(104, 102), ColourYellow);
        EXPECT_EQ(s.pixel(96, 98), ColourYellow);
        EXPECT_EQ(s.pixel(104, 103), ColourWhite);
        EXPECT_EQ(s.pixel(103, 104), ColourWhite);
        EXPECT_EQ(s.pixel(96, 96), ColourWhite);
    }
    EffacerMarque(views, scene.Objets[0]);
    for (View view : {View::XY, View::ZY}) {
        EXPECT_EQ(countColour(views.surface(view), ColourYellow), 0);
        EXPECT_EQ(countColour(views.surface(view), ColourBlack), 1);
    }
}

TEST(SelectionRing, IsClippedAtTheEdges) {
    // Front corner (0, 0) keeps the 22 offsets with i, j >= 0, less the black
    // centre; the far corner of the side view keeps as many.
    SceneViews views;
    THoloObj p{0, 0, 200};
    views.paintPoint(p);
    MarquerSelection(views, p);
    EXPECT_EQ(countColour(views.ImageXY, ColourYellow), 21);
    EXPECT_EQ(views.ImageXY.pixel(4, 2), ColourYellow);
    EXPECT_EQ(views.ImageXY.pixel(4, 3), ColourWhite);
    EXPECT_EQ(countColour(views.ImageZY, ColourYellow), 21);
    // In the side view the point lies at Z = 200, so only offsets with i <= 0 fit; (196, 2) is the
    // offset (-4, 2).
    EXPECT_EQ(views.ImageZY.pixel(196, 2), ColourYellow);
    EXPECT_EQ(views.ImageZY.pixel(196, 3), ColourWhite);
    EXPECT_EQ(views.ImageZY.pixel(200, 0), ColourBlack);
    EffacerMarque(views, p);
    // Erasing leaves exactly one non-white pixel in each view: the point itself.
    EXPECT_EQ(countColour(views.ImageXY, ColourWhite), 201 * 201 - 1);
    EXPECT_EQ(countColour(views.ImageZY, ColourWhite), 201 * 201 - 1);
}

// Only white pixels turn yellow. The neighbour sits at offset (2, 1) in the front view, so 67
// pixels turn yellow there. In the side view it lies at Z 30, far from the disc, so all 68 turn
// yellow.
TEST(SelectionRing, NeverTouchesBlackPixels) {
    SceneViews views;
    THoloObj sel{100, 100, 100};
    THoloObj neighbour{102, 101, 30}; // inside the ring in the front view only
    views.paintPoint(sel);
    views.paintPoint(neighbour);
    MarquerSelection(views, sel);
    EXPECT_EQ(views.ImageXY.pixel(102, 101), ColourBlack);
    EXPECT_EQ(countColour(views.ImageXY, ColourYellow), 67);
    EXPECT_EQ(countColour(views.ImageZY, ColourYellow), 68);

    // Points painted over the ring after it was drawn stay black too.
    for (auto [h, v] : {std::pair{96, 100}, {100, 96}, {103, 103}})
        views.ImageXY.setPixel(h, v, ColourBlack);
    // Erasing turns back only yellow pixels, so the three black ones painted later stay black.
    // They sit inside the disc at offsets (-4, 0), (0, -4) and (3, 3).
    EffacerMarque(views, sel);
    EXPECT_EQ(countColour(views.ImageXY, ColourYellow), 0);
    // Five black pixels remain: the selected point, its neighbour and the three painted
    // afterwards.
    EXPECT_EQ(countColour(views.ImageXY, ColourBlack), 5);
    for (auto [h, v] : {std::pair{100, 100}, {102, 101}, {96, 100}, {100, 96}, {103, 103}})
        EXPECT_EQ(views.ImageXY.pixel(h, v), ColourBlack) << h << "," << v;
    EXPECT_EQ(countColour(views.ImageZY, ColourBlack), 2);
}

// The front test fails when any other point shares the selected point's X and Y, and the side test
// when one shares Z and Y. A single point is alone in both views, and exact duplicates make it
// alone in neither.
TEST(AloneTests, CompareCoordinatesOfTheSelectedPointWithAllOthers) {
    struct {
        std::vector<THoloObj> points;
        int selected;
        bool aloneXY;
        bool aloneZY;
    } cases[] = {
        {{{50, 50, 10}}, 0, true, true},
        {{{50, 50, 10}, {50, 50, 90}}, 0, false, true},
        {{{50, 50, 10}, {70, 50, 10}}, 1, true, false},
        {{{50, 50, 10}, {50, 51, 10}, {51, 50, 11}}, 0, true, true},
        {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 2, false, false},
    };
    for (const auto& c : cases) {
        Scene s;
        s.Objets = c.points;
        s.Selection = c.selected;
        EXPECT_EQ(SeulEnXY(s), c.aloneXY) << c.points.size() << " points, sel " << c.selected;
        EXPECT_EQ(SeulEnZY(s), c.aloneZY) << c.points.size() << " points, sel " << c.selected;
    }
}
