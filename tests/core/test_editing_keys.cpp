// The point-editing keys: Escape, keypad + and -, arrows, Page Up / Page Down.

#include "scene/KeyCodes.h"
#include "tests/core/test_editing_support.h"

using namespace frangeur;
using namespace frangeur::testing;

using Calls = std::vector<std::string>;

namespace {
const std::vector<THoloObj> threePoints{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
}

// KeypadPlus selects the next point and wraps from the last to 0. KeypadMinus selects the previous
// one and wraps from 0 to the last. From no selection they start at the first or the last point.
// The fields are written, the group and delete are enabled, and PointRef becomes (X, 0, Z) of the
// new point.
TEST_F(Editing, KeypadPlusAndMinusCycleThroughThePoints) {
    struct {
        int selectedBefore;
        int key;
        int selectedAfter;
    } cases[] = {
        {2, keys::KeypadPlus, 0},   {-1, keys::KeypadPlus, 0}, {0, keys::KeypadPlus, 1},
        {1, keys::KeypadPlus, 2},   {2, keys::KeypadMinus, 1}, {0, keys::KeypadMinus, 2},
        {-1, keys::KeypadMinus, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.selectedBefore) + " key " + std::to_string(c.key));
        load(threePoints, c.selectedBefore);
        // The drag flag and offset are set beforehand, so the checks below show the keys leave
        // them untouched.
        scene.Glisser = true;
        scene.Decalage = TPoint3D{1, 2, 3};
        editor.pressKey(c.key);
        ASSERT_EQ(scene.Selection, c.selectedAfter);
        const THoloObj& p = point(c.selectedAfter);
        EXPECT_EQ(window.calls,
                  (Calls{"field X=" + centredText(p.X), "field Y=" + centredText(p.Y),
                         "field Z=" + centredText(p.Z),
                         "field Zf=" + depthText(p.Z, "0.5", "1", '.'), "group on", "delete on"}));
        EXPECT_EQ(scene.PointRef, (TPoint3D{p.X, 0, p.Z}));
        EXPECT_TRUE(scene.Glisser);
        EXPECT_EQ(scene.Decalage, (TPoint3D{1, 2, 3}));
        EXPECT_TRUE(viewsShowScene(views, scene));
    }
    // + then - comes back to where it started.
    load(threePoints, 2);
    editor.pressKey(keys::KeypadPlus);
    editor.pressKey(keys::KeypadMinus);
    EXPECT_EQ(scene.Selection, 2);
}

// With an empty list the keypad keys change nothing; with no selection the arrows, pages and
// Delete change nothing. That means no window call, no selection, the same list and the same
// pixels.
TEST_F(Editing, KeysWithoutTheirConditionChangeNothing) {
    struct {
        std::vector<THoloObj> points;
        int key;
    } cases[] = {
        {{}, keys::KeypadPlus},      {{}, keys::KeypadMinus},       {threePoints, keys::Left},
        {threePoints, keys::Right},  {threePoints, keys::Up},       {threePoints, keys::Down},
        {threePoints, keys::PageUp}, {threePoints, keys::PageDown}, {threePoints, keys::Delete},
    };
    for (const auto& c : cases) {
        load(c.points);
        SceneViews before = views;
        editor.pressKey(c.key);
        EXPECT_TRUE(window.calls.empty()) << c.key;
        EXPECT_EQ(scene.Selection, -1);
        EXPECT_EQ(scene.Objets, c.points);
        EXPECT_EQ(views.ImageXY.pixels(), before.ImageXY.pixels());
        EXPECT_EQ(views.ImageZY.pixels(), before.ImageZY.pixels());
    }
    // Keys that are not the editor's, with a point selected.
    for (int key : {36, 35, 187, 189, 13, 32, 65, 0}) {
        load(threePoints, 1);
        editor.pressKey(key);
        EXPECT_TRUE(window.calls.empty()) << key;
        EXPECT_EQ(scene.Objets, threePoints);
        EXPECT_EQ(scene.Selection, 1);
    }
}

// Escape disables the group and delete, clears the four fields and drops the selection, but leaves
// the drag flag as it was.
TEST_F(Editing, EscapeDeselects) {
    load(threePoints, 1);
    scene.Glisser = true;
    editor.pressKey(keys::Escape);
    EXPECT_EQ(window.calls,
              (Calls{"group off", "delete off", "field X=", "field Y=", "field Z=", "field Zf="}));
    EXPECT_EQ(scene.Selection, -1);
    EXPECT_TRUE(scene.Glisser);
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// Left and Right move X, Up and Down move Y, with Up subtracting, and the page keys move Z, each
// by 1 within 0 to 200. The field is written even when a face stops the move: X 0 with Left still
// writes "-100". PointRef follows X and Z but not Y, and a Z change also writes Zf, e.g. Z 100
// gives "1.25".
TEST_F(Editing, ArrowsAndPagesNudgeByOneAndStopAtTheFaces) {
    struct {
        THoloObj start;
        int key;
        THoloObj end;
        Calls fields;
        TPoint3D pointRef; // starts at (7, 0, 7)
    } cases[] = {
        {{10, 10, 10}, keys::Left, {9, 10, 10}, {"field X=-91"}, {9, 0, 7}},
        {{0, 50, 50}, keys::Left, {0, 50, 50}, {"field X=-100"}, {0, 0, 7}},
        {{199, 50, 50}, keys::Right, {200, 50, 50}, {"field X=100"}, {200, 0, 7}},
        {{200, 50, 50}, keys::Right, {200, 50, 50}, {"field X=100"}, {200, 0, 7}},
        {{10, 10, 10}, keys::Up, {10, 9, 10}, {"field Y=-91"}, {7, 0, 7}},
        {{10, 0, 10}, keys::Up, {10, 0, 10}, {"field Y=-100"}, {7, 0, 7}},
        {{10, 200, 10}, keys::Down, {10, 200, 10}, {"field Y=100"}, {7, 0, 7}},
        {{10, 10, 99}, keys::PageUp, {10, 10, 100}, {"field Z=0", "field Zf=1.25"}, {7, 0, 100}},
        {{10, 10, 200}, keys::PageUp, {10, 10, 200}, {"field Z=100", "field Zf=1.5"}, {7, 0, 200}},
        {{10, 10, 1}, keys::PageDown, {10, 10, 0}, {"field Z=-100", "field Zf=1"}, {7, 0, 0}},
        {{10, 10, 0}, keys::PageDown, {10, 10, 0}, {"field Z=-100", "field Zf=1"}, {7, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " from " + std::to_string(c.start.X) + "," +
                     std::to_string(c.start.Y) + "," + std::to_string(c.start.Z));
        // The second, unselected point shows that a nudge moves only the selection.
        load({c.start, {100, 100, 100}}, 0);
        scene.PointRef = TPoint3D{7, 0, 7};
        editor.pressKey(c.key);
        EXPECT_EQ(point(0), c.end);
        EXPECT_EQ(window.calls, c.fields);
        EXPECT_EQ(scene.PointRef, c.pointRef);
        EXPECT_TRUE(viewsShowScene(views, scene));
    }
}

TEST_F(Editing, NudgingAPointOffASharedPixelLeavesItBlack) {
    // Points 0 and 1 share the front pixel (50, 50); 1 and 2 the side pixel.
    load({{50, 50, 10}, {50, 50, 90}, {120, 50, 90}}, 1);
    // Five Up presses take point 1 from Y 50 to 45. Its old front pixel stays black for point 0,
    // and its old side pixel (90, 50) stays black for point 2.
    editor.pressKey(keys::Up);
    editor.pressKey(keys::Up);
    editor.pressKey(keys::Up);
    editor.pressKey(keys::Up);
    editor.pressKey(keys::Up);
    EXPECT_EQ(point(1), (THoloObj{50, 45, 90}));
    EXPECT_EQ(views.ImageXY.pixel(50, 50), ColourBlack);
    EXPECT_EQ(views.ImageZY.pixel(90, 50), ColourBlack);
    EXPECT_TRUE(viewsShowScene(views, scene));

    // Without point 2, the side pixel used only by point 1 turns white after the same presses.
    load({{50, 50, 10}, {50, 50, 90}}, 1);
    for (int k = 0; k < 5; ++k)
        editor.pressKey(keys::Up);
    EXPECT_EQ(views.ImageXY.pixel(50, 50), ColourBlack);
    EXPECT_EQ(views.ImageZY.pixel(90, 50), ColourWhite);
    EXPECT_TRUE(viewsShowScene(views, scene));
}

TEST_F(Editing, AKeyDuringADragHandsTheDragToTheNewSelection) {
    load(threePoints);
    press(View::XY, 12, 21, MouseButton::Left); // picks point 0, offset (2, 1)
    ASSERT_EQ(scene.Selection, 0);
    // The drag passes to point 1 and keeps the pick's offset. Moving to (100, 100) then puts point
    // 1 at (98, 99), keeping Z 60, and point 0 stays put.
    editor.pressKey(keys::KeypadPlus);
    move(View::XY, 100, 100);
    EXPECT_EQ(point(0), (THoloObj{10, 20, 30}));
    EXPECT_EQ(point(1), (THoloObj{98, 99, 60}));
    EXPECT_TRUE(viewsShowScene(views, scene));
}
