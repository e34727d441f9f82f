#pragma once
// Where one zone's pattern falls on the C x C image, in the distances from
// its centre: a pixel's term depends only on |dy| (a) and |dx| (b), so the
// four pixels (cx ± b, cy ± a) share it.

#include "synthesis/ZoneTable.h"

#include <cstdint>

namespace frangeur {

// floor(sqrt(n)) for n >= 0, up to the largest 64-bit n.
int64_t floorSqrt(int64_t n);
// The smallest b >= 0 with b * b >= n (0 for n <= 0).
int64_t ceilSqrt(int64_t n);

struct ZoneReach {
    int64_t cx = 0, cy = 0;
    int64_t aLo = 0, aHi = -1; // |dy| of the rows the pattern reaches
    int64_t bLo = 0, bHi = -1; // |dx| of the columns it reaches
    int64_t r2 = 0;            // Rayon2
    bool limited = false;      // only D < Rayon2 counts

    bool empty() const { return aLo > aHi || bLo > bHi; }
    // Largest |dx| reached in a row at |dy| = a (below bLo: none).
    int64_t rowReach(int64_t a) const {
        if (!limited) return bHi;
        int64_t room = r2 - 1 - a * a;
        if (room < 0) return -1;
        int64_t b = floorSqrt(room);
        return b < bHi ? b : bHi;
    }
    // Squared distances of the stored quadrant rows a0..a1.
    int64_t lowestD(int64_t a0) const { return a0 * a0 + bLo * bLo; }
    int64_t highestD(int64_t a1) const {
        int64_t d = a1 * a1 + bHi * bHi;
        return limited && d > r2 - 1 ? r2 - 1 : d;
    }
};

// The reach of `zone` on an image of side C >= 1; empty when no pixel of the
// image lies in the zone (with the limit on).
ZoneReach zoneReach(const THoloProp& zone, int32_t C, bool limited);

} // namespace frangeur
