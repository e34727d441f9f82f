#pragma once
#include <cstdint>

namespace frangeur {

// One object point: grid coordinates 0..200 on each axis (a point read from a
// file keeps whatever bytes it held).
struct THoloObj {
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Z = 0;
    friend bool operator==(const THoloObj&, const THoloObj&) = default;
};

// A coordinate triple in grid units, not confined to the cube: the pointer,
// the grab offset and the reference coordinates for new points.
struct TPoint3D {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = 0;
    friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

} // namespace frangeur
