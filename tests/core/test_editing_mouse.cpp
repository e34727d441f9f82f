// Adding, picking, grabbing and dragging points with the mouse.

#include "tests/core/test_editing_support.h"

using namespace frangeur;
using namespace frangeur::testing;

using Calls = std::vector<std::string>;

// A right press in the front view adds a point at the pointer, with Z 100 from PointRef. It
// selects the point and starts a drag with zero offset. The panels show the pointer centred: 150 −
// 100 = 50 and 60 − 100 = −40. Being the first point, it also enables the group, delete and
// commands.
TEST_F(Editing, RightPressesAddPointsInBothViews) {
    press(View::XY, 150, 60, MouseButton::Right);
    EXPECT_EQ(window.calls, (Calls{"panel 1=50", "panel 3=-40", "release", "group on", "delete on",
                                   "commands on", "field X=50", "field Y=-40", "field Z=0",
                                   "field Zf=1.25", "caption    Supprimer (1 pts)"}));
    EXPECT_EQ(point(0), (THoloObj{150, 60, 100}));
    EXPECT_EQ(scene.Selection, 0);
    EXPECT_EQ(scene.PointRef, (TPoint3D{150, 0, 100}));
    EXPECT_TRUE(scene.Glisser);
    EXPECT_EQ(scene.Decalage, (TPoint3D{0, 0, 0}));
    EXPECT_TRUE(viewsShowScene(views, scene));
    editor.releaseButton();

    window.calls.clear();
    // The side-view press gives Z 20 and Y 180, and X 150 comes from PointRef. With the commands
    // already on, only the panels, fields and caption are written.
    press(View::ZY, 20, 180, MouseButton::Right);
    EXPECT_EQ(window.calls,
              (Calls{"panel 5=-80", "panel 3=80", "release", "field X=50", "field Y=80",
                     "field Z=-80", "field Zf=1.05", "caption    Supprimer (2 pts)"}));
    EXPECT_EQ(point(1), (THoloObj{150, 180, 20}));
    EXPECT_EQ(scene.Selection, 1);
    EXPECT_EQ(scene.PointRef, (TPoint3D{150, 0, 20}));
    // The first point lost its ring, the second has it.
    EXPECT_TRUE(viewsShowScene(views, scene));
    EXPECT_EQ(views.ImageXY.pixel(150, 62), ColourWhite);
    EXPECT_EQ(views.ImageXY.pixel(150, 182), ColourYellow);
}

// With ',' as the separator and a size of "0,5", Z 20 gives 1 + 0.5 × 20 / 200 = 1.05, written
// "1,05".
TEST_F(Editing, DepthFollowsTheUsersSeparatorAndFields) {
    window.separator = ',';
    window.tailleZ = "0,5";
    add(View::ZY, 20, 10);
    EXPECT_EQ(window.field(SelectionField::Zf), "1,05");
    window.tailleZ = "abc"; // cannot happen through the field's own rule
    // The caption already counts the second point, so the point is added before the depth text
    // fails to convert.
    EXPECT_THROW(add(View::XY, 5, 5), ConversionError);
    EXPECT_EQ(window.caption, "   Supprimer (2 pts)");
}

// When the focus can't be released, every button only updates the two panels (120 − 100 = 20) and
// tries the release. The list, selection and drag flag stay as they were.
TEST_F(Editing, PressDoesNothingWhenAFieldKeepsTheFocus) {
    add(View::XY, 50, 50);
    Scene before = scene;
    window.refuseFocus = true;
    for (MouseButton b : {MouseButton::Right, MouseButton::Left, MouseButton::Middle}) {
        window.calls.clear();
        press(View::XY, 120, 120, b);
        EXPECT_EQ(window.calls, (Calls{"panel 1=20", "panel 3=20", "release"}));
        EXPECT_EQ(scene.Objets, before.Objets);
        EXPECT_EQ(scene.Selection, 0);
        EXPECT_FALSE(scene.Glisser);
    }
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// A pick needs the pointer within 3 of the point on both axes of the view pressed. For (50, 50,
// 150), (53, 47) picks in front and (54, 50) doesn't. In the side view the point sits at (Z 150, Y
// 50), so (153, 47) picks and the front spot (53, 50) doesn't.
TEST_F(Editing, PickingUsesTheToleranceSquareOfTheClickedView) {
    struct {
        View view;
        int h, v;
        bool picks;
    } cases[] = {
        {View::XY, 53, 47, true},  {View::XY, 47, 53, true},   {View::XY, 54, 50, false},
        {View::XY, 50, 46, false}, {View::XY, 150, 50, false}, {View::ZY, 153, 47, true},
        {View::ZY, 53, 50, false}, {View::ZY, 146, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.v));
        load({{50, 50, 150}});
        click(c.view, c.h, c.v, MouseButton::Left);
        EXPECT_EQ(scene.Selection, c.picks ? 0 : -1);
        EXPECT_EQ(window.groupEnabled, c.picks);
        EXPECT_EQ(window.deleteEnabled, c.picks);
        EXPECT_EQ(window.field(SelectionField::X), c.picks ? "-50" : "");
        // Z 150 gives 1 + 0.5 × 150 / 200 = 1.375.
        EXPECT_EQ(window.field(SelectionField::Zf), c.picks ? "1.375" : "");
        EXPECT_TRUE(viewsShowScene(views, scene));
    }
}

// Points 0 and 1 are both within tolerance of (50, 50), and the higher index wins. The earlier
// side move leaves the pointer at Z 30, so the offset is (50 − 52, 50 − 50, 30 − 90) = (−2, 0,
// −60). A later front add takes Z 30 from PointRef.
TEST_F(Editing, PickingChoosesTheLastMatchAndStartsADrag) {
    load({{50, 50, 10}, {52, 50, 90}, {120, 120, 120}});
    move(View::ZY, 30, 50);
    window.calls.clear();
    press(View::XY, 50, 50, MouseButton::Left);
    EXPECT_EQ(scene.Selection, 1); // although point 0 is exactly under the pointer
    EXPECT_EQ(window.calls,
              (Calls{"panel 1=-50", "panel 3=-50", "release", "group on", "field X=-48",
                     "field Y=-50", "field Z=-10", "field Zf=1.225", "delete on"}));
    EXPECT_TRUE(scene.Glisser);
    EXPECT_EQ(scene.Decalage, (TPoint3D{-2, 0, -60}));
    // The reference comes from the pointer, not from the point.
    EXPECT_EQ(scene.PointRef, (TPoint3D{50, 0, 30}));
    editor.releaseButton();
    EXPECT_FALSE(scene.Glisser);
    add(View::XY, 180, 20);
    EXPECT_EQ(point(3), (THoloObj{180, 20, 30}));
}

// A middle click on empty space deselects, clears the fields and disables the group and delete. It
// leaves the commands enabled and PointRef unchanged.
TEST_F(Editing, LeftPressOnEmptySpaceDeselectsButKeepsTheCommands) {
    add(View::XY, 50, 50);
    scene.PointRef = TPoint3D{7, 8, 9};
    window.calls.clear();
    click(View::XY, 150, 150, MouseButton::Middle);
    EXPECT_EQ(window.calls, (Calls{"panel 1=50", "panel 3=50", "release", "group off", "delete off",
                                   "field X=", "field Y=", "field Z=", "field Zf="}));
    EXPECT_EQ(scene.Selection, -1);
    EXPECT_TRUE(window.commandsEnabled);
    EXPECT_EQ(scene.PointRef, (TPoint3D{7, 8, 9}));
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// Pressing a yellow ring pixel grabs the selected point, even though point 1 is also within
// tolerance there. The offset is (102 − 100, 98 − 100, 0) = (2, −2, 0), so the move to (112, 108)
// puts point 0 at (110, 110).
TEST_F(Editing, PressOnTheRingGrabsTheSelectedPoint) {
    load({{100, 100, 100}, {103, 100, 60}}, 0);
    // (102, 98) is yellow; point 1 lies within the pick window there.
    ASSERT_EQ(views.ImageXY.pixel(102, 98), ColourYellow);
    press(View::XY, 102, 98, MouseButton::Left);
    EXPECT_EQ(window.calls, (Calls{"panel 1=2", "panel 3=-2", "release"}));
    EXPECT_EQ(scene.Selection, 0);
    EXPECT_TRUE(scene.Glisser);
    EXPECT_EQ(scene.Decalage, (TPoint3D{2, -2, 0}));

    move(View::XY, 112, 108);
    EXPECT_EQ(point(0), (THoloObj{110, 110, 100}));
    EXPECT_EQ(point(1), (THoloObj{103, 100, 60}));
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// A press on the selected point's own pixel is an ordinary pick, so point 1, the later match
// within tolerance, takes the selection. With the point alone, the side-view press picks it again.
TEST_F(Editing, PressOnTheSelectedPointsOwnPixelPicksAgain) {
    load({{100, 100, 100}, {102, 101, 40}}, 0);
    click(View::XY, 100, 100, MouseButton::Left);
    EXPECT_EQ(scene.Selection, 1);
    load({{100, 100, 100}}, 0);
    click(View::ZY, 100, 100, MouseButton::Left);
    EXPECT_EQ(scene.Selection, 0);
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// The right press adds (198, 100, 100). The drag clamps it to 0 to 200 while the panels keep the
// raw centred pointer: pointer 201 gives X 200 but panel "101". Field X and PointRef.X follow the
// clamped point.
TEST_F(Editing, DragIsClampedToTheCubeWhileThePanelKeepsCounting) {
    press(View::XY, 198, 100, MouseButton::Right);
    struct {
        int x, y;
        THoloObj point;
        const char* panelX;
        const char* panelY;
    } moves[] = {
        {199, 100, {199, 100, 100}, "99", "0"},  {201, 100, {200, 100, 100}, "101", "0"},
        {202, -1, {200, 0, 100}, "102", "-101"}, {-7, 230, {0, 200, 100}, "-107", "130"},
        {20, 30, {20, 30, 100}, "-80", "-70"},
    };
    for (const auto& m : moves) {
        move(View::XY, m.x, m.y);
        EXPECT_EQ(point(0), m.point) << m.x << "," << m.y;
        EXPECT_EQ(window.panels[1], m.panelX);
        EXPECT_EQ(window.panels[3], m.panelY);
        EXPECT_EQ(window.field(SelectionField::X), centredText(m.point.X));
        EXPECT_EQ(scene.PointRef.X, m.point.X);
        EXPECT_TRUE(viewsShowScene(views, scene));
    }
    // Side view drags move Z and Y only.
    editor.releaseButton();
    // The point sits in the side view at (Z 100, Y 30), so this press grabs it with zero offset.
    // 260 clamps to Z 200, while the panel shows 160.
    press(View::ZY, 100, 30, MouseButton::Left);
    move(View::ZY, 260, 35);
    EXPECT_EQ(point(0), (THoloObj{20, 35, 200}));
    EXPECT_EQ(window.panels[5], "160");
    EXPECT_EQ(scene.PointRef.Z, 200);
    EXPECT_EQ(window.field(SelectionField::Zf), "1.5");

    // After the release, moves only track the pointer and the point stays where it is.
    editor.releaseButton();
    move(View::XY, 50, 50);
    move(View::ZY, 50, 50);
    EXPECT_EQ(point(0), (THoloObj{20, 35, 200}));
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// Point 1 shares the front pixel with point 0 and the side pixel (90, 50) with point 2, so
// dragging it away must leave both pixels black.
TEST_F(Editing, DragOfAPointSharingAPixelLeavesThatPixelBlack) {
    load({{50, 50, 10}, {50, 50, 90}, {70, 50, 90}}, 1);
    press(View::XY, 50, 50, MouseButton::Left); // picks point 1 (own pixel)
    ASSERT_EQ(scene.Selection, 1);
    move(View::XY, 60, 80);
    EXPECT_EQ(point(1), (THoloObj{60, 80, 90}));
    EXPECT_EQ(views.ImageXY.pixel(50, 50), ColourBlack); // point 0
    EXPECT_EQ(views.ImageZY.pixel(90, 50), ColourBlack); // point 2
    EXPECT_TRUE(viewsShowScene(views, scene));
    editor.releaseButton();

    editor.pressKey(107); // point 2, now alone on both its pixels
    editor.pressKey(38);
    editor.pressKey(27); // the ring no longer covers the old pixels
    EXPECT_EQ(views.ImageXY.pixel(70, 50), ColourWhite);
    EXPECT_EQ(views.ImageZY.pixel(90, 50), ColourWhite);
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// Escape mid-drag deselects but keeps Glisser set. The next move only updates Curseur to (90, 90)
// with Z 100, and point 0 stays put.
TEST_F(Editing, MovesWithoutASelectionOnlyTrackThePointer) {
    load({{50, 50, 50}}, 0);
    press(View::XY, 50, 50, MouseButton::Left);
    editor.pressKey(27); // Escape during the drag
    move(View::XY, 90, 90);
    EXPECT_EQ(point(0), (THoloObj{50, 50, 50}));
    EXPECT_EQ(scene.Curseur, (TPoint3D{90, 90, 100}));
    EXPECT_TRUE(scene.Glisser);
    EXPECT_TRUE(viewsShowScene(views, scene));
}

TEST_F(Editing, NewPointsStayInTheCubeWhateverTheReference) {
    // A drag in the side view ends with the pointer outside it; a pick in the
    // front view then copies that pointer position into the reference.
    struct {
        int sideX;
        int expectedZ;
    } cases[] = {{-30, 0}, {250, 200}, {-300, 0}, {456, 200}, {37, 37}};
    // Dragging in the side view to sideX clamps the point's Z but not the pointer's, and the pick
    // copies that raw Z into PointRef. The add must clamp it (−30 gives 0, 250 gives 200, 37 stays
    // 37) and store the clamped value back in PointRef.Z.
    for (const auto& c : cases) {
        load({{60, 60, 60}});
        press(View::ZY, 60, 60, MouseButton::Left);
        move(View::ZY, c.sideX, 60);
        editor.releaseButton();
        click(View::XY, 60, 60, MouseButton::Left);
        ASSERT_EQ(scene.PointRef.Z, c.sideX);
        add(View::XY, 10, 20);
        EXPECT_EQ(point(1), (THoloObj{10, 20, static_cast<uint8_t>(c.expectedZ)})) << c.sideX;
        EXPECT_EQ(scene.PointRef.Z, c.expectedZ);
        EXPECT_EQ(window.field(SelectionField::Z), centredText(c.expectedZ));
        EXPECT_TRUE(viewsShowScene(views, scene));
    }
    // The same for X given to points added in the side view.
    move(View::XY, -12, 40);
    click(View::ZY, static_cast<int>(point(1).Z), 20, MouseButton::Left);
    add(View::ZY, 5, 6);
    EXPECT_EQ(point(2), (THoloObj{0, 6, 5}));
}

// The drag leaves the pointer at 260, outside the 0 to 200 view, and the presses without a new
// move act there. The left press selects nothing, and the right press adds a point clamped to
// (200, 100, 100).
TEST_F(Editing, PressWithThePointerLastOutsideTheViewReadsNoPixelOffIt) {
    load({{199, 100, 100}}, 0);
    press(View::XY, 199, 100, MouseButton::Left);
    move(View::XY, 260, 100);
    editor.releaseButton();
    // No move reported before this press: it acts where the pointer last was.
    EXPECT_NO_THROW(editor.pressButton(View::XY, MouseButton::Left));
    EXPECT_EQ(scene.Selection, -1);
    EXPECT_NO_THROW(editor.pressButton(View::XY, MouseButton::Right));
    EXPECT_EQ(point(1), (THoloObj{200, 100, 100}));
    EXPECT_TRUE(viewsShowScene(views, scene));
}
