/*
 * Derives the reconstruction preview's depths from a synthesis run: each point's distance from the
 * sheet, the slider's ends and its mapping between positions and depths by equal ratios, the depth
 * the window opens at, and the zone centres that focus at a given depth. Depths are taken as
 * absolute values, and zero or non-finite ones are skipped throughout by usable(). focusMarksAt
 * and focusSpotsAt both go through zonesFocusedAt, so the marks and the quality spots come from
 * the same points.
 */
#include "synthesis/ReconstructionDepths.h"

#include "numbers/Errors.h"
#include "synthesis/HologramGeometry.h"
#include "synthesis/ZoneTable.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

double ReconstructionRun::depthOf(const THoloObj& point) const {
    // The run's own rounding: extended product and sum, held as a double.
    return static_cast<double>(static_cast<long double>(point.Z) * params.dz +
                               static_cast<long double>(params.P));
}

ReconstructionRun reconstructionRunFrom(const SynthesisFields& fields,
                                        std::vector<THoloObj> points) {
    return ReconstructionRun{lireParametres(fields), std::move(points), fields};
}

namespace {

// A distance the sheet can be reconstructed at: finite and not zero.
bool usable(double distance) {
    return std::isfinite(distance) && distance > 0;
}

} // namespace

DepthRange sliderRange(const ReconstructionRun& run) {
    // Starting nearest at HUGE_VAL and farthest at 0 lets the first usable distance set both;
    // farthest is still 0 only when no point had a usable distance.
    double nearest = HUGE_VAL, farthest = 0;
    for (const THoloObj& point : run.points) {
        const double distance = std::abs(run.depthOf(point));
        if (!usable(distance)) continue;
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    if (farthest == 0) {
        const double position = std::abs(run.params.P);
        if (!usable(position)) return DepthRange{};
        nearest = farthest = position;
    }
    // Points at 0.2 m and 0.8 m give a slider from 0.1 m to 1.6 m.
    return DepthRange{nearest / 2, farthest * 2};
}

double depthAtPosition(const DepthRange& range, int position, int steps) {
    if (steps <= 0 || position <= 0) return range.nearest;
    if (position >= steps) return range.farthest;
    const double fraction = static_cast<double>(position) / steps;
    // With the range 0.1 to 1.6 m and 100 steps, position 50 gives 0.1 × 16^0.5 = 0.4 m.
    return range.nearest * std::pow(range.farthest / range.nearest, fraction);
}

int positionOfDepth(const DepthRange& range, double depth, int steps) {
    // Written as !(depth > nearest) so that a NaN depth also goes to position 0.
    if (!(depth > range.nearest) || steps <= 0) return 0;
    if (depth >= range.farthest) return steps;
    const double fraction =
        std::log(depth / range.nearest) / std::log(range.farthest / range.nearest);
    return std::clamp(static_cast<int>(std::lround(fraction * steps)), 0, steps);
}

double defaultDepth(const ReconstructionRun& run, const Scene& scene) {
    if (scene.hasSelection() && scene.Selection < scene.NbObjets()) {
        const double depth = std::abs(run.depthOf(scene.selected()));
        if (usable(depth)) return depth;
    }
    const double position = std::abs(run.params.P);
    if (usable(position)) return position;
    const DepthRange range = sliderRange(run);
    // The geometric mean of the ends sits at the slider's middle position; the default range 0.5
    // to 2 m gives 1 m.
    return std::sqrt(range.nearest * range.farthest);
}

namespace {

// The zones of the points whose distance is about `depth`, one a centre,
// within the image: those a picture at that depth focuses.
std::vector<THoloProp> zonesFocusedAt(const ReconstructionRun& run, double depth) {
    std::vector<THoloProp> zones;
    if (!usable(depth)) return zones;
    for (const THoloObj& point : run.points) {
        const double distance = std::abs(run.depthOf(point));
        // The tolerance is relative: at a depth of 1 m, distances from 0.97 to 1.03 m count.
        if (!usable(distance) || std::abs(distance - depth) > kMarkTolerance * depth) continue;
        THoloProp zone;
        try {
            zone = zonePourPoint(run.params, point);
        } catch (const Error&) {
            continue; // a point the run could not place has no focus either
        }
        // Centres outside the C x C image cannot be seen, so they are skipped.
        if (zone.CentreX < 0 || zone.CentreY < 0 || zone.CentreX >= run.params.C ||
            zone.CentreY >= run.params.C)
            continue;
        // Points sharing a centre give one zone only; the search is linear over the zones kept so
        // far.
        const bool known = std::any_of(zones.begin(), zones.end(), [&](const THoloProp& z) {
            return z.CentreX == zone.CentreX && z.CentreY == zone.CentreY;
        });
        if (!known) zones.push_back(zone);
    }
    return zones;
}

} // namespace

std::vector<FocusMark> focusMarksAt(const ReconstructionRun& run, double depth) {
    std::vector<FocusMark> marks;
    for (const THoloProp& zone : zonesFocusedAt(run, depth))
        marks.push_back({zone.CentreX, zone.CentreY});
    return marks;
}

std::vector<QualitySpot> focusSpotsAt(const ReconstructionRun& run, double depth,
                                      int32_t firstPixel, int32_t pixels) {
    std::vector<QualitySpot> spots;
    for (const THoloProp& zone : zonesFocusedAt(run, depth)) {
        // Moves the centre from image pixels into the window's pixels.
        const int32_t x = zone.CentreX - firstPixel, y = zone.CentreY - firstPixel;
        if (x < 0 || y < 0 || x >= pixels || y >= pixels) continue;
        const double reach = zoneReach(run.params, zone.CentreX, zone.CentreY, zone.Rayon2);
        spots.push_back(
            {x + 0.5, y + 0.5, spotRadius(reach, depth, run.params.lambda, run.params.p)});
    }
    return spots;
}

} // namespace frangeur
