// The selection fields and the deletion of the selected point.

#include "scene/KeyCodes.h"
#include "tests/core/test_editing_support.h"

using namespace frangeur;
using namespace frangeur::testing;

using Calls = std::vector<std::string>;

// Point 0 starts at (40, 50, 60) with PointRef (7, 0, 7), and each case types one field. A field
// shows the coordinate minus 100, so X "150" means 250. That is clamped to 200, and the field is
// rewritten as "100". In these cases a field is rewritten only when clamping changed the value.
// Each Z case rewrites Zf: Z 130 gives 1 + 0.5 × 130 / 200 = 1.325. PointRef follows X and Z,
// never Y.
TEST_F(Editing, LeavingASelectionFieldAppliesItsValueClamped) {
    struct {
        SelectionField field;
        const char* typed;
        THoloObj point; // starts at (40, 50, 60), PointRef (7, 0, 7)
        Calls calls;
        TPoint3D pointRef;
    } cases[] = {
        {SelectionField::X, "150", {200, 50, 60}, {"field X=100"}, {200, 0, 7}},
        {SelectionField::X, "-250", {0, 50, 60}, {"field X=-100"}, {0, 0, 7}},
        {SelectionField::X, " 25", {125, 50, 60}, {}, {125, 0, 7}},
        {SelectionField::X, "-60", {40, 50, 60}, {}, {40, 0, 7}},
        {SelectionField::Y, "100", {40, 200, 60}, {}, {7, 0, 7}},
        {SelectionField::Y, "101", {40, 200, 60}, {"field Y=100"}, {7, 0, 7}},
        {SelectionField::Z, "-100", {40, 50, 0}, {"field Zf=1"}, {7, 0, 0}},
        {SelectionField::Z, "$1E", {40, 50, 130}, {"field Zf=1.325"}, {7, 0, 130}},
        {SelectionField::Z,
         "2147483647",
         {40, 50, 200},
         {"field Z=100", "field Zf=1.5"},
         {7, 0, 200}},
    };
    for (const auto& c : cases) {
        // All cases share one loop, so the trace labels any failure with the field and the typed
        // text.
        SCOPED_TRACE(std::string(fieldName(c.field)) + " '" + c.typed + "'");
        // Reloading reinstalls the single point with index 0 selected, so every case starts from
        // the same state.
        load({{40, 50, 60}}, 0);
        scene.PointRef = TPoint3D{7, 0, 7};
        window.field(c.field) = c.typed;
        editor.applySelectionField(c.field);
        EXPECT_EQ(point(0), c.point);
        EXPECT_EQ(window.calls, c.calls);
        EXPECT_EQ(scene.PointRef, c.pointRef);
        EXPECT_TRUE(viewsShowScene(views, scene));
    }
    // This checks the field text itself rather than the call log: after "150" the X field holds
    // "100", the centred form of the clamped 200.
    load({{40, 50, 60}}, 0);
    window.field(SelectionField::X) = "150";
    editor.applySelectionField(SelectionField::X);
    EXPECT_EQ(window.field(SelectionField::X), "100");
}

// None of these texts converts to a whole number. A trailing space ("12 ") is refused, while a
// leading one (" 25" above) is accepted. "2147483648" is one past the largest 32-bit int. The
// message quotes the typed text, and the window, the point and both views stay as they were.
TEST_F(Editing, TextThatIsNoWholeNumberIsRefusedWithNothingChanged) {
    for (const char* text : {"abc", "", "12 ", "1.5", "2147483648"}) {
        load({{40, 50, 60}, {41, 50, 60}}, 0);
        window.field(SelectionField::Y) = text;
        // The copy is taken before the attempt, so the pixel comparisons below show that a refused
        // text draws nothing.
        SceneViews before = views;
        try {
            editor.applySelectionField(SelectionField::Y);
            // This line is reached only when no exception was thrown, which this test counts as a
            // failure.
            ADD_FAILURE() << "'" << text << "' was accepted";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + text + "' n'est pas une valeur entière correcte");
        }
        EXPECT_TRUE(window.calls.empty()) << text;
        EXPECT_EQ(point(0), (THoloObj{40, 50, 60}));
        EXPECT_EQ(views.ImageXY.pixels(), before.ImageXY.pixels());
        EXPECT_EQ(views.ImageZY.pixels(), before.ImageZY.pixels());
    }
}

// While the group is disabled the field is ignored, and even unconvertible text doesn't throw.
// With the group enabled but nothing selected, the text is still converted, so "abc" throws. A
// valid "0" then moves nothing and calls nothing on the window.
TEST_F(Editing, SelectionFieldsActOnlyWhileTheGroupIsEnabledAndAPointSelected) {
    load({{40, 50, 60}}, 0);
    window.groupEnabled = false; // as New or Open leave it
    window.field(SelectionField::X) = "abc";
    EXPECT_NO_THROW(editor.applySelectionField(SelectionField::X));
    window.field(SelectionField::X) = "0";
    editor.applySelectionField(SelectionField::X);
    EXPECT_EQ(point(0), (THoloObj{40, 50, 60}));

    // Loading without a selection index leaves Selection at -1, as the keys tests check.
    load({{40, 50, 60}});
    window.groupEnabled = true;
    window.field(SelectionField::Z) = "abc";
    EXPECT_THROW(editor.applySelectionField(SelectionField::Z), ConversionError);
    window.field(SelectionField::Z) = "0";
    editor.applySelectionField(SelectionField::Z);
    EXPECT_EQ(point(0), (THoloObj{40, 50, 60}));
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// Points 0 and 1 share the front pixel (50, 50). Typing Y "-90" moves point 1 to Y 10. The front
// pixel stays black for point 0, and the side pixel (Z 90, Y 50), used only by point 1, turns
// white.
TEST_F(Editing, ChangingYThroughTheFieldKeepsASharedPixelBlack) {
    load({{50, 50, 10}, {50, 50, 90}}, 1);
    window.field(SelectionField::Y) = "-90";
    editor.applySelectionField(SelectionField::Y);
    // Escape deselects, so the selection ring no longer colours the pixels checked below.
    editor.pressKey(keys::Escape);
    EXPECT_EQ(point(1), (THoloObj{50, 10, 90}));
    EXPECT_EQ(views.ImageXY.pixel(50, 50), ColourBlack);
    EXPECT_EQ(views.ImageZY.pixel(90, 50), ColourWhite);
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// Deleting point k selects point k - 1, or index 0 when point 0 is deleted. The window gets the
// new point's four fields, a focus release and the caption with the remaining count. PointRef
// keeps (7, 0, 7) and the commands stay enabled.
TEST_F(Editing, DeletionSelectsThePrecedingPointOrTheNewFirst) {
    const std::vector<THoloObj> three{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    struct {
        int deleted;
        std::vector<THoloObj> remaining;
        int selected;
    } cases[] = {
        {0, {three[1], three[2]}, 0},
        {1, {three[0], three[2]}, 0},
        {2, {three[0], three[1]}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("deleting point " + std::to_string(c.deleted));
        load(three, c.deleted);
        scene.PointRef = TPoint3D{7, 0, 7};
        editor.pressKey(keys::Delete);
        EXPECT_EQ(scene.Objets, c.remaining);
        ASSERT_EQ(scene.Selection, c.selected);
        const THoloObj& p = point(c.selected);
        // The caption call is "caption " followed by the caption, which itself starts with three
        // spaces.
        EXPECT_EQ(window.calls, (Calls{"field X=" + centredText(p.X), "field Y=" + centredText(p.Y),
                                       "field Z=" + centredText(p.Z),
                                       "field Zf=" + depthText(p.Z, "0.5", "1", '.'), "release",
                                       "caption    Supprimer (2 pts)"}));
        EXPECT_EQ(scene.PointRef, (TPoint3D{7, 0, 7}));
        EXPECT_TRUE(window.commandsEnabled);
        EXPECT_TRUE(viewsShowScene(views, scene));
    }
}

// Deleting the only point disables delete and the group, clears the four fields and disables the
// commands. It then releases focus and sets the caption to 0 points. Both 201 × 201 views come
// back all white.
TEST_F(Editing, DeletingTheOnlyPointEmptiesTheSelectionAndTheCommands) {
    add(View::XY, 30, 40);
    window.calls.clear();
    editor.deleteSelection();
    EXPECT_EQ(window.calls, (Calls{"delete off", "group off",
                                   "field X=", "field Y=", "field Z=", "field Zf=", "commands off",
                                   "release", "caption    Supprimer (0 pts)"}));
    EXPECT_EQ(scene.NbObjets(), 0);
    EXPECT_EQ(scene.Selection, -1);
    EXPECT_EQ(countColour(views.ImageXY, ColourWhite), 201 * 201);
    EXPECT_EQ(countColour(views.ImageZY, ColourWhite), 201 * 201);
    // With nothing selected the button does nothing.
    window.calls.clear();
    editor.deleteSelection();
    EXPECT_TRUE(window.calls.empty());
}

// Point 1 shares the front pixel with point 0. After the deletion that pixel stays black, point
// 1's side pixel (90, 50) turns white, and point 0, the preceding point, is selected.
TEST_F(Editing, DeletingAPointThatSharesAPixelLeavesItBlack) {
    load({{50, 50, 10}, {50, 50, 90}, {150, 150, 10}}, 1);
    editor.deleteSelection();
    EXPECT_EQ(views.ImageXY.pixel(50, 50), ColourBlack);
    EXPECT_EQ(views.ImageZY.pixel(90, 50), ColourWhite);
    EXPECT_EQ(scene.Selection, 0);
    EXPECT_TRUE(viewsShowScene(views, scene));
}

namespace {
// A window whose field refuses its text when the focus leaves it.
class RefusingWindow : public FakeEditorView {
  public:
    // The base class's release runs first, so focusReleases still counts, and then this throws as
    // a field with unconvertible text would.
    bool releaseFocus() override {
        FakeEditorView::releaseFocus();
        throw ConversionError("'x' n'est pas une valeur entière correcte");
    }
};
} // namespace

// This test builds its own scene without the fixture and paints the points directly.
TEST(Deletion, CaptionCountsThePointsEvenWhenAFieldRefusesTheFocus) {
    Scene scene;
    SceneViews views;
    RefusingWindow window;
    SceneEditor editor{scene, views, window};
    scene.Objets = {{1, 2, 3}, {4, 5, 6}};
    views.paintPoint(scene.Objets[0]);
    views.paintPoint(scene.Objets[1]);
    // With nothing selected, KeypadMinus selects the last point, index 1.
    editor.pressKey(keys::KeypadMinus);
    // The deletion throws from the focus release, yet the point is already gone and the caption
    // already counts 1 point.
    EXPECT_THROW(editor.deleteSelection(), ConversionError);
    EXPECT_EQ(scene.NbObjets(), 1);
    EXPECT_EQ(window.caption, "   Supprimer (1 pts)");
    EXPECT_EQ(window.focusReleases, 1);
}
