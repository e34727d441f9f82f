#pragma once
// Scenes shared by the engine tests: random point lists and rows of field
// values.

#include "scene/HoloObj.h"
#include "synthesis/SynthesisFields.h"

#include <random>
#include <vector>

namespace frangeur {

enum Mode { NbLambdas, RayonPix, TailleMin };

// One row of a table of runs: the points of randomTestScene(seed, points)
// and the field values.
struct Case {
    unsigned seed;
    const char* side;
    int points;
    const char* size; // object size, percent
    Mode mode;
    const char* extent;
    bool limit, blackWhite, invert, whiteBackground;
    int colour1, colour2;
    bool failsAtNormaliser = false;
};

inline SynthesisFields fieldsOf(const Case& c) {
    SynthesisFields f = SynthesisFields::defaults('.');
    f.coteHolo = c.side;
    f.echXY = c.size;
    f.epsilon = c.extent;
    f.nbLambdas = c.mode == NbLambdas;
    f.rayonPix = c.mode == RayonPix;
    f.limiter = c.limit;
    f.noirBlanc = c.blackWhite;
    f.inverser = c.invert;
    f.fondBlanc = c.whiteBackground;
    f.couleur1 = c.colour1;
    f.couleur2 = c.colour2;
    return f;
}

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

// n points at one depth near the middle of the grid, in repeats and pairs
// mirrored about the centre: zones full of overlaps and ties of weight.
inline std::vector<THoloObj> tiedTestScene(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> grid(60, 140);
    std::vector<THoloObj> points;
    for (int j = 0; j < n; ++j) {
        THoloObj p{static_cast<uint8_t>(grid(rng)), static_cast<uint8_t>(grid(rng)), 100};
        if (j % 4 == 1) p = points.back();
        if (j % 4 == 2)
            p = {static_cast<uint8_t>(200 - points.back().X),
                 static_cast<uint8_t>(200 - points.back().Y), 100};
        points.push_back(p);
    }
    return points;
}

} // namespace frangeur
