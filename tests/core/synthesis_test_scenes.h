#pragma once
// Point lists shared by the engine tests.

#include "HoloObj.h"

#include <random>
#include <vector>

namespace frangeur {

// Random points with a duplicate and two at opposite corners, whose zones
// fall partly or wholly outside the image for object sizes above 100 %;
// every other point from the fourth on has the first one's depth, so that
// zones share their terms.
inline std::vector<THoloObj> randomTestScene(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> grid(0, 200);
    std::vector<THoloObj> points;
    for (int i = 0; i < count; ++i) {
        auto z = static_cast<uint8_t>(grid(rng));
        if (i >= 3 && i % 2 == 1) z = points.front().Z;
        if (i == 1)
            points.push_back({0, 200, z});
        else if (i == 2)
            points.push_back({200, 0, z});
        else if (i >= 3 && i == count - 1)
            points.push_back(points.front());
        else
            points.push_back({static_cast<uint8_t>(grid(rng)), static_cast<uint8_t>(grid(rng)), z});
    }
    return points;
}

} // namespace frangeur
