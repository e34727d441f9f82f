/*
 * Measures a reconstructed picture's efficiency and contrast around given spots, and turns the
 * result into one line of French text. spotRadius sizes each spot from its zone. qualityFigures
 * marks every pixel whose centre lies inside some spot, then sums the light inside and outside
 * those marks. figuresText reports that there is no measure when no spot was counted.
 */
#include "synthesis/QualityFigures.h"

#include "numbers/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace frangeur {

namespace {

// The second zero of the Airy pattern, in units of λ z / D: 7.0156 / π.
constexpr double kSecondDarkRing = 2.2331;

} // namespace

// Example: a zone of radius 100 pixels at a 10 µm pitch has D = 2 mm. At z = 0.2 m with λ = 0.5 µm
// the radius is 2.2331 × 0.5e-6 × 0.2 / 2e-3 ≈ 1.12e-4 m, about 11.2 pixels. A zone radius or
// pitch that is not positive, or is NaN, gives the one-pixel minimum; abs lets z be negative.
double spotRadius(double zoneRadius, double z, double lambda, double pitch) {
    if (!(zoneRadius > 0) || !(pitch > 0)) return 1;
    const double diameter = 2 * zoneRadius * pitch;
    return std::max(1.0, kSecondDarkRing * lambda * std::abs(z) / diameter / pitch);
}

QualityFigures qualityFigures(const std::vector<float>& intensity, int32_t side,
                              const std::vector<QualitySpot>& spots) {
    QualityFigures figures;
    // A side that is not positive, or an intensity vector of the wrong size, gives zero spots,
    // which reads as no measurement.
    if (side <= 0 || intensity.size() != static_cast<size_t>(side) * static_cast<size_t>(side))
        return figures;
    std::vector<char> inSpot(intensity.size(), 0);
    double captured = 0, peaks = 0;
    for (const QualitySpot& spot : spots) {
        // The box of pixels that can hold the disc, clamped to the picture. A spot wholly off the
        // picture leaves an empty box and is not counted.
        const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(spot.x - spot.radius)));
        const int32_t x1 =
            std::min(side - 1, static_cast<int32_t>(std::ceil(spot.x + spot.radius)));
        const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(spot.y - spot.radius)));
        const int32_t y1 =
            std::min(side - 1, static_cast<int32_t>(std::ceil(spot.y + spot.radius)));
        if (x0 > x1 || y0 > y1) continue;
        double peak = 0;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const double dx = x + 0.5 - spot.x, dy = y + 0.5 - spot.y;
                if (dx * dx + dy * dy > spot.radius * spot.radius) continue;
                const size_t at =
                    static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x);
                peak = std::max(peak, static_cast<double>(intensity[at]));
                // Spots that overlap count their light once.
                if (!inSpot[at]) captured += intensity[at];
                inSpot[at] = 1;
            }
        // A counted spot whose disc holds no pixel centre adds a peak of 0 but still counts in the
        // mean.
        peaks += peak;
        ++figures.spots;
    }
    if (figures.spots == 0) return figures;
    double elsewhere = 0;
    size_t outside = 0;
    for (size_t i = 0; i < intensity.size(); ++i)
        if (!inSpot[i]) {
            elsewhere += intensity[i];
            ++outside;
        }
    // Intensities are in units of the light on one pixel, so side × side is all the light on the
    // sheet.
    const double light = static_cast<double>(side) * static_cast<double>(side);
    figures.efficiencyPercent = 100 * captured / light;
    const double background = outside ? elsewhere / static_cast<double>(outside) : 0;
    const double peak = peaks / figures.spots;
    // Example: a mean peak of 200 over a background of 1 gives 10 log10(200) ≈ 23 dB. A zero
    // background gives infinity, which figuresText shows as "sans limite".
    figures.contrastDb = background > 0 ? 10 * std::log10(peak / background)
                                        : std::numeric_limits<double>::infinity();
    return figures;
}

std::string figuresText(const QualityFigures& figures, char separator) {
    if (figures.spots == 0) return "Aucun point à cette distance : pas de mesure.";
    // Efficiencies of a few hundredths of a per cent are common: two decimals.
    const auto number = [separator](const char* pattern, double value) {
        return FormatFloat(pattern, value, separator);
    };
    const std::string contrast = std::isfinite(figures.contrastDb)
                                     ? number("##0.#", figures.contrastDb) + " dB"
                                     : "sans limite";
    const std::string points =
        figures.spots == 1 ? "1 point" : std::to_string(figures.spots) + " points";
    return "Efficacité : " + number("##0.##", figures.efficiencyPercent) +
           " % · Contraste : " + contrast + " (" + points + " à cette distance)";
}

} // namespace frangeur
