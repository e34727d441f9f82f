/*
 * Builds the fixed benchmark scenes. Each scene starts from the default fields with '.' as
 * separator, then sets the side, the limit and the extent. Its points come from a generator seeded
 * with 2001. The list is built once on first call and returned by reference after that.
 */
#include "bench/BenchScenes.h"

#include <random>

namespace frangeur::bench {

std::vector<THoloObj> randomPoints(unsigned seed, int count) {
    std::mt19937 rng(seed);
    // Both bounds are included, so each coordinate is 0 to 200 and fits the uint8_t casts.
    std::uniform_int_distribution<int> grid(0, 200);
    std::vector<THoloObj> points;
    for (int i = 0; i < count; ++i) {
        int x = grid(rng), y = grid(rng), z = grid(rng);
        points.push_back(
            {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z)});
    }
    return points;
}

namespace {

BenchScene make(const char* name, const char* side, int count, bool limit, const char* extent,
                bool compared = true) {
    BenchScene s;
    s.name = name;
    s.fields = SynthesisFields::defaults('.');
    s.fields.coteHolo = side;
    s.fields.limiter = limit;
    s.fields.epsilon = extent;
    // Every scene uses seed 2001, so scenes with the same count share their points; the one-depth
    // scene is the first scene's points with Z set to 100.
    s.points = randomPoints(2001, count);
    s.compared = compared;
    return s;
}

// Points placed with the mouse all take the depth of the reference point
// (grid Z 100 unless the user changes it): the zones then share their terms.
BenchScene oneDepth(BenchScene s) {
    for (THoloObj& p : s.points)
        p.Z = 100;
    return s;
}

} // namespace

const std::vector<BenchScene>& benchScenes() {
    // A function-local static: built on the first call, with the same object returned after that.
    static const std::vector<BenchScene> scenes = {
        make("side1000_50pts_limitOff", "1000", 50, false, "6"),
        make("side1000_50pts_limitOn_nb40", "1000", 50, true, "40"),
        make("side3000_200pts_limitOn_nb6", "3000", 200, true, "6"),
        make("side300_10pts_defaults", "300", 10, true, "6"),
        oneDepth(make("side1000_50pts_limitOff_oneDepth", "1000", 50, false, "6", false)),
    };
    return scenes;
}

} // namespace frangeur::bench
