// The hologram window through the real widgets: its start, the side applied
// by edCoteHolo (a new white image, "Montrer" disabled, back to 10 when off
// the screen's origin), sides refused by the field's error path, "Montrer",
// the left click that hides it and the right button that moves it.

#include "tests/gui/CalculationTestSupport.h"

#include "numbers/Errors.h"
#include "ui/CommandStates.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/HologramSide.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/HoloPicture.h"
#include "ui/widgets/PanelFrame.h"

#include <QAction>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace frangeur {
namespace {

const std::vector<THoloObj> kPoints = {{100, 100, 0}, {60, 140, 120}};

class HologramWindowTest : public CalculationTest {
  protected:
    // A completed run with the default side, the main window active again.
    void firstRun() {
        setPoints(kPoints);
        clickCalculer();
        ASSERT_TRUE(platform.errorTexts().empty());
        ASSERT_TRUE(holo().isVisible());
        activate(F());
    }

    // The side typed in its field, which is then left by Tab.
    void leaveSideField(const QString& text) {
        enterText(*ui().edCoteHolo, text);
        press(F(), Qt::Key_Tab);
        settle();
    }

    QWindow& holoWindow() { return *holo().windowHandle(); }
};

TEST_F(HologramWindowTest, CreatedHiddenWithAWhiteImageOf200) {
    EXPECT_FALSE(holo().isVisible());
    EXPECT_EQ(holo().windowTitle(), QStringLiteral("Hologramme"));
    EXPECT_EQ(holo().pos(), QPoint(354, 141));
    EXPECT_EQ(holo().size(), QSize(200, 200));
    EXPECT_EQ(holo().minimumSize(), holo().maximumSize());
    const Qt::WindowFlags flags = holo().windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(holo().Image1().geometry(), QRect(0, 0, 200, 200));
    EXPECT_EQ(holo().image(), HoloImage(200));
    EXPECT_TRUE(holo().imageIsBlank());
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 0);
    EXPECT_FALSE(holo().Deplacement());
}

// edCoteHoloExit is the field's exit rule and what the commands call to
// apply the side; a text that does not convert takes the field's error path
// and applies nothing.
TEST_F(HologramWindowTest, SideIsAppliedOnExitAndOnDemand) {
    QSignalSpy replaced(&programme->hologramWindow(), &HologramWindowCommands::hologramReplaced);
    click(*ui().edCoteHolo);
    press(F(), Qt::Key_Tab);
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 300);
    EXPECT_EQ(holo().size(), QSize(300, 300));
    EXPECT_EQ(replaced.count(), 1);

    // A command applies it directly after releasing the focus.
    ui().edCoteHolo->setText(QStringLiteral("4OO"));
    F().releaseFocus();
    EXPECT_THROW(programme->hologramWindow().edCoteHoloExit(), ConversionError);
    EXPECT_EQ(focused(), ui().edCoteHolo);
    EXPECT_TRUE(F().fields().MemoriserSaisie());
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 300);
    EXPECT_EQ(holo().size(), QSize(300, 300));
    EXPECT_EQ(replaced.count(), 1);
}

TEST_F(HologramWindowTest, SideChangeDisablesMontrerAndReplacesTheImage) {
    firstRun();
    leaveSideField(QStringLiteral("400"));

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 400);
    EXPECT_FALSE(ui().btnMontrer->isEnabled());
    EXPECT_TRUE(ui().miMontrer->isEnabled());
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(holo().size(), QSize(400, 400));
    EXPECT_EQ(holo().Image1().geometry(), QRect(0, 0, 400, 400));
    EXPECT_EQ(holo().image(), HoloImage(400));
    EXPECT_TRUE(holo().imageIsBlank());
    EXPECT_EQ(shownImage(holo().Image1()), HoloImage(400));

    // "&Montrer holo" does nothing until the next completed run.
    ui().miMontrer->trigger();
    EXPECT_TRUE(holo().isVisible());
    clickCalculer();
    EXPECT_TRUE(ui().btnMontrer->isEnabled());
    EXPECT_EQ(holo().image(), expectedImage(kPoints));
}

// A hologram larger than the screen is shown at one screen pixel per pixel
// in a window that the screen holds, and scrolls inside it; its pixels are
// those of the run.
TEST_F(HologramWindowTest, ALargeSideScrollsInAWindowThatTheScreenHolds) {
    const QSize room =
        holo().screen()->availableGeometry().size() - QSize(kHoloScreenMargin, kHoloScreenMargin);
    const int side = std::max(room.width(), room.height()) + 100;
    setPoints(kPoints);
    leaveSideField(QString::number(side));
    ASSERT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(holo().size(), QSize(room.width(), room.height()));
    EXPECT_EQ(holo().Image1().size(), QSize(side, side));
    clickCalculer();
    ASSERT_TRUE(platform.errorTexts().empty());
    EXPECT_FALSE(holo().imageIsBlank());
    EXPECT_EQ(holo().size(), QSize(room.width(), room.height()));
    EXPECT_EQ(holo().image().side(), side);
    // The far corner, scrolled into view, shows the run's pixels.
    QScrollArea& area = holo().scrollArea();
    ASSERT_TRUE(holo().isVisible());
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    const QRect corner(side - 64, side - 64, 64, 64);
    const QImage shown = holo().Image1().grab(corner).toImage();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(colourOf(shown.pixel(x, y)),
                      holo().image().pixel(corner.x() + x, corner.y() + y));
    // A side that fits again gives the window its exact size back.
    activate(F());
    leaveSideField(QStringLiteral("300"));
    EXPECT_EQ(holo().size(), QSize(300, 300));
}

TEST_F(HologramWindowTest, UnchangedSideKeepsTheImageAndMontrer) {
    firstRun();
    const HoloImage before = holo().image();
    leaveSideField(QStringLiteral("300"));
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_TRUE(ui().btnMontrer->isEnabled());
    EXPECT_EQ(holo().image(), before);
    EXPECT_FALSE(holo().imageIsBlank());
    // The run itself applies the same side and keeps the image too.
    programme->hologramWindow().edCoteHoloExit();
    EXPECT_EQ(holo().image(), before);
}

// A side of 200 at the first application keeps the image made with the
// window.
TEST_F(HologramWindowTest, SideOfTheStartingClientWidthKeepsTheStartingImage) {
    leaveSideField(QStringLiteral("200"));
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 200);
    EXPECT_EQ(holo().image(), HoloImage(200));
    EXPECT_EQ(holo().size(), QSize(200, 200));
}

struct OffOriginCase {
    QPoint before;
    QPoint after;
};

void PrintTo(const OffOriginCase& c, std::ostream* os) {
    *os << "(" << c.before.x() << ", " << c.before.y() << ")";
}

class BackToTen : public HologramWindowTest, public ::testing::WithParamInterface<OffOriginCase> {};

TEST_P(BackToTen, ASideChangeBringsTheWindowBackOnTheScreen) {
    holo().move(GetParam().before);
    ASSERT_EQ(holo().pos(), GetParam().before);
    ui().edCoteHolo->setText(QStringLiteral("250"));
    programme->hologramWindow().edCoteHoloExit();
    EXPECT_EQ(holo().size(), QSize(250, 250));
    EXPECT_EQ(holo().pos(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Places, BackToTen,
                         ::testing::Values(OffOriginCase{{-40, -30}, {10, 10}},
                                           OffOriginCase{{-40, 50}, {10, 50}},
                                           OffOriginCase{{70, -5}, {70, 10}},
                                           OffOriginCase{{70, 50}, {70, 50}}));

// Sides the window cannot show take the error path of the fields: the
// message, the focus back in edCoteHolo, and CoteHolo, the window, its image
// and "Montrer" as they were.
class RefusedSide : public HologramWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedSide, LeavingTheFieldIsRefused) {
    firstRun();
    const HoloImage before = holo().image();
    leaveSideField(QString::fromLatin1(GetParam()));

    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral(
                  "La taille de l'hologramme doit être comprise entre 1 et 16384 pixels.")});
    EXPECT_EQ(focused(), ui().edCoteHolo);
    EXPECT_TRUE(F().fields().MemoriserSaisie());
    EXPECT_EQ(ui().edCoteHolo->text(), QString::fromLatin1(GetParam()));
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 300);
    EXPECT_EQ(holo().size(), QSize(300, 300));
    EXPECT_EQ(holo().image(), before);
    EXPECT_TRUE(ui().btnMontrer->isEnabled());
}

TEST_P(RefusedSide, CalculerIsRefusedBeforeTheRun) {
    setPoints(kPoints);
    ui().edCoteHolo->setText(QString::fromLatin1(GetParam()));
    clickCalculer();

    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral(
                  "La taille de l'hologramme doit être comprise entre 1 et 16384 pixels.")});
    EXPECT_EQ(focused(), ui().edCoteHolo);
    EXPECT_TRUE(F().fields().MemoriserSaisie());
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 0);
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_EQ(runState(), QString());
    EXPECT_EQ(platform.beeps, 0);
    EXPECT_FALSE(holo().isVisible());
    EXPECT_EQ(holo().size(), QSize(200, 200));
    EXPECT_EQ(holo().image(), HoloImage(200));
}

INSTANTIATE_TEST_SUITE_P(Sides, RefusedSide,
                         ::testing::Values("0", "-5", "16385", "100000", "$FFFFFFFF"),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

// The smallest side is a hologram of one pixel.
TEST_F(HologramWindowTest, SideOfOnePixelIsComputed) {
    setPoints(kPoints);
    ui().edCoteHolo->setText(QStringLiteral("1"));
    clickCalculer();
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(holo().image().side(), 1);
    EXPECT_EQ(holo().image(), expectedImage(kPoints));
}

TEST_F(HologramWindowTest, MontrerTogglesTheWindowWhileItIsEnabled) {
    firstRun();
    const HoloImage before = holo().image();
    click(*ui().btnMontrer);
    EXPECT_FALSE(holo().isVisible());
    ui().miMontrer->trigger();
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(holo().image(), before);
    EXPECT_EQ(shownImage(holo().Image1()), before);

    // The button's own state counts, not the settings panel's around it,
    // which "Calculer" holds during its run.
    programme->commandStates().setSettingsHeld(true);
    ASSERT_FALSE(ui().btnMontrer->isEnabled());
    ui().miMontrer->trigger();
    EXPECT_FALSE(holo().isVisible());
}

// Montrer releases the focus first: a refused field stops it.
TEST_F(HologramWindowTest, MontrerStopsAtARefusedField) {
    firstRun();
    enterText(*ui().edEchXY, QStringLiteral("x"));
    ui().miMontrer->trigger();
    settle();
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("'x' n'est pas une valeur entière correcte.")});
    EXPECT_TRUE(holo().isVisible());
}

TEST_F(HologramWindowTest, LeftClickHidesTheWindowAndKeepsTheImage) {
    firstRun();
    const HoloImage before = holo().image();
    QTest::mouseClick(&holoWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    EXPECT_FALSE(holo().isVisible());
    EXPECT_EQ(holo().image(), before);
    click(*ui().btnMontrer);
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(holo().image(), before);
}

TEST_F(HologramWindowTest, RightDragMovesTheWindowWithThePointer) {
    firstRun();
    const QPoint start = holo().pos();
    QTest::mousePress(&holoWindow(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(holo().Deplacement());
    EXPECT_EQ(holo().PriseX(), 10);
    EXPECT_EQ(holo().PriseY(), 10);
    QTest::mouseMove(&holoWindow(), QPoint(30, 25));
    EXPECT_EQ(holo().pos(), start + QPoint(20, 15));
    // The grabbed pixel stays under the pointer.
    QTest::mouseMove(&holoWindow(), QPoint(5, 50));
    EXPECT_EQ(holo().pos(), start + QPoint(15, 55));
    QTest::mouseRelease(&holoWindow(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(holo().Deplacement());
    QTest::mouseMove(&holoWindow(), QPoint(100, 100));
    EXPECT_EQ(holo().pos(), start + QPoint(15, 55));
    EXPECT_TRUE(holo().isVisible());
}

// The left and middle buttons do not grab; any button released ends a move.
TEST_F(HologramWindowTest, OnlyTheRightButtonGrabs) {
    firstRun();
    const QPoint start = holo().pos();
    QTest::mousePress(&holoWindow(), Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(holo().Deplacement());
    QTest::mouseMove(&holoWindow(), QPoint(50, 50));
    EXPECT_EQ(holo().pos(), start);
    QTest::mouseRelease(&holoWindow(), Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));

    QTest::mousePress(&holoWindow(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(&holoWindow(), Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&holoWindow(), Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(holo().Deplacement());
    QTest::mouseRelease(&holoWindow(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(holo().isVisible());
}

// Fringes two pixels apart, black and white columns: what a hologram's finest
// fringes look like.
std::shared_ptr<const HoloImage> fringes(int side) {
    auto image = std::make_shared<HoloImage>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image->setPixel(x, y, x % 2 ? kWhite : kBlack);
    return image;
}

// The zoom commands of the hologram window and what they show: Ctrl+9 fits
// the whole hologram in the window, Ctrl+0 is one screen pixel per pixel,
// Ctrl++ and Ctrl+- go by steps; the caption tells the zoom. Below 100 %
// each screen pixel is the average of the pixels it covers: fringes two
// pixels apart are mid-grey, not black nor white.
TEST_F(HologramWindowTest, ZoomCommandsAndTheAveragedViewOfFineFringes) {
    leaveSideField(QStringLiteral("1000"));
    holo().adoptImage(fringes(1000));
    activate(holo());
    const QSize room =
        holo().screen()->availableGeometry().size() - QSize(kHoloScreenMargin, kHoloScreenMargin);

    press(holo(), Qt::Key_9, Qt::ControlModifier);
    const double fit = std::min(room.width(), room.height()) / 1000.0;
    EXPECT_DOUBLE_EQ(holo().zoom(), fit);
    EXPECT_EQ(holo().windowTitle(),
              QStringLiteral("Hologramme (%1 %)").arg(std::lround(fit * 100)));
    EXPECT_EQ(holo().Image1().size(), QSize(std::lround(1000 * fit), std::lround(1000 * fit)));
    EXPECT_FALSE(holo().scrollArea().horizontalScrollBar()->isVisible());

    press(holo(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(holo().zoom(), 1);
    EXPECT_EQ(holo().windowTitle(), QStringLiteral("Hologramme"));
    press(holo(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(holo().zoom(), 0.5);
    EXPECT_EQ(holo().windowTitle(), QStringLiteral("Hologramme (50 %)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return holo().Image1().hasReduction(); }, 30000));
    const QImage shown = holo().Image1().grab(QRect(100, 100, 40, 40)).toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            ASSERT_NEAR(qRed(c), 128, 2) << x << "," << y;
            ASSERT_EQ(qRed(c), qGreen(c));
        }
    press(holo(), Qt::Key_Plus, Qt::ControlModifier);
    press(holo(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(holo().zoom(), 2);
    EXPECT_EQ(holo().windowTitle(), QStringLiteral("Hologramme (200 %)"));
    EXPECT_EQ(holo().Image1().size(), QSize(2000, 2000));
    // Enlarged, each pixel is a square of two screen pixels a side.
    const QImage big = holo().Image1().grab(QRect(0, 0, 8, 2)).toImage();
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(colourOf(big.pixel(x, 1)), (x / 2) % 2 ? kWhite : kBlack) << x;
    // Printing and the export see the image, never the zoom.
    EXPECT_EQ(holo().image().side(), 1000);
}

// The middle button held drags the view of a hologram larger than the window.
TEST_F(HologramWindowTest, MiddleButtonDragsTheView) {
    leaveSideField(QStringLiteral("1500"));
    holo().adoptImage(fringes(1500));
    activate(holo());
    QScrollBar& h = *holo().scrollArea().horizontalScrollBar();
    QScrollBar& v = *holo().scrollArea().verticalScrollBar();
    h.setValue(300);
    v.setValue(200);
    QTest::mousePress(&holoWindow(), Qt::MiddleButton, Qt::NoModifier, QPoint(200, 200));
    QTest::mouseMove(&holoWindow(), QPoint(150, 170));
    QTest::mouseRelease(&holoWindow(), Qt::MiddleButton, Qt::NoModifier, QPoint(150, 170));
    EXPECT_EQ(h.value(), 350);
    EXPECT_EQ(v.value(), 230);
    EXPECT_TRUE(holo().isVisible()) << "the middle button does not close the window";
}

// The window first shows beside the main window, not over it; at the end of
// a later run, a window that would hide the main window entirely does not
// come in front of it.
TEST_F(HologramWindowTest, FirstShownBesideTheMainWindowAndNeverHidingIt) {
    F().move(0, 0);
    setPoints(kPoints);
    ui().edCoteHolo->setText(QStringLiteral("100"));
    clickCalculer();
    ASSERT_TRUE(holo().isVisible());
    const QRect main = F().frameGeometry();
    EXPECT_EQ(holo().pos(), QPoint(main.right() + 8, main.top()));
    EXPECT_FALSE(holo().frameGeometry().intersects(main));
    EXPECT_TRUE(holo().isActiveWindow());

    activate(F());
    ui().edCoteHolo->setText(QStringLiteral("760"));
    clickCalculer();
    holo().move(0, 0);
    ASSERT_TRUE(holo().frameGeometry().contains(F().frameGeometry()));
    activate(F());
    clickCalculer();
    EXPECT_TRUE(holo().isVisible());
    EXPECT_FALSE(holo().isActiveWindow());
}

} // namespace
} // namespace frangeur
