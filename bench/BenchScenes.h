#pragma once
// The scenes the benchmarks time: fixed random points and field values.

#include "scene/HoloObj.h"
#include "synthesis/SynthesisFields.h"

#include <string>
#include <vector>

namespace frangeur::bench {

struct BenchScene {
    std::string name;
    SynthesisFields fields;
    std::vector<THoloObj> points;
    bool compared = true; // timed with every engine, not only the fast one
};

// side 1000, 50 points, limit off; side 1000, 50 points, limit on with
// Nb lambdas 40; side 3000, 200 points, limit on with Nb lambdas 6; side
// 300, 10 points with the start-up values; and, for the fast engine only,
// the first scene with every point at the same depth.
const std::vector<BenchScene>& benchScenes();

// Points spread uniformly over the grid cube, the same on every machine.
std::vector<THoloObj> randomPoints(unsigned seed, int count);

} // namespace frangeur::bench
