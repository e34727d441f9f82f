#pragma once
// What the geometry of a hologram allows, from its run's parameters and
// points, before it is computed or printed:
// - the pixel pitch p, and the largest angle the sheet can send light to,
//   asin(λ / 2p): fringes finer than two pixels cannot be printed;
// - for each depth of the scene, the radius beyond which a zone's fringes
//   are finer than two pixels (z λ / 2p, in pixels z λ / 2p²): beyond it the
//   printed fringes fold back into coarser ones (aliasing) and send light to
//   wrong places; and how many of the zones at that depth reach beyond it;
// - the size of the object on the sheet, which is its size where it is
//   reconstructed;
// - the angles at which the points are seen from the sheet's centre, away
//   from the undiffracted light that goes straight through.

#include "scene/HoloObj.h"
#include "synthesis/RunParameters.h"

#include <string>
#include <vector>

namespace frangeur {

struct GeometryDepth {
    double z = 0;            // metres
    double aliasRadius = 0;  // pixels
    int zones = 0;           // of the points at this depth
    int aliasing = 0;        // those that reach beyond aliasRadius
    double nearestAngle = 0; // degrees from the sheet's axis, of the points at this depth
    double farthestAngle = 0;
};

struct HologramGeometry {
    double pitch = 0;                  // metres
    double largestAngle = 0;           // degrees
    double objectSize = 0;             // metres, the object's width on the sheet
    std::vector<GeometryDepth> depths; // nearest first
    int aliasingZones() const;
};

// Throws FloatError or ResourceError as the zone table does.
HologramGeometry hologramGeometry(const RunParameters& params, const std::vector<THoloObj>& points);

// The report as the window and the renderer show it, in French, numbers
// with `separator`, one line each: the pitch and the largest angle, the
// object's size, then one line per depth.
std::vector<std::string> geometryLines(const HologramGeometry& geometry, char separator);

// How far a zone reaches on the C x C image: its radius with the emission
// limit, the farthest image corner without; never beyond that corner.
double zoneReach(const RunParameters& params, int32_t centreX, int32_t centreY, int64_t rayon2);

} // namespace frangeur
