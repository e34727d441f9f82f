// What the printed sheet shows, checked against cases whose answer is known
// independently of the code: a binary amplitude zone plate puts 1/π² of the
// light falling on it into its first-order focus, ((t_film - t_toner) / π)²
// with other transmissions; a spot out to the second dark ring holds 91 % of
// a focus. Round dots that just cover their pixel print nearly the ideal
// sheet; larger dots fill the finest fringes in, smaller ones leave gaps, and
// both lower the efficiency. And the geometry's aliasing radius against one
// computed by hand.

#include "synthesis/HologramGeometry.h"
#include "synthesis/PrintedSheet.h"
#include "synthesis/QualityFigures.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace frangeur;

namespace {

constexpr int kSide = 256;
constexpr int kZoneRadius = 100;

// One point at the centre of a 256-pixel black-and-white hologram, its zone
// a disc of 100 pixels inside the sheet, focusing at 1.5 m; the outermost
// fringes are 5 pixels wide, well sampled.
struct ZonePlate {
    SynthesisFields fields;
    RunParameters params;
    HoloImage image;
    THoloProp zone;
    double z = 0;

    ZonePlate() {
        fields = SynthesisFields::defaults('.');
        fields.coteHolo = std::to_string(kSide);
        fields.noirBlanc = true;
        fields.limiter = true;
        fields.rayonPix = true;
        fields.nbLambdas = false;
        fields.epsilon = std::to_string(kZoneRadius);
        fields.echPZ = "1.5";
        const std::vector<THoloObj> point = {{100, 100, 0}};
        ReferenceEngine engine;
        image = hologramOf(fields, point, engine);
        params = lireParametres(fields);
        zone = zonePourPoint(params, point[0]);
        z = params.P;
    }

    QualityFigures figures(const SheetField& field, bool directLight) const {
        const Reconstruction reconstruction(field, params.lambda, directLight, 2);
        const std::vector<float> intensity = pixelIntensity(reconstruction.intensityAt(z), field);
        const double radius = spotRadius(kZoneRadius, z, params.lambda, params.p);
        return qualityFigures(intensity, field.pixels,
                              {{zone.CentreX - field.firstPixel + 0.5,
                                zone.CentreY - field.firstPixel + 0.5, radius}});
    }
};

// The share of the sheet's light that a binary zone plate of transmissions
// t0 and t1 puts within its spot: the zone's share of the sheet, times
// ((t1 - t0) / π)², times the 91 % of the focus inside the second dark ring
// (1 - J0² - J1² at 7.0156).
double expectedEfficiency(double t0, double t1) {
    const double x = 7.0156;
    const double encircled =
        1 - std::pow(std::cyl_bessel_j(0.0, x), 2) - std::pow(std::cyl_bessel_j(1.0, x), 2);
    const double zoneShare = std::numbers::pi * kZoneRadius * kZoneRadius / (kSide * kSide);
    return 100 * zoneShare * std::pow((t1 - t0) / std::numbers::pi, 2) * encircled;
}

TEST(PrintedSheet, ABinaryZonePlateFocusesOneOverPiSquaredOfItsLight) {
    const ZonePlate plate;
    ASSERT_EQ(plate.zone.CentreX, kSide / 2);
    ASSERT_EQ(plate.zone.Rayon2, int64_t{kZoneRadius} * kZoneRadius);

    // The ideal sheet, black 0 and white 1.
    const QualityFigures ideal = plate.figures(idealSheet(plate.image, plate.params.p), false);
    ASSERT_EQ(ideal.spots, 1);
    EXPECT_NEAR(ideal.efficiencyPercent, expectedEfficiency(0, 1), 0.05 * expectedEfficiency(0, 1));
    EXPECT_GT(ideal.contrastDb, 15);

    struct Case {
        const char* name;
        double dotPitches;
        double toner, film;
        double expected; // percent, or 0 when only below the square dots'
    } cases[] = {
        // Round dots just covering their square: nearly the ideal sheet.
        {"covering dots, 0 and 1", 1.42, 0, 1, expectedEfficiency(0, 1)},
        {"covering dots, 0.05 and 0.9", 1.42, 0.05, 0.9, expectedEfficiency(0.05, 0.9)},
        // Dots that fill the finest fringes in, and dots that leave gaps.
        {"large dots", 2.2, 0.05, 0.9, 0},
        {"small dots", 0.8, 0.05, 0.9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterModel model;
        model.dotDiameterUm = c.dotPitches * plate.params.p * 1e6;
        model.tonerTransmission = c.toner;
        model.filmTransmission = c.film;
        const SheetField sheet = printedSheet(plate.image, plate.params.p, model, 3);
        ASSERT_TRUE(sheet.whole(kSide));
        const QualityFigures printed = plate.figures(sheet, false);
        if (c.expected > 0)
            EXPECT_NEAR(printed.efficiencyPercent, c.expected, 0.06 * c.expected);
        else
            EXPECT_LT(printed.efficiencyPercent, 0.9 * expectedEfficiency(0.05, 0.9));
    }
}

// Without the direct light, the ideal sheet is today's preview: the same
// intensity as the reconstruction of the image itself.
TEST(PrintedSheet, TheIdealSheetWithoutDirectLightIsThePreview) {
    const ZonePlate plate;
    const Reconstruction preview(plate.image, plate.params.p, plate.params.lambda, 2);
    const Reconstruction sheet(idealSheet(plate.image, plate.params.p), plate.params.lambda, false,
                               2);
    EXPECT_EQ(preview.intensityAt(plate.z), sheet.intensityAt(plate.z));
    // With it, the picture holds the undiffracted light too: N mean² more,
    // Σ t² against Σ (t - mean)² (the light the twin images and the higher
    // orders take out of the picture's area is the same in both).
    const SheetField field = idealSheet(plate.image, plate.params.p);
    double transmitted = 0, mean = 0;
    for (float t : field.amplitude)
        mean += t;
    mean /= static_cast<double>(field.amplitude.size());
    double varying = 0;
    for (float t : field.amplitude) {
        transmitted += t * t;
        varying += (t - mean) * (t - mean);
    }
    const auto total = [](const std::vector<float>& intensity) {
        double sum = 0;
        for (float v : intensity)
            sum += v;
        return sum;
    };
    const double with =
        total(Reconstruction(field, plate.params.lambda, true, 2).intensityAt(plate.z));
    const double without = total(sheet.intensityAt(plate.z));
    EXPECT_NEAR(with - without, transmitted - varying, 0.1 * (transmitted - varying));
    EXPECT_LT(without, varying);
    EXPECT_LT(with, transmitted);
}

// The dots of a printed sheet: each black pixel's dot covers the samples
// within its radius; white pixels print nothing; the printer's own grid
// decides which pixel a dot prints.
TEST(PrintedSheet, DotsCoverTheSamplesWithinTheirRadius) {
    HoloImage image(3);
    image.setPixel(1, 1, kBlack);
    PrinterModel model;
    model.dotDiameterUm = 1e6 * 1.0; // one pitch of 1 m
    model.tonerTransmission = 0;
    model.filmTransmission = 1;
    const SheetField sheet = printedSheet(image, 1.0, model, 4);
    ASSERT_EQ(sheet.side, 12);
    int toner = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool dark = sheet.amplitude[static_cast<size_t>(y) * 12 + x] == 0;
            toner += dark;
            const double dx = x + 0.5 - 6, dy = y + 0.5 - 6;
            EXPECT_EQ(dark, dx * dx + dy * dy <= 4) << x << "," << y;
        }
    EXPECT_EQ(toner, 12);

    // A printer resolving half the hologram's dots prints every other pixel
    // of its own grid: one dot of two pitches where the hologram's centre
    // pixel lies under a dot's centre.
    model.trueResolution = 0.0254 / 2.0;
    model.dotDiameterUm = 0;
    const SheetField coarse = printedSheet(image, 1.0, model, 2);
    EXPECT_EQ(coarse.pitch, 0.5);
    EXPECT_EQ(coarse.side, 6);
}

// A sheet too large for the budget is simulated over a centred window.
TEST(PrintedSheet, ALargeSheetIsSimulatedOverACentredWindow) {
    const HoloImage image(1000);
    const SheetField sheet = printedSheet(image, 1e-4, PrinterModel{}, 3, 900);
    EXPECT_EQ(sheet.pixels, 300);
    EXPECT_EQ(sheet.firstPixel, 350);
    EXPECT_EQ(sheet.side, 900);
    EXPECT_FALSE(sheet.whole(1000));
    EXPECT_TRUE(printedSheet(image, 1e-4, PrinterModel{}, 3, 3000).whole(1000));
    // The budget gives the largest side a reconstruction may take.
    EXPECT_EQ(largestSheetSide(int64_t{72} * 1000 * 1000), 1000);
}

// The aliasing radius z λ / 2p² at 632.8 nm, 600 dpi and 1 m, by hand:
// p = 25.4 mm / 600 = 42.333 µm, 2p² = 3.5842e-9 m², 6.328e-7 / 3.5842e-9
// = 176.55 pixels; the largest angle asin(6.328e-7 / 8.4667e-5) = 0.42823°.
TEST(HologramGeometry, AliasingRadiusAndZonesBeyondIt) {
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = "600";
    fields.echXY = "100";
    fields.echPZ = "1";
    fields.rayonPix = true;
    fields.nbLambdas = false;
    for (const auto& [extent, aliasing] : {std::pair{"100", 0}, std::pair{"200", 2}}) {
        SCOPED_TRACE(extent);
        fields.epsilon = extent;
        const RunParameters params = lireParametres(fields);
        const HologramGeometry g =
            hologramGeometry(params, {{100, 100, 0}, {0, 100, 0}, {100, 100, 200}});
        EXPECT_NEAR(g.pitch, 42.333e-6, 1e-9);
        EXPECT_NEAR(g.largestAngle, 0.42823, 1e-4);
        EXPECT_NEAR(g.objectSize, 600 * g.pitch, 1e-12);
        ASSERT_EQ(g.depths.size(), 2u);
        EXPECT_NEAR(g.depths[0].z, 1, 1e-12);
        EXPECT_NEAR(g.depths[0].aliasRadius, 176.55, 0.01);
        EXPECT_EQ(g.depths[0].zones, 2);
        EXPECT_EQ(g.depths[0].aliasing, aliasing);
        // The centred point is on the axis; the one at the left edge is
        // seen at atan(300 p / 1 m).
        EXPECT_NEAR(g.depths[0].nearestAngle, 0, 1e-9);
        EXPECT_NEAR(g.depths[0].farthestAngle, std::atan(300 * g.pitch) * 180 / std::numbers::pi,
                    1e-6);
        // At 1.5 m the radius is half as large again: no zone of 200 reaches it.
        EXPECT_NEAR(g.depths[1].aliasRadius, 176.55 * 1.5, 0.02);
        EXPECT_EQ(g.depths[1].aliasing, 0);
        EXPECT_EQ(g.aliasingZones(), aliasing);
    }
}

} // namespace
