#pragma once
// Cutting a mesh's polygon into triangles that cover what it encloses, by
// the even-odd rule: a point is inside when a ray from it crosses the
// polygon's sides an odd number of times. A side the polygon goes along
// twice thus bounds nothing: some files write a polygon with a hole as one
// polygon that goes round the outer loop, over a bridge to the hole, round
// the hole and back over the bridge, and the hole stays empty whichever way
// it turns.
//
// The polygon is seen in the plane that best fits it (across its Newell
// normal). One whose corners are all distinct and that turns once, always
// the same way, is convex: it is fanned from its first corner. Any other is
// split into the loops its remaining sides make, which are nested into
// outer loops and their holes; each hole is joined to its outer loop by a
// bridge of its own, and what results is cut ear by ear, so that no triangle
// covers a notch or a hole. The polygon's corners are the triangles'
// corners: sides that cross each other (not only touch) are not split, and
// such a polygon is cut as far as ears can be found and the rest fanned. So
// is one of more than kMaxEarCut corners, whose cutting would take too long.

#include "models/ModelData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace frangeur {

inline constexpr size_t kMaxEarCut = 1000;

struct PolygonCut {
    // The sides that bound the polygon, each once, in the polygon's order:
    // a side gone along twice (a bridge) and a side from a corner to itself
    // are left out.
    std::vector<std::array<uint32_t, 2>> sides;
    std::vector<std::array<uint32_t, 3>> triangles;
};

// Told of the work done while cutting, in steps of a few instructions each.
using CutPace = std::function<void(uint64_t work)>;

// The sides and triangles of the polygon whose corners are the given indices
// into `points`, in place of what `cut` held. A polygon of fewer than three
// corners gives no triangle.
void cutPolygon(const std::vector<ModelPoint>& points, std::span<const uint32_t> polygon,
                PolygonCut& cut, const CutPace& pace = {});

} // namespace frangeur
