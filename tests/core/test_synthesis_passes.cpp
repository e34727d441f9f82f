/*
 * Runs CalculerHologramme on small holograms with a reference engine and checks pixel colours, the
 * colour ramp it sets up, the observer's events and what a fault leaves behind. SynthesisRun keeps
 * one image, ramp and observer across calls, so a second call works on the first call's results.
 * The observer counts row calls: 256 levels with the limit on shows 80 rows, 40 before the pixel
 * pass starts and 40 after, while black and white or no limit shows 40.
 */
#include "numbers/Errors.h"
#include "synthesis/Synthesis.h"

#include <gtest/gtest.h>

using namespace frangeur;

namespace {

// Events keep the order of the run's milestones; rows are only counted, not recorded as events.
struct CountingObserver : RunObserver {
    std::vector<std::string> events;
    int rows = 0;
    void runStarting() override { events.push_back("start"); }
    void preparation(int32_t side) override { events.push_back("prep " + std::to_string(side)); }
    void row() override { ++rows; }
    // Records how many rows came before the pixel pass began.
    void pixelPassStarting() override { events.push_back("calcul after " + std::to_string(rows)); }
};

struct SynthesisRun {
    HoloImage image;
    ColourRamp ramp;
    CountingObserver observer;

    void operator()(const SynthesisFields& f, const std::vector<THoloObj>& points) {
        ReferenceEngine engine;
        CalculerHologramme(f, points, ramp, image, observer, engine);
    }
};

// rayonPix makes epsilon 5 a radius in pixels, so each zone has a squared radius of 25.
SynthesisFields small(const char* side = "40") {
    SynthesisFields f = SynthesisFields::defaults('.');
    f.coteHolo = side;
    f.rayonPix = true;
    f.epsilon = "5";
    return f;
}

// Grid 100 maps to pixel 20 of a side of 40 (margin 8, factor 0.12).
constexpr THoloObj kCentre{100, 100, 0};

TEST(PixelPassTest, OnePointLimitedOnTheGreyRamp) {
    SynthesisRun run;
    run(small(), {kCentre});
    EXPECT_EQ(run.image.side(), 40);
    EXPECT_EQ(run.image.pixel(20, 20), 0xFFFFFFu); // sum 1, level 255
    EXPECT_EQ(run.image.pixel(0, 0), 0x7F7F7Fu);   // no zone: level 127.5
    // Five pixels right of the centre gives a squared distance of 25, equal to the squared radius,
    // and an equal distance is outside the zone.
    EXPECT_EQ(run.image.pixel(25, 20), 0x7F7F7Fu); // D = 25, on the edge: outside
}

TEST(PixelPassTest, InversionNegatesTheZonesOnly) {
    SynthesisRun run;
    SynthesisFields f = small();
    f.inverser = true;
    run(f, {kCentre});
    // Inversion turns the centre's level 255 into black, while pixels outside any zone keep the
    // mid grey.
    EXPECT_EQ(run.image.pixel(20, 20), 0x000000u);
    EXPECT_EQ(run.image.pixel(0, 0), 0x7F7F7Fu);
}

TEST(PixelPassTest, NormalisationUsesTheLargestWeight) {
    // Apart: M = 1 and each centre is white. Together: M = 2 at the shared centre.
    for (auto points : {std::vector<THoloObj>{{100, 100, 0}, {10, 10, 0}},
                        std::vector<THoloObj>{{100, 100, 0}, {100, 100, 0}}}) {
        SynthesisRun run;
        run(small(), points);
        EXPECT_EQ(run.image.pixel(20, 20), 0xFFFFFFu);
        EXPECT_EQ(run.observer.rows, 80); // both passes
    }
}

TEST(PixelPassTest, BlackAndWhiteThreshold) {
    SynthesisRun run;
    SynthesisFields f = small();
    f.noirBlanc = true;
    run(f, {kCentre});
    EXPECT_EQ(run.image.pixel(20, 20), kWhite);
    EXPECT_EQ(run.image.pixel(0, 0), kBlack);
    EXPECT_TRUE(run.ramp.NoirBlanc);
    // Black and white counts 40 rows even with the limit on.
    EXPECT_EQ(run.observer.rows, 40);

    // fondBlanc makes pixels outside every zone white instead of black.
    f.fondBlanc = true;
    run(f, {kCentre});
    EXPECT_EQ(run.image.pixel(0, 0), kWhite);
}

TEST(PixelPassTest, LimitOffGivesEveryPointWeightOne) {
    SynthesisRun run;
    SynthesisFields f = small();
    f.limiter = false;
    run(f, {kCentre, kCentre});
    // N = 2 without a pass; two cos(0) at the centre give level 255.
    EXPECT_EQ(run.image.pixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(run.observer.rows, 40);
    EXPECT_NE(run.image.pixel(0, 0), 0x7F7F7Fu); // every pixel is covered
}

TEST(PixelPassTest, ColourRampsBetweenTheChosenColours) {
    SynthesisRun run;
    SynthesisFields f = small();
    f.couleur1 = 2; // Rouge
    f.couleur2 = 4; // Bleu
    run(f, {kCentre});
    EXPECT_EQ(run.image.pixel(20, 20), 0xFF0000u); // level 255: blue
    EXPECT_EQ(run.image.pixel(0, 0), 0x7F007Fu);   // level 127.5: red and blue 127
}

TEST(PixelPassTest, DisplaySequence) {
    SynthesisRun run;
    run(small(), {kCentre, {10, 10, 0}});
    // Exactly three events: the start, the preparation with the side of 40, and the pixel pass
    // after the 40 rows before it.
    ASSERT_EQ(run.observer.events.size(), 3u);
    EXPECT_EQ(run.observer.events[0], "start");
    EXPECT_EQ(run.observer.events[1], "prep 40");
    EXPECT_EQ(run.observer.events[2], "calcul after 40");
}

TEST(PixelPassTest, ANormaliserOfZeroLeavesTheImageUntouched) {
    // Two ways to a zero normaliser: no points at all, or a radius of 0 so that two points cover
    // no pixel.
    SynthesisFields radiusZero = small();
    radiusZero.epsilon = "0";
    struct {
        SynthesisFields fields;
        std::vector<THoloObj> points;
    } cases[] = {{small(), {}}, {radiusZero, {kCentre, kCentre}}};
    for (auto& c : cases) {
        SynthesisRun run;
        run.image.reset(40);
        // A marked pixel shows whether the run wrote anything before it failed.
        run.image.setPixel(3, 3, 0x123456);
        try {
            run(c.fields, c.points);
            ADD_FAILURE() << "no fault";
        } catch (const FloatError& e) {
            EXPECT_EQ(e.kind(), FloatError::Kind::ZeroDivide);
            EXPECT_STREQ(e.what(), "Division par zéro en virgule flottante");
        }
        EXPECT_EQ(run.image.pixel(3, 3), 0x123456u);
        // The last event is the preparation, so the fault comes before the pixel pass begins.
        EXPECT_EQ(run.observer.events.back(), "prep 40");
    }
}

TEST(PixelPassTest, SideOfZero) {
    SynthesisRun run;
    SynthesisFields f = small("0");
    f.limiter = false;
    // A side of 0 with the limit off runs no rows and leaves an empty image.
    run(f, {kCentre});
    EXPECT_EQ(run.image.side(), 0);
    EXPECT_EQ(run.observer.rows, 0);

    f.limiter = true;
    // With the limit on, the same side and two points end in a FloatError.
    EXPECT_THROW(run(f, {kCentre, kCentre}), FloatError);
}

struct RampCase {
    int first, second;
    TChgtCoul red, green, blue;
};

TEST(ColourRampTest, ChannelsFromTheTwoColours) {
    const RampCase cases[] = {
        {0, 1, {0, 1}, {0, 1}, {0, 1}},                                             // Noir -> Blanc
        {1, 0, {255, -1}, {255, -1}, {255, -1}}, {2, 4, {255, -1}, {0, 0}, {0, 1}}, // Rouge -> Bleu
        {5, 3, {255, -1}, {255, 0}, {0, 0}},                                        // Jaune -> Vert
        {6, 6, {255, 0}, {0, 0}, {255, 0}}, // the same colour twice
    };
    for (const auto& c : cases) {
        ColourRamp ramp;
        InitCouleurs(ramp, false, c.first, c.second);
        // Base and Pente give each channel's start and direction: Base 255, Pente -1 runs from
        // full to none.
        auto same = [](TChgtCoul a, TChgtCoul b) { return a.Base == b.Base && a.Pente == b.Pente; };
        EXPECT_TRUE(same(ramp.CoulRouge, c.red)) << c.first << "->" << c.second;
        EXPECT_TRUE(same(ramp.CoulVert, c.green)) << c.first << "->" << c.second;
        EXPECT_TRUE(same(ramp.CoulBleu, c.blue)) << c.first << "->" << c.second;
    }
    ColourRamp grey;
    InitCouleurs(grey, false, 0, 1);
    // Base 0 and slope 1 at level 127.5 give 127 in each channel.
    EXPECT_EQ(rampColour(grey, 127.5), 0x7F7F7Fu);
    ColourRamp inverse;
    InitCouleurs(inverse, false, 1, 0);
    // The reversed ramp gives 255 - 127.5, also 127 in each channel, and white at level 0.
    EXPECT_EQ(rampColour(inverse, 127.5), 0x7F7F7Fu);
    EXPECT_EQ(rampColour(inverse, 0), 0xFFFFFFu);

    // Black and white keeps the channels for the next 256-level run.
    InitCouleurs(inverse, true, 2, 4);
    EXPECT_TRUE(inverse.NoirBlanc);
    EXPECT_EQ(inverse.CoulRouge.Base, 255);
    EXPECT_EQ(inverse.CoulRouge.Pente, -1);
}

} // namespace

// An image that cannot be made leaves the image as it was, its side with
// its pixels.
TEST(HoloImageTest, ResetThatCannotAllocateChangesNothing) {
    HoloImage image(3);
    image.setPixel(1, 2, kBlack);
    // The copy made before the reset lets the comparison cover every pixel, not just the side.
    const HoloImage before = image;
    EXPECT_ANY_THROW(image.reset(2147483647));
    EXPECT_EQ(image, before);
    EXPECT_EQ(image.side(), 3);
}
