#pragma once
// The reconstruction window's tests: a fixture that computes black-and-white
// holograms with "Calculer" and opens the window on them, and what a picture
// that focuses a point looks like.

#include "tests/gui/CalculationTestSupport.h"

#include "scene/Scene.h"
#include "synthesis/RunParameters.h"
#include "synthesis/ZoneTable.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/reconstruction/ReconstructionCommand.h"
#include "ui/reconstruction/ReconstructionWindow.h"
#include "ui/widgets/FieldEdit.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <vector>

namespace frangeur {

// Two points at 1 m and 1,5 m with the start-up depth values (Position Z 1,
// Taille Z 0,5).
inline const std::vector<THoloObj> kTwoPoints = {{60, 60, 0}, {140, 130, 200}};

// Long enough for any reconstruction of these small holograms.
inline constexpr int kWorkerWaitMs = 30000;

struct Spot {
    int x = 0;
    int y = 0;
};

class PreviewTest : public CalculationTest {
  protected:
    // The decimal comma, so that the depth field shows the user's separator.
    void SetUp() override { start(','); }

    ReconstructionWindow& window() { return programme->reconstruction().window(); }

    // A black-and-white hologram of these points whose zones cover the whole
    // image (the sharpest focus), computed by "Calculer".
    void calculate(const std::vector<THoloObj>& points, int side = 200) {
        setPoints(points);
        ui().edCoteHolo->setText(QString::number(side));
        F().options().setNoirBlanc(true);
        F().options().setEmissionLimit(false);
        clickCalculer();
        ASSERT_FALSE(holo().imageIsBlank());
    }

    // The run's parameters, as "Calculer" read them from the fields.
    RunParameters params() {
        return lireParametres(synthesisFieldsFrom(ui(), F().decimalSeparator()));
    }
    double depthOf(const THoloObj& point) {
        const RunParameters p = params();
        return static_cast<double>(static_cast<long double>(point.Z) * p.dz + p.P);
    }
    Spot zoneCentre(const THoloObj& point) {
        const THoloProp zone = zonePourPoint(params(), point);
        return {zone.CentreX, zone.CentreY};
    }

    // "&Reconstruction ..." chosen, then its first picture awaited.
    void open() {
        ui().miReconstruction->trigger();
        settle();
        ASSERT_TRUE(window().isVisible());
        waitForPicture();
    }
    void waitForPicture() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window().updating(); }, kWorkerWaitMs));
        ASSERT_FALSE(window().picture().isNull());
        ASSERT_EQ(window().shownDepth(), window().depth());
    }
    // A depth typed into the window's field and confirmed with Enter.
    void typeDepth(const QString& text) {
        activate(window());
        window().edZ()->setFocus();
        window().edZ()->selectAll();
        type(window(), text);
        press(window(), Qt::Key_Return);
        settle();
    }
};

// The pixels of the shown picture at its brightest level, and their centre.
struct Brightest {
    int level = 0;
    std::vector<Spot> pixels;
    double x = 0, y = 0;
};
inline Brightest brightestOf(const QImage& picture) {
    Brightest b;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (row[x] > b.level) {
                b.level = row[x];
                b.pixels.clear();
            }
            if (row[x] == b.level) b.pixels.push_back({x, y});
        }
    }
    for (const Spot& s : b.pixels) {
        b.x += s.x;
        b.y += s.y;
    }
    b.x /= static_cast<double>(b.pixels.size());
    b.y /= static_cast<double>(b.pixels.size());
    return b;
}

// The brightest part of the picture is one spot (the focus and its first
// side lobes, which the automatic contrast clips too), centred within a pixel
// of the zone centre, which is at the brightest level itself.
inline void expectFocusAt(const QImage& picture, Spot centre) {
    ASSERT_EQ(picture.format(), QImage::Format_Grayscale8);
    const Brightest b = brightestOf(picture);
    EXPECT_EQ(b.level, 255);
    EXPECT_LE(std::abs(b.x - centre.x), 1.0) << b.x << " for " << centre.x;
    EXPECT_LE(std::abs(b.y - centre.y), 1.0) << b.y << " for " << centre.y;
    EXPECT_EQ(picture.pixelColor(centre.x, centre.y).value(), 255);
    constexpr int kSpotReach = 20;
    for (const Spot& s : b.pixels) {
        EXPECT_LE(std::abs(s.x - centre.x), kSpotReach) << s.x << "," << s.y;
        EXPECT_LE(std::abs(s.y - centre.y), kSpotReach) << s.x << "," << s.y;
    }
}

} // namespace frangeur
