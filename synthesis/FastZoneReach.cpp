#include "synthesis/FastZoneReach.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

int64_t floorSqrt(int64_t n) {
    if (n <= 0) return 0;
    // The double's root is within one of the answer; the squares are
    // compared unsigned, where (b + 1)² cannot overflow for any 64-bit n.
    const auto u = static_cast<uint64_t>(n);
    auto b = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    b = std::min<uint64_t>(b, 3037000499); // the largest root of a 63-bit n
    while (b * b > u)
        --b;
    while ((b + 1) * (b + 1) <= u)
        ++b;
    return static_cast<int64_t>(b);
}

int64_t ceilSqrt(int64_t n) {
    if (n <= 0) return 0;
    int64_t b = floorSqrt(n);
    return b * b == n ? b : b + 1;
}

namespace {

// Distances |c - i| for i in 0..C-1: [lo, hi].
void distanceRange(int64_t c, int64_t C, int64_t& lo, int64_t& hi) {
    if (c < 0) {
        lo = -c;
        hi = C - 1 - c;
    } else if (c > C - 1) {
        lo = c - (C - 1);
        hi = c;
    } else {
        lo = 0;
        hi = std::max(c, C - 1 - c);
    }
}

} // namespace

ZoneReach zoneReach(const THoloProp& zone, int32_t C, bool limited) {
    ZoneReach r;
    r.cx = zone.CentreX;
    r.cy = zone.CentreY;
    r.r2 = zone.Rayon2;
    r.limited = limited;
    distanceRange(r.cy, C, r.aLo, r.aHi);
    distanceRange(r.cx, C, r.bLo, r.bHi);
    if (limited) {
        if (r.r2 <= 0) {
            r.aHi = r.aLo - 1;
            return r;
        }
        if (r.aLo * r.aLo + r.bLo * r.bLo >= r.r2) { // the zone misses the image
            r.aHi = r.aLo - 1;
            return r;
        }
        // The last rows and columns that hold a pixel of the zone.
        r.aHi = std::min(r.aHi, floorSqrt(r.r2 - 1 - r.bLo * r.bLo));
        r.bHi = std::min(r.bHi, floorSqrt(r.r2 - 1 - r.aLo * r.aLo));
    }
    return r;
}

} // namespace frangeur
