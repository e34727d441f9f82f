#pragma once
// Choosing the points of a model, in the model's own coordinates.
//
// - Vertices ("Sommets"): a mesh's distinct vertices, a point cloud's points.
// - Edges ("Arêtes"): points spread evenly along the edges, each undirected
//   edge once: the edges are laid end to end and the points put at the
//   middles of equal steps along them, so an edge gets points in proportion
//   to its length.
// - Surface: points spread evenly over the triangles, in proportion to their
//   areas: the triangles' areas are laid end to end and cut into equal
//   steps; each point sits in the triangle of its step's middle, at a place
//   given by where that middle falls in the triangle's share and by a golden
//   ratio sequence, so that the points of one triangle form an even lattice.
//
// A point cloud is taken whatever the mode; when points are merged, each
// position it repeats counts once (Model::distinctPoints), so that a
// thinned cloud does not spend its points on one place. Without edges (or when they all
// have length zero) the edges mode takes the vertices; without area the
// surface mode takes the edges. Vertices are taken as they are when there
// are no more than the maximum, else thinned evenly: the maximum number of
// them, at even steps in their order. The edges and surface modes give
// exactly the maximum number of points.
//
// No randomness: the same model and settings give the same points in the
// same order.

#include "models/ModelData.h"

#include <cstdint>
#include <vector>

namespace frangeur {

enum class SamplingMode { Vertices, Edges, Surface };

inline constexpr uint32_t kDefaultMaxPoints = 500;
inline constexpr uint32_t kMaxSamplePoints = 1'000'000;

struct SamplingSettings {
    SamplingMode mode = SamplingMode::Vertices;
    uint32_t maxPoints = kDefaultMaxPoints; // 1 to kMaxSamplePoints
    bool merge = true;                      // a cloud's repeated positions count once
};

// The mode the model gets for the one asked, after the fallbacks above.
SamplingMode effectiveMode(const Model& model, SamplingMode asked);

// How many points samplePoints gives, without computing them.
size_t sampleCount(const Model& model, const SamplingSettings& settings);

// Throws an Error when maxPoints is out of its range.
std::vector<ModelPoint> samplePoints(const Model& model, const SamplingSettings& settings);

} // namespace frangeur
