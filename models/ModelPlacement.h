#pragma once
// Placing a model's points in the grid of 201 cells a side.
//
// The model is first turned by whole quarter turns about its X, then Y, then
// Z axis (each counter-clockwise seen from the axis's positive end). One
// uniform scale then fits the largest extent of the turned model's bounding
// box into 0..200, times the size percentage, with the box's centre at 100
// on every axis. Model X runs to the right like grid X; model Y runs up and
// model Z towards the viewer, while grid Y grows downwards and grid Z away
// from the hologram, so both are flipped. Each point is rounded to the
// nearest cell (a half away from zero). A point whose cell falls outside
// 0..200 (the model made larger than the cube) is dropped, and counted:
// pressed onto the cube's faces it would be a point the model does not
// have. Points that fall into one cell can be merged, the first of them
// keeping its place in the order.

#include "models/ModelData.h"
#include "scene/HoloObj.h"

#include <optional>
#include <vector>

namespace frangeur {

inline constexpr int32_t kMinSizePercent = 1;
inline constexpr int32_t kMaxSizePercent = 1000;

struct QuarterTurns {
    int x = 0; // any whole number, taken modulo 4
    int y = 0;
    int z = 0;
};

struct PlacementSettings {
    QuarterTurns turns;
    int32_t sizePercent = 100; // kMinSizePercent to kMaxSizePercent
    bool merge = true;
};

ModelPoint turned(const ModelPoint& p, const QuarterTurns& turns);

// The map from model coordinates to grid coordinates, before rounding.
class Placement {
  public:
    // Throws an Error when the size is out of its range.
    Placement(const ModelBounds& bounds, const QuarterTurns& turns, int32_t sizePercent);

    ModelPoint gridPosition(const ModelPoint& p) const;
    // The cell, rounded; none outside the grid.
    std::optional<THoloObj> cell(const ModelPoint& p) const;

  private:
    void grid(const ModelPoint& p, long double g[3]) const;

    QuarterTurns turns_;
    long double scale_;
    long double centre_[3];
};

struct PlacedPoints {
    std::vector<THoloObj> points;
    size_t outside = 0; // dropped: their cell is out of the grid
};

// The grid points of model points, merged by cell when asked.
PlacedPoints placePoints(const std::vector<ModelPoint>& points, const Placement& placement,
                         bool merge);

} // namespace frangeur
