#pragma once
// Cutting a mesh's polygon into triangles. The polygon is seen in the plane
// that best fits it (across its Newell normal). A convex polygon is fanned
// from its first vertex; a concave one is cut ear by ear, so that no triangle
// covers its notches; one with more than kMaxEarCut vertices, or whose ears
// cannot be found (it crosses itself), is fanned too. The mesh library's own
// step is not used: on some damaged files it stops the whole program.

#include "models/ModelData.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace frangeur {

inline constexpr size_t kMaxEarCut = 64;

// Appends the triangles of the polygon whose corners are the given indices
// into `points`; a polygon of fewer than three corners gives none.
void cutPolygon(const std::vector<ModelPoint>& points, std::span<const uint32_t> polygon,
                std::vector<std::array<uint32_t, 3>>& triangles);

} // namespace frangeur
