#pragma once
// What the mesh readers share: a mesh built as its file is read, within the
// read's memory budget, and the last passes over a model read.
//
// Vertices are merged by position as they come (-0 and +0 alike); each
// element is given by the file's vertex numbers and kept at once: a point,
// a line's segments, or a polygon's sides and triangles (PolygonTriangles.h),
// each undirected edge once. A file whose elements all have fewer than two
// corners gives a point cloud, as ModelFile.h says.

#include "models/ModelSource.h"
#include "models/PolygonTriangles.h"

#include <span>

namespace frangeur {

// Indices of points equal by position, in a table of indices rather than
// of points (a small part of a hash map's memory), counted in the budget.
class PositionTable {
  public:
    explicit PositionTable(MemoryBudget& budget) : budget_(budget) {}
    ~PositionTable() { clear(); }

    // The first index of `points` met at the position of points[index]:
    // index itself the first time.
    uint32_t first(const std::vector<ModelPoint>& points, uint32_t index);
    // The index of the point of `points` at p's position, p appended first
    // when there is none; every point must have come through here.
    uint32_t merge(std::vector<ModelPoint>& points, const ModelPoint& p);
    void clear();

  private:
    void grow(const std::vector<ModelPoint>& points);

    MemoryBudget& budget_;
    std::vector<uint64_t> slots_; // a point's index + 1 under its hash's high bits, 0 for none
    size_t count_ = 0;
};

class MeshBuilder {
  public:
    // What a point cloud is made of when no element has two corners.
    enum class Cloud {
        Vertices,      // every vertex of the file, in file order (PLY, OFF)
        ElementPoints, // the points the elements use, in their order, or
                       // every vertex when there is no element (OBJ)
    };

    MeshBuilder(ModelSource& source, MemoryBudget& budget);

    // A vertex of the file, the next number.
    void vertex(const ModelPoint& p);
    uint64_t vertices() const { return fileVertices_.size(); }
    // Room for this many vertices, announced by the file.
    void expectVertices(uint64_t count);

    // An element by the file's vertex numbers (each below vertices()): a
    // polygon (a point, a segment, or a polygon from three corners), or a
    // line through its corners in turn.
    void polygon(std::span<const uint32_t> corners);
    void line(std::span<const uint32_t> corners);
    // A polygon by its corners' positions (STL), which are no file vertices.
    void face(std::span<const ModelPoint> corners);
    // Room for this many triangles, announced by the file.
    void expectTriangles(uint64_t count);

    // The model, once the file is read. `usedOnly`: a mesh keeps only the
    // vertices its elements use (OBJ).
    Model finish(Cloud cloud, bool usedOnly);

  private:
    uint32_t merged(const ModelPoint& p);
    void addPolygon(std::span<const uint32_t> merged);
    void edge(uint32_t a, uint32_t b);
    void keepOnlyUsed();

    ModelSource& source_;
    MemoryBudget& budget_;
    Model model_;
    PositionTable positions_;
    std::vector<uint32_t> fileVertices_; // each file vertex's point
    std::vector<uint32_t> edgeSlots_;    // open addressing of the edges' indices + 1
    std::vector<uint32_t> elementPoints_;
    std::vector<uint32_t> corners_;
    PolygonCut cut_;
    bool lines_ = false; // some element has two corners or more
};

// Fills the bounds and the running sums once the points, edges and
// triangles are in place, and a cloud's distinct points when asked to find
// them, within the budget and pacing the source. Throws when the model has
// no point.
void finishModel(Model& model, ModelSource& source, MemoryBudget& budget, bool findDistinct);

} // namespace frangeur
