#pragma once
// A printer profile: what a user measured on the printed test sheet, and
// what follows from it for the hologram and for the printed sheet's model.
//
// - The true resolution along each axis: the nominal one times 100 mm over
//   the length the 100 mm ruler printed at. A hologram has square pixels and
//   is computed with one pitch: the mean of the two axes', so that neither
//   axis is off by more than half their difference; the profile warns when
//   the axes differ by more than 0,5 %.
// - The dot's diameter: entered as measured, or taken from the finest
//   period whose lines still printed apart along each axis. Lines one pixel
//   wide at period f stay apart while the dot is narrower than f pitches, so
//   the dot lies between the next finer period (which merged) and f: the
//   middle of that range, along the axis where it is larger (the one that
//   fills the finest fringes in). For the finest period of all, the range
//   starts at 1,4 pitches, the least dot that covers its pixel.

#include <optional>
#include <string>

namespace frangeur {

struct PrinterMeasures {
    int nominalResolution = 600; // the resolution the test sheet was printed at, ppp
    double rulerAcrossMm = 100;  // the ruler along the page's width, as measured
    double rulerAlongMm = 100;   // the ruler along the page's height
    int finestAcross = 2;        // finest period (pixels) printed apart, lines across the width
    int finestAlong = 2;         // the same, lines along the height
    double dotDiameterUm = 0;    // measured; 0: from the finest periods
    friend bool operator==(const PrinterMeasures&, const PrinterMeasures&) = default;
};

struct PrinterProfile {
    std::string name;
    PrinterMeasures measures;
    friend bool operator==(const PrinterProfile&, const PrinterProfile&) = default;
};

struct PrinterDerivation {
    double resolutionAcross = 0, resolutionAlong = 0; // true ppp along each axis
    double resolution = 0;                            // the one the hologram is computed with
    int resolutionField = 0;  // that one as the resolution field takes it (whole ppp)
    double dotDiameterUm = 0; // for the printed sheet's model
    double axesDifferPercent = 0;
    // Set when the axes differ by more than kAxesTolerancePercent.
    std::optional<std::string> warning;
};

inline constexpr double kAxesTolerancePercent = 0.5;

// Throws Error, with a French message naming the value, for measures no
// printer can give: a resolution below 1, a ruler not between 50 and 200 mm
// (a sheet printed at another scale altogether), a period that is not one
// of the test sheet's, a negative or absurd dot diameter. The messages and
// the warning write decimals with `separator`.
PrinterDerivation derivePrinter(const PrinterMeasures& measures, char separator = ',');

// Throws Error for an empty name or one with a line break.
void checkProfileName(const std::string& name);

} // namespace frangeur
