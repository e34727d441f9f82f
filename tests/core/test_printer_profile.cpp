// What a printer profile derives from the measures a user takes on the
// printed test sheet, on measures with known answers worked out by hand, and
// the clear French refusals of measures no printer gives.

#include "calibration/PrinterProfile.h"
#include "numbers/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace frangeur;

namespace {

struct Derived {
    const char* what;
    PrinterMeasures measures;
    double across, along, resolution;
    int field;
    double dotUm;
    bool warned;
};

TEST(PrinterProfile, DerivesTrueResolutionsAndTheDot) {
    // Dots from the finest periods: lines at 2 px apart put the dot between
    // 1,4 (covering its pixel) and 2 pitches, 1,7 pitches = 71,97 µm at
    // 600 ppp; 4 px apart but 3 merged, 3,5 pitches = 148,17 µm.
    const Derived cases[] = {
        {"as printed", {600, 100, 100, 2, 2, 0}, 600, 600, 600, 600, 71.9667, false},
        {"1 % short across only",
         {600, 99, 100, 2, 2, 0},
         606.0606,
         600,
         603.0303,
         603,
         71.9667,
         false},
        {"dot from the coarser axis",
         {600, 100, 100, 4, 3, 0},
         600,
         600,
         600,
         600,
         148.1667,
         false},
        {"measured dot wins", {600, 100, 100, 8, 8, 55}, 600, 600, 600, 600, 55, false},
        {"0,4 % apart is tolerated",
         {1200, 100.4, 100, 2, 2, 0},
         1195.2191,
         1200,
         1197.6096,
         1198,
         0,
         false},
        {"long along", {300, 100, 102, 3, 3, 0}, 300, 294.1176, 297.0588, 297, 0, true},
    };
    for (const Derived& c : cases) {
        SCOPED_TRACE(c.what);
        const PrinterDerivation d = derivePrinter(c.measures);
        EXPECT_NEAR(d.resolutionAcross, c.across, 1e-4);
        EXPECT_NEAR(d.resolutionAlong, c.along, 1e-4);
        EXPECT_NEAR(d.resolution, c.resolution, 1e-4);
        EXPECT_EQ(d.resolutionField, c.field);
        if (c.dotUm > 0) {
            EXPECT_NEAR(d.dotDiameterUm, c.dotUm, 1e-3);
        }
    }
    // The 1 % short ruler makes the axes differ by 1,005 %: warned, saying
    // which pitch the hologram is computed with.
    const PrinterDerivation shortAcross = derivePrinter({600, 99, 100, 2, 2, 0});
    ASSERT_TRUE(shortAcross.warning);
    EXPECT_NEAR(shortAcross.axesDifferPercent, 1.005, 1e-3);
    EXPECT_NE(shortAcross.warning->find("Les deux axes diffèrent de 1 % (606,1 et 600 ppp)"),
              std::string::npos)
        << *shortAcross.warning;
    EXPECT_NE(shortAcross.warning->find("leur moyenne, 603 ppp"), std::string::npos);
    EXPECT_FALSE(derivePrinter({1200, 100.4, 100, 2, 2, 0}).warning);
    EXPECT_TRUE(derivePrinter({300, 100, 102, 3, 3, 0}).warning);
}

TEST(PrinterProfile, ImpossibleMeasuresAreRefusedInFrench) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        PrinterMeasures measures;
        const char* message;
    } cases[] = {
        {{600, 0, 100, 2, 2, 0},
         "La règle horizontale doit mesurer entre 50 et 200 mm (« 0 mm ») : mesurez-la de son "
         "trait 0 à son trait 100"},
        {{600, 100, 250, 2, 2, 0},
         "La règle verticale doit mesurer entre 50 et 200 mm (« 250 mm ») : mesurez-la de son "
         "trait 0 à son trait 100"},
        {{600, nan, 100, 2, 2, 0}, nullptr},
        {{600, 100, 100, 5, 2, 0},
         "La période la plus fine horizontale doit être l'une de celles de la mire : 2, 3, 4, 6 ou "
         "8 pixels (« 5 »)"},
        {{600, 100, 100, 2, 0, 0}, nullptr},
        {{600, 100, 100, 2, 2, -1},
         "Le point d'encre doit mesurer de 0 à 1000 µm (« -1 µm » ; 0 pour le déduire des "
         "périodes)"},
        {{0, 100, 100, 2, 2, 0},
         "La résolution de la mire doit être d'au moins 1 point par pouce (« 0 »)"},
    };
    for (const auto& c : cases) {
        try {
            derivePrinter(c.measures);
            ADD_FAILURE() << (c.message ? c.message : "no message");
        } catch (const Error& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

TEST(PrinterProfile, NamesHoldOneNonBlankLine) {
    EXPECT_NO_THROW(checkProfileName("Laser du labo, papier mat"));
    for (const char* bad : {"", "   ", "deux\nlignes", "a\r"})
        EXPECT_THROW(checkProfileName(bad), Error) << bad;
}

} // namespace
