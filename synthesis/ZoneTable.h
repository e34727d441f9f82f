#pragma once
// One zone record per object point: where its Fresnel zone pattern is
// centred on the image, how far it reaches and how fast its phase turns.

#include "scene/HoloObj.h"
#include "synthesis/RunParameters.h"

#include <cstdint>
#include <vector>

namespace frangeur {

struct THoloProp {
    int16_t CentreX = 0; // image column of the zone centre
    int16_t CentreY = 0; // image row of the zone centre
    int32_t Rayon2 = 0;  // squared radius: D < Rayon2 lies in the zone
    float CoefPhase = 0; // phase in radians per pixel² of squared distance
};

using ZoneTable = std::vector<THoloProp>;

// Builds the record of every point, in list order. Throws FloatError for the
// floating-point faults of the parameters, and ResourceError for values that
// the record's widths or a 32-bit squared distance on a side of C cannot hold.
ZoneTable construireTableZones(const RunParameters& params, const std::vector<THoloObj>& points);

// The zone record of one point (the same arithmetic, exposed for tests).
THoloProp zonePourPoint(const RunParameters& params, const THoloObj& point);

} // namespace frangeur
