// The mouse over the two views of the real window: adding, picking, grabbing
// and dragging, with the fields, the caption, the commands, the pointer
// read-out and the views' pictures following.

#include "tests/gui/SceneBindingTestSupport.h"

#include "ui/mainwindow/Principal.h"
#include "ui/widgets/PixelImage.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

TEST_F(SceneBindingTest, RightPressesAddPointsInBothViews) {
    EXPECT_FALSE(pointCommandsEnabled());
    EXPECT_FALSE(ui().gbSelection->isEnabled());

    pressAt(View::XY, Qt::RightButton, {150, 60});
    EXPECT_EQ(scene().Objets, (Points{{150, 60, 100}}));
    EXPECT_EQ(scene().Selection, 0);
    EXPECT_EQ(selectionFields(), (QStringList{"50", "-40", "0", "1.25"}));
    EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (1 pts)"));
    EXPECT_TRUE(pointCommandsEnabled());
    EXPECT_TRUE(ui().gbSelection->isEnabled());
    EXPECT_TRUE(ui().sbSupprimer->isEnabled());
    EXPECT_EQ(panel(1), QStringLiteral("50"));
    EXPECT_EQ(panel(3), QStringLiteral("-40"));
    EXPECT_EQ(pixel(View::XY, 150, 60), PictureBlack);
    EXPECT_EQ(pixel(View::ZY, 100, 60), PictureBlack);
    EXPECT_EQ(pixel(View::XY, 151, 60), PictureYellow);
    releaseAt(View::XY, Qt::RightButton, {150, 60});

    pressAt(View::ZY, Qt::RightButton, {20, 180});
    EXPECT_EQ(scene().Objets, (Points{{150, 60, 100}, {150, 180, 20}}));
    EXPECT_EQ(scene().Selection, 1);
    EXPECT_EQ(selectionFields(), (QStringList{"50", "80", "-80", "1.05"}));
    EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (2 pts)"));
    EXPECT_EQ(panel(1), QStringLiteral("50"));
    EXPECT_EQ(panel(3), QStringLiteral("80"));
    EXPECT_EQ(panel(5), QStringLiteral("-80"));
    releaseAt(View::ZY, Qt::RightButton, {20, 180});

    // Both points black in both views; only the new point has its ring.
    for (auto [view, h, v] : {std::tuple{View::XY, 150, 60},
                              {View::ZY, 100, 60},
                              {View::XY, 150, 180},
                              {View::ZY, 20, 180}})
        EXPECT_EQ(pixel(view, h, v), PictureBlack) << h << ", " << v;
    EXPECT_EQ(pixel(View::XY, 151, 60), PictureWhite);
    EXPECT_EQ(pixel(View::XY, 151, 180), PictureYellow);
    EXPECT_EQ(yellowCount(View::XY), 68);
    EXPECT_EQ(yellowCount(View::ZY), 68);

    // The read-out follows the pointer without a button, unclamped at the edges.
    moveTo(View::XY, {0, 200});
    EXPECT_EQ(panel(1), QStringLiteral("-100"));
    EXPECT_EQ(panel(3), QStringLiteral("100"));
    EXPECT_EQ(scene().Objets[1], (THoloObj{150, 180, 20}));
}

TEST_F(SceneBindingTest, RingShowsInThePictureOfBothViews) {
    clickAt(View::XY, Qt::RightButton, {100, 100});
    ASSERT_EQ(scene().Objets, (Points{{100, 100, 100}}));
    for (View view : {View::XY, View::ZY}) {
        SCOPED_TRACE(view == View::XY ? "front" : "side");
        EXPECT_EQ(yellowCount(view), 68);
        EXPECT_EQ(pixel(view, 100, 100), PictureBlack);
        EXPECT_EQ(pixel(view, 104, 102), PictureYellow);
        EXPECT_EQ(pixel(view, 104, 103), PictureWhite);
        EXPECT_EQ(pixel(view, 103, 104), PictureWhite);
    }
}

// Each row: the points, the view and place of a left click, and the point
// selected (-1: none).
struct PickCase {
    const char* what;
    Points points;
    View view;
    QPoint at;
    int selected;
};

TEST_F(SceneBindingTest, LeftClickPicksWithinTheToleranceLastMatchWinning) {
    const PickCase cases[] = {
        {"corner of the window", {{50, 50, 10}}, View::XY, {53, 47}, 0},
        {"one pixel beyond", {{50, 50, 10}}, View::XY, {54, 50}, -1},
        {"side view uses Z", {{50, 50, 10}}, View::ZY, {13, 53}, 0},
        {"side view, X does not count", {{50, 50, 10}}, View::ZY, {50, 50}, -1},
        {"last match wins", {{50, 50, 10}, {52, 50, 90}}, View::XY, {50, 50}, 1},
        {"only one within in the side view", {{50, 50, 10}, {52, 50, 90}}, View::ZY, {10, 50}, 0},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        seed(c.points);
        clickAt(c.view, Qt::LeftButton, c.at);
        EXPECT_EQ(scene().Selection, c.selected);
        EXPECT_FALSE(scene().Glisser);
        EXPECT_EQ(ui().gbSelection->isEnabled(), c.selected >= 0);
        EXPECT_EQ(ui().sbSupprimer->isEnabled(), c.selected >= 0);
        if (c.selected < 0) {
            EXPECT_EQ(selectionFields(), (QStringList{"", "", "", ""}));
            EXPECT_EQ(yellowCount(View::XY), 0);
            continue;
        }
        const THoloObj& p = c.points[static_cast<size_t>(c.selected)];
        EXPECT_EQ(ui().edSelX->text(), QString::number(p.X - 100));
        EXPECT_EQ(pixel(View::XY, p.X + 1, p.Y), PictureYellow);
        EXPECT_EQ(pixel(View::ZY, p.Z + 1, p.Y), PictureYellow);
    }
}

TEST_F(SceneBindingTest, DragsPastTheEdgeAndGrabsByTheRing) {
    pressAt(View::XY, Qt::RightButton, {195, 100});
    moveTo(View::XY, {260, 100});
    EXPECT_EQ(scene().Objets[0], (THoloObj{200, 100, 100}));
    EXPECT_EQ(panel(1), QStringLiteral("160"));
    moveTo(View::XY, {300, 120});
    EXPECT_EQ(scene().Objets[0], (THoloObj{200, 120, 100}));
    EXPECT_EQ(panel(1), QStringLiteral("200"));
    EXPECT_EQ(selectionFields(), (QStringList{"100", "20", "0", "1.25"}));
    // The ring is cut at the edge: only the offsets with i <= 0 remain.
    EXPECT_EQ(yellowCount(View::XY), 38);
    EXPECT_EQ(yellowCount(View::ZY), 68);
    EXPECT_EQ(pixel(View::XY, 195, 100), PictureWhite);
    releaseAt(View::XY, Qt::RightButton, {300, 120});

    // Released outside: later moves over either view move nothing.
    moveTo(View::XY, {50, 50});
    moveTo(View::ZY, {50, 50});
    EXPECT_EQ(scene().Objets[0], (THoloObj{200, 120, 100}));

    // A left press on the ring grabs the point with its offset.
    ASSERT_EQ(pixel(View::XY, 197, 122), PictureYellow);
    pressAt(View::XY, Qt::LeftButton, {197, 122});
    EXPECT_EQ(scene().Selection, 0);
    moveTo(View::XY, {150, 60});
    EXPECT_EQ(scene().Objets[0], (THoloObj{153, 58, 100}));
    EXPECT_EQ(pixel(View::XY, 153, 58), PictureBlack);
    EXPECT_EQ(pixel(View::XY, 200, 120), PictureWhite);
    EXPECT_EQ(yellowCount(View::XY), 68);
    releaseAt(View::XY, Qt::LeftButton, {150, 60});
    EXPECT_FALSE(scene().Glisser);
}

// Collects the parts of a control that get repainted.
class PaintSpy : public QObject {
  public:
    explicit PaintSpy(QWidget& w) { w.installEventFilter(this); }
    QRegion painted;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

TEST_F(SceneBindingTest, OnlyTheChangedPartOfAViewIsRepainted) {
    clickAt(View::XY, Qt::RightButton, {100, 100});
    settle(); // the repaints of the addition go first
    PaintSpy front(*ui().ImageXY);
    PaintSpy side(*ui().ImageZY);
    key(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front.paints > 0; }));
    settle();
    // The old ring, the old and the new pixel and the new ring, nothing more.
    EXPECT_EQ(front.painted.boundingRect(), QRect(QPoint(96, 96), QPoint(105, 104)));
    // The side view's ring is taken down and drawn again in place.
    EXPECT_EQ(side.painted.boundingRect(), QRect(96, 96, 9, 9));
}

} // namespace
} // namespace frangeur
