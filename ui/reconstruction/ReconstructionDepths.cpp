/*
 * Turns a run's parameters and points into depths for the reconstruction window. It gives each
 * point's distance from the sheet, a slider range around those distances, and a logarithmic
 * mapping between slider positions and depths. It also gives a starting depth and the image pixels
 * where points at a given depth should come to focus. Every distance is taken as an absolute value
 * and is ignored unless it is finite and above zero.
 */
#include "ui/reconstruction/ReconstructionDepths.h"

#include "numbers/Errors.h"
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
    // lireParametres may throw Error for fields it cannot read; runStarted in the reconstruction
    // command catches that.
    return ReconstructionRun{lireParametres(fields), std::move(points)};
}

namespace {

// A distance the sheet can be reconstructed at: finite and not zero.
bool usable(double distance) {
    return std::isfinite(distance) && distance > 0;
}

} // namespace

DepthRange sliderRange(const ReconstructionRun& run) {
    // nearest starts at HUGE_VAL and farthest at 0, so farthest is still 0 only when no point gave
    // a usable distance.
    double nearest = HUGE_VAL, farthest = 0;
    for (const THoloObj& point : run.points) {
        const double distance = std::abs(run.depthOf(point));
        if (!usable(distance)) continue;
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    if (farthest == 0) {
        const double position = std::abs(run.params.P);
        // With no usable point and no usable P, the default-constructed DepthRange is returned.
        if (!usable(position)) return DepthRange{};
        nearest = farthest = position;
    }
    // The range is halved and doubled around the points: distances 0.2 and 0.5 give 0.1 to 1.0.
    return DepthRange{nearest / 2, farthest * 2};
}

double depthAtPosition(const DepthRange& range, int position, int steps) {
    if (steps <= 0 || position <= 0) return range.nearest;
    if (position >= steps) return range.farthest;
    const double fraction = static_cast<double>(position) / steps;
    // Geometric interpolation, so each step scales depth by the same ratio: in 0.1 to 1.0, half
    // the steps gives 0.1 × 10^0.5 ≈ 0.316.
    return range.nearest * std::pow(range.farthest / range.nearest, fraction);
}

int positionOfDepth(const DepthRange& range, double depth, int steps) {
    // Writing !(depth > nearest) also sends a NaN depth to position 0.
    if (!(depth > range.nearest) || steps <= 0) return 0;
    if (depth >= range.farthest) return steps;
    const double fraction =
        std::log(depth / range.nearest) / std::log(range.farthest / range.nearest);
    // This inverts depthAtPosition and rounds to the nearest step: 0.316 in 0.1 to 1.0 with 1000
    // steps gives log(3.16)/log(10) ≈ 0.4997, so position 500.
    return std::clamp(static_cast<int>(std::lround(fraction * steps)), 0, steps);
}

double defaultDepth(const ReconstructionRun& run, const Scene& scene) {
    // The selection index is checked against the scene's point count before it is used.
    if (scene.hasSelection() && scene.Selection < scene.NbObjets()) {
        const double depth = std::abs(run.depthOf(scene.selected()));
        if (usable(depth)) return depth;
    }
    const double position = std::abs(run.params.P);
    if (usable(position)) return position;
    const DepthRange range = sliderRange(run);
    // As a last resort, the geometric middle of the range is used, for example sqrt(0.1 × 1.0) ≈
    // 0.316.
    return std::sqrt(range.nearest * range.farthest);
}

std::vector<FocusMark> focusMarksAt(const ReconstructionRun& run, double depth) {
    std::vector<FocusMark> marks;
    if (!usable(depth)) return marks;
    for (const THoloObj& point : run.points) {
        const double distance = std::abs(run.depthOf(point));
        // A point is kept when its distance is within kMarkTolerance times depth of it, a
        // tolerance relative to depth.
        if (!usable(distance) || std::abs(distance - depth) > kMarkTolerance * depth) continue;
        THoloProp zone;
        try {
            zone = zonePourPoint(run.params, point);
        } catch (const Error&) {
            continue; // a point the run could not place has no focus either
        }
        const FocusMark mark{zone.CentreX, zone.CentreY};
        // Centres outside the C by C hologram are dropped, and each remaining pixel is marked
        // once.
        if (mark.x < 0 || mark.y < 0 || mark.x >= run.params.C || mark.y >= run.params.C) continue;
        if (std::find(marks.begin(), marks.end(), mark) == marks.end()) marks.push_back(mark);
    }
    return marks;
}

} // namespace frangeur
