#pragma once
// A model as read from a file, before it becomes grid points: a point cloud
// (its points as read, in file order) or a mesh (its distinct vertices in
// the order they first appear, its edges and its triangles). Coordinates are
// the file's own, in whatever unit it uses.
//
// Every failure while reading or importing is a frangeur::Error whose French
// message names the file.

#include "numbers/Errors.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace frangeur {

struct ModelPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const ModelPoint&, const ModelPoint&) = default;
};

struct ModelBounds {
    ModelPoint min;
    ModelPoint max;
};

struct Model {
    std::string name; // the file's name, for messages
    std::vector<ModelPoint> points;
    std::vector<std::array<uint32_t, 2>> edges;     // each undirected edge once
    std::vector<std::array<uint32_t, 3>> triangles; // polygons cut into triangles
    ModelBounds bounds;                             // of all the points

    // For a point cloud whose positions repeat (an OBJ's points that use
    // one vertex again, a scan that holds a point twice), the index of the
    // first point of each position, in order: what is sampled when the
    // points are merged. Empty when no position repeats, and for a mesh,
    // whose points are distinct.
    std::vector<uint32_t> distinctPoints;

    // Running sums of the edges' lengths and of the triangles' areas (one
    // more entry than edges or triangles, starting at 0), so that sampling
    // costs no pass over the whole mesh.
    std::vector<long double> edgeLengthSums;
    std::vector<long double> triangleAreaSums;

    bool isCloud() const { return edges.empty() && triangles.empty(); }
    long double totalLength() const { return edgeLengthSums.empty() ? 0 : edgeLengthSums.back(); }
    long double totalArea() const { return triangleAreaSums.empty() ? 0 : triangleAreaSums.back(); }
};

// The most points a model may hold, so that a huge or lying file cannot
// exhaust the memory.
inline constexpr size_t kMaxModelPoints = 20'000'000;

// The memory a read may take for the model it builds, whatever the file:
// its points, edges and triangles with their running sums, and the tables
// that merge equal vertices and edges while reading. A file that would need
// more is refused as too large (what memory the machine has left is not
// asked: running short of it is told as such).
inline constexpr uint64_t kModelMemoryBudget = uint64_t(1) << 30;

// Reports how far a read has gone (0 to 1); returning false stops it with
// ImportCancelled.
using ReadProgress = std::function<bool(double)>;

class ImportCancelled : public Error {
  public:
    ImportCancelled() : Error("Import interrompu") {}
};

// The error about a file: « Le fichier « name » » followed by what, or
// « Le fichier « name », ligne N : » followed by what.
Error fileError(const std::string& name, const std::string& what);
Error lineError(const std::string& name, uint64_t line, const std::string& what);

} // namespace frangeur
