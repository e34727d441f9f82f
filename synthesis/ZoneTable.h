#pragma once
// One zone record per object point: where its Fresnel zone pattern is
// centred on the image, how far it reaches and how fast its phase turns.

#include "scene/HoloObj.h"
#include "synthesis/RunParameters.h"

#include <cstdint>
#include <vector>

namespace frangeur {

// The centres and Rayon2 are held wider than the 16 and 32 bits the record
// always had, so that sides up to 65535 pixels (and zones reaching past 32
// bits of squared distance) are computed with the same formulas; wherever
// the narrower widths held a value, it is the same value.
struct THoloProp {
    int32_t CentreX = 0; // image column of the zone centre
    int32_t CentreY = 0; // image row of the zone centre
    int64_t Rayon2 = 0;  // squared radius: D < Rayon2 lies in the zone
    float CoefPhase = 0; // phase in radians per pixel² of squared distance
};

using ZoneTable = std::vector<THoloProp>;

// Builds the record of every point, in list order. Throws FloatError for the
// floating-point faults of the parameters, and ResourceError for values that
// the record's widths or a 64-bit squared distance on a side of C cannot hold.
ZoneTable construireTableZones(const RunParameters& params, const std::vector<THoloObj>& points);

// The zone record of one point (the same arithmetic, exposed for tests).
THoloProp zonePourPoint(const RunParameters& params, const THoloObj& point);

} // namespace frangeur
