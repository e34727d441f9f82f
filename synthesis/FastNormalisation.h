#pragma once
// The largest total zone weight of a pixel, M, exactly as the plain loop
// finds it, without the exact sum at every pixel. A first sweep sums the
// weights in plain double arithmetic, whose result differs from the exact
// one (rounded in extended, then to double, at every step) by less than a
// bound that depends only on the number of zones; only the pixels whose
// rough total comes within twice that bound of the rough maximum can hold
// the maximum, and only they are summed exactly, zone by zone in table order.

#include "synthesis/RunObserver.h"
#include "synthesis/ZoneTable.h"

#include <cstdint>

namespace frangeur {

class FastWorkspace;

// M for the C x C image (0 when no pixel lies in a zone), on `workers`
// threads, with C calls of observer.row() on the calling thread.
double fastNormalisation(const ZoneTable& table, int32_t C, unsigned workers, FastWorkspace& space,
                         RunObserver& observer);

// The largest difference between the exact and the rough total weight of a
// pixel covered by at most `zones` zones.
double roughWeightError(size_t zones);

// The rough total weights of row y as the first sweep sums them, and which
// pixels of the row lie in a zone (w and covered hold C values).
void roughWeightsOfRow(const ZoneTable& table, int32_t C, int32_t y, double* w, uint8_t* covered);

} // namespace frangeur
