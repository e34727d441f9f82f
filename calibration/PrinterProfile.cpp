/*
 * Turns the measures taken from the printed test sheet into the resolution and dot diameter a
 * hologram uses, and checks a profile's name. derivePrinter rejects out-of-range measures with a
 * French Error before any division. Only then does it derive each axis's true resolution from its
 * ruler, their mean and spread, and the dot, either as entered or through dotFromPeriod.
 */
#include "calibration/PrinterProfile.h"

#include "calibration/TestSheet.h"
#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "synthesis/PrinterValues.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kSmallestRulerMm = 50, kLargestRulerMm = 200;
// The least dot that covers its square pixel, in pitches.
constexpr double kCoveringDot = 1.4;

std::string number(double value, char separator, const char* pattern = "##0.##") {
    return FormatFloat(pattern, value, separator);
}

void checkRuler(double mm, const char* axis, char separator) {
    // The isfinite test matters because a NaN fails both range comparisons and would otherwise
    // pass.
    if (!std::isfinite(mm) || mm < kSmallestRulerMm || mm > kLargestRulerMm)
        throw Error(std::string("La règle ") + axis + " doit mesurer entre 50 et 200 mm (« " +
                    number(mm, separator) + " mm ») : mesurez-la de son trait 0 à son trait 100");
}

// The dot, in pitches, that the finest period printed apart tells.
double dotFromPeriod(int finest, const char* axis) {
    const auto at = std::find(kTestPeriods.begin(), kTestPeriods.end(), finest);
    if (at == kTestPeriods.end())
        throw Error(std::string("La période la plus fine ") + axis +
                    " doit être l'une de celles de la mire : 2, 3, 4, 6 ou 8 pixels (« " +
                    std::to_string(finest) + " »)");
    // The dot lies between the period before `finest` in kTestPeriods, which merged, and `finest`,
    // and the result is their middle. For the table's first entry the lower end is kCoveringDot,
    // so a first entry of 2 gives (1.4 + 2) / 2 = 1.7 pitches.
    const double below = at == kTestPeriods.begin() ? kCoveringDot : *(at - 1);
    return (below + finest) / 2;
}

} // namespace

PrinterDerivation derivePrinter(const PrinterMeasures& m, char separator) {
    if (m.nominalResolution < 1)
        throw Error("La résolution de la mire doit être d'au moins 1 point par pouce (« " +
                    std::to_string(m.nominalResolution) + " »)");
    checkRuler(m.rulerAcrossMm, "horizontale", separator);
    checkRuler(m.rulerAlongMm, "verticale", separator);
    if (!std::isfinite(m.dotDiameterUm) || m.dotDiameterUm < 0 || m.dotDiameterUm > kLargestDotUm)
        throw Error("Le point d'encre doit mesurer de 0 à 1000 µm (« " +
                    number(m.dotDiameterUm, separator) + " µm » ; 0 pour le déduire des périodes)");

    PrinterDerivation d;
    // A ruler printed longer than kTestRulerMm means fewer real dots per inch: at 600 ppp, a ruler
    // measured 1 % long gives 600 / 1.01 ≈ 594.06 on that axis.
    d.resolutionAcross = m.nominalResolution * kTestRulerMm / m.rulerAcrossMm;
    d.resolutionAlong = m.nominalResolution * kTestRulerMm / m.rulerAlongMm;
    d.resolution = (d.resolutionAcross + d.resolutionAlong) / 2;
    d.resolutionField = static_cast<int>(std::lround(d.resolution));
    // Continuing with the other axis at 600, the mean is 597.03, the field 597 and the spread 100
    // × 5.94 / 597.03 ≈ 0.99 %, above the tolerance, so the warning is set.
    d.axesDifferPercent = 100 * std::abs(d.resolutionAcross - d.resolutionAlong) / d.resolution;
    if (d.axesDifferPercent > kAxesTolerancePercent)
        d.warning = "Les deux axes diffèrent de " +
                    number(d.axesDifferPercent, separator, "##0.#") + " % (" +
                    number(d.resolutionAcross, separator, "##0.#") + " et " +
                    number(d.resolutionAlong, separator, "##0.#") +
                    " ppp) : l'hologramme a des pixels carrés et se calcule avec leur moyenne, " +
                    std::to_string(d.resolutionField) +
                    " ppp, qui écarte chaque axe de la moitié de leur différence ; les points "
                    "seront un peu déformés. Essayez un autre réglage de qualité ou un autre "
                    "papier.";

    if (m.dotDiameterUm > 0) {
        d.dotDiameterUm = m.dotDiameterUm;
    } else {
        // Pitches become micrometres through each axis's own true resolution: 1.7 pitches at 600
        // ppp is 1.7 × 25400 / 600 ≈ 72 µm.
        const double across =
            dotFromPeriod(m.finestAcross, "horizontale") * kMmPerInch * 1000 / d.resolutionAcross;
        const double along =
            dotFromPeriod(m.finestAlong, "verticale") * kMmPerInch * 1000 / d.resolutionAlong;
        d.dotDiameterUm = std::max(across, along);
    }
    return d;
}

void checkProfileName(const std::string& name) {
    // An empty name counts as blank, since all_of is true on an empty range. Taking each char as
    // unsigned char keeps isspace's argument in range for bytes above 127.
    const bool blank =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
    if (blank) throw Error("Un profil doit avoir un nom");
    if (name.find_first_of("\r\n") != std::string::npos)
        throw Error("Le nom d'un profil tient sur une ligne");
}

} // namespace frangeur
