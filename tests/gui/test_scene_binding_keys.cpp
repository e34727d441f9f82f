// The editing keys reaching the window while no control has the focus, the
// selection fields applied on exit or refused, and the deletion, through the
// real window.

#include "tests/gui/SceneBindingTestSupport.h"

#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PixelImage.h"

#include <QImage>
#include <QToolButton>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

// Each row: a lone point, the key, where the point ends and the field that
// shows the moved axis.
struct BoundCase {
    const char* what;
    THoloObj start;
    Qt::Key key;
    THoloObj end;
    // The four selection fields' texts: each axis shows its coordinate less 100, so 200 reads
    // "100" and 0 reads "-100". The fourth value follows depth, reading 1 at Z 0, 1.125 at Z 50
    // and 1.5 at Z 200.
    QStringList fields;
};

TEST_F(SceneBindingTest, KeysNudgeTheSelectedPointAndStopAtTheBounds) {
    // The first six rows push a point that already sits on a bound of the 0 to 200 range outward
    // and expect it to stay. The last two move it by one unit: Page Up raises Z and Up lowers Y.
    const BoundCase cases[] = {
        {"Left at 0", {0, 50, 50}, Qt::Key_Left, {0, 50, 50}, {"-100", "-50", "-50", "1.125"}},
        {"Right at 200",
         {200, 50, 50},
         Qt::Key_Right,
         {200, 50, 50},
         {"100", "-50", "-50", "1.125"}},
        {"Up at 0", {50, 0, 50}, Qt::Key_Up, {50, 0, 50}, {"-50", "-100", "-50", "1.125"}},
        {"Down at 200", {50, 200, 50}, Qt::Key_Down, {50, 200, 50}, {"-50", "100", "-50", "1.125"}},
        {"Page Up at 200",
         {50, 50, 200},
         Qt::Key_PageUp,
         {50, 50, 200},
         {"-50", "-50", "100", "1.5"}},
        {"Page Down at 0", {50, 50, 0}, Qt::Key_PageDown, {50, 50, 0}, {"-50", "-50", "-100", "1"}},
        {"Page Up inside",
         {50, 50, 99},
         Qt::Key_PageUp,
         {50, 50, 100},
         {"-50", "-50", "0", "1.25"}},
        {"Up inside", {50, 50, 50}, Qt::Key_Up, {50, 49, 50}, {"-50", "-51", "-50", "1.125"}},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a scene holding only its own point, so one row's move cannot carry
        // into the next. The keypad plus then selects that point, index 0.
        seed({c.start});
        keypadPlus();
        ASSERT_EQ(scene().Selection, 0);
        key(c.key);
        EXPECT_EQ(scene().Objets[0], c.end);
        EXPECT_EQ(selectionFields(), c.fields);
        // The end position is checked in both views: the front view plots (X, Y) and the side view
        // plots (Z, Y).
        EXPECT_EQ(pixel(View::XY, c.end.X, c.end.Y), PictureBlack);
        EXPECT_EQ(pixel(View::ZY, c.end.Z, c.end.Y), PictureBlack);
        EXPECT_GT(yellowCount(View::XY), 0);
        // A point that moved left its old pixel to the ring.
        if (!(c.start == c.end)) {
            EXPECT_EQ(pixel(View::ZY, c.start.Z, c.start.Y), PictureYellow);
        }
    }
}

TEST_F(SceneBindingTest, WhileAFieldHasTheFocusTheKeysAreTheFields) {
    seed({{50, 50, 50}});
    keypadPlus();
    click(*ui().edSelX);
    ASSERT_EQ(focused(), ui().edSelX);
    // With the X field focused, these keys edit its text or move its cursor rather than the point.
    // The scene check after Escape shows that nothing moved.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Delete})
        key(k);
    key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(ui().edSelX->text(), QStringLiteral("-5+")); // Delete took the 0
    // Escape puts back the field's saved text but keeps the focus in the field, and the selection
    // stays.
    key(Qt::Key_Escape);
    EXPECT_EQ(ui().edSelX->text(), QStringLiteral("-50"));
    EXPECT_EQ(scene().Objets, (Points{{50, 50, 50}}));
    EXPECT_EQ(scene().Selection, 0);
    EXPECT_EQ(focused(), ui().edSelX);

    // Enter gives the focus back to the window; the keys are the editing's again.
    key(Qt::Key_Return);
    // Return applies the unchanged text and leaves the field. The window then has no focused
    // control, so Left moves X from 50 to 49.
    ASSERT_EQ(focused(), nullptr);
    key(Qt::Key_Left);
    EXPECT_EQ(scene().Objets[0], (THoloObj{49, 50, 50}));
}

TEST_F(SceneBindingTest, OnlyTheKeypadPlusAndMinusStepThroughThePoints) {
    seed({{10, 10, 10}, {100, 100, 100}, {190, 190, 190}});
    // The main keyboard's plus and minus are not stepping keys: with nothing selected, Selection
    // stays at -1.
    key(Qt::Key_Plus);
    key(Qt::Key_Minus);
    EXPECT_EQ(scene().Selection, -1);
    EXPECT_FALSE(ui().gbSelection->isEnabled());

    std::vector<int> visited;
    // From no selection, four keypad pluses visit 0, 1 and 2, then wrap back to 0. The keypad
    // minus then wraps from 0 to the last point, 2, and the main-keyboard keys leave it there.
    for (int i = 0; i < 4; ++i) {
        keypadPlus();
        visited.push_back(scene().Selection);
    }
    keypadMinus();
    visited.push_back(scene().Selection);
    key(Qt::Key_Plus);
    key(Qt::Key_Minus);
    visited.push_back(scene().Selection);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 2, 2}));
    // Point 2, at (190, 190, 190), shows 90 on each axis and 1.475 as the fourth value.
    EXPECT_EQ(selectionFields(), (QStringList{"90", "90", "90", "1.475"}));
    EXPECT_TRUE(ui().sbSupprimer->isEnabled());
    // The side view's yellow count for one selected point is 68; the deletion test below expects
    // the same count.
    EXPECT_EQ(yellowCount(View::ZY), 68);

    // Escape deselects; Delete then deletes nothing.
    key(Qt::Key_Escape);
    EXPECT_EQ(scene().Selection, -1);
    EXPECT_EQ(selectionFields(), (QStringList{"", "", "", ""}));
    EXPECT_FALSE(ui().gbSelection->isEnabled());
    EXPECT_FALSE(ui().sbSupprimer->isEnabled());
    EXPECT_EQ(yellowCount(View::XY), 0);
    // With Selection at -1, Delete finds no point to remove, so all three remain.
    key(Qt::Key_Delete);
    EXPECT_EQ(scene().NbObjets(), 3);
}

TEST_F(SceneBindingTest, SelectionFieldsApplyTheirValueClampedWhenLeft) {
    // The right click in the front view adds a point at (150, 60) with Z 100, and the selection
    // fields apply to it.
    clickAt(View::XY, Qt::RightButton, {150, 60});
    struct Entry {
        FieldEdit* field;
        const char* typed;
        const char* shown;
        THoloObj point;
    };
    // Each entry builds on the previous one for the same point. On X, 150 is past the field's
    // bound, so it shows as 100 and X becomes 200; -250 clamps to -100, giving X 0. On Y, 80 gives
    // Y 180; on Z, -80 gives Z 20.
    const Entry entries[] = {
        {ui().edSelX, "150", "100", {200, 60, 100}},
        {ui().edSelX, "-250", "-100", {0, 60, 100}},
        {ui().edSelY, "80", "80", {0, 180, 100}},
        {ui().edSelZ, "-80", "-80", {0, 180, 20}},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.typed);
        const THoloObj before = scene().Objets[0];
        enterText(*e.field, QString::fromUtf8(e.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(focused(), nullptr);
        EXPECT_EQ(e.field->text(), QString::fromUtf8(e.shown));
        EXPECT_EQ(scene().Objets[0], e.point);
        EXPECT_EQ(pixel(View::XY, e.point.X, e.point.Y), PictureBlack);
        EXPECT_EQ(pixel(View::ZY, e.point.Z, e.point.Y), PictureBlack);
        // Only a change of X or Y moves the front-view pixel; a change of Z leaves it in place, so
        // the old pixel is checked only in the first case.
        if (before.X != e.point.X || before.Y != e.point.Y) {
            EXPECT_NE(pixel(View::XY, before.X, before.Y), PictureBlack);
        }
    }
    // The fourth field follows Z: at Z 20 it reads 1.05, against 1 at Z 0.
    EXPECT_EQ(ui().edSelZf->text(), QStringLiteral("1.05"));
    settle();
    EXPECT_TRUE(platform.errorBoxes.empty());
}

TEST_F(SceneBindingTest, RefusedFieldTextStopsTheClickInAView) {
    clickAt(View::XY, Qt::RightButton, {150, 60});
    const QImage front = ui().ImageXY->image().copy();
    const QImage side = ui().ImageZY->image().copy();
    // The text is typed but not applied, so the field keeps the focus while holding a value it
    // will refuse.
    enterText(*ui().edSelY, QStringLiteral("abc"));

    // Each click, one per view, first tries to leave the field. Each refusal shows the integer
    // error, and the click has no other effect.
    clickAt(View::XY, Qt::RightButton, {30, 30});
    clickAt(View::ZY, Qt::LeftButton, {100, 60});
    settle();
    EXPECT_EQ(
        platform.errorTexts(),
        (std::vector<QString>{QStringLiteral("'abc' n'est pas une valeur entière correcte."),
                              QStringLiteral("'abc' n'est pas une valeur entière correcte.")}));
    EXPECT_EQ(focused(), ui().edSelY);
    // The saved value is still the applied Y: 60, shown as -40.
    EXPECT_EQ(ui().edSelY->savedValue(), QStringLiteral("-40"));
    EXPECT_EQ(scene().Objets, (Points{{150, 60, 100}}));
    EXPECT_EQ(scene().Selection, 0);
    EXPECT_FALSE(scene().Glisser);
    // The images are compared with copies taken before the refused text, which shows that neither
    // view was redrawn.
    EXPECT_EQ(ui().ImageXY->image(), front);
    EXPECT_EQ(ui().ImageZY->image(), side);

    // Escape brings the saved text back; the next click adds.
    key(Qt::Key_Escape);
    clickAt(View::XY, Qt::RightButton, {30, 30});
    EXPECT_EQ(scene().NbObjets(), 2);
}

// Each row: which of three points is deleted, the points left and the one
// selected after.
struct DeleteCase {
    const char* what;
    // The index of the point to delete; the selection reaches it after deleted + 1 keypad pluses.
    int deleted;
    Points left;
    // The selection after deletion is the point before the deleted one, or the new first point
    // when the first was deleted.
    int selected;
};

TEST_F(SceneBindingTest, DeleteButtonRemovesTheSelectedPointInEachPosition) {
    const Points three{{10, 10, 10}, {100, 100, 100}, {190, 190, 190}};
    const DeleteCase cases[] = {
        {"first", 0, {three[1], three[2]}, 0},
        {"middle", 1, {three[0], three[2]}, 0},
        {"last", 2, {three[0], three[1]}, 1},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        seed(three);
        // From no selection, i + 1 presses reach index i, so deleting index 2 takes three presses.
        for (int i = 0; i <= c.deleted; ++i)
            keypadPlus();
        click(*ui().edEchXY); // the deletion gives the focus back to the window
        click(*ui().sbSupprimer);
        EXPECT_EQ(scene().Objets, c.left);
        EXPECT_EQ(scene().Selection, c.selected);
        // The caption counts the points left: two out of three.
        EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (2 pts)"));
        EXPECT_EQ(focused(), nullptr);
        const THoloObj& gone = three[static_cast<size_t>(c.deleted)];
        EXPECT_EQ(pixel(View::XY, gone.X, gone.Y), PictureWhite);
        EXPECT_EQ(pixel(View::ZY, gone.Z, gone.Y), PictureWhite);
        const THoloObj& now = c.left[static_cast<size_t>(c.selected)];
        // The X field shows the newly selected point's X less 100.
        EXPECT_EQ(ui().edSelX->text(), QString::number(now.X - 100));
        // The pixel just below the selected point is part of its yellow ring.
        EXPECT_EQ(pixel(View::XY, now.X, now.Y + 1), PictureYellow);
        EXPECT_EQ(yellowCount(View::ZY), 68);
        EXPECT_TRUE(ui().sbSupprimer->isEnabled());
    }
}

TEST_F(SceneBindingTest, DeletingTheLastPointDisablesTheCommands) {
    clickAt(View::XY, Qt::RightButton, {150, 60});
    ASSERT_TRUE(pointCommandsEnabled());
    key(Qt::Key_Delete);
    EXPECT_TRUE(scene().Objets.empty());
    EXPECT_EQ(scene().Selection, -1);
    EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (0 pts)"));
    EXPECT_FALSE(pointCommandsEnabled());
    EXPECT_FALSE(ui().sbSupprimer->isEnabled());
    EXPECT_FALSE(ui().gbSelection->isEnabled());
    EXPECT_EQ(selectionFields(), (QStringList{"", "", "", ""}));
    // The front-view pixel where the point was is white again, and no ring remains in either view.
    EXPECT_EQ(ui().ImageXY->image().pixel(150, 60), PictureWhite);
    EXPECT_EQ(yellowCount(View::XY) + yellowCount(View::ZY), 0);
}

TEST_F(SceneBindingTest, SharedPixelsStayBlack) {
    // Same front pixel, different depths.
    seed({{50, 50, 10}, {50, 50, 90}, {120, 50, 90}});
    keypadPlus();
    // Two keypad pluses select point 1. It shares its front pixel with point 0 and its side pixel,
    // at Z 90 and Y 50, with point 2.
    keypadPlus(); // point 1
    key(Qt::Key_Up);
    EXPECT_EQ(pixel(View::XY, 50, 50), PictureBlack); // point 0 still there
    EXPECT_EQ(pixel(View::ZY, 90, 50), PictureBlack); // point 2 still there
    // This is point 1's new front pixel, one unit up.
    EXPECT_EQ(pixel(View::XY, 50, 49), PictureBlack);
    // Down puts point 1 back on both shared pixels before the button deletes it, so the deletion
    // must also leave the other points' pixels black.
    key(Qt::Key_Down);
    click(*ui().sbSupprimer);
    EXPECT_EQ(scene().Objets, (Points{{50, 50, 10}, {120, 50, 90}}));
    EXPECT_EQ(pixel(View::XY, 50, 50), PictureBlack);
    EXPECT_EQ(pixel(View::ZY, 90, 50), PictureBlack);
    // Point 0's own side pixel, at depth 10, stays black.
    EXPECT_EQ(pixel(View::ZY, 10, 50), PictureBlack);
}

} // namespace
} // namespace frangeur
