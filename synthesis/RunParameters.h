#pragma once
// The parameters of one synthesis run, read from the field texts in a fixed
// order with the field conversions, and the quantities derived from them.

#include "synthesis/SynthesisFields.h"

#include <cstdint>

namespace frangeur {

struct RunParameters {
    int32_t d = 0;      // printer resolution, dots per inch
    double dz = 0;      // depth per grid unit of Z, metres
    double P = 0;       // Position Z, metres
    int32_t C = 0;      // hologram side, pixels
    int32_t S = 0;      // object size, percent
    double p = 0;       // pixel pitch, metres
    int32_t m = 0;      // margin, pixels
    double lambda = 0;  // wavelength, metres
    double E = 0;       // extent value
    bool limit = false; // "Limiter émission"
    bool nbLambdas = false;
    bool rayonPix = false;
    double phi0 = 0;      // phase offset: 0, or pi with "Inverser couleurs"
    double threshold = 0; // black-and-white threshold: 0 with "Fond blanc", else 1e-7

    // Grid-to-pixel factor (C - 2m) / 200, in extended precision.
    long double gridFactor() const;
};

// Reads the parameters in their fixed order; the run's side is C. Throws
// ConversionError, or FloatError for a resolution of 0.
RunParameters lireParametres(const SynthesisFields& fields);

} // namespace frangeur
