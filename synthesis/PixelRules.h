#pragma once
// The rules shared by every engine: when the normalisation pass runs, the
// level factor, and the colour of a pixel from its sum of zone terms.

#include "synthesis/ColourRamp.h"
#include "synthesis/HoloImage.h"

#include <cstddef>
#include <cstdint>

namespace frangeur {

struct PixelSettings {
    int32_t C = 0;        // side of the image
    bool limit = false;   // zones limited to their radius
    double phi0 = 0;      // phase offset
    double threshold = 0; // black and white: white from this sum up
    double N = 0;         // normaliser
    double f = 0;         // level factor 127.5 / N
    ColourRamp ramp;      // channels and NoirBlanc
};

// The normalisation pass runs with the limit on, two points or more, and 256 levels.
inline bool normalisationRuns(bool limit, size_t zoneCount, bool noirBlanc) {
    return limit && zoneCount >= 2 && !noirBlanc;
}

// 127.5 / N held as a double; a normaliser of 0 is a division by zero.
double levelFactor(double N);

inline uint32_t pixelColour(double sigma, const PixelSettings& s) {
    if (s.ramp.NoirBlanc) return sigma >= s.threshold ? kWhite : kBlack;
    double v =
        static_cast<double>((static_cast<long double>(sigma) + static_cast<long double>(s.N)) *
                            static_cast<long double>(s.f));
    return rampColour(s.ramp, v);
}

} // namespace frangeur
