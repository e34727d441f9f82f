#pragma once
// One pixel summed exactly as the plain loop sums it: every zone of the table
// in order, in extended precision, the sum rounded to a double after each
// term. The certified passes fall back on these for the pixels whose
// approximate sum cannot decide their colour or weight.

#include "synthesis/HoloCos.h"
#include "synthesis/ZoneTable.h"

#include <cstdint>

namespace frangeur {

// Σ of the pixel pass at pixel (x, y).
inline double exactPixelSum(const ZoneTable& table, int32_t x, int32_t y, bool limit,
                            long double phi0) {
    double sigma = 0;
    for (const THoloProp& zone : table) {
        const int64_t dx = int64_t{zone.CentreX} - x, dy = int64_t{zone.CentreY} - y;
        const int64_t D = dx * dx + dy * dy;
        long double term;
        if (!limit) {
            const long double phase =
                static_cast<long double>(D) * static_cast<long double>(zone.CoefPhase);
            term = holoCos(phase + phi0);
        } else if (D < zone.Rayon2) {
            const long double phase =
                static_cast<long double>(D) * static_cast<long double>(zone.CoefPhase);
            const long double q =
                static_cast<long double>(D) / static_cast<long double>(zone.Rayon2);
            const long double weight = 1.0L - q;
            term = holoCos(phase + phi0) * weight;
        } else {
            continue;
        }
        sigma = static_cast<double>(static_cast<long double>(sigma) + term);
    }
    return sigma;
}

// w of the normalisation pass at pixel (x, y).
inline double exactPixelWeight(const ZoneTable& table, int32_t x, int32_t y) {
    double w = 0;
    for (const THoloProp& zone : table) {
        const int64_t dx = int64_t{zone.CentreX} - x, dy = int64_t{zone.CentreY} - y;
        const int64_t D = dx * dx + dy * dy;
        if (D < zone.Rayon2) {
            const long double q =
                static_cast<long double>(D) / static_cast<long double>(zone.Rayon2);
            w = static_cast<double>((static_cast<long double>(w) + 1.0L) - q);
        }
    }
    return w;
}

} // namespace frangeur
