// The values a run takes from outside, given as numbers under a binding's own
// names: the renderer's messages with that name, and the extremes taken.
// (The renderer's options are checked through the same functions by
// test_calc.cpp and test_calc_sheet.cpp.)

#include "models/SamplingValues.h"
#include "numbers/Errors.h"
#include "synthesis/PrinterValues.h"
#include "synthesis/RunValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace frangeur {
namespace {

// Each check gets an out-of-range value and must throw InvalidValue. Its message starts with the
// name passed in, so a binding's own option name is what the user reads.
TEST(GivenValuesTest, ARefusalNamesTheValueAsItsGiverDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::function<void()> check;
        const char* message;
    } cases[] = {
        {[] { checkedSide(0, "cote"); }, "cote attend une taille de 1 à 65535 pixels, pas « 0 »"},
        // Beyond 32 bits, as a Python integer may be: not wrapped into range.
        {[] { checkedSide(4294967297, "cote"); },
         "cote attend une taille de 1 à 65535 pixels, pas « 4294967297 »"},
        {[] { checkedResolution(-600, "resolution"); },
         "resolution attend un nombre positif de points par pouce, pas « -600 »"},
        {[] { checkedResolution(4294967896, "resolution"); },
         "resolution attend un nombre positif de points par pouce, pas « 4294967896 »"},
        {[] { checkedWavelength(0, "lambda_nm"); },
         "lambda_nm attend une longueur d'onde positive en nanomètres, pas « 0 »"},
        {[inf] { checkedWavelength(inf, "lambda_nm"); },
         "lambda_nm attend une longueur d'onde positive en nanomètres, pas « inf »"},
        {[] { checkedDistance(-0.5, "z"); },
         "z attend une distance positive en mètres, pas « -0.5 »"},
        {[nan] { checkedDistance(nan, "z"); },
         "z attend une distance positive en mètres, pas « nan »"},
        {[] { checkedThreads(-1, "threads"); }, "threads attend un nombre de 0 à 256"},
        {[] { checkedThreads(257, "threads"); }, "threads attend un nombre de 0 à 256"},
        {[] { checkedPrinterValue(PrinterValue::DotDiameter, 1000.5, "point_encre"); },
         "point_encre attend un diamètre de 0.01 à 1000 micromètres, pas « 1000.5 »"},
        {[] { checkedPrinterValue(PrinterValue::TrueResolution, 0.5, "resolution_reelle"); },
         "resolution_reelle attend un nombre positif de points par pouce, pas « 0.5 »"},
        {[] { checkedPrinterValue(PrinterValue::TonerTransmission, -0.1, "transmission_encre"); },
         "transmission_encre attend une valeur de 0 à 1, pas « -0.1 »"},
        {[nan] { checkedPrinterValue(PrinterValue::FilmTransmission, nan, "transmission_film"); },
         "transmission_film attend une valeur de 0 à 1, pas « nan »"},
        {[] { checkedMaxPoints(1'000'001, "points"); }, "points attend un nombre de 1 à 1000000"},
        {[] { checkedMaxPoints(0, "points"); }, "points attend un nombre de 1 à 1000000"},
        // Names carry no option: the same message everywhere.
        {[] { colourIndex("Rose"); }, "couleur inconnue : « Rose »"},
        {[] { extentModeNamed("Rayon"); },
         "mode inconnu : « Rayon » (rayon, lambdas ou taille-min)"},
        {[] { samplingModeNamed("cercle"); },
         "échantillonnage inconnu : « cercle » (sommets, aretes ou surface)"},
    };
    // If check() returns normally the value was accepted, which is reported as a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.check();
            ADD_FAILURE() << "accepted";
        } catch (const InvalidValue& e) {
            // The whole message must match, including how the refused number is printed (nan, inf,
            // 4294967297).
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(GivenValuesTest, TheExtremesAreTakenAsGiven) {
    // Both ends named in the refusal message are inclusive and come back unchanged.
    EXPECT_EQ(checkedSide(1, "cote"), 1);
    EXPECT_EQ(checkedSide(65535, "cote"), 65535);
    EXPECT_EQ(checkedResolution(1, "resolution"), 1);
    // A long double wavelength is passed and returned without loss.
    EXPECT_EQ(checkedWavelength(0.001L, "lambda_nm"), 0.001L);
    EXPECT_EQ(checkedDistance(1e-9, "z"), 1e-9);
    // Zero threads is accepted, as well as the upper end 256.
    EXPECT_EQ(checkedThreads(0, "threads"), 0);
    EXPECT_EQ(checkedThreads(256, "threads"), 256);
    EXPECT_EQ(checkedMaxPoints(1, "points"), 1u);
    EXPECT_EQ(checkedMaxPoints(1'000'000, "points"), 1'000'000u);
    const struct {
        PrinterValue which;
        double lowest, highest;
    } ranges[] = {
        {PrinterValue::DotDiameter, 0.01, 1000},
        {PrinterValue::TrueResolution, 1, 1e6},
        {PrinterValue::TonerTransmission, 0, 1},
        {PrinterValue::FilmTransmission, 0, 1},
    };
    // Each printer value's lowest and highest come back unchanged through checkedPrinterValue.
    for (const auto& r : ranges) {
        EXPECT_EQ(checkedPrinterValue(r.which, r.lowest, "v"), r.lowest);
        EXPECT_EQ(checkedPrinterValue(r.which, r.highest, "v"), r.highest);
        // The window's fields are held to the same range.
        EXPECT_FALSE(printerRange(r.which).holds(std::nextafter(r.lowest, -1.0)));
        EXPECT_FALSE(printerRange(r.which).holds(std::nextafter(r.highest, 2e6)));
    }
    // Colour names match in any case: "tURQUOISE" gives index 7.
    EXPECT_EQ(colourIndex("tURQUOISE"), 7);
    EXPECT_EQ(extentModeNamed("taille-min"), start::ExtentMode::SmallestFringe);
    // The accented "arêtes" gives Edges, though the refusal message lists the unaccented spelling.
    EXPECT_EQ(samplingModeNamed("arêtes"), SamplingMode::Edges);
}

} // namespace
} // namespace frangeur
