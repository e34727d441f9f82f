// The reconstruction preview through the real widgets: "&Reconstruction ..."
// follows the hologram image, the window opens at the depth of the selected
// point, its slider spans the points' depths, and what it shows of a black
// and white hologram made by "Calculer" focuses where the points should.

#include "tests/gui/PreviewTestSupport.h"
#include "tests/gui/RunGate.h"

#include "scene/Scene.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/RunParameters.h"
#include "synthesis/ZoneTable.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/reconstruction/ReconstructionCommand.h"
#include "ui/reconstruction/ReconstructionView.h"
#include "ui/reconstruction/ReconstructionWindow.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace frangeur {
namespace {

TEST_F(PreviewTest, MenuItemFollowsTheHologramImage) {
    const QList<QAction*> items = ui().miActions->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[3], ui().miCalculer);
    EXPECT_EQ(items[5], ui().miReconstruction);
    EXPECT_EQ(ui().miReconstruction->objectName(), QStringLiteral("miReconstruction"));
    EXPECT_EQ(ui().miReconstruction->text(), QStringLiteral("&Reconstruction ..."));
    EXPECT_FALSE(ui().miReconstruction->isEnabled()) << "before any run";
    ui().miReconstruction->trigger();
    EXPECT_FALSE(window().isVisible());

    calculate(kTwoPoints);
    EXPECT_TRUE(ui().miReconstruction->isEnabled()) << "after a run";
    open();

    // During the next run the item is disabled; the window stays, showing
    // the hologram it was given.
    const uint64_t first = window().hologram();
    {
        RunGate gate(calculation());
        click(*ui().btnCalculer);
        ASSERT_TRUE(gate.waitUntilHeld());
        EXPECT_FALSE(ui().miReconstruction->isEnabled());
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(window().hologram(), first);
        gate.open();
        settle();
    }
    EXPECT_TRUE(ui().miReconstruction->isEnabled()) << "after the second run";
    EXPECT_NE(window().hologram(), first) << "the window reconstructs the new image";

    // A new side blanks the image: the item is disabled and the window goes.
    ui().edCoteHolo->setText(QStringLiteral("150"));
    programme->hologramWindow().edCoteHoloExit();
    EXPECT_FALSE(ui().miReconstruction->isEnabled()) << "after a change of side";
    EXPECT_FALSE(window().isVisible());

    calculate(kTwoPoints, 150);
    EXPECT_TRUE(ui().miReconstruction->isEnabled());
    ui().miNouveau->trigger();
    settle();
    EXPECT_FALSE(ui().miReconstruction->isEnabled()) << "after Nouveau";
    EXPECT_TRUE(platform.errorBoxes.empty());
}

TEST_F(PreviewTest, OpensAtTheSelectedPointsDepthElsePositionZ) {
    calculate(kTwoPoints);
    programme->scene().Selection = 1;
    open();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Reconstruction"));
    EXPECT_FALSE(window().isModal());
    EXPECT_EQ(window().depth(), depthOf(kTwoPoints[1]));
    EXPECT_EQ(window().edZ()->text(), QStringLiteral("1,5"));
    EXPECT_EQ(window().slZ()->value(),
              positionOfDepth(window().range(), depthOf(kTwoPoints[1]), kDepthSteps));
    // The values the sheet is reconstructed with are those of the run.
    EXPECT_EQ(window().lbInfo()->text(),
              QStringLiteral("Hologramme de 200 × 200 pixels, 632,8 nm, 600 ppp (dernier calcul)"));

    window().close();
    programme->scene().Selection = -1;
    ui().edEchPZ->setText(QStringLiteral("1,2")); // after the run: not the run's
    open();
    EXPECT_EQ(window().depth(), 1.0);
    EXPECT_EQ(window().edZ()->text(), QStringLiteral("1"));
}

TEST_F(PreviewTest, SliderSpansHalfTheNearestToTwiceTheFarthestDepth) {
    calculate(kTwoPoints);
    open();
    const double nearest = depthOf(kTwoPoints[0]), farthest = depthOf(kTwoPoints[1]);
    ASSERT_LT(nearest, farthest);
    const struct {
        int position;
        double depth;
        const char* text;
    } ends[] = {{0, nearest / 2, "0,5"}, {kDepthSteps, 2 * farthest, "3"}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.text);
        window().slZ()->setValue(end.position == 0 ? kDepthSteps / 2 : 0);
        window().slZ()->setValue(end.position);
        EXPECT_EQ(window().slZ()->minimum(), 0);
        EXPECT_EQ(window().slZ()->maximum(), kDepthSteps);
        EXPECT_DOUBLE_EQ(window().depth(), end.depth);
        EXPECT_EQ(window().edZ()->text(), QString::fromLatin1(end.text));
        waitForPicture();
    }
}

TEST_F(PreviewTest, MovingTheSliderShowsTheFocusOfThePointsAtThatDepth) {
    calculate(kTwoPoints);
    programme->scene().Selection = 0;
    open();
    expectFocusAt(window().picture(), zoneCentre(kTwoPoints[0]));

    // Many moves at once: the worker skips those it had no time for, and the
    // picture ends at the slider's last depth.
    QSignalSpy shown(&window(), &ReconstructionWindow::pictureShown);
    const int target = positionOfDepth(window().range(), depthOf(kTwoPoints[1]), kDepthSteps);
    const int start = window().slZ()->value();
    for (int i = 1; i <= 50; ++i)
        window().slZ()->setValue(start + (target - start) * i / 50);
    waitForPicture();
    EXPECT_LT(shown.size(), 25);
    EXPECT_EQ(window().depth(), depthAtPosition(window().range(), target, kDepthSteps));
    expectFocusAt(window().picture(), zoneCentre(kTwoPoints[1]));
}

TEST_F(PreviewTest, MarksTheZoneCentresOfThePointsNearTheDepthShown) {
    calculate(kTwoPoints);
    open();
    for (const THoloObj& point : kTwoPoints) {
        SCOPED_TRACE(depthOf(point));
        typeDepth(QString::number(depthOf(point)).replace('.', ','));
        waitForPicture();
        const Spot centre = zoneCentre(point);
        ASSERT_EQ(window().marks().size(), 1u);
        EXPECT_EQ(window().marks()[0], (FocusMark{centre.x, centre.y}));

        // A circle around it on the screen, in the marks' colour.
        ReconstructionView& view = *window().Picture();
        const QImage shown = view.grab().toImage();
        const QPointF at = view.toControl(centre.x, centre.y);
        bool circled = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = shown.pixelColor(static_cast<int>(at.x()) + kFocusMarkRadius + dx,
                                                  static_cast<int>(at.y()) + dy);
                circled = circled || (c.red() > 150 && c.green() < 100 && c.blue() < 100);
            }
        EXPECT_TRUE(circled);
    }
    // Halfway between the two depths nothing is in focus.
    window().setDepth(1.25);
    waitForPicture();
    EXPECT_TRUE(window().marks().empty());
}

// A hologram of one point, printed black and white: at the point's depth the
// brightest pixels of the picture are its zone centre's.
TEST_F(PreviewTest, BrightestPixelAtTheZoneCentreAtThePointsDepth) {
    const std::vector<THoloObj> point = {{150, 70, 100}};
    calculate(point, 240);
    programme->scene().Selection = 0;
    open();
    EXPECT_EQ(window().depth(), depthOf(point[0]));
    expectFocusAt(window().picture(), zoneCentre(point[0]));
    ASSERT_EQ(window().picture().width(), 240);
}

// A run that completes while the window is open gives it the new image.
TEST_F(PreviewTest, ANewRunRebuildsTheReconstruction) {
    calculate({{60, 60, 100}});
    programme->scene().Selection = 0;
    open();
    expectFocusAt(window().picture(), zoneCentre({60, 60, 100}));
    const double depth = window().depth();

    const std::vector<THoloObj> moved = {{150, 140, 100}};
    calculate(moved);
    ASSERT_TRUE(window().isVisible());
    waitForPicture();
    EXPECT_EQ(window().depth(), depth) << "the depth is kept";
    expectFocusAt(window().picture(), zoneCentre(moved[0]));
    ASSERT_EQ(window().marks().size(), 1u);
    EXPECT_EQ(window().marks()[0].x, zoneCentre(moved[0]).x);
}

// So does a run that "Imprimer" starts while the hologram window is shown:
// the window then pairs the new image with that run's wavelength and points.
TEST_F(PreviewTest, ARunStartedByAPrintRebuildsTheReconstructionWithItsValues) {
    calculate({{60, 60, 100}});
    F().options().setNoirBlanc(false); // the next print computes again
    clickCalculer();
    ASSERT_TRUE(holo().isVisible());
    open();
    EXPECT_TRUE(window().lbInfo()->text().contains(QStringLiteral("632,8 nm")));
    const uint64_t first = window().hologram();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("holo.pdf"));
    platform.answerPrinter = [pdf](PrinterSetupDialog& dialog) {
        dialog.printer().setOutputFormat(QPrinter::PdfFormat);
        dialog.printer().setOutputFileName(pdf);
        return true;
    };
    ui().edLambda->setText(QStringLiteral("532"));
    const std::vector<THoloObj> moved = {{150, 140, 100}};
    setPoints(moved);
    click(*ui().btnImprimer);
    settle();
    ASSERT_TRUE(platform.errorBoxes.empty());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_NE(window().hologram(), first);
    waitForPicture();
    EXPECT_TRUE(window().lbInfo()->text().contains(QStringLiteral("532 nm")));
    // Focused where the new point is, at its depth for the new wavelength.
    programme->scene().Selection = 0;
    ui().miReconstruction->trigger();
    settle();
    waitForPicture();
    expectFocusAt(window().picture(), zoneCentre(moved[0]));
}

TEST_F(PreviewTest, DepthFieldRefusesWhatIsNotAPositiveNumber) {
    calculate(kTwoPoints);
    open();
    const double depth = window().depth();
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"abc", "'abc' n'est pas une valeur en virgule flottante correcte."},
        {"1.5", "'1.5' n'est pas une valeur en virgule flottante correcte."},
        {"0", "La distance de reconstruction doit être un nombre positif de mètres."},
        {"-2", "La distance de reconstruction doit être un nombre positif de mètres."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform.errorBoxes.clear();
        typeDepth(QString::fromLatin1(c.text));
        ASSERT_EQ(platform.errorTexts().size(), 1u);
        EXPECT_EQ(platform.errorTexts()[0], QString::fromUtf8(c.message));
        EXPECT_EQ(window().depth(), depth);
        EXPECT_EQ(window().edZ()->text(), QStringLiteral("1"));
    }
}

} // namespace
} // namespace frangeur
