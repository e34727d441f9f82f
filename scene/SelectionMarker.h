#pragma once
// The yellow ring that marks the selected point in both views, and the tests
// that tell whether the selected point is alone on its pixel.

#include "scene/HoloObj.h"
#include "scene/Scene.h"
#include "scene/SceneViews.h"

#include <array>

namespace frangeur {

struct RingOffset {
    int i; // horizontal
    int j; // vertical
};

// The disc of radius below 5: i outer, j inner, both -4..4, i*i + j*j <= 24.
inline constexpr int RingOffsetCount = 69;
const std::array<RingOffset, RingOffsetCount>& ringOffsets();

// Paints the white pixels of the disc around the point yellow in both views;
// black pixels (this point, neighbours) are left alone.
void MarquerSelection(SceneViews& views, const THoloObj& point);

// Paints the yellow pixels of that disc white again, touching nothing else.
void EffacerMarque(SceneViews& views, const THoloObj& point);

// True when no point but the selected one has its X and Y (front view) or its
// Z and Y (side view). Only meaningful while a point is selected.
bool SeulEnXY(const Scene& scene);
bool SeulEnZY(const Scene& scene);

} // namespace frangeur
