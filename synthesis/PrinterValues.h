#pragma once
// The four values of a printer model: what each may hold, and the check of
// one given from outside (an option of the command-line renderer, an argument
// of a binding). The reconstruction window says in its own words what a field
// must hold, over the same ranges.

#include <cmath>
#include <string_view>

namespace frangeur {

enum class PrinterValue { TrueResolution, DotDiameter, TonerTransmission, FilmTransmission };

// What a printer model may hold: a dot of a millimetre already fills every
// fringe a printer can make, and larger ones would only make the sheet slow
// to draw.
inline constexpr double kSmallestDotUm = 0.01, kLargestDotUm = 1000;
inline constexpr double kSmallestTrueResolution = 1, kLargestTrueResolution = 1e6;

struct ValueRange {
    double lowest = 0;
    double highest = 0;
    bool holds(double value) const {
        return std::isfinite(value) && value >= lowest && value <= highest;
    }
};

ValueRange printerRange(PrinterValue which);

// The value if its range holds it; else throws InvalidValue, whose message
// names it `name` ("--point-encre attend un diamètre de 0.01 à 1000
// micromètres, pas « 2000 »"). The text is a decimal number written with a
// point, quoted as given when refused.
double checkedPrinterValue(PrinterValue which, double value, std::string_view name);
double checkedPrinterValueText(PrinterValue which, std::string_view text, std::string_view name);

} // namespace frangeur
