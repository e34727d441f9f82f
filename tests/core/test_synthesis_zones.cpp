/*
 * Checks how lireParametres turns text fields into numbers and how zonePourPoint and
 * construireTableZones place each point's zone centre and squared radius in pixels under the three
 * extent modes. The margin m is C (1 - echXY / 100) / 2 and grid X goes to m + X (C - 2m) / 200,
 * truncated. The last tests check which inputs stop the run with a FloatError, and which integer
 * widths raise a ResourceError.
 */
#include "numbers/Errors.h"
#include "synthesis/RunParameters.h"
#include "synthesis/ZoneTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace frangeur;

namespace {

enum class Mode { NbLambdas, RayonPix, TailleMin };

// TailleMin is the mode with neither nbLambdas nor rayonPix set.
SynthesisFields fieldsFor(Mode mode, const char* epsilon) {
    SynthesisFields f = SynthesisFields::defaults('.');
    f.nbLambdas = mode == Mode::NbLambdas;
    f.rayonPix = mode == Mode::RayonPix;
    f.epsilon = epsilon;
    return f;
}

RunParameters read(const SynthesisFields& f) {
    return lireParametres(f);
}

TEST(RunParametersTest, DefaultsGiveMarginPitchAndSide) {
    RunParameters r = lireParametres(SynthesisFields::defaults('.'));
    EXPECT_EQ(r.C, 300);
    // The margin of 60 matches a 60 % object on a 300-pixel side: 300 × 0.4 / 2.
    EXPECT_EQ(r.m, 60);
    EXPECT_EQ(r.p, static_cast<double>(0.0254L / 600));
    EXPECT_EQ(r.dz, static_cast<double>(0.5L / 200));
    EXPECT_EQ(r.lambda, static_cast<double>(632.8L / 1e9L));
    EXPECT_EQ(r.threshold, 1e-7);
    EXPECT_EQ(r.phi0, 0.0);
    EXPECT_TRUE(r.limit);
}

TEST(RunParametersTest, CommaLocaleReadsTheSameValues) {
    RunParameters dot = read(SynthesisFields::defaults('.'));
    // Fields written with a decimal comma must give exactly the same numbers as with a point.
    RunParameters comma = read(SynthesisFields::defaults(','));
    EXPECT_EQ(dot.dz, comma.dz);
    EXPECT_EQ(dot.lambda, comma.lambda);
}

TEST(ZoneTableTest, DefaultPointAtTheFront) {
    RunParameters r = read(fieldsFor(Mode::NbLambdas, "6"));
    THoloProp z = zonePourPoint(r, THoloObj{100, 100, 0});
    EXPECT_EQ(z.CentreX, 150);
    EXPECT_EQ(z.CentreY, 150);
    EXPECT_EQ(z.Rayon2, 4060);
    // A p of 0.0254 / 600 gives p² π / λ = 1.7921e-9 × π / 632.8e-9 ≈ 0.0088971, the 1.0 being the
    // distance of a point at Z 0.
    EXPECT_NEAR(z.CoefPhase, 0.0088971, 1e-7);
    long double pp = static_cast<long double>(r.p) * r.p;
    long double expected =
        pp * 3.14159265358979323846264338327950288L / (static_cast<long double>(r.lambda) * 1.0L);
    EXPECT_EQ(z.CoefPhase, static_cast<float>(expected));
}

struct RadiusCase {
    Mode mode;
    const char* epsilon;
    uint8_t z;
    int32_t rayon2;
};

TEST(ZoneTableTest, RadiusOfEachExtentMode) {
    // With 6 wavelengths, E - 1/4 = 5.75 gives about 2 × 5.75 λ × 1.0 / p² = 4060 at Z 0 and 6091
    // at distance 1.5 (Z 200); a pixel radius is truncated toward zero before squaring (6.9 gives
    // 36, -3 gives 9).
    const RadiusCase cases[] = {
        {Mode::NbLambdas, "6", 0, 4060},  {Mode::NbLambdas, "6", 200, 6091},
        {Mode::NbLambdas, "0.25", 0, 0},  {Mode::RayonPix, "80", 0, 6400},
        {Mode::RayonPix, "6.9", 0, 36},   {Mode::RayonPix, "-3", 0, 9},
        {Mode::RayonPix, "0.99", 0, 0},   {Mode::RayonPix, "-0.99", 0, 0},
        {Mode::TailleMin, "2", 0, 30625}, {Mode::TailleMin, "6", 0, 3025},
    };
    for (const auto& c : cases) {
        RunParameters r = read(fieldsFor(c.mode, c.epsilon));
        EXPECT_EQ(zonePourPoint(r, THoloObj{100, 100, c.z}).Rayon2, c.rayon2)
            << static_cast<int>(c.mode) << " E=" << c.epsilon << " Z=" << int(c.z);
    }
}

TEST(ZoneTableTest, GridToPixelMapping) {
    RunParameters r = read(SynthesisFields::defaults('.'));
    EXPECT_EQ(zonePourPoint(r, THoloObj{0, 200, 0}).CentreX, 60);
    // Grid 1 maps to 60.9, truncated to 60.
    EXPECT_EQ(zonePourPoint(r, THoloObj{1, 200, 0}).CentreX, 60);
    EXPECT_EQ(zonePourPoint(r, THoloObj{200, 0, 0}).CentreX, 240);
    EXPECT_EQ(zonePourPoint(r, THoloObj{0, 200, 0}).CentreY, 240);

    SynthesisFields full = SynthesisFields::defaults('.');
    full.echXY = "100";
    RunParameters r100 = read(full);
    EXPECT_EQ(r100.m, 0);
    EXPECT_EQ(zonePourPoint(r100, THoloObj{200, 0, 0}).CentreX, 300);

    SynthesisFields big = SynthesisFields::defaults('.');
    big.echXY = "130";
    RunParameters r130 = read(big);
    // A 130 % object gives a negative margin: 300 × (-0.3) / 2 = -45.
    EXPECT_EQ(r130.m, -45);
    EXPECT_EQ(zonePourPoint(r130, THoloObj{0, 0, 0}).CentreX, -45);
}

struct FaultCase {
    const char* what;
    SynthesisFields fields;
    std::vector<THoloObj> points;
    FloatError::Kind kind;
};

// Works on a copy and sets one string field through a member pointer, so calls can nest.
SynthesisFields with(SynthesisFields f, std::string SynthesisFields::*field, const char* text) {
    f.*field = text;
    return f;
}

TEST(ZoneTableTest, FloatingPointFaultsStopTheRun) {
    SynthesisFields base = SynthesisFields::defaults('.');
    SynthesisFields atZero = with(base, &SynthesisFields::echPZ, "0");
    SynthesisFields tailleMin = fieldsFor(Mode::TailleMin, "0.01");
    // Zero resolution, wavelength or depth scale divides by zero; epsilon 0 with 6 wavelengths
    // makes E - 1/4 negative; too large a radius or side gives an invalid or overflowing value.
    const FaultCase cases[] = {
        {"resolution 0",
         with(base, &SynthesisFields::resImp, "0"),
         {{100, 100, 0}},
         FloatError::Kind::ZeroDivide},
        {"wavelength 0",
         with(base, &SynthesisFields::lambda, "0"),
         {{100, 100, 0}},
         FloatError::Kind::ZeroDivide},
        {"depth 0", atZero, {{100, 100, 0}}, FloatError::Kind::ZeroDivide},
        {"negative a + b",
         with(base, &SynthesisFields::epsilon, "0"),
         {{100, 100, 0}},
         FloatError::Kind::Invalid},
        {"negative D", tailleMin, {{100, 100, 0}}, FloatError::Kind::Invalid},
        {"radius beyond 64 bits",
         with(fieldsFor(Mode::RayonPix, "6"), &SynthesisFields::epsilon, "1E30"),
         {{100, 100, 0}},
         FloatError::Kind::Invalid},
        {"side overflowing the double",
         with(base, &SynthesisFields::echTZ, "1E4000"),
         {{100, 100, 0}},
         FloatError::Kind::Overflow},
    };
    for (const auto& c : cases) {
        try {
            RunParameters r = lireParametres(c.fields);
            construireTableZones(r, c.points);
            ADD_FAILURE() << c.what << ": no fault";
        } catch (const FloatError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
        }
    }
}

// Beyond 16 bits of centre and 32 bits of Rayon2 and squared distance, the
// same formulas give their values in wider integers; only values beyond 32
// bits of centre or 64 bits of squared distance are refused.
TEST(ZoneTableTest, SizesBeyondTheOldWidthsKeepTheirFormulas) {
    // A radius of 50000 pixels squares beyond 32 bits.
    RunParameters radius =
        read(with(fieldsFor(Mode::RayonPix, "6"), &SynthesisFields::epsilon, "50000"));
    // 50000² = 2.5e9, beyond INT32_MAX.
    EXPECT_EQ(construireTableZones(radius, {{100, 100, 0}})[0].Rayon2, int64_t{2500000000});
    // Nb lambdas: r² truncated, beyond 32 bits for 4e6 wavelengths at 1 m:
    // ((E - 1/4)² λ² + 2 (E - 1/4) λ z) / p², about 6.4e9.
    RunParameters lambdas =
        read(with(fieldsFor(Mode::NbLambdas, "6"), &SynthesisFields::epsilon, "4000000"));
    const int64_t r2 = construireTableZones(lambdas, {{100, 100, 0}})[0].Rayon2;
    EXPECT_GT(r2, int64_t{INT32_MAX});
    {
        using ld = long double;
        const ld n = 4000000 - 0.25L, l = lambdas.lambda, z = 1.0L;
        // The expected radius is worked out again in long double and must match the truncated
        // square to within 2.
        const ld r = std::sqrt(l * l * (n * n) + n * 2 * l * z) / lambdas.p;
        EXPECT_NEAR(static_cast<double>(r2), static_cast<double>(r * r), 2.0);
    }
    // A side of 60000: margin 12000, g = 180, grid 200 at column 48000.
    RunParameters wide =
        read(with(SynthesisFields::defaults('.'), &SynthesisFields::coteHolo, "60000"));
    const ZoneTable table = construireTableZones(wide, {{200, 200, 0}, {0, 0, 0}});
    // Grid 200 lands at 12000 + 200 × 180 = 48000.
    EXPECT_EQ(table[0].CentreX, 48000);
    EXPECT_EQ(table[0].CentreY, 48000);
    EXPECT_EQ(table[1].CentreX, 12000);
    // A side of 30000 with the object at 130 %: grid 0 at -4500, squared
    // distances up to 2 x 34499² (beyond 32 bits).
    RunParameters far =
        read(with(with(SynthesisFields::defaults('.'), &SynthesisFields::coteHolo, "30000"),
                  &SynthesisFields::echXY, "130"));
    EXPECT_EQ(construireTableZones(far, {{0, 0, 0}})[0].CentreX, -4500);

    // Refused: a radius whose square passes 64 bits, a centre beyond 32 bits
    // (a margin of -2147453400 puts grid 200 at 2147513400), squared
    // distances beyond 64 bits (grid 0 at -2147453400 on a side of 60000).
    SynthesisFields huge =
        with(with(SynthesisFields::defaults('.'), &SynthesisFields::coteHolo, "60000"),
             &SynthesisFields::echXY, "7158278");
    struct {
        SynthesisFields fields;
        THoloObj point;
    } refused[] = {
        {with(fieldsFor(Mode::RayonPix, "6"), &SynthesisFields::epsilon, "3037000500"),
         {100, 100, 0}},
        {huge, {200, 100, 0}},
        {huge, {0, 0, 0}},
    };
    for (const auto& c : refused) {
        RunParameters r = read(c.fields);
        // These limits throw ResourceError, not the FloatError of the faults above.
        EXPECT_THROW(construireTableZones(r, {c.point}), ResourceError) << c.fields.echXY;
    }
    // The largest radius whose square holds in 64 bits is taken.
    RunParameters largest =
        read(with(fieldsFor(Mode::RayonPix, "6"), &SynthesisFields::epsilon, "3037000499"));
    EXPECT_EQ(construireTableZones(largest, {{100, 100, 0}})[0].Rayon2,
              int64_t{3037000499} * 3037000499);
}

} // namespace
